#!/bin/sh
# Runs a Windows program under Wine on the X display, or on a virtual X server of its own when
# there is none: `on_display.sh PROGRAM.exe ARGUMENTS...`. Its exit code is the program's.
set -eu
if [ -n "${DISPLAY:-}" ]; then
  exec wine "$@"
fi
exec xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24 -nolisten tcp" wine "$@"
