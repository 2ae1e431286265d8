# Sourced by the shell scripts that drive the program on a display of their own.
#
# wait_for SECONDS COMMAND...: runs the command every tenth of a second until
# it succeeds (0) or the seconds are up (1).
wait_for() {
    limit=$(($1 * 10))
    shift
    i=0
    while ! "$@" 2>/dev/null; do
        i=$((i + 1))
        [ $i -ge "$limit" ] && return 1
        sleep 0.1
    done
    return 0
}
