#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. With --web (first), also builds the
# browser version and runs its test in headless Chromium (several minutes more).
set -euo pipefail
cd "$(dirname "$0")"
web=()
if [ "${1:-}" = "--web" ]; then
    web=(--web)
    shift
fi
scripts/install-deps "${web[@]}"
scripts/build
ctest --test-dir build --output-on-failure --parallel "${JOBS:-$(nproc)}" "$@"
if [ ${#web[@]} -gt 0 ]; then
    scripts/build-web
    node tests/web/browser-test.mjs
fi
