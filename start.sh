#!/bin/sh
# Builds the launcher and its sample files, nothing else, and starts it in its
# folder of sample files. Installs what is missing for that first.
set -eu
cd "$(dirname "$0")"
tools/deps build
cmake --preset release >/dev/null
cmake --build --preset launcher -j "$(nproc)"
cd build/release/assets
exec ../launcher/orbenta "$@"
