#!/usr/bin/env bash
# Checks that the C++ sources keep the layout .clang-format gives them. Each
# file that would change is named with its first differing line; the exit
# status is non-zero when any file would change.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null; then
  echo "clang-format is not installed: run scripts/setup.sh" >&2
  exit 1
fi

mapfile -d '' files < <(find src tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) \
  -not -path 'tests/fixtures/*' -not -path 'tests/peers/*' -print0 | sort -z)
if [ ${#files[@]} -eq 0 ]; then
  echo "no C++ sources found under src, tests, bench and fuzz" >&2
  exit 1
fi
clang-format --dry-run --Werror "${files[@]}"
echo "${#files[@]} files keep their format"
