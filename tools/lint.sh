# The format, the order of the layers, and clang-tidy.

# Debian's default clang-tidy, 14, can't parse the ranges of GCC 12's library.
LINT_PACKAGES=(git clang-format clang-16 clang-tidy-16)

command_lint() {
    local files status=0
    require_packages "${LINT_PACKAGES[@]}"
    mapfile -t files < <(list_sources "$@")
    ((${#files[@]} > 0)) || fail "no C++ files to check"
    cd "$ROOT"
    clang-format --dry-run --Werror "${files[@]}" || status=1
    cmake -P cmake/CheckLayers.cmake "${files[@]}" || status=1
    select_variant 64
    generate_headers "${files[@]}"
    prepare_tidy
    run_tidy "${files[@]}" || status=1
    ((status == 0)) && echo "${#files[@]} files are clean"
}

# list_sources [FILE|FOLDER...]: as paths from the project root.
list_sources() {
    local file paths
    mapfile -t paths < <(realpath "${@:-$ROOT}")
    git -C "$ROOT" ls-files --cached --others --exclude-standard -- "${paths[@]}" | while read -r file; do
        [[ $file != *.h && $file != *.cpp || ! -f $ROOT/$file ]] || echo "$file"
    done
}

# generate_headers FILE...: a DLL's own header waits for all that the DLL links, so it is made only where it is needed.
generate_headers() {
    local header needed=(platform_idl)
    for header in $(ninja -C "$BUILD" -t targets rule CUSTOM_COMMAND | grep '^[^/].*\.h$'); do
        if grep -q "^${header%/*}/" < <(printf '%s\n' "$@"); then
            needed+=("$header")
        fi
    done
    build_targets "${needed[@]}"
}

# Makes a compilation database and a precompiled header that suit clang.
prepare_tidy() {
    local library=/usr/lib/gcc/$TRIPLE/12-posix/include/c++ folder=$BUILD/lint
    local options="-nostdinc++ -isystem $library -isystem $library/$TRIPLE -w"
    mkdir -p "$folder"
    clang++-16 --target="$TRIPLE" $options -std=gnu++20 -DUNICODE -D_UNICODE -DNOMINMAX -fpch-instantiate-templates \
        -x c++-header cmake/ProductPch.h -o "$folder/product.pch"
    sed -E -e 's/ -(Wa,|fsanitize|fno-sanitize|fstack-protector|D_GLIBCXX_ASSERTIONS)[^ ]*//g' \
        -e "s| -include [^ ]*cmake_pch.hxx| $options -include-pch $folder/product.pch|" \
        "$BUILD/compile_commands.json" >"$folder/compile_commands.json"
}

# run_tidy FILE...: checks the sources outside the tests, and with them the headers that they include.
run_tidy() {
    printf '%s\n' "$@" | sed -nE '/^(tests|cmake)\//d; /\.cpp$/p' |
        xargs -r -d '\n' -n 1 -P "$JOBS" clang-tidy-16 --quiet -p "$BUILD/lint" 2>&1 |
        sed -E '/^[0-9]+ warnings? generated/d'
}
