# The archive that a user gets, and the proof that it works with nothing but a frame.

SHIPPED_DTMS=(Brunmak Halvex Ketlar Ostrin)
SHIPPED_SERVERS=(quorVEXSatellite_01 "${SHIPPED_DTMS[@]}" BrunmakGUI HalvexGUI KetlarGUI OstrinGUI TamsonGUI)
SHIPPED=("${SHIPPED_SERVERS[@]}" DTMBaseLibraryResources)
SYSTEM_DLLS='advapi32|comctl32|gdi32|kernel32|msimg32|msvcrt|ole32|oleaut32|rpcrt4|shlwapi|user32|uxtheme|version|ws2_32'

command_dist() {
    select_variant release-32
    build_targets "${SHIPPED[@]}" demo
    local name archive=$ROOT/build/fdt-dtm-library.zip
    for name in "${SHIPPED[@]}"; do
        check_dll "$name"
    done
    rm -f "$archive"
    (cd "$BUILD/bin" && cmake -E tar cf "$archive" --format=zip "${SHIPPED[@]/%/.dll}")
    (try_archive "$archive")
    echo "$archive"
}

# check_dll NAME
check_dll() {
    local dll=$BUILD/bin/$1.dll headers exports expected=
    headers=$("$TRIPLE-objdump" -p "$dll")
    ! sed -n 's/^\tDLL Name: //p' <<<"$headers" | grep -viE "^($SYSTEM_DLLS)\.dll$" || fail "$1 imports the above"
    [[ $(strings -el "$dll") == *VS_VERSION_INFO* ]] || fail "$1 has no version resource"

    exports=$(sed -n '/^\[Ordinal\/Name Pointer\]/,/^$/s/^\t\[ *[0-9]*\] //p' <<<"$headers" |
        sed 's/.*IBaseExceptionAdapter.*/IBaseExceptionAdapter/' | sort -u | xargs)
    [[ " ${SHIPPED_SERVERS[*]} " != *" $1 "* ]] || expected='DllCanUnloadNow DllGetClassObject DllRegisterServer DllUnregisterServer'
    [[ " ${SHIPPED_DTMS[*]} " != *" $1 "* ]] || expected+=' IBaseExceptionAdapter'
    [[ $exports == "$expected" ]] || fail "$1 exports '$exports', not '$expected'"
}

# try_archive ARCHIVE: installs it into a new prefix, runs the demo, and uninstalls it.
try_archive() {
    local name prefix=$BUILD/trial-prefix
    local folder=$prefix/drive_c/dtms
    rm -rf "$prefix"
    start_bare_wine "$prefix"
    register "$BUILD/testbench/fdt_typelib.dll"
    mkdir "$folder"
    (cd "$folder" && cmake -E tar xf "$1")

    export_classes before
    for name in "${SHIPPED_SERVERS[@]}"; do
        register "$folder/$name.dll"
    done
    "$BUILD/wine" "$BUILD/testbench/demo.exe"
    for name in "${SHIPPED_SERVERS[@]}"; do
        register "$folder/$name.dll" /u
    done
    export_classes after
    diff "$BUILD"/classes-{before,after}.txt || fail "unregistering left the above in the registry"
}

# export_classes NAME
export_classes() {
    detached "$BUILD/wine" reg export 'HKLM\Software\Classes' "$(windows_path "$BUILD/classes.reg")" /y ||
        fail "could not read the registry"
    iconv -f UTF-16 -t UTF-8 "$BUILD/classes.reg" >"$BUILD/classes-$1.txt"
}
