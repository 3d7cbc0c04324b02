#!/usr/bin/env bash
# Installs every Debian package the project builds, runs and tests with.
# Idempotent: prints nothing and installs nothing when all packages are present.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build pkg-config git ccache
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libcairo2-dev libfontconfig-dev fonts-wqy-microhei fonts-dejavu-core
  libcurl4-openssl-dev libssl-dev ca-certificates
  nlohmann-json3-dev libsqlite3-dev libpq-dev libcpp-httplib-dev libboost-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev hyperfine time
  postgresql clang libclang-rt-14-dev
  tiled
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
