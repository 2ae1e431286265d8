#!/bin/sh
# A Wine session for the Windows tests: its own X display (Xvfb), its own
# WINEPREFIX, and a clean stop of both, by the PIDs this script started.
#
#   wine_session.sh start STATE   start Xvfb, make the prefix (STATE/prefix)
#   wine_session.sh run STATE PROGRAM.exe [ARGS...]
#                                  run a Qt Test program in that session; its
#                                  result file is printed, its exit code kept
#   wine_session.sh stop STATE    stop the prefix's wineserver and the Xvfb
#
# WINE_LOADER (default /usr/lib/wine/wine64), KELDA_WINEPATH (the DLL folders,
# Windows style) and KELDA_QT_PLUGIN_PATH come from the caller.
set -u
command=$1
state=$2
shift 2
loader=${WINE_LOADER:-/usr/lib/wine/wine64}
server=${WINESERVER:-$(dirname "$loader")/wineserver}
[ -x "$server" ] || server=wineserver

# A Unix path as Wine sees it on drive Z:.
windows_path() {
    printf 'Z:%s' "$1" | tr '/' '\\'
}

session_env() {
    export WINEPREFIX="$state/prefix"
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    export DISPLAY=":$(cat "$state/display")"
}

stop_session() {
    if [ -f "$state/display" ] && [ -d "$state/prefix" ]; then
        WINEPREFIX="$state/prefix" "$server" -k 2>/dev/null
        WINEPREFIX="$state/prefix" "$server" -w 2>/dev/null
    fi
    if [ -f "$state/xvfb.pid" ]; then
        pid=$(cat "$state/xvfb.pid")
        kill "$pid" 2>/dev/null
        i=0
        while kill -0 "$pid" 2>/dev/null && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
        kill -9 "$pid" 2>/dev/null
    fi
    rm -rf "$state/prefix" "$state/xvfb.pid" "$state/display"
}

start_xvfb() {
    n=${KELDA_WINE_DISPLAY_FIRST:-140}
    last=$((n + 60))
    while [ "$n" -le "$last" ]; do
        if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
            Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$state/xvfb.log" 2>&1 &
            echo $! >"$state/xvfb.pid"
            i=0
            while [ $i -lt 100 ]; do
                if [ -e "/tmp/.X11-unix/X$n" ]; then
                    echo "$n" >"$state/display"
                    return 0
                fi
                kill -0 "$(cat "$state/xvfb.pid")" 2>/dev/null || break
                sleep 0.1
                i=$((i + 1))
            done
            kill "$(cat "$state/xvfb.pid")" 2>/dev/null
            rm -f "$state/xvfb.pid"
        fi
        n=$((n + 1))
    done
    echo "no free X display for Xvfb" >&2
    return 1
}

case $command in
start)
    stop_session
    mkdir -p "$state"
    start_xvfb || exit 1
    session_env
    if ! "$loader" wineboot -i >"$state/wineboot.log" 2>&1; then
        cat "$state/wineboot.log" >&2
        stop_session
        exit 1
    fi
    "$server" -w
    echo "Wine session ready: prefix $WINEPREFIX, display $DISPLAY"
    ;;
run)
    program=$1
    shift
    session_env
    [ -n "${KELDA_WINEPATH:-}" ] && export WINEPATH="$KELDA_WINEPATH"
    [ -n "${KELDA_QT_PLUGIN_PATH:-}" ] && export QT_PLUGIN_PATH="$KELDA_QT_PLUGIN_PATH"
    mkdir -p "$state/results"
    # Wine does not hand a test program's standard output to us: Qt Test
    # writes its report to a file, which is printed here.
    result="$state/results/$(basename "$program" .exe).txt"
    rm -f "$result"
    "$loader" "$program" "$@" -o "$(windows_path "$result"),txt"
    code=$?
    if [ -f "$result" ]; then
        cat "$result"
    else
        echo "no test report from $program (exit code $code)"
        [ "$code" -eq 0 ] && code=1
    fi
    exit "$code"
    ;;
stop)
    stop_session
    echo "Wine session stopped"
    ;;
*)
    echo "usage: $0 start|run|stop STATE [PROGRAM ARGS...]" >&2
    exit 2
    ;;
esac
