#!/bin/sh
# Installs the Debian packages named on the command line that are not installed yet. As root it
# runs apt-get; anyone else gets the one line to run, through sudo where there is sudo and through
# su (the root password) where there is not, as on Debian installed with a root password.
set -eu
missing=""
for package in "$@"; do
    # Stages share packages; each is named once.
    case " $missing " in *" $package "*) continue ;; esac
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
    echo "Some packages are missing. Install them with:" >&2
    if command -v sudo >/dev/null 2>&1; then
        echo "  sudo apt-get install -y$missing" >&2
    else
        echo "  su -c 'apt-get install -y$missing'" >&2
    fi
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
# shellcheck disable=SC2086 # one word a package
apt-get install -y -q --no-install-recommends $missing
