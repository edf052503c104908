#!/usr/bin/env bash
# One entry point for players and developers:
#   ./talvenor.sh play [game options]   install what is missing, build Release, start the game
#   ./talvenor.sh test                  install what is missing, build, run every test
#   ./talvenor.sh build [release|debug|asan]
#   ./talvenor.sh bench                 build Release, print one report of every performance figure
#   ./talvenor.sh web [PORT]            build the browser version into build/web/ and serve it
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)

PACKAGES=(
  build-essential cmake pkg-config ninja-build
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  fonts-noto-cjk fontconfig libfontconfig-dev
  libsqlite3-dev nlohmann-json3-dev libfmt-dev libcli11-dev libcurl4-openssl-dev libsodium-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth apache2 apache2-utils chrony
  librsvg2-bin clang libclang-rt-14-dev clang-format vorbis-tools
  emscripten node-acorn tcl fonttools chromium
)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

configure_and_build() {
  local kind=$1 dir type extra=()
  case "$kind" in
    release) dir=build/release; type=Release ;;
    debug)   dir=build/debug;   type=Debug ;;
    asan)    dir=build/asan;    type=Debug; extra+=(-DTALVENOR_SANITIZE=ON) ;;
    *) echo "unknown build kind: $kind" >&2; exit 2 ;;
  esac
  [ "${CI:-}" = "true" ] && extra+=(-DTALVENOR_WERROR=ON)
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${extra[@]}" >/dev/null
  cmake --build "$dir" --parallel "$(nproc)"
}

# The default generator (Unix Makefiles) must build the generated assets too; Ninja alone would
# hide a step that only Ninja can order. Once from a clean folder, assets only: a few seconds.
check_makefile_build() {
  local dir=build/makefile-check
  rm -rf "$dir"
  cmake -S . -B "$dir" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$dir" --target talvenor_assets --parallel "$(nproc)" >"$dir.log" 2>&1 || {
    tail -n 40 "$dir.log" >&2
    echo "The asset build with the Makefile generator failed (log: $dir.log)" >&2
    return 1
  }
  rm -rf "$dir" "$dir.log"
}

cmd=${1:-play}
shift || true
case "$cmd" in
  play)
    install_packages
    configure_and_build release
    exec "$ROOT/build/release/app/talvenor" "$@"
    ;;
  test)
    install_packages
    # The suite runs built with AddressSanitizer and UndefinedBehaviorSanitizer: one build
    # instead of a plain one and a sanitized one keeps a 2-core CI run well inside its time.
    configure_and_build asan
    check_makefile_build
    (cd build/asan && ctest --output-on-failure --parallel "$(nproc)" --timeout 900)
    # The browser version, built and played in headless Chromium as a phone.
    tools/web/test.sh build/asan
    ;;
  web)
    install_packages
    # The pictures and sounds come from the native generators.
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build/release --target talvenor_assets --parallel "$(nproc)"
    tools/web/build.sh build/release/assets
    port=${1:-8080}
    echo "Talvenor in a browser: http://127.0.0.1:$port/ (on a phone: serve build/web/ from any static host)"
    exec python3 -m http.server --bind 127.0.0.1 --directory build/web "$port"
    ;;
  build)
    install_packages
    configure_and_build "${1:-release}"
    ;;
  bench)
    install_packages
    configure_and_build release
    exec "$ROOT/bench/scripts/report.sh" build/release "$@"
    ;;
  *)
    echo "usage: ./talvenor.sh play [game options] | test | build [release|debug|asan] | bench | web [PORT]" >&2
    exit 2
    ;;
esac
