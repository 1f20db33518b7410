#!/usr/bin/env bash
# Runs a test program at a real screen as a CI machine runs it (CI=true),
# but without its X server: the run must fail, and say which server is
# missing. The program and its arguments follow.
set -uo pipefail
out=$(env -u TRALON_X_1366x768 -u TRALON_X_1024x768 -u TRALON_SCREENS_REQUIRED -u DISPLAY \
  CI=true TRALON_TOUCH_SCREEN=1366x768 QT_QPA_PLATFORM=offscreen "$@" 2>&1)
rc=$?
printf '%s\n' "$out"
if [ "$rc" -eq 0 ]; then
  echo "without-screen: the program passed without its X server" >&2
  exit 1
fi
if ! grep -q "no X server of 1366x768: TRALON_X_1366x768 is not set" <<<"$out"; then
  echo "without-screen: the failure does not name the missing X server" >&2
  exit 1
fi
