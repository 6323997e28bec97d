# shellcheck shell=sh
# Sourced by package.sh and the package test, run as root: minimal Debian systems made with
# debootstrap from the archive this machine's apt uses, kept in a folder between runs, and
# commands run inside them in a mount namespace of their own, so that no mount outlives them.

# debian_mirror prints the address of the Debian archive in apt's sources, not the security one.
debian_mirror() {
    {
        sed -n 's/^URIs:[[:space:]]*//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null |
            tr ' ' '\n'
        sed -n 's/^deb[[:space:]]\{1,\}\(\[[^]]*\][[:space:]]\{1,\}\)\{0,1\}\([^[:space:]]*\).*/\2/p' \
            /etc/apt/sources.list 2>/dev/null
    } | grep -v -e '-security' -e '^$' | head -n 1
}

# can_unshare says why, if commands cannot run in a mount namespace of their own with private
# mounts. The usual cause: / is not a mount point, as inside a plain chroot, and only a mount
# point's propagation can change.
can_unshare() {
    unshare_error=$(unshare --mount --propagation private true 2>&1) && return 0
    case $unshare_error in
    *propagation*)
        echo "cannot make the chroots' mounts private ($unshare_error): / is not a mount point" \
            "here, as inside a chroot; run this where / is one, on the machine itself or in a" \
            "container" >&2
        ;;
    *) echo "cannot make the chroots' mounts private: $unshare_error" >&2 ;;
    esac
    return 1
}

# make_chroot SUITE FOLDER [PACKAGE...] makes a minimal SUITE with the PACKAGEs in FOLDER, unless
# FOLDER holds one already. It is built beside FOLDER and moved there only once complete. Its
# variables start with chroot_, since the scripts that source this file share them.
make_chroot() {
    chroot_suite=$1 chroot_folder=$2
    shift 2
    can_unshare || return 1
    [ -f "$chroot_folder/.complete" ] && return 0
    chroot_mirror=$(debian_mirror)
    if [ -z "$chroot_mirror" ]; then
        echo "no Debian archive found in apt's sources" >&2
        return 1
    fi
    # Made once and kept, it takes a minute or more: whoever waits is told what for.
    echo "making a minimal Debian $chroot_suite${1:+ with $*} in $chroot_folder, once" >&2
    rm -rf "$chroot_folder.partial"
    mkdir -p "$(dirname "$chroot_folder")"
    if ! debootstrap --variant=minbase "$chroot_suite" "$chroot_folder.partial" "$chroot_mirror" \
        >"$chroot_folder.log" 2>&1; then
        echo "debootstrap $chroot_suite failed:" >&2
        tail -n 20 "$chroot_folder.log" >&2
        return 1
    fi
    if [ $# -gt 0 ] && ! in_chroot "$chroot_folder.partial" - sh -c \
        'apt-get update -q && apt-get install -y -q --no-install-recommends "$@" && apt-get clean' \
        sh "$@" >>"$chroot_folder.log" 2>&1; then
        echo "installing $* into $chroot_suite failed:" >&2
        tail -n 20 "$chroot_folder.log" >&2
        return 1
    fi
    touch "$chroot_folder.partial/.complete"
    rm -rf "$chroot_folder"
    mv "$chroot_folder.partial" "$chroot_folder"
}

# in_chroot ROOT SOURCE COMMAND... runs COMMAND in ROOT with a clean environment (but for
# SOURCE_DATE_EPOCH and DISPLAY), its own /proc, this machine's name servers and X sockets, and
# the folder SOURCE at /src (none if SOURCE is -).
in_chroot() {
    cp /etc/resolv.conf "$1/etc/resolv.conf"
    unshare --mount --propagation private sh -c '
        root=$1 source=$2
        shift 2
        mount -t proc proc "$root/proc" || exit 1
        if [ "$source" != - ]; then
            mkdir -p "$root/src" && mount --bind "$source" "$root/src" || exit 1
        fi
        if [ -d /tmp/.X11-unix ]; then
            mkdir -p "$root/tmp/.X11-unix" && mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix" ||
                exit 1
        fi
        exec chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 \
            DEBIAN_FRONTEND=noninteractive \
            ${SOURCE_DATE_EPOCH:+SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH} \
            ${DISPLAY:+DISPLAY=$DISPLAY} "$@"
    ' sh "$@"
}
