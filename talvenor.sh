#!/usr/bin/env bash
# One entry point for players and developers:
#   ./talvenor.sh play [game options]   install what is missing, build Release, start the game
#   ./talvenor.sh test                  install what is missing, build, run every test
#   ./talvenor.sh build [release|debug|asan]
#   ./talvenor.sh bench                 build Release, print one report of every performance figure
#   ./talvenor.sh web [PORT]            build the browser version into build/web/ and serve it
#   ./talvenor.sh web --check           the same, then fetch the page's files from the server,
#                                       stop it and exit (the test command ends with this)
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
  emscripten node-acorn tcl fonttools chromium curl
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

# Builds the browser version and serves build/web/ on 127.0.0.1. With --check it fetches the
# page, its program and its data package over HTTP, checks each is served whole, stops the
# server and returns instead of serving until interrupted. TALVENOR_WEB_ASSETS names a native
# build's generated assets to use instead of building build/release's (the test command has
# its own build's).
web_command() {
  local check=0
  if [ "${1:-}" = "--check" ]; then
    check=1
    shift
  fi
  install_packages
  local assets=${TALVENOR_WEB_ASSETS:-}
  if [ -z "$assets" ]; then
    # The pictures and sounds come from the native generators.
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build/release --target talvenor_assets --parallel "$(nproc)"
    assets=build/release/assets
  fi
  tools/web/build.sh "$assets"
  if [ "$check" -eq 0 ]; then
    local port=${1:-8080}
    echo "Talvenor in a browser: http://127.0.0.1:$port/ (on a phone: serve build/web/ from any static host)"
    exec python3 -m http.server --bind 127.0.0.1 --directory build/web "$port"
  fi
  local port
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  local url="http://127.0.0.1:$port" log=build/web-check.log
  python3 -m http.server --bind 127.0.0.1 --directory build/web "$port" >"$log" 2>&1 &
  local server=$!
  # shellcheck disable=SC2064
  trap "kill $server 2>/dev/null || true" EXIT
  echo "Talvenor in a browser: $url/ (checking, then stopping)"
  local ok=1 i
  for i in $(seq 1 100); do
    curl -fsS -o /dev/null "$url/" 2>/dev/null && break
    sleep 0.1
  done
  local page
  page=$(curl -fsS "$url/") || { echo "web check: $url/ is not served" >&2; ok=0; }
  if ! grep -q 'talvenor-web.js' <<<"$page"; then
    echo "web check: the page at $url/ does not load talvenor-web.js" >&2
    ok=0
  fi
  local f got want type
  for f in index.html talvenor-web.js talvenor-web.wasm talvenor.data talvenor-data.js \
    manifest.webmanifest sw.js; do
    want=$(stat -c %s "build/web/$f")
    read -r got type < <(curl -fsS -o /dev/null -w '%{size_download} %{content_type}\n' "$url/$f") ||
      got=0
    if [ "$got" != "$want" ]; then
      echo "web check: $url/$f: $got bytes served of $want" >&2
      ok=0
    fi
    # Browsers compile a program served as application/wasm while it downloads.
    if [ "$f" = talvenor-web.wasm ] && [ "$type" != application/wasm ]; then
      echo "web check: $url/$f is served as '$type', not application/wasm" >&2
      ok=0
    fi
  done
  kill "$server"
  wait "$server" 2>/dev/null || true
  trap - EXIT
  if [ "$ok" -ne 1 ]; then
    echo "web check failed (server log: $log)" >&2
    return 1
  fi
  echo "web check: build/web/ is served whole on 127.0.0.1 (page, program, data package)"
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
    # What `./talvenor.sh web` does for a player, with the libraries and the build above.
    TALVENOR_WEB_ASSETS=build/asan/assets web_command --check
    ;;
  web)
    web_command "$@"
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
    echo "usage: ./talvenor.sh play [game options] | test | build [release|debug|asan] | bench | web [PORT|--check]" >&2
    exit 2
    ;;
esac
