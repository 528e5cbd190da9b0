#!/usr/bin/env bash
# The real client on a virtual display: time from process start to the login window shown (median and
# worst of N starts), then one login as BAYI and the resident memory once the main window's start-up
# loads are done. Needs Xvfb and xdotool, a built tree (scripts/build) and the demo servers running
# (ZELVAN_DEMO_CLIENT=0 scripts/demo).
#
#   bench/client-startup.sh [starts]
set -euo pipefail
usage="usage: bench/client-startup.sh [STARTS]   (default 20)"
case ${1:-} in
  --help | -h) echo "$usage"; exit 0 ;;
  '' | [1-9] | [1-9][0-9] | [1-9][0-9][0-9]) ;;
  *) echo "bench/client-startup.sh: STARTS must be a whole number from 1 to 999" >&2; echo "$usage" >&2; exit 2 ;;
esac
[[ $# -le 1 ]] || { echo "$usage" >&2; exit 2; }
cd "$(dirname "$0")/.."
starts=${1:-20}
client=$PWD/build/app/zelvan-b2b
command -v xdotool >/dev/null || { echo "bench/client-startup.sh needs xdotool" >&2; exit 2; }

home=$(mktemp -d)
# A free display, written by Xvfb once it accepts clients; no reset when the last client goes.
Xvfb -displayfd 3 -noreset -screen 0 1600x1000x24 -nolisten tcp 3>"$home/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$home"' EXIT
until [[ -s $home/display ]]; do sleep 0.05; done
export DISPLAY=:$(cat "$home/display") HOME=$home XDG_CONFIG_HOME=$home/config

now() { date +%s%N; }
wait_window() { # title's ASCII beginning (xdotool matches no other letters), timeout in ms; prints the window id
  local deadline=$(( $(now) + $2 * 1000000 ))
  while (( $(now) < deadline )); do
    if id=$(xdotool search --onlyvisible --name "^$1" 2>/dev/null | head -1) && [[ -n $id ]]; then
      echo "$id"; return 0
    fi
    sleep 0.002
  done
  return 1
}

times=()
for ((i = 0; i < starts; i++)); do
  start=$(now)
  "$client" >/dev/null 2>&1 &
  pid=$!
  wait_window "Giri" 10000 >/dev/null
  times+=($(( ($(now) - start) / 1000000 )))
  kill -9 "$pid"; wait "$pid" 2>/dev/null || true
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "login window shown: median ${sorted[$((starts / 2))]} ms, worst ${sorted[$((starts - 1))]} ms over $starts starts"

"$client" >/dev/null 2>&1 &
pid=$!
login=$(wait_window "Giri" 10000)
xdotool windowactivate --sync "$login" 2>/dev/null || true
xdotool type --delay 5 "BAYI"; xdotool key Return
xdotool type --delay 5 "BAYI123"; xdotool key Return
wait_window "ZELVAN B2B Program" 30000 >/dev/null
sleep 5 # the start-up loads
echo "resident memory after login: $(awk '/VmRSS/ {printf "%.1f MiB", $2 / 1024}' /proc/$pid/status)"
kill -9 "$pid"; wait "$pid" 2>/dev/null || true
