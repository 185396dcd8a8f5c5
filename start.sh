#!/bin/sh
# Builds the launcher and starts it in its folder of sample files.
# Installs what is missing first.
set -eu
cd "$(dirname "$0")"
tools/deps build
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
launcher=build/release/launcher/orbenta
if [ ! -x "$launcher" ]; then
  echo "The launcher is not built yet: this tree has only its lower layers." >&2
  exit 1
fi
cd build/release/assets
exec ../launcher/orbenta "$@"
