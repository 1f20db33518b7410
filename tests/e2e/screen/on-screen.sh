#!/usr/bin/env bash
# Runs a test program on a real X server with a 1366x768 screen and a small
# window manager: the one the test command started (TRALON_X_1366x768),
# else one of its own (Xvfb and openbox), ended with the program. The
# program's arguments follow it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# A test of the second set of servers (TRALON_X_SET=2) runs on the second
# 1366x768 server.
if [ "${TRALON_X_SET:-1}" = 2 ]; then
  export TRALON_X_1366x768=${TRALON_X_1366x768_2:-}
  unset TRALON_X_SET
fi
if [ -z "${TRALON_X_1366x768:-}" ]; then
  if [ -f "$here/../../../tools/x-screens.sh" ]; then
    source "$here/../../../tools/x-screens.sh"
  else
    for tool in Xvfb openbox; do
      command -v "$tool" >/dev/null 2>&1 || { echo "on-screen: $tool is not installed (tools/setup.sh)" >&2; exit 1; }
    done
    tmp=$(mktemp -d "${TMPDIR:-/tmp}/tralon-screen-XXXXXX")
    pids=()
    stop() {
      for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
      for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
      rm -rf "$tmp"
    }
    trap stop EXIT
    mkfifo "$tmp/display"
    # The server picks a free display and writes its number once it takes
    # clients; nothing listens on TCP.
    Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp -noreset 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
    pids+=($!)
    read -r -t 20 display <"$tmp/display" || { echo "on-screen: Xvfb did not start" >&2; exit 1; }
    DISPLAY=":$display" openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
    pids+=($!)
    export TRALON_X_1366x768=":$display"
  fi
fi
export DISPLAY=$TRALON_X_1366x768 QT_QPA_PLATFORM=xcb
# One run: a test that fails once fails the run.
exec "$@"
