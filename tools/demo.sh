# The shipped DLLs at work in the test bench's frame.

command_demo() {
    if [[ ${1:-} == view ]]; then
        DEV_DISPLAY=${DEV_DISPLAY:-${DISPLAY:-}}
        [[ -n $DEV_DISPLAY ]] || fail "there is no display to show the page on; set DISPLAY"
    fi
    run_own_program 32 demo "$@"
}

# run_own_program VARIANT PROGRAM [ARG...]: builds only that program and what it needs.
run_own_program() {
    select_variant "$1"
    build_targets "$2"
    start_wine
    "$BUILD/wine" "$BUILD/testbench/$2.exe" "${@:3}"
}
