#!/bin/sh
# Runs the README's two commands, exactly as README.md writes them, each on a
# fresh Debian 12 of its own, and says how each ended:
#
#   sh tools/fresh-machine-check.sh [work folder]      (as root)
#
# The fresh system is made once with debootstrap from the package archive the
# machine's own apt sources name, and copied for each command; each command
# runs as root in a chroot of that copy (with /proc, /sys, /dev, /dev/pts and
# /dev/shm), in a clean clone of this repository's last commit at
# /work/kelda, with the Windows toolchain beside it at /work/shared/toolchains
# as the README expects. The mounts live in a mount namespace of this script's
# own and go with it. "Start the editor" ends by starting kelda: it counts as
# green once kelda's main window is on the display (an Xvfb of this script's
# own when the machine has one; else kelda runs offscreen and must stay up),
# and kelda is then ended. Not part of CI: it takes an hour or more.
#
# The work folder (default /var/tmp/kelda-fresh-check) keeps the systems and
# a log of each command: start.log, tests.log.
set -u

repo=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-/var/tmp/kelda-fresh-check}
suite=bookworm

say() { printf '%s\n' "$*"; }
die() { say "fresh-machine-check: $*" >&2; exit 2; }

[ "$(id -u)" = 0 ] || die "run it as root (debootstrap and chroot need it)"

# --- inside the mount namespace ------------------------------------------------
if [ "${KELDA_FRESH_CHECK_INSIDE:-}" != 1 ]; then
    command -v unshare >/dev/null || die "unshare (util-linux) is needed"
    KELDA_FRESH_CHECK_INSIDE=1 exec unshare --mount --propagation private sh "$0" "$work"
fi

if ! command -v debootstrap >/dev/null; then
    say "Installing debootstrap on this machine"
    apt-get install -y --no-install-recommends debootstrap >/dev/null || die "cannot install debootstrap"
fi

# --- the package archive, as this machine's apt sources name it ----------------
# The first source of the suite itself (one-line .list files and deb822
# .sources files alike), and the security archive where one is named.
archive_of() {
    wanted=$1
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        awk -v s="$wanted" '$1 == "deb" { i = 2; if ($2 ~ /^\[/) while ($i !~ /\]$/) i++; if ($2 ~ /^\[/) i++;
                                          if ($(i + 1) == s) { print $i; exit } }' "$file"
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk -v s="$wanted" 'BEGIN { RS = ""; FS = "\n" }
            { types = uris = suites = ""; enabled = 1
              for (n = 1; n <= NF; n++) {
                  if ($n ~ /^Types:/) types = $n
                  if ($n ~ /^URIs:/) uris = $n
                  if ($n ~ /^Suites:/) suites = $n
                  if ($n ~ /^Enabled: *no/) enabled = 0 }
              sub(/^URIs: */, "", uris); split(uris, u, " ")
              if (enabled && types ~ /(^|[ :])deb( |$)/ && (" " suites " ") ~ (" " s " ")) { print u[1]; exit } }' "$file"
    done
}
mirror=$(archive_of "$suite" | head -n 1)
security=$(archive_of "$suite-security" | head -n 1)
[ -n "$mirror" ] || die "the machine's apt sources name no archive of $suite"

# --- the README's two commands -------------------------------------------------
# The first sh block after each heading.
readme_command() {
    awk -v h="$1" 'index($0, "## " h) == 1 { found = 1; next }
                   found && /^```sh$/ { inside = 1; next }
                   inside && /^```$/ { exit }
                   inside { print }' "$repo/README.md"
}
start_command=$(readme_command "Start the editor")
tests_command=$(readme_command "Build and run every test")
[ -n "$start_command" ] && [ -n "$tests_command" ] || die "README.md has not both commands"

# --- the fresh system ----------------------------------------------------------
mkdir -p "$work"
base="$work/base"
if [ ! -f "$base/.complete" ]; then
    rm -rf "$base"
    say "Making a fresh Debian 12 with debootstrap (log: $work/debootstrap.log)"
    debootstrap "$suite" "$base" "$mirror" >"$work/debootstrap.log" 2>&1 || die "debootstrap failed: see $work/debootstrap.log"
    {
        say "deb $mirror $suite main"
        say "deb $mirror $suite-updates main"
        [ -n "$security" ] && say "deb $security $suite-security main"
    } >"$base/etc/apt/sources.list"
    touch "$base/.complete"
fi

toolchains="$repo/../shared/toolchains"

# A copy of the fresh system with the repository and the toolchain in place.
prepare() {
    root="$work/$1"
    rm -rf "$root"
    cp -a "$base" "$root" || die "cannot copy the fresh system"
    rm -f "$root/.complete"
    cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null
    mkdir -p "$root/work/shared"
    git clone -q --no-local "$repo" "$root/work/kelda" || die "cannot clone $repo"
    if [ -d "$toolchains" ]; then
        cp -a "$toolchains" "$root/work/shared/toolchains"
    fi
    mount -t proc proc "$root/proc"
    mount -t sysfs sysfs "$root/sys"
    mount --bind /dev "$root/dev"
    mount --bind /dev/pts "$root/dev/pts"
    mount -t tmpfs -o mode=1777 shm "$root/dev/shm"
    mkdir -p "$root/tmp/.X11-unix"
    chmod 1777 "$root/tmp" "$root/tmp/.X11-unix"
}

# Runs a command as root does on that system: a login's plain environment,
# in the repository's folder.
in_root() {
    root=$1
    shift
    chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        LANG=C.UTF-8 TERM=dumb DEBIAN_FRONTEND=noninteractive "$@" sh -c "cd /work/kelda && $cmdline"
}

# The processes below a process, itself included.
tree_of() {
    printf '%s\n' "$1"
    for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do
        tree_of "$child"
    done
}

# --- 1: start the editor -------------------------------------------------------
prepare start
say "1. Start the editor (log: $work/start.log)"
display=""
xvfb_pid=""
if command -v Xvfb >/dev/null; then
    for n in 91 92 93 94 95 96 97 98 99; do
        [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
        xvfb_pid=$!
        i=0
        while [ ! -S "/tmp/.X11-unix/X$n" ] && [ $i -lt 100 ] && kill -0 "$xvfb_pid" 2>/dev/null; do
            sleep 0.1
            i=$((i + 1))
        done
        if [ -S "/tmp/.X11-unix/X$n" ]; then
            display=":$n"
            break
        fi
        kill "$xvfb_pid" 2>/dev/null
        xvfb_pid=""
    done
fi
if [ -n "$display" ]; then
    mount --bind /tmp/.X11-unix "$work/start/tmp/.X11-unix"
    screen_env="DISPLAY=$display"
else
    screen_env="QT_QPA_PLATFORM=offscreen"
fi

cmdline=$start_command
in_root "$work/start" "$screen_env" >"$work/start.log" 2>&1 &
start_pid=$!
began=$(date +%s)
start_result=""
kelda_pid=""
# Up to 90 minutes for apt and the build; then kelda must show its window.
while kill -0 "$start_pid" 2>/dev/null; do
    if [ -z "$kelda_pid" ]; then
        for pid in $(tree_of "$start_pid"); do
            if [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = kelda ]; then
                kelda_pid=$pid
                kelda_began=$(date +%s)
            fi
        done
    fi
    if [ -n "$kelda_pid" ]; then
        shown=no
        if [ -n "$display" ] && command -v xwininfo >/dev/null; then
            # The main window's caption is its program folder.
            DISPLAY=$display xwininfo -root -tree 2>/dev/null | grep -q '"/work/kelda/build/"' && shown=yes
        elif [ $(( $(date +%s) - kelda_began )) -ge 15 ]; then
            shown=yes
        fi
        if [ "$shown" = yes ]; then
            start_result="green: kelda is up after $(( $(date +%s) - began )) s"
            [ -n "$display" ] && start_result="$start_result, its window \"/work/kelda/build/\" on the display"
            kill -TERM "$kelda_pid" 2>/dev/null
            break
        fi
        if [ $(( $(date +%s) - kelda_began )) -ge 120 ]; then
            start_result="red: kelda runs but showed no window within 120 s"
            kill -TERM "$kelda_pid" 2>/dev/null
            break
        fi
    fi
    if [ $(( $(date +%s) - began )) -ge 5400 ]; then
        start_result="red: not done after 90 minutes"
        for pid in $(tree_of "$start_pid"); do kill -TERM "$pid" 2>/dev/null; done
        break
    fi
    sleep 1
done
wait "$start_pid"
start_code=$?
[ -n "$start_result" ] || start_result="red: the command ended with exit status $start_code before kelda showed a window"
[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
say "   $start_result"

# --- 2: build and run every test -----------------------------------------------
prepare tests
say "2. Build and run every test (log: $work/tests.log)"
cmdline=$tests_command
began=$(date +%s)
in_root "$work/tests" >"$work/tests.log" 2>&1
tests_code=$?
took=$(( $(date +%s) - began ))
summary=$(grep -E '^[0-9]+% tests passed|tests failed out of' "$work/tests.log" | tr '\n' ';')
if [ "$tests_code" = 0 ]; then
    tests_result="green: exit status 0 after $took s ($summary)"
else
    tests_result="red: exit status $tests_code after $took s ($summary)"
fi
say "   $tests_result"
grep -E '^\s+[0-9]+ - .*\((Failed|Timeout|Not Run|Subprocess)' "$work/tests.log" | sed 's/^/   /'

say ""
say "Start the editor:         $start_result"
say "Build and run every test: $tests_result"
case "$start_result$tests_result" in
*red*) exit 1 ;;
esac
exit 0
