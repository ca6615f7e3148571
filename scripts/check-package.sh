#!/usr/bin/env bash
# Builds the Debian package through scripts/package.sh and checks it: every file in place,
# dependencies computed from the binary, the desktop entry, AppStream and lintian validators,
# and the packaged program's --help and --version run from the unpacked package. As root,
# and when Tessarine is not already installed, it also installs the package with apt and
# removes it again, checking that the removal leaves none of its files behind.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

deb="$("$root/scripts/package.sh" | tail -n 1)"
scratch="$(mktemp -d)"
installed_here=0
user_folders=()
cleanup() {
  if [ "$installed_here" -eq 1 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -q tessarine >/dev/null || true
  fi
  rm -rf "$scratch" "${user_folders[@]}"
}
trap cleanup EXIT

failures=0
fail() {
  echo "check-package: $*" >&2
  failures=$((failures + 1))
}

expected=(
  /usr/bin/tessarine
  /usr/bin/tessarine-render
  /usr/bin/tessarine-scan
  /usr/share/applications/tessarine.desktop
  /usr/share/icons/hicolor/32x32/apps/tessarine.png
  /usr/share/icons/hicolor/48x48/apps/tessarine.png
  /usr/share/icons/hicolor/128x128/apps/tessarine.png
  /usr/share/man/man1/tessarine.1.gz
  /usr/share/man/man1/tessarine-render.1.gz
  /usr/share/man/man1/tessarine-scan.1.gz
  /usr/share/metainfo/io.github.tessarine.tessarine.metainfo.xml
  /usr/share/doc/tessarine/copyright
  /usr/share/doc/tessarine/changelog.Debian.gz
)

echo "== $(basename "$deb"): $(stat -c %s "$deb") bytes"
dpkg-deb -I "$deb"

# Contents: the sixth column of the listing is the path, as ./usr/...
contents="$(dpkg-deb -c "$deb" | awk '{print substr($6, 2)}')"
for path in "${expected[@]}"; do
  grep -qxF "$path" <<<"$contents" || fail "not in the package: $path"
done
if grep -v -e '^/usr/' -e '^/$' <<<"$contents" | grep -q .; then
  fail "files outside /usr: $(grep -v -e '^/usr/' -e '^/$' <<<"$contents" | tr '\n' ' ')"
fi

# Dependencies read off the binary by dpkg-shlibdeps, not listed by hand.
depends="$(dpkg-deb -f "$deb" Depends)"
depended="$(tr ',' '\n' <<<"$depends" | sed -e 's/^ *//' -e 's/[ (].*//')"
for library in liballegro4.4 libqt6widgets6 libqt6gui6 libqt6core6 libsimpleini1 libpng16-16 \
  libisal2 zlib1g liblzma5 libzstd1 liblz4-1 libstdc++6 libc6; do
  grep -qxF "$library" <<<"$depended" || fail "Depends does not name $library: $depends"
done
# Qt's Wayland plugin, for a native window on a Wayland desktop.
recommends="$(dpkg-deb -f "$deb" Recommends)"
tr ',' '\n' <<<"$recommends" | sed -e 's/^ *//' -e 's/[ (].*//' | grep -qxF qt6-wayland ||
  fail "Recommends does not name qt6-wayland: $recommends"
for field in Section:graphics Priority:optional Package:tessarine; do
  value="$(dpkg-deb -f "$deb" "${field%%:*}")"
  [ "$value" = "${field#*:}" ] || fail "${field%%:*} is '$value', not '${field#*:}'"
done
for field in Maintainer Homepage Description; do
  [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "no $field field"
done

unpacked="$scratch/root"
dpkg-deb -x "$deb" "$unpacked"

entry="$unpacked/usr/share/applications/tessarine.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate failed"
grep -qx 'Exec=tessarine %f' "$entry" || fail "the desktop entry runs: $(grep '^Exec=' "$entry")"
grep -qE '^MimeType=(.*;)?application/octet-stream;' "$entry" ||
  fail "the desktop entry is not offered for application/octet-stream"

appstreamcli validate --no-net \
  "$unpacked/usr/share/metainfo/io.github.tessarine.tessarine.metainfo.xml" ||
  fail "appstreamcli validate failed"

for page in tessarine tessarine-render tessarine-scan; do
  man_warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
    "$unpacked/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)"
  [ -z "$man_warnings" ] || fail "the manual page $page.1 has warnings: $man_warnings"
done

# Errors fail; warnings are shown. (Lintian only advises against running as root.)
lintian --fail-on error "$deb" 2> >(grep -v 'root privileges' >&2) || fail "lintian found errors"

# The packaged program answers on the terminal, with no display, and opens no window; it runs
# with a home and settings folder of its own, so no run here touches a user's settings.
run_packaged() {
  timeout 30 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$scratch/home" \
    XDG_CONFIG_HOME="$scratch/config" "$unpacked/usr/bin/tessarine" "$@"
}
run_packaged_render() {
  timeout 30 env -u DISPLAY -u WAYLAND_DISPLAY "$unpacked/usr/bin/tessarine-render" "$@"
}
# A packaged program's --help: status 0 and its usage. Arguments: the runner, the program's
# name, a part of its usage.
check_usage() {
  local help status=0
  help="$("$1" --help 2>"$scratch/help.err")" || status=$?
  [ "$status" -eq 0 ] || fail "$2 --help exited with $status: $(cat "$scratch/help.err")"
  grep -qF "$3" <<<"$help" || fail "$2 --help printed no usage: $help"
}
mkdir -p "$scratch/home" "$scratch/config"
check_usage run_packaged tessarine 'Usage'
status=0
version="$(run_packaged --version 2>"$scratch/version.err")" || status=$?
[ "$status" -eq 0 ] || fail "tessarine --version exited with $status: $(cat "$scratch/version.err")"
upstream="$(dpkg-deb -f "$deb" Version)"
upstream="${upstream%-*}"
grep -qF "Tessarine" <<<"$version" && grep -qF "$upstream" <<<"$version" ||
  fail "tessarine --version printed '$version', not the name and version $upstream"

# The packaged tessarine-render: its usage, and a real render of a file with no display.
check_usage run_packaged_render tessarine-render 'Usage: tessarine-render'
head -c 70000 /dev/urandom >"$scratch/rom.bin"
status=0
run_packaged_render --bpp 4 --tile 16x16 --to end "$scratch/rom.bin" -o "$scratch/sheet.png" \
  2>"$scratch/render.err" || status=$?
[ "$status" -eq 0 ] && [ -s "$scratch/sheet.png" ] ||
  fail "tessarine-render of a file exited with $status: $(cat "$scratch/render.err")"

# The packaged tessarine-scan: its usage, and the stream of a file found, with its map.
run_packaged_scan() {
  timeout 30 env -u DISPLAY -u WAYLAND_DISPLAY "$unpacked/usr/bin/tessarine-scan" "$@"
}
check_usage run_packaged_scan tessarine-scan 'Usage: tessarine-scan'
status=0
version="$(run_packaged_scan --version 2>"$scratch/version.err")" || status=$?
[ "$status" -eq 0 ] && grep -qF "$upstream" <<<"$version" ||
  fail "tessarine-scan --version exited with $status and printed '$version'"
cp "$unpacked/usr/share/man/man1/tessarine-scan.1.gz" "$scratch/packed.gz"
{ head -c 1000 /dev/urandom; cat "$scratch/packed.gz"; head -c 1000 /dev/urandom; } \
  >"$scratch/streams.bin"
status=0
lines="$(run_packaged_scan --map "$scratch/map.png" "$scratch/streams.bin" 2>"$scratch/scan.err")" ||
  status=$?
[ "$status" -eq 0 ] && [ -s "$scratch/map.png" ] &&
  grep -qP '^0x000003e8\tgzip\t'"$(stat -c %s "$scratch/packed.gz")"'\t' <<<"$lines" ||
  fail "tessarine-scan of a file exited with $status, found '$lines': $(cat "$scratch/scan.err")"

# The installed program as an ordinary user starts it: `tessarine FILE` under a virtual X
# server opens the file (the title shows its view), Alt+F4 ends the run, and the settings land
# in the user's own configuration folder, with the file's folder, not beside /usr/bin/tessarine.
check_installed_run() {
  # Its own folder: the scratch folder is root's alone.
  local user
  user="$(mktemp -d)"
  user_folders+=("$user")
  mkdir -p "$user/dumps"
  head -c 70000 /dev/urandom >"$user/dumps/rom.bin"
  chown -R nobody:nogroup "$user"
  local status=0
  timeout 120 setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -i HOME="$user" PATH=/usr/bin:/bin xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
      tessarine "$1" &
      program=$!
      window=
      for _ in $(seq 600); do
        window=$(xdotool search --name "^Tessarine - Offset: 0x00000000" 2>/dev/null | head -n 1)
        [ -n "$window" ] && break
        sleep 0.1
      done
      if [ -z "$window" ]; then
        kill "$program"
        exit 3
      fi
      xdotool windowfocus --sync "$window" key alt+F4
      wait "$program"' sh "$user/dumps/rom.bin" >"$scratch/run.log" 2>&1 || status=$?
  [ "$status" -eq 0 ] || fail "the installed tessarine FILE run ended with $status: $(tail -n 5 "$scratch/run.log")"
  local settings="$user/.config/tessarine/tessarine.ini"
  grep -qxF "TilePath=$user/dumps/" "$settings" 2>/dev/null ||
    fail "the installed program kept no settings in $settings"
  [ ! -e /usr/bin/tessa.ini ] || fail "the installed program wrote /usr/bin/tessa.ini"
}

# The installed program on a Wayland desktop, as GNOME's session runs it: a Wayland compositor
# (Weston, on a virtual X server) and an X server both offered, and no platform chosen. Its
# window is a Wayland one: none appears on the X server, nothing about a missing platform
# plugin is printed, and Alt+F4 typed through the compositor's seat ends the run, the file's
# folder kept in the settings.
check_installed_wayland_run() {
  local user
  user="$(mktemp -d)"
  user_folders+=("$user")
  mkdir -p "$user/dumps" "$user/runtime"
  chmod 700 "$user/runtime"
  head -c 70000 /dev/urandom >"$user/dumps/rom.bin"
  chown -R nobody:nogroup "$user"
  local status=0
  timeout 120 setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -i HOME="$user" PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$user/runtime" \
    xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
      weston --backend=x11-backend.so --use-pixman --socket=wayland-check --width=800 \
        --height=600 --idle-time=0 >"$HOME/weston.log" 2>&1 &
      compositor=$!
      for _ in $(seq 100); do
        [ -S "$XDG_RUNTIME_DIR/wayland-check" ] && break
        sleep 0.1
      done
      WAYLAND_DISPLAY=wayland-check XDG_SESSION_TYPE=wayland tessarine "$1" 2>"$HOME/run.err" &
      program=$!
      # Keys reach the compositor through its window on the X server, under the pointer.
      xdotool mousemove 400 300
      outcome=3
      for _ in $(seq 200); do
        if xdotool search --name "^Tessarine" >/dev/null 2>&1; then
          outcome=4  # an X window: not native
          break
        fi
        if ! kill -0 "$program" 2>/dev/null; then
          outcome=0
          break
        fi
        xdotool key alt+F4
        sleep 0.3
      done
      kill "$program" 2>/dev/null
      wait "$program" || [ "$outcome" -ne 0 ] || outcome=5
      kill "$compositor"
      exit "$outcome"' sh "$user/dumps/rom.bin" >"$scratch/wayland-run.log" 2>&1 || status=$?
  case "$status" in
    0) ;;
    4) fail "on a Wayland desktop the installed program opened an X window" ;;
    *) fail "the installed tessarine FILE run on Wayland ended with $status: $(tail -n 5 "$user/run.err" "$scratch/wayland-run.log")" ;;
  esac
  if grep -q 'qt.qpa' "$user/run.err"; then
    fail "the installed program on Wayland printed: $(grep 'qt.qpa' "$user/run.err" | head -n 3)"
  fi
  grep -qxF "TilePath=$user/dumps/" "$user/.config/tessarine/tessarine.ini" 2>/dev/null ||
    fail "the installed program on Wayland kept no settings of the file it opened"
}

# Never over a copy already there, packaged or installed by hand.
if [ "$(id -u)" -eq 0 ] && [ ! -e /usr/bin/tessarine ] &&
  ! dpkg-query -W -f='${Status}' tessarine 2>/dev/null | grep -q "ok installed"; then
  failures_before=$failures
  installed_here=1
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb" \
    >"$scratch/apt.log" 2>&1 || fail "apt-get install failed: $(tail -n 5 "$scratch/apt.log")"
  for path in "${expected[@]}"; do
    [ -e "$path" ] || fail "installed, yet missing: $path"
  done
  command -v tessarine >/dev/null || fail "tessarine is not on the PATH once installed"
  command -v tessarine-render >/dev/null || fail "tessarine-render is not on the PATH once installed"
  command -v tessarine-scan >/dev/null || fail "tessarine-scan is not on the PATH once installed"
  check_installed_run
  check_installed_wayland_run
  DEBIAN_FRONTEND=noninteractive apt-get remove -y -q tessarine >"$scratch/apt.log" 2>&1 ||
    fail "apt-get remove failed: $(tail -n 5 "$scratch/apt.log")"
  installed_here=0
  for path in "${expected[@]}"; do
    [ ! -e "$path" ] || fail "still there after apt-get remove: $path"
  done
  left="$(dpkg-query -W -f='${Status}' tessarine 2>/dev/null || true)"
  case "$left" in
    *" installed" | *config-files*) fail "dpkg still holds tessarine: $left" ;;
  esac
  if [ "$failures" -eq "$failures_before" ]; then
    echo "check-package: installed with apt-get and removed again"
  fi
else
  echo "check-package: install and removal skipped (needs root, and no tessarine installed)"
fi

if [ "$failures" -ne 0 ]; then
  echo "check-package: $failures check(s) failed" >&2
  exit 1
fi
echo "check-package: the package is complete and valid"
