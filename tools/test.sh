# Running the tests and counting their cases.

command_test() {
    local variant variants=(64 32) status=0 passed=0 failed=0
    (($# == 0)) || variants=("$1")
    for variant in "${variants[@]}"; do
        select_variant "$variant"
        build_tests "${2:-}"
        # The Wine session ends with the subshell. Inside a condition, the subshell would not stop at errors.
        set +e
        (set -e; run_tests "${2:-}")
        (($? == 0)) || status=1
        set -e
        count_cases
    done
    ((passed > 0 && failed == 0)) || status=1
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
    # A Wine process that a test started, such as COM's surrogate, inherits its output and keeps ctest reading after
    # the test has ended: the time limit makes that a failure instead of a run that never ends.
    WINEDEBUG=$WINEDEBUG${HEAP_GUARDS-,warn+heap} ctest --test-dir "$BUILD" -R "$(program_regex "$1")" -j "$JOBS" \
        --timeout "${TEST_SECONDS:-900}" "${SHOW_OUTPUT:---output-on-failure}" --no-tests=error </dev/null 2>&1 |
        hide_passed_cases | name_frames
}

hide_passed_cases() {
    sed -uE -e 's/\r$//' -e '/^(\[ RUN      \]|\[       OK \]|\[-+\]| *Start +[0-9]+: |Internal ctest|$)/d'
}

# Adds the function and source line to each "  at MODULE+0xOFFSET" of a backtrace, and drops GoogleTest's own frames.
name_frames() {
    local line
    while IFS= read -r line; do
        if [[ $line =~ ^\ \ at\ (.+)\+(0x[0-9a-f]+)$ ]]; then
            line+=" $(describe_address "${BASH_REMATCH[@]:1}")"
            [[ $line != *" at gtest."* ]] || continue
        fi
        printf '%s\n' "$line"
    done
}

# describe_address MODULE OFFSET
describe_address() {
    local module code_start=0x1000
    for module in "$BUILD"/{tests,testbench,bin}/"$1"; do
        [[ -f $module ]] || continue
        # For i686, addr2line takes one underscore too many off a C++ name.
        "$TRIPLE-addr2line" --exe "$module" --section .text -fps "$(printf %x $(($2 - code_start)))" 2>/dev/null |
            sed 's/^Z/_Z/' | c++filt --no-params || true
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

# Guard bytes slow MSXML down too much for the long runs, which still validate the heap. The long command soak takes
# up to some 20 minutes on 64-bit, and the limit leaves room for a 32-bit Wine that runs under an emulator.
command_soak() {
    SOAK_LONG=1 HEAP_GUARDS='' SHOW_OUTPUT=--verbose TEST_SECONDS=${TEST_SECONDS:-10800} \
        command_test "${1:-64}" "${2:-soak}"
}
