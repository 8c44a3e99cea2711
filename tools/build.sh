# Configuring and building. A variant is 32, 64, release-32 or release-64, and has its own folder under build/.

is_variant() {
    [[ $1 =~ ^(release-)?(32|64)$ ]]
}

# select_variant VARIANT: sets BUILD, BITS and TRIPLE for the functions that follow, and configures the folder.
select_variant() {
    is_variant "$1" || fail "expected 32 or 64, not '$1'; see ./dev help"
    BUILD=$ROOT/build/$1
    BITS=${1#release-}
    TRIPLE=x86_64-w64-mingw32
    [[ $BITS == 64 ]] || TRIPLE=i686-w64-mingw32
    local type=Checked
    [[ $1 != release-* ]] || type=Release

    require_packages "${BUILD_PACKAGES[@]}"
    mkdir -p "$BUILD"
    if [[ -f $BUILD/build.ninja ]]; then
        quietly ninja -C "$BUILD" build.ninja
    else
        quietly cmake -S "$ROOT" -B "$BUILD" -G Ninja --toolchain "$ROOT/cmake/MinGW.cmake" -DTRIPLE="$TRIPLE" \
            -DCMAKE_BUILD_TYPE="$type" -DCMAKE_CROSSCOMPILING_EMULATOR="$BUILD/wine"
    fi
}

# quietly COMMAND...: shows the command's output only if it fails.
quietly() {
    local output
    output=$("$@" 2>&1) || fail "$1 failed:"$'\n'"$output"
}

# build_targets [TARGET...]: goes on past an error, to show as many as possible. A log gets no progress lines.
build_targets() {
    # The load limit keeps several builds on one machine from using up its memory.
    local options=(-C "$BUILD" -j "$JOBS" -l $((3 * $(nproc))) -k 20)
    [[ -t 2 ]] || options+=(--quiet)
    ninja "${options[@]}" "$@" >&2
}

command_build() {
    local variant variants=(64 32)
    if is_variant "${1:-}"; then
        variants=("$1")
        shift
    fi
    for variant in "${variants[@]}"; do
        select_variant "$variant"
        build_targets "$@"
    done
}
