#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: a normal build, one under
# AddressSanitizer and UndefinedBehaviorSanitizer (leak detection on, and another publisher
# address), the cipher core's fuzz target with a bounded search, the build, suites and .deb on the
# next Debian release in a chroot, the browser build tested in Chromium and Firefox, and the
# Windows build. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

echo "== format check"
git ls-files -- '*.cpp' '*.h' | xargs -r clang-format --dry-run --Werror

export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
for preset in core default asan fuzz; do
    echo "== $preset"
    cmake --workflow --preset "$preset"
done
./tests/debian13.sh build/default
./scripts/wasm/test.sh
./scripts/windows/test.sh
echo "== all tests passed"
