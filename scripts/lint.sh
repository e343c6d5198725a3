#!/usr/bin/env bash
# The linters, each failing the run on a finding: clang-format (Debian's
# clang-format 14, .clang-format) over the layer, the hosts, the tests and
# the benchmarks; pyflakes over the Python; shellcheck over the scripts.
# src/, res/ and the Wine test driver keep the classic layout of the
# platform's samples and are not formatted.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top" || exit 1
status=0

mapfile -t formatted < <(git ls-files '*.cpp' '*.h' '*.c' | grep -v -e '^src/' -e '^res/' -e '^tests/wine/driver/')
echo "== clang-format: ${#formatted[@]} files"
clang-format --dry-run --Werror "${formatted[@]}" || status=1

mapfile -t python < <(git ls-files '*.py')
echo "== pyflakes: ${#python[@]} files"
/usr/bin/python3 -m pyflakes "${python[@]}" || status=1

mapfile -t shell < <(git ls-files '*.sh' .ci/run)
echo "== shellcheck: ${#shell[@]} files"
shellcheck "${shell[@]}" || status=1

exit $status
