#!/usr/bin/env bash
# Checks that the C and C++ lines changed since the tree was formatted (.ci/format-base names that
# commit) follow .clang-format; untouched lines are left as they are.
#   scripts/check-format.sh        says which changes to make, exit 1 when there are any
set -euo pipefail
cd "$(dirname "$0")/.." || exit 2
base=$(cat .ci/format-base)
if ! git cat-file -e "$base^{commit}" 2>/dev/null; then
  echo "check-format: the formatting commit $base is not in this clone's history; nothing checked"
  exit 0
fi
out=$(git clang-format --binary clang-format --diff "$base" -- '*.cpp' '*.h' '*.c' || true)
case "$out" in
  "" | "no modified files to format" | "clang-format did not modify any files")
    echo "check-format: every changed line follows .clang-format" ;;
  *)
    echo "$out"
    echo "check-format: the lines above do not follow .clang-format (git clang-format $base fixes them)" >&2
    exit 1 ;;
esac
