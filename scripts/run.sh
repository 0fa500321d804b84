#!/usr/bin/env bash
# Sets up the machine, builds the program and starts it. With no database yet
# it offers to create one in the default place and asks for the first
# administrator.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${ORVO_CMAKE_ARGS:-}
cmake --build build --target orvo_lab_app
exec ./build/src/app/orvo-lab "$@"
