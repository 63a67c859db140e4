#!/bin/sh
# no_display.sh PROGRAM: started with a display that no server serves, the program says
# so in one line on stderr and ends with a non-zero status.
program=$1
display=
for n in 997 998 999 996 995; do
  if [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free display number"; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
# In sanitized builds: D-Bus keeps what SDL's failed start asked of it until the process ends.
echo "leak:libdbus-1.so" >lsan.supp
export LSAN_OPTIONS="suppressions=$dir/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
env -u WIN_BACKEND -u WAYLAND_DISPLAY DISPLAY="$display" WIN_DESKTOP=none XDG_CONFIG_HOME="$dir" \
  "$program" >out.txt 2>err.txt
status=$?
expected="no display: set DISPLAY, or run under xvfb-run; WIN_BACKEND=headless runs without windows"
cat out.txt err.txt
[ "$status" -ne 0 ] || { echo "exit status 0"; exit 1; }
[ "$(cat err.txt)" = "$expected" ] || { echo "stderr is not the one line"; exit 1; }
[ ! -s out.txt ] || { echo "stdout is not empty"; exit 1; }
