# Running the tests and counting their cases.

command_test() {
    local variant variants=(64 32) status=0 passed=0 failed=0
    (($# == 0)) || variants=("$1")
    for variant in "${variants[@]}"; do
        select_variant "$variant"
        build_tests "${2:-}"
        # A subshell, so that this variant's Wine session has ended before the next one starts.
        (run_tests "${2:-}") &
        wait $! || status=1
        count_cases
    done
    ((passed + failed > 0)) || status=1
    echo "$passed passed, $failed failed"
    return $status
}

# build_tests FILTER
build_tests() {
    local programs=()
    if [[ -n $1 ]]; then
        mapfile -t programs < <(ctest --test-dir "$BUILD" -N -R "$(program_regex "$1")" 2>/dev/null |
            sed -n 's/^ *Test *#[0-9]*: //p')
        ((${#programs[@]} > 0)) || fail "no test program matches '$1'"
    fi
    build_targets "${programs[@]}"
}

program_regex() {
    local regex=${1%%:*}
    echo "${regex:-.}"
}

# run_tests FILTER
run_tests() {
    rm -f "$BUILD/Testing/Temporary/LastTest.log"
    start_wine
    [[ $1 != *:* ]] || export GTEST_FILTER=${1#*:}
    # Heap warnings make Wine put guard bytes around each block, which the tests' main checks.
    WINEDEBUG=$WINEDEBUG,warn+heap ctest --test-dir "$BUILD" -R "$(program_regex "$1")" -j "$JOBS" \
        --output-on-failure --no-tests=error </dev/null 2>&1 | hide_passed_cases | name_frames
}

hide_passed_cases() {
    sed -u -e 's/\r$//' -e '/^\[ RUN      \]\|^\[       OK \]\|^\[----------\]\|^ *Start *[0-9]*: \|^$/d'
}

# Turns the "  at MODULE+0xOFFSET" lines of a backtrace into functions and source lines.
name_frames() {
    local line module code_start=0x1000
    while IFS= read -r line; do
        if [[ $line =~ ^\ \ at\ (.+)\+(0x[0-9a-f]+)$ ]]; then
            for module in "$BUILD"/{tests,testbench,bin}/"${BASH_REMATCH[1]}"; do
                [[ -f $module ]] || continue
                line+=" $("$TRIPLE-addr2line" --exe "$module" --section .text -Cfps \
                    "$(printf %x $((BASH_REMATCH[2] - code_start)))" 2>/dev/null || true)"
            done
        fi
        printf '%s\n' "$line"
    done
}

# Adds the last run to the caller's passed and failed. A case that started and did not end well has failed, and a
# program that failed outside its cases counts as one.
count_cases() {
    local log=$BUILD/Testing/Temporary/LastTest.log good bad
    [[ -f $log ]] || return 0
    read -r good bad < <(awk '
        /^[0-9]+\/[0-9]+ Test: / { open = 0 }
        /\[ RUN      \]/ { open++ }
        /\[       OK \]/ { open--; good++ }
        /\[  SKIPPED \].* ms\)/ { open-- }
        /^Test (Passed|Failed)\./ { bad += open == 0 && /Failed/ ? 1 : open }
        END { print good + 0, bad + 0 }' "$log")
    passed=$((passed + good))
    failed=$((failed + bad))
}
