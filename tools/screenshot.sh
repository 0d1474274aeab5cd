#!/usr/bin/env bash
# Starts the built app under Xvfb with throw-away XDG folders, waits, saves a PNG
# of the screen and stops the app.
#   tools/screenshot.sh [out.png] [seconds to wait]
# SCREENSHOT_SIZE=WxH changes the virtual screen; SCREENSHOT_SEED=dir copies a
# prepared XDG tree (config/, data/) in first, e.g. to start in the dark theme;
# SCREENSHOT_CLICKS="x,y x,y" clicks those points, a second apart, before the shot;
# a point written x,y,N turns the wheel N notches down there instead (negative: up);
# a word key:NAME presses that key (xdotool names: Return, Escape, 1 ...), a word
# type:TEXT types TEXT (no blanks) into the focused field.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/screenshots/lumora.png}"
wait_s="${2:-4}"
size="${SCREENSHOT_SIZE:-440x820}"
app="$root/build/src/lumora"

[ -x "$app" ] || { echo "screenshot: build the app first (./run or ./test)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "screenshot: Xvfb is missing (./test installs it)" >&2; exit 1; }

tmp="$(mktemp -d)"
cleanup() {
    [ -n "${app_pid:-}" ] && kill -- "-$app_pid" 2>/dev/null || true
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT

mkdir -p "$tmp"/{config,data,cache,runtime} "$(dirname "$out")"
chmod 700 "$tmp/runtime"
if [ -n "${SCREENSHOT_SEED:-}" ]; then
    cp -r "$SCREENSHOT_SEED"/. "$tmp"/
fi

display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1

# Its own session bus with an unlocked, throw-away keyring: a stored key never
# reaches the developer's keyring, and no keyring prompt covers the window.
DISPLAY="$display" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" XDG_CACHE_HOME="$tmp/cache" \
    XDG_RUNTIME_DIR="$tmp/runtime" QT_QPA_PLATFORM=xcb setsid dbus-run-session -- bash -c '
      echo -n "lumora-screenshot" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
      exec "$0"' "$app" >"$tmp/app.log" 2>&1 &
app_pid=$!
sleep "$wait_s"

if ! kill -0 "$app_pid" 2>/dev/null; then
    echo "screenshot: the app stopped early:" >&2
    cat "$tmp/app.log" >&2
    exit 1
fi
for step in ${SCREENSHOT_CLICKS:-}; do
    IFS=, read -r x y notches <<<"$step"
    if [[ "$step" == key:* ]]; then
        DISPLAY="$display" xdotool key "${step#key:}"
    elif [[ "$step" == type:* ]]; then
        DISPLAY="$display" xdotool type --delay 20 "${step#type:}"
    elif [ -n "$notches" ]; then
        button=5
        [ "$notches" -lt 0 ] && { button=4; notches=$((-notches)); }
        DISPLAY="$display" xdotool mousemove "$x" "$y" click --repeat "$notches" --delay 60 "$button"
    else
        DISPLAY="$display" xdotool mousemove "$x" "$y" click 1
    fi
    sleep 1
done
DISPLAY="$display" import -window root "$out"
echo "$out"
