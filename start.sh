#!/bin/sh
# Builds the launcher and starts it in its folder of sample files.
# Installs what is missing first.
set -eu
cd "$(dirname "$0")"
tools/deps build
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
cd build/release/assets
exec ../launcher/orbenta "$@"
