#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   ./test.sh [CTEST ARGS...]   the default build in build/
#   ./test.sh --web [...]       also builds the browser version and runs its test in headless
#                               Chromium (several minutes more)
#   ./test.sh --sanitize [...]  the whole suite built with AddressSanitizer and
#                               UndefinedBehaviorSanitizer in build-sanitize/; any report fails
set -euo pipefail
cd "$(dirname "$0")"
web=()
if [ "${1:-}" = "--web" ]; then
    web=(--web)
    shift
fi
scripts/install-deps "${web[@]}"
if [ "${1:-}" = "--sanitize" ]; then
    shift
    BUILD_DIR=build-sanitize SANITIZE=address,undefined scripts/build
    suppressions="$PWD/scripts/lsan-suppressions.txt"
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
    export LSAN_OPTIONS="suppressions=$suppressions"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    ctest --test-dir build-sanitize --output-on-failure --parallel "${JOBS:-$(nproc)}" "$@"
    exit
fi
scripts/build
ctest --test-dir build --output-on-failure --parallel "${JOBS:-$(nproc)}" "$@"
if [ ${#web[@]} -gt 0 ]; then
    scripts/build-web
    node tests/web/browser-test.mjs
fi
