#!/bin/sh
# What ./start.sh builds on a fresh machine: the release preset configured
# with GoogleTest and Google Benchmark out of reach, and the plan of its
# "launcher" build preset, which must hold the launcher and its sample files
# and no test or benchmark.
#   start_build_test.sh SOURCE_DIR SCRATCH_DIR
set -eu
source_dir=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"
cd "$source_dir"

if ! cmake --preset release -B "$scratch/build" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$scratch/configure.log" 2>&1; then
  cat "$scratch/configure.log"
  echo "FAIL: the release preset needs a test or benchmark package to configure" >&2
  exit 1
fi

targets=$(python3 -c '
import json, sys
presets = json.load(open("CMakePresets.json"))["buildPresets"]
print(" ".join(next(p for p in presets if p["name"] == "launcher")["targets"]))')
cmake --build "$scratch/build" --target $targets -- -n >"$scratch/plan.log"

status=0
for wanted in "launcher/orbenta" "assets/pellow/pellow.exe" "Drawing the launcher's sample files"; do
  if ! grep -qF "$wanted" "$scratch/plan.log"; then
    echo "FAIL: the plan does not build $wanted" >&2
    status=1
  fi
done
if grep -E '_test|testing|bench|gtest|gmock|uninstall' "$scratch/plan.log" >&2; then
  echo "FAIL: the plan above builds more than the launcher and its sample files" >&2
  status=1
fi
[ $status = 0 ] && echo "PASS: $(grep -c . "$scratch/plan.log") steps, launcher and sample files only"
exit $status
