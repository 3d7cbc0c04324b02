#!/usr/bin/env bash
# Sets up the machine, builds the game (preset dev, in build/dev) and starts it in a window; the
# arguments go to the game (README.md lists them). The first run installs the Debian packages
# that are missing and compiles the game and bakes its art: a few minutes. Later runs rebuild
# only what changed; a first build goes through ccache, so a build folder made anew after a
# clean reuses what was compiled before.
set -euo pipefail
cd "$(dirname "$0")/.."
say() { printf 'play: %s\n' "$*"; }

say "checking the Debian packages the game needs (scripts/setup.sh)"
bash scripts/setup.sh

if [ -f build/dev/CMakeCache.txt ]; then
    say "bringing the build in build/dev up to date"
    cmake --preset dev >/dev/null
else
    say "building the game for the first time in build/dev; this takes a few minutes on $(nproc) cores"
    launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    cmake --preset dev "${launcher[@]}" >/dev/null
fi
# Only the game and what it needs (its art), not the tests and tools; ninja shows its progress.
cmake --build --preset dev --target pemmora
say "starting the game (build/dev/src/app/pemmora $*)"
exec build/dev/src/app/pemmora "$@"
