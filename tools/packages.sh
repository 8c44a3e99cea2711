# Installs what a new Debian 12 machine lacks.

BUILD_PACKAGES=(cmake ninja-build g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix mingw-w64-tools googletest gcc
    ccache lld-16 libwine-dev wine wine64 wine32:i386 fonts-liberation xvfb xauth xdotool imagemagick)

as_root() {
    if ((EUID == 0)); then "$@"; else sudo "$@"; fi
}

# require_packages PACKAGE...
require_packages() {
    local installed
    installed=$(dpkg-query --show --showformat '${db:Status-Status}\n' "$@" 2>/dev/null | grep -cx installed) || true
    ((installed < $#)) || return 0
    echo "Installing $*" >&2
    as_root dpkg --add-architecture i386
    as_root apt-get update -qq >&2
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -qq --no-install-recommends "$@" </dev/null >&2
}
