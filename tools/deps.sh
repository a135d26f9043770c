#!/usr/bin/env bash
# Installs the Debian packages Quillory needs to build and test, if missing.
# "tools/deps.sh fuzz" adds clang and its libFuzzer runtime (tools/fuzz.sh).
set -euo pipefail

# Other package names given as arguments are installed as well.
extra=("$@")
if [ "${1:-}" = fuzz ]; then
  extra=(clang libclang-rt-14-dev "${@:2}")
fi
packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  fonts-dejavu-core fp-utils help2man
  libhunspell-dev libmythes-dev hunspell-en-us mythes-en-us
  "${extra[@]}"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
