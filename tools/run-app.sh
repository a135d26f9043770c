#!/usr/bin/env bash
# Installs what is missing, builds Quillory and starts it on the sample project.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target quillory quillory-build
exec ./build/app/quillory examples/guide.qlp
