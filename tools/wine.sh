# A Wine session for the selected variant: its own prefix, server and display, which end with the shell.

WINE_FOLDER=/usr/lib/wine
WINE_SERVER=$WINE_FOLDER/wineserver64

# Afterwards "$BUILD/wine" PROGRAM runs a Windows program.
start_wine() {
    start_bare_wine "$BUILD/prefix"
    register_dlls
}

# start_bare_wine PREFIX: registers nothing.
start_bare_wine() {
    export WINEPREFIX=$1 WINEARCH=win$BITS WINESERVER=$WINE_SERVER WINEDEBUG=${WINEDEBUG:--all}
    # Without these, Wine offers to download add-ons, writes desktop menus, and waits in a dialog after a crash.
    export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe,winedbg.exe=d'
    export LC_ALL=C.UTF-8

    exec 9>"$BUILD/wine.lock"
    flock --nonblock 9 || { echo "Waiting for another ./dev that uses $WINEPREFIX" >&2 && flock 9; }
    trap stop_wine EXIT
    trap 'exit 130' INT TERM HUP
    write_launcher
    start_display
    boot_prefix
    choose_window_management
}

stop_wine() {
    "$WINE_SERVER" --kill 2>/dev/null && "$WINE_SERVER" --wait || true
    if [[ -n ${XVFB_PID:-} ]]; then
        kill "$XVFB_PID" && wait "$XVFB_PID" || true
    fi
    rm -f "$BUILD/display"
}

# What outlives a program must hold neither our pipes, whose reader would wait for it, nor the lock.
detached() {
    "$@" </dev/null >>"$BUILD/wine.log" 2>&1 9>&-
}

write_launcher() {
    local loader=$WINE_FOLDER/wine64
    if [[ $BITS == 32 ]]; then
        loader=$WINE_FOLDER/wine
        "$loader" --version &>/dev/null || loader=$("$ROOT/tools/wine32/install")
    fi
    printf '#!/bin/bash\nexec %q "$@" 9>&-\n' "$loader" >"$BUILD/wine"
    chmod +x "$BUILD/wine"
    : >"$BUILD/wine.log"
}

# The display's name is left in the file "display", for xdotool and screenshots.
start_display() {
    export DISPLAY=${DEV_DISPLAY:-}
    if [[ -z $DISPLAY ]]; then
        local number pipe=$BUILD/display.pipe
        rm -f "$pipe" && mkfifo "$pipe"
        Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$pipe" </dev/null &>>"$BUILD/wine.log" 9>&- &
        XVFB_PID=$!
        read -r number <"$pipe" || fail "Xvfb did not start; see $BUILD/wine.log"
        rm "$pipe"
        DISPLAY=:$number
    fi
    echo "$DISPLAY" >"$BUILD/display"
}

boot_prefix() {
    mkdir -p "$WINEPREFIX"
    # A run that was killed may have left its server, whose display is gone.
    detached "$WINE_SERVER" --kill && detached "$WINE_SERVER" --wait || true
    detached "$WINE_SERVER" --persistent
    # The first program makes the prefix and starts Wine's services.
    detached "$BUILD/wine" cmd /c exit || fail "Wine did not start; see $BUILD/wine.log"
}

# The private display has no window manager, for which Wine would wait two seconds each time that a window closes.
choose_window_management() {
    local managed=N stamp=$WINEPREFIX/managed
    [[ -z ${DEV_DISPLAY:-} ]] || managed=Y
    [[ ! -f $stamp || $(<"$stamp") != "$managed" ]] || return 0
    detached "$BUILD/wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d $managed /f || fail "could not configure Wine"
    echo $managed >"$stamp"
}

# Registers each COM server that has changed since it was last registered, and with it its type libraries.
register_dlls() {
    local dll stamp
    mkdir -p "$WINEPREFIX/registered"
    for dll in "$BUILD"/{testbench,bin}/*.{dll,ocx}; do
        stamp=$WINEPREFIX/registered/${dll##*/}
        if [[ $dll -nt $stamp ]] && grep -q DllRegisterServer "$dll"; then
            register "$dll"
            touch "$stamp"
        fi
    done
}

# register DLL [/u]
register() {
    detached timeout 120 "$BUILD/wine" regsvr32 /s "${@:2}" "$(windows_path "$1")" || fail "regsvr32 failed: $*"
}

windows_path() {
    echo "Z:${1//\//\\}"
}

command_run() {
    (($# >= 2)) || fail "usage: ./dev run 32|64 PROGRAM [ARG...]"
    select_variant "$1"
    local program=$2 candidate
    build_targets
    for candidate in "$BUILD"/{testbench,tests}/"${program%.exe}.exe"; do
        [[ -f $program || ! -f $candidate ]] || program=$candidate
    done
    start_wine
    "$BUILD/wine" "$program" "${@:3}"
}
