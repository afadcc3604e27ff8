#!/usr/bin/env bash
# Installs every Debian package the build and the tests need. Idempotent:
# apt-get runs only when something is missing.
set -euo pipefail

packages=(
  g++ clang cmake ninja-build pkg-config ccache lld
  qt6-base-dev libgl-dev
  libsqlite3-dev libsodium-dev libmimalloc2.0
  libgtest-dev libgmock-dev libbenchmark-dev
  libxlsxwriter-dev zlib1g-dev
  libcurl4-openssl-dev libssl-dev nlohmann-json3-dev libcpp-httplib-dev
  poppler-utils catdoc
  python3 clang-format time
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
