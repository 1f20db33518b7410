# Sourced: starts throw-away X servers (Xvfb), one with a 1366x768 screen
# and one with a 1024x768 screen, each with a small window manager
# (openbox) so that windows get frames and placement as on a desktop, and
# exports their displays as TRALON_X_1366x768 and TRALON_X_1024x768 for
# the tests that need a real screen. A second server of each size,
# exported as TRALON_X_1366x768_2 and TRALON_X_1024x768_2, takes the tests
# of the second set (TRALON_X_SET=2, tests/fixtures/XScreen.h): the back
# office's window walks, and at 1366x768 the back office's and the
# register's days, so that the longest tests at a screen run beside the
# others rather than after them. x_stop ends them; they also end when the
# sourcing shell exits. Nothing listens on TCP.
for x_tool in Xvfb openbox; do
  if ! command -v "$x_tool" >/dev/null 2>&1; then
    echo "x-screens: $x_tool is not installed (tools/setup.sh installs it)" >&2
    exit 1
  fi
done
x_tmp=$(mktemp -d "${TMPDIR:-/tmp}/tralon-x-XXXXXX")
x_pids=()
x_stop() {
  local pid
  for pid in "${x_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${x_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  x_pids=()
  rm -rf "$x_tmp"
}
trap x_stop EXIT
# x_screen WIDTHxHEIGHT [SET]: one server and its window manager; sets
# x_display to its display.
x_screen() {
  local size=$1 fifo="$x_tmp/display-$1-${2:-1}" display
  mkfifo "$fifo"
  # The server picks a free display and writes its number once it accepts
  # clients.
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$fifo" >"$x_tmp/xvfb-$size-${2:-1}.log" 2>&1 &
  x_pids+=($!)
  read -r -t 20 display <"$fifo" || { echo "x-screens: Xvfb $size did not start" >&2; return 1; }
  # The window manager runs its start-up command once it manages the
  # screen: a test that showed a window before would get it unframed,
  # placed and focused otherwise than a person's, and adopted later.
  local ready="$x_tmp/wm-$1-${2:-1}"
  mkfifo "$ready"
  DISPLAY=":$display" openbox --sm-disable --startup "sh -c 'echo up >\"\$0\"' '$ready'" \
    >"$x_tmp/openbox-$size-${2:-1}.log" 2>&1 &
  x_pids+=($!)
  read -r -t 20 _ <>"$ready" || { echo "x-screens: openbox on :$display did not start" >&2; return 1; }
  x_display=":$display"
}
x_screen 1366x768 && export TRALON_X_1366x768=$x_display
x_screen 1024x768 && export TRALON_X_1024x768=$x_display
x_screen 1366x768 2 && export TRALON_X_1366x768_2=$x_display
x_screen 1024x768 2 && export TRALON_X_1024x768_2=$x_display
