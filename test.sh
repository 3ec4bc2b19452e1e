#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: a normal build, one under
# AddressSanitizer and UndefinedBehaviorSanitizer (leak detection on), and the cipher core's fuzz
# target with a bounded search. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

echo "== format check"
git ls-files -- '*.cpp' '*.h' | xargs -r clang-format --dry-run --Werror

for preset in default asan fuzz; do
    echo "== $preset build"
    cmake --preset "$preset"
    cmake --build --preset "$preset" --parallel
    ctest --preset "$preset" --parallel "$(nproc)"
done
./tests/debian13.sh build/default
echo "== all tests passed"
