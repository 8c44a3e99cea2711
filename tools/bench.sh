# Speed and memory. The figures mean something only on a machine that does nothing else.

command_bench() {
    local bits targets=(64 32)
    (($# == 0)) || targets=("$1")
    for bits in "${targets[@]}"; do
        echo "$bits-bit, medians"
        (run_own_program "release-$bits" bench)
    done
}
