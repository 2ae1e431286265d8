#!/bin/sh
# Smoke test of the Windows program folder under Wine, judged as a pupil and
# the JDK see it: the window's caption, the command lines the tools receive
# (a stand-in tool logs them), their working folder and console, and the files
# written, byte for byte.
#
#   smoke_test.sh PROGRAM_FOLDER STAND_IN.exe WORK_FOLDER
#
# Runs on its own Xvfb with openbox and its own WINEPREFIX; stops every process
# it started (Wine's server included) by PID.
set -u
deploy=$1
standin=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)
loader=${WINE_LOADER:-/usr/lib/wine/wine64}
session="$here/wine_session.sh"

passed=0
failed=0
check() { # name, then the test command
    name=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
        echo "PASS: $name"
    else
        failed=$((failed + 1))
        echo "FAIL: $name"
    fi
}
same() { # expected actual
    [ "$1" = "$2" ] && return 0
    printf '  expected: %s\n  actual:   %s\n' "$1" "$2"
    return 1
}
same_file() { # expected-bytes-file actual-file
    cmp -s "$1" "$2" && return 0
    echo "  bytes differ:"
    od -c "$2" | head -20 | sed 's/^/  /'
    return 1
}
. "$here/../../tools/wait_for.sh"
windows_path() { printf 'Z:%s' "$1" | tr '/' '\\'; }

rm -rf "$work"
mkdir -p "$work"
app="$work/Kelda Program"
jdk="$work/jdk 17"
doc="$work/My Work"
log="$work/standin.log"
cp -r "$deploy" "$app"
mkdir -p "$jdk/bin" "$doc"
for tool in javac java javaw jar jshell; do cp "$standin" "$jdk/bin/$tool.exe"; done
APPW=$(windows_path "$app")
JDKW=$(windows_path "$jdk")
DOCW=$(windows_path "$doc")
# The external JDK choice, as the settings window writes it.
printf '%s\r\n' "$JDKW" >"$app/jdk.ini"
printf 'public class Hello {\n    public static void main(String[] args) {\n        System.out.println("Привет");\n    }\n}\n' >"$doc/Hello.java"

kelda_pid=
openbox_pid=
cleanup() {
    [ -n "$kelda_pid" ] && kill "$kelda_pid" 2>/dev/null
    sh "$session" stop "$work/session" >/dev/null
    [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null
    [ -n "$kelda_pid" ] && wait "$kelda_pid" 2>/dev/null
    [ -n "$openbox_pid" ] && wait "$openbox_pid" 2>/dev/null
}
trap cleanup EXIT INT TERM

sh "$session" start "$work/session" || exit 1
export DISPLAY=":$(cat "$work/session/display")" WINEPREFIX="$work/session/prefix" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export KELDA_STANDIN_LOG="$(windows_path "$log")"
openbox >"$work/openbox.log" 2>&1 &
openbox_pid=$!

# A screenshot for a person to look at, where ImageMagick is installed.
snap() { command -v import >/dev/null 2>&1 && import -window root "$1" 2>/dev/null; }

# A key pressed in the main window, brought to the front first (the consoles
# the commands open take the focus).
is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]; }
press() {
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    wait_for 10 is_active || echo "  the main window did not come to the front"
    xdotool key --clearmodifiers "$1"
}

records() { n=$(grep -c '^end' "$log" 2>/dev/null); echo "${n:-0}"; }
has_records() { [ "$(records)" -ge "$1" ]; }
# A field of the Nth record of the stand-in's log.
field() { awk -v n="$1" -v key="$2" 'BEGIN { r = 1 } /^end\r?$/ { r++ } r == n && index($0, key "=") == 1 { sub(/\r$/, ""); print substr($0, length(key) + 2) }' "$log"; }

# 1. Start: the window shows the program folder as its caption.
"$loader" "$app/kelda.exe" "$DOCW\\Hello.java" >"$work/kelda.log" 2>&1 &
kelda_pid=$!
window=
find_window() { window=$(xdotool search --onlyvisible --name 'Kelda Program' | head -n 1); [ -n "$window" ]; }
check "the main window appears" wait_for 60 find_window
title=$(xprop -id "$window" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
check "the caption is the program folder" same "$APPW\\" "$(printf '%s' "$title" | sed 's/\\\\/\\/g')"
snap "$work/started.png"

# 2. F7 compiles: javac starts with the exact Windows command line, in the
#    document folder, with no console window; the source is saved.
press F7
check "F7 starts javac" wait_for 30 has_records 1
check "javac is the JDK's" same "$JDKW\\bin\\javac.exe" "$(field 1 program)"
check "javac's command line" same "\"$JDKW\\bin\\javac\" -encoding utf8 \"$DOCW\\Hello.java\"" "$(field 1 cmdline)"
check "javac runs in the document folder" same "$DOCW" "$(field 1 cwd)"
check "javac has no console window" same "none" "$(field 1 console)"
check "javac's output comes back to the editor" same "pipe" "$(field 1 stdout)"
printf 'public class Hello {\r\n    public static void main(String[] args) {\r\n        System.out.println("Привет");\r\n    }\r\n}\r\n' >"$work/Hello.expected"
check "the source is saved with CR LF" same_file "$work/Hello.expected" "$doc/Hello.java"

# 3. F9 runs Hello in a console window of its own, through kelda-console:
#    java gets the exact command line and folder, the console's own input and
#    output, and a pipe for its error output, which kelda-console passes on.
press F9
check "F9 starts java" wait_for 30 has_records 2
check "java is the JDK's" same "$JDKW\\bin\\java.exe" "$(field 2 program)"
check "java's command line" same "\"$JDKW\\bin\\java\" -cp \"$DOCW\" Hello" "$(field 2 cmdline)"
check "java runs in the document folder" same "$DOCW" "$(field 2 cwd)"
check "java has a console window, shown" same "visible" "$(field 2 console)"
check "java's input and output are the console's" same "console console" "$(field 2 stdin) $(field 2 stdout)"
check "java's error output goes to kelda-console" same "pipe" "$(field 2 stderr)"
snap "$work/run.png"

# 4. Ctrl+Shift+F7 writes 0_compile_run.bat and starts it through cmd in a
#    console of its own, where the JDK's javac and java run in the document folder.
press ctrl+shift+F7
check "the script is written" wait_for 30 test -f "$doc/0_compile_run.bat"
# The script as it must stand: the golden copy its rule's test holds it to,
# with the variable lines of this document filled in.
PATH_LINE="set path=\"$JDKW\\bin\\\";%path%" COMPILE_LINE='javac  -encoding utf8 Hello.java' RUN_LINE='java Hello' \
    awk '{ line = $0; sub(/\r$/, "", line)
           if (line == "@PATH_LINE@" || line == "@COMPILE_LINE@" || line == "@RUN_LINE@") {
               name = substr(line, 2, length(line) - 2); print ENVIRON[name] "\r"
           } else print }' "$here/../golden/0_compile_run.bat" >"$work/0_compile_run.expected"
check "0_compile_run.bat byte for byte" same_file "$work/0_compile_run.expected" "$doc/0_compile_run.bat"
check "the script runs javac and java" wait_for 60 has_records 6
check "the script's javac is the JDK's" same "$JDKW\\bin\\javac.exe" "$(field 4 program)"
check "the script compiles Hello.java" same "javac  -encoding utf8 Hello.java" "$(field 4 cmdline)"
check "the script runs in the document folder" same "$DOCW" "$(field 4 cwd)"
check "the script runs Hello with the JDK's java" same "$JDKW\\bin\\java.exe|java Hello" "$(field 6 program)|$(field 6 cmdline)"
check "the script has a console window, shown" same "visible" "$(field 6 console)"
check "the script's tools use the console's own input and output" same "console console" "$(field 6 stdin) $(field 6 stdout)"
snap "$work/script.png"

# 5. Ctrl+J builds the jar: the manifest, then jar in a hidden console.
press ctrl+j
check "Ctrl+J starts jar" wait_for 30 has_records 7
check "jar is the JDK's" same "$JDKW\\bin\\jar.exe" "$(field 7 program)"
check "jar's command line" same "\"$JDKW\\bin\\jar\" -cvfm Hello.jar MYMANIFEST.MF *.class" "$(field 7 cmdline)"
check "jar runs in the document folder" same "$DOCW" "$(field 7 cwd)"
check "jar's console window is hidden" same "hidden|0" "$(field 7 console)|$(field 7 show)"
printf 'main-class: Hello\r\n\r\n' >"$work/MYMANIFEST.expected"
check "MYMANIFEST.MF byte for byte" same_file "$work/MYMANIFEST.expected" "$doc/MYMANIFEST.MF"

check "the editor is still running" kill -0 "$kelda_pid"
snap "$work/end.png"

# 6. kelda-console on its own, its output into a file: the program's line
#    unchanged, then the end line, as UTF-8; the input's end closes it.
"$loader" "$app/kelda-console.exe" "$JDKW\\bin\\java" -cp "$DOCW" Hello </dev/null >"$work/console.out" 2>"$work/console.err"
check "kelda-console runs the program it is given" wait_for 30 has_records 8
check "the program gets its command line unchanged" same "\"$JDKW\\bin\\java\" -cp \"$DOCW\" Hello" "$(field 8 cmdline)"
check "kelda-console writes the end line" same "Программа завершилась (код 0). Нажмите Enter, чтобы закрыть окно." "$(tail -n 1 "$work/console.out")"

# 7. Typing, a pause, then the close box: the unsaved text's copy is in the
#    user's store, and the program ends rather than staying on unseen.
store="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/Kelda/recovery"
copy_holds() { grep -rqF --include='*.java' "$1" "$store"; }
ended() { [ ! -e "/proc/$kelda_pid" ] || grep -q '^[0-9]* (.*) [ZX] ' "/proc/$kelda_pid/stat"; }
press ctrl+End
xdotool type --delay 30 "// typed, not saved"
check "a pause in typing writes the copy" wait_for 30 copy_holds "// typed, not saved"
press alt+F4
check "the close box ends the program" wait_for 30 ended
snap "$work/closed.png"
check "the copy holds the typed text" copy_holds "// typed, not saved"
wait "$kelda_pid" 2>/dev/null
kelda_pid=

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
