# Sourced by the scripts that install Debian packages (ensure-packages.sh,
# wine-guest/build-image.sh), so that both find and install them alike.

# Prints those of the named packages that are not installed, each after a space.
missing_from() {
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed'; then
            printf ' %s' "$package"
        fi
    done
}

# install " PACKAGE..." [COMMAND]: installs them, after COMMAND if given;
# without root it prints the exact commands and exits.
install() {
    [ -z "$1" ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "missing Debian packages; run as root:" >&2
        [ -n "${2:-}" ] && echo "  $2" >&2
        echo "  apt-get update && apt-get install -y$1" >&2
        exit 1
    fi
    echo "installing:$1"
    [ -n "${2:-}" ] && $2
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $1 >/dev/null
}
