#!/bin/sh
# Prints, comma-separated, the libraries that the ELF files given need, as rpm's elfdeps (the
# first argument) finds them. rpmbuild's own scan leaves out files that are not executable, as
# the window module, a library, is not; elfdeps too, so each is read through an executable copy.
set -eu
elfdeps=$1
shift
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for file in "$@"; do
    cp "$file" "$scratch/file"
    chmod +x "$scratch/file"
    echo "$scratch/file" | "$elfdeps" --requires
done | sort -u | paste -sd, -
