#!/usr/bin/env bash
# Runs a test inside its own D-Bus session with an unlocked, throw-away
# Secret Service (gnome-keyring), so keychain code talks to a real service.
set -euo pipefail
export XDG_DATA_HOME="$(mktemp -d)" XDG_RUNTIME_DIR="$(mktemp -d)"
chmod 700 "$XDG_RUNTIME_DIR"
exec dbus-run-session -- bash -c '
  echo -n "lumora-test" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
  "$@"' keyring "$@"
