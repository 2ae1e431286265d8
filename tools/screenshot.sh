#!/bin/sh
# Makes the README's picture: the built program on an X display of its own
# (Xvfb, openbox), a pupil's program with a missing semicolon open in it, F7
# pressed, and javac's failed-compile report on top.
#
#   sh tools/screenshot.sh [BUILD_FOLDER [IMAGE]]     (default: build docs/kelda.png)
#
# Needs Xvfb, openbox, xdotool, xprop, ImageMagick (import, compare, convert) and a JDK's
# javac on the search path. Stops every process it started by PID.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
image=${2:-docs/kelda.png}
case $build in /*) ;; *) build="$root/$build" ;; esac
case $image in /*) ;; *) image="$root/$image" ;; esac
for tool in Xvfb openbox xdotool xprop import compare convert javac; do
    command -v "$tool" >/dev/null 2>&1 || { echo "screenshot.sh: $tool is not installed" >&2; exit 1; }
done
[ -x "$build/kelda" ] || { echo "screenshot.sh: no built program at $build/kelda" >&2; exit 1; }

work=$(mktemp -d /tmp/pupil-XXXXXX)
xvfb_pid=
openbox_pid=
kelda_pid=
cleanup() {
    for pid in $kelda_pid $openbox_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
    for pid in $kelda_pid $openbox_pid $xvfb_pid; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

. "$root/tools/wait_for.sh"

# A program folder of its own, and a home that keeps nothing of the user's.
mkdir -p "$work/Kelda" "$work/home" "$work/My Work"
cp "$build/kelda" "$build/key_java.ini" "$work/Kelda/"
cat >"$work/My Work/Hello.java" <<'EOF'
public class Hello {
    public static void main(String[] args) {
        int sum = 0;
        for (int i = 1; i <= 10; i++) {
            sum += i
        }
        System.out.println("Сумма: " + sum);
    }
}
EOF

# Xvfb picks a free display and names it on the pipe.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1024x640x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
read -r display <"$work/display"
export DISPLAY=":$display" HOME="$work/home" QT_QPA_PLATFORM=xcb
openbox >/dev/null 2>&1 &
openbox_pid=$!
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
wait_for 30 wm_ready || { echo "screenshot.sh: openbox did not start" >&2; exit 1; }

(cd "$work/My Work" && exec "$work/Kelda/kelda" "$work/My Work/Hello.java") >/dev/null 2>&1 &
kelda_pid=$!
windows() { xdotool search --onlyvisible --pid "$kelda_pid" 2>/dev/null | wc -l; }
has_windows() { [ "$(windows)" -ge "$1" ]; }
wait_for 60 has_windows 1 || { echo "screenshot.sh: the main window did not come up" >&2; exit 1; }
main=$(xdotool search --onlyvisible --pid "$kelda_pid" | head -n 1)
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true

# F7 compiles; javac fails, and its report comes up over the main window.
xdotool key --clearmodifiers F7
wait_for 60 has_windows 2 || { echo "screenshot.sh: no compile report came up" >&2; exit 1; }
# Set to the lower right, so the program it speaks of shows beside it.
report=$(xdotool search --onlyvisible --pid "$kelda_pid" | grep -v "^$main\$" | head -n 1)
xdotool windowsize --sync "$report" 600 300 windowmove --sync "$report" 410 300 >/dev/null 2>&1 || true

# Taken once the screen holds still: two shots in a row alike.
import -window root "$work/a.png"
stable() {
    import -window root "$work/b.png"
    if compare -metric AE "$work/a.png" "$work/b.png" null: >/dev/null 2>&1; then return 0; fi
    mv "$work/b.png" "$work/a.png"
    return 1
}
wait_for 30 stable || echo "screenshot.sh: the screen did not settle; the last shot is kept" >&2
mkdir -p "$(dirname "$image")"
# A palette of 64 colours keeps the picture small.
convert "$work/a.png" -strip -colors 64 "png8:$image"
echo "screenshot.sh: wrote $image ($(wc -c <"$image") bytes)"
