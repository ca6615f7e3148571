#!/bin/sh
# Runs a Windows program under Wine on a virtual X server of its own:
# `on_display.sh PREFIX PROGRAM.exe ARGUMENTS...`. A Wine prefix's server keeps the display it
# started with for all its programs, so the run has a prefix of its own (made when missing)
# whose server starts and ends with it. Its exit code is the program's.
set -eu
export WINEPREFIX="$1"
shift
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >/dev/null 2>&1
fi
wineserver -k 2>/dev/null || true
wineserver -w
status=0
xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24 -nolisten tcp" wine "$@" || status=$?
wineserver -k 2>/dev/null || true
exit "$status"
