# Installs what a new Debian 12 machine lacks.

BUILD_PACKAGES=(cmake ninja-build g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix mingw-w64-tools googletest gcc
    ccache lld-16 libwine-dev wine wine64 wine32:i386 fonts-liberation xvfb xauth xdotool imagemagick)

as_root() {
    if ((EUID == 0)); then "$@"; else sudo "$@"; fi
}

# require_packages PACKAGE...: names in one line what it installs, and shows the package manager's output only if that
# fails.
require_packages() {
    local installed package missing=() output
    installed=$(dpkg-query --show --showformat '${db:Status-Status}\n' "$@" 2>/dev/null | grep -cx installed) || true
    ((installed < $#)) || return 0
    for package in "$@"; do
        dpkg-query --show --showformat '${db:Status-Status}\n' "$package" 2>/dev/null | grep -qx installed ||
            missing+=("$package")
    done
    echo "Installing ${missing[*]}" >&2
    output=$({
        as_root dpkg --add-architecture i386 &&
            as_root apt-get update -qq &&
            as_root env DEBIAN_FRONTEND=noninteractive apt-get install -qq --no-install-recommends "${missing[@]}" \
                </dev/null
    } 2>&1) || fail "installing the packages failed:"$'\n'"$output"
}
