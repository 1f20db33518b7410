#!/usr/bin/env bash
# Runs a test program on real X servers at the register's two screen sizes,
# 1024x768 and 1366x768, each with a small window manager (tools/x-screens.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../../tools/x-screens.sh"
status=0
for display in "$TRALON_X_1024x768" "$TRALON_X_1366x768"; do
  DISPLAY=$display QT_QPA_PLATFORM=xcb "$@" || status=1
done
exit $status
