#!/usr/bin/env bash
# Runs a command of this project inside a fresh, minimal Debian 12 root, as a newcomer's bare machine: nothing is
# installed there but what debootstrap's minbase variant brings, so whatever the command needs, the project's own
# scripts must install. The command runs as root in a copy of the working tree (the checkout is never written to).
#
# Usage: bare-root.sh COMMAND [ARGUMENT...]      e.g.  bash scripts/bare-root.sh bash scripts/package.sh
#
# The root comes from the mirror that this machine's apt sources name. It is made once and kept as a tarball in the
# cache folder (beside Qt for Windows; SKRIVOLANT_CACHE moves it), with the .deb files that apt downloads inside it;
# each run unpacks it anew and removes it again, with every mount, however the run ends. The cache folder itself is
# shared with the root, so a Qt for Windows built once serves both.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
[ $# -ge 1 ] || { echo "usage: bare-root.sh COMMAND [ARGUMENT...]" >&2; exit 2; }
if [ "$(id -u)" -ne 0 ]; then
    echo "bare-root.sh makes and enters a root file system with debootstrap and chroot: run it as root" >&2
    exit 1
fi
bash "$repo_root/scripts/setup.sh" bare-root

suite=bookworm
arch=$(dpkg --print-architecture)
archives="$cache_dir/bare-root/archives"
mkdir -p "$archives"
tarball="$cache_dir/bare-root/debian-$suite-minbase-$arch.tar"

# The first Debian mirror of this machine's sources that serves the suite (deb822 or one-line format).
mirror=$(
    {
        cat /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '
            /^Types:/ { deb = ($0 ~ /(^|[ \t])deb([ \t]|$)/) }
            /^URIs:/ { uri = $2 }
            /^Suites:/ { if (deb && $0 ~ /[ \t]'"$suite"'([ \t]|$)/) print uri }
            /^$/ { deb = 0; uri = "" }'
        grep -hsE '^deb[[:space:]]+(\[[^]]*\][[:space:]]+)?[a-z]+://[^[:space:]]+[[:space:]]+'"$suite"'[[:space:]]' \
            /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | awk '{ for (i = 2; i <= NF; i++) if ($i ~ /:\/\//) { print $i; break } }'
    } | grep -v -- '-security' | head -n 1 || true
)
[ -n "$mirror" ] || { echo "bare-root.sh: no apt source of this machine names a Debian $suite mirror" >&2; exit 1; }

if [ ! -f "$tarball" ]; then
    echo "Making a minimal Debian $suite root from $mirror (once; cached in $tarball)..."
    build=$(mktemp -d "$cache_dir/bare-root/debootstrap.XXXXXX")
    trap 'rm -rf --one-file-system "$build"' EXIT
    # wget, which debootstrap fetches with, gives up on a silent mirror after a bounded time instead of hanging.
    printf 'timeout = 30\ntries = 2\n' >"$build.wgetrc"
    if ! WGETRC="$build.wgetrc" timeout 1200 debootstrap --variant=minbase --arch="$arch" "$suite" "$build/root" \
        "$mirror" >"$build.log" 2>&1; then
        tail -n 15 "$build.log" >&2
        echo "bare-root.sh: could not make the Debian $suite root from $mirror (log above)" >&2
        rm -f "$build.wgetrc" "$build.log"
        exit 1
    fi
    rm -f "$build.wgetrc" "$build.log"
    # Only a whole tarball gets the final name, so an interrupted or failed run never leaves one that looks complete.
    tar -C "$build/root" -cf "$tarball.partial" . || { rm -f "$tarball.partial"; echo "bare-root.sh: could not write $tarball (disk full?)" >&2; exit 1; }
    mv "$tarball.partial" "$tarball"
    rm -rf --one-file-system "$build"
    trap - EXIT
fi

root=$(mktemp -d "${TMPDIR:-/var/tmp}/skrivolant-bare-root.XXXXXX")
mounts=()
cleanup() {
    local status=$?
    trap - EXIT INT TERM
    # Whatever the command left running in the root (an X server, a program under test) ends before its mounts go.
    local pid
    for pid in $(ls /proc | grep -E '^[0-9]+$'); do
        if [ "/proc/$pid/root" -ef "$root" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
    done
    # What apt downloaded stays for the next run.
    cp -ln "$root"/var/cache/apt/archives/*.deb "$archives/" 2>/dev/null ||
        cp -n "$root"/var/cache/apt/archives/*.deb "$archives/" 2>/dev/null || true
    local i
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" 2>/dev/null || true
    done
    # Nothing is removed while anything is still mounted below the root: that would reach into the host.
    if grep -q " $root/" /proc/self/mounts; then
        echo "bare-root.sh: $root still has mounts; left in place" >&2
    else
        rm -rf --one-file-system "$root"
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

tar -C "$root" -xf "$tarball" || { echo "bare-root.sh: could not unpack the root into $root (disk full?)" >&2; exit 1; }

mount_into() { # mount arguments... target
    local target=${!#}
    mkdir -p "$target"
    mount "$@"
    mounts+=("$target")
}
mount_into -t proc proc "$root/proc"
mount_into -t sysfs sysfs "$root/sys"
mount_into --bind /dev "$root/dev"
mount_into -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
mount_into -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
mount_into -t tmpfs -o mode=1777 tmpfs "$root/tmp"
mount_into --bind "$cache_dir" "$root/root/.cache/skrivolant"

# The machine's own Debian sources, so that the root gets the same package versions (security updates included),
# each under its own name, so that apt reads them in the same order as here: a source named twice (a one-line
# sources.list beside a deb822 file) is accepted with a warning in that order and refused in another.
rm -f "$root/etc/apt/sources.list"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && grep -q 'debian' "$f" && cp "$f" "$root$f"
done
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
# The packages earlier runs downloaded, linked in rather than shared, so that two roots never wait on one apt lock.
cp -l "$archives"/*.deb "$root/var/cache/apt/archives/" 2>/dev/null ||
    cp "$archives"/*.deb "$root/var/cache/apt/archives/" 2>/dev/null || true
echo 'APT::Keep-Downloaded-Packages "true";' >"$root/etc/apt/apt.conf.d/10keep-downloads"
rm -f "$root/etc/apt/apt.conf.d/docker-clean"

# The working tree as git sees it: tracked files and untracked ones that are not ignored, without any build folder.
# A tree that is no checkout (a bare root's own copy, when the test command runs in one) goes whole but for its
# build folders.
mkdir "$root/skrivolant"
if command -v git >/dev/null && git -C "$repo_root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$repo_root" && git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf -)
else
    tar -C "$repo_root" --exclude='./build*' --exclude=./dist -cf - .
fi | tar -C "$root/skrivolant" -xf -
# The shared examples and fixtures beside the checkout, where the tree finds them.
[ -d "$repo_root/../shared" ] && cp -r "$repo_root/../shared" "$root/shared"

echo "== In a bare Debian $suite root ($root): $*"
# In the background and waited for, so that an interrupt or a stop reaches the clean-up at once, not only when the
# command has ended by itself.
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 TERM="${TERM:-dumb}" ${CI:+CI="$CI"} ${FUZZ_SECONDS:+FUZZ_SECONDS="$FUZZ_SECONDS"} \
    SKRIVOLANT_CACHE=/root/.cache/skrivolant \
    bash -c 'cd /skrivolant && exec "$@"' bare-root "$@" &
wait $!
