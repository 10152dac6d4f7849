#!/usr/bin/env bash
# Measures the programs as a user runs them on a private Xvfb: CPU while paused before the first
# frame and in the idle loop after the animation (10 s each), frames presented per second at the
# Fast setting, and peak memory on the largest example.
#   tools/measure_programs.sh [BUILD DIR]     (default: build)
# Needs Xvfb, xdotool and gdb (the frame count is a breakpoint's hit count on the present call).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
tick=$(getconf CLK_TCK)

exec 3>/tmp/lumeq-measure-display.$$
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  kill "$xvfb_pid" 2>/dev/null || true
  rm -f /tmp/lumeq-measure-display.$$ /tmp/lumeq-measure-seed.$$
}
trap cleanup EXIT
for _ in $(seq 50); do [ -s /tmp/lumeq-measure-display.$$ ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 /tmp/lumeq-measure-display.$$)"

cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Percent of one core used by process $1 over $2 seconds.
cpu_percent() {
  local a b
  a=$(cpu "$1"); sleep "$2"; b=$(cpu "$1")
  awk -v d=$((b - a)) -v t="$tick" -v s="$2" 'BEGIN { printf "%.2f", 100 * d / t / s }'
}
start_button() { xdotool mousemove --window "$(xdotool search --sync --onlyvisible --name '^Lumeq for Windows$' | head -n1)" 32 30 click 1; }
# Presents per second of process $1, counted as hits of a breakpoint on the SDL call that shows
# dirty rectangles; two counts of different lengths cancel the time gdb takes to attach.
present_hits() {
  timeout -s INT "$2" gdb -p "$1" -batch -ex 'break SDL_UpdateWindowSurfaceRects' -ex 'ignore 1 1000000' \
      -ex continue -ex 'info breakpoints' 2>/dev/null | awk '/already hit/ { print $4; found = 1 } END { if (!found) print 0 }'
}
presents_per_second() {
  local short long
  short=$(present_hits "$1" 3)
  long=$(present_hits "$1" 6)
  awk -v a="$short" -v b="$long" 'BEGIN { printf "%.1f", (b - a) / 3 }'
}

# Ends a program and lets its windows go before the next one is searched for: xdotool fails on
# a window that vanishes while it looks.
stop() {
  kill "$1"
  wait "$1" 2>/dev/null || true
  sleep 1
}

measure() {  # program input title wait-seconds
  local program=$1 input=$2 title=$3 run_s=$4
  "$build/bin/$program" <"$input" >/dev/null 2>&1 &
  local pid=$!
  pids+=("$pid")
  xdotool search --sync --onlyvisible --name "^$title\$" >/dev/null
  echo "$program < $input"
  echo "  paused before the first frame: $(cpu_percent "$pid" 10)% of a core over 10 s"
  start_button
  sleep 1
  echo "  presents per second during the animation at Fast: $(presents_per_second "$pid" 3)"
  sleep "$run_s"
  echo "  idle loop after the animation: $(cpu_percent "$pid" 10)% of a core over 10 s"
  echo "  peak memory: $(awk '/VmHWM/ {print $2, $3}' "/proc/$pid/status")"
  stop "$pid"
}

echo 30414 >/tmp/lumeq-measure-seed.$$
measure depthwalk examples/graph-grid-25.txt "GraphView: Depth First Search" 30
measure breadthwalk examples/graph-grid-25.txt "GraphView: Breadth First Search" 30
measure timequery /tmp/lumeq-measure-seed.$$ "Queries on Time Sensitive Data Using a Super Cached Data Base" 50

# The largest graph: about 6000 frames, most of them paced, so its peak comes after 100 s or so.
for program in depthwalk breadthwalk; do
  "$build/bin/$program" <examples/graph-complete-100.txt >/dev/null 2>&1 &
  pid=$!
  pids+=("$pid")
  xdotool search --sync --onlyvisible --name '^GraphView' >/dev/null
  start_button
  sleep 130
  echo "$program < examples/graph-complete-100.txt: peak memory $(awk '/VmHWM/ {print $2, $3}' "/proc/$pid/status")," \
       "idle loop $(cpu_percent "$pid" 10)% of a core over 10 s"
  stop "$pid"
done
