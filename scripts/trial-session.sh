#!/usr/bin/env bash
# Prepares a session for trying the program by hand as a new user would, on
# a machine without a desktop: a virtual screen with a window manager, a
# D-Bus session with an unlocked keyring (so the gallery password goes where
# a desktop keeps it), the local gallery server, and a fresh home whose
# settings accept the licence and point the gallery at that server.
#
#   bash scripts/trial-session.sh DIR     # DIR: a new or empty folder
#   . DIR/env.sh                          # in each shell that drives it
#   build/bin/zoruvor &                   # then xdotool, import -window root
#   bash scripts/trial-session.sh --stop DIR
#
# Installs what it needs (xvfb, openbox, dbus, gnome-keyring and, to drive
# and look, xdotool, imagemagick, libsecret-tools) when they are missing.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[ "${1:-}" = "--stop" ] || "$here/scripts/install-deps.sh" trial
build="${BUILD_DIR:-$here/build}"

if [ "${1:-}" = "--stop" ]; then
  dir="$(cd "$2" && pwd)"
  for name in server openbox xvfb bus; do
    [ -f "$dir/$name.pid" ] && kill "$(cat "$dir/$name.pid")" 2>/dev/null || true
  done
  exit 0
fi

dir="${1:?usage: trial-session.sh DIR | --stop DIR}"
mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"
display="${TRIAL_DISPLAY:-:77}"
version="$(sed -n 's/^project(Zoruvor VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")"

home="$dir/home"
mkdir -p "$home/home" "$home/config/vornik" "$home/data" "$home/cache" "$home/runtime" "$dir/gallery"
chmod 700 "$home/runtime"

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$dir/xvfb.log" 2>&1 &
echo $! >"$dir/xvfb.pid"
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.1
done
DISPLAY="$display" openbox >"$dir/openbox.log" 2>&1 &
echo $! >"$dir/openbox.pid"

# The bus outlives this script until --stop; the keyring ends with it.
dbus-daemon --session --fork --print-address=1 --print-pid=1 >"$dir/bus.out"
bus="$(sed -n 1p "$dir/bus.out")"
sed -n 2p "$dir/bus.out" >"$dir/bus.pid"
printf '\n' | DBUS_SESSION_BUS_ADDRESS="$bus" gnome-keyring-daemon --unlock \
  --components=secrets --daemonize >/dev/null

password="${TRIAL_ALBUM_PASSWORD:-trial-album-secret}"
"$build/bin/zoruvor-gallery-server" --port 0 --data "$dir/gallery" \
  --album-password "$password" >"$dir/server.log" 2>&1 &
echo $! >"$dir/server.pid"
api=""
for _ in $(seq 100); do
  api="$(sed -n 's/^Gallery API: //p' "$dir/server.log")"
  [ -n "$api" ] && break
  sleep 0.1
done
[ -n "$api" ] || { echo "the gallery server did not start: see $dir/server.log" >&2; exit 1; }
user="$(sed -n 's/^ *album_user=//p' "$dir/server.log")"

cat >"$home/config/vornik/vornik Zoruvor.ini" <<EOF
[%General]
HasLicenseAccepted=$version
firstRun=false
showTemplateChooser=false

[MainSettings]
ShowTutorial=false

[gallery]
api_url=$api
album_user=$user
album_password=$password
EOF
chmod 600 "$home/config/vornik/vornik Zoruvor.ini"

cat >"$dir/env.sh" <<EOF
export HOME="$home/home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data"
export XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime"
export DISPLAY="$display" DBUS_SESSION_BUS_ADDRESS="$bus"
unset QT_QPA_PLATFORM XDG_CURRENT_DESKTOP
EOF
echo "Ready: . $dir/env.sh; the gallery (user demo, password demo) is at $api"
