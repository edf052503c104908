#!/usr/bin/env bash
# The browser tests: builds the web version, then drives it in headless Chromium as a phone.
#   tools/web/test.sh NATIVE_BUILD_DIR
# NATIVE_BUILD_DIR is a native build that has its assets and the game (its renderer draws the
# frame the web build's is compared with). Pictures and the comparison's files land in
# build/web-test-out/.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
NATIVE=$(cd "$1" && pwd)
cd "$ROOT"
TALVENOR_WEB_TEST_ONLY=1 tools/web/build.sh "$NATIVE/assets"
# npm comes with the machine's Node.js where that is NodeSource's; Debian's Node.js has it apart.
if ! command -v npm >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends npm >/dev/null
fi
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
rm -rf build/web-test-out
TALVENOR_WEB_DIR="$ROOT/build/web-test" TALVENOR_NATIVE="$NATIVE/app/talvenor" \
  TALVENOR_WEB_OUT="$ROOT/build/web-test-out" node --test tests/web/
