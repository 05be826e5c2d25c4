#!/usr/bin/env bash
# The program's objects (src/canvas, src/files, src/screens, src/shell)
# hold no mutable data, and scripts/check-state finds what a planted object
# holds.
#   test_no_program_state.sh SOURCE_DIR OBJECT_LIST CXX
set -euo pipefail
checker="$1/scripts/check-state"
mapfile -t objects < <(grep -E '/src/(canvas|files|screens|shell)/[^/]+\.o$' "$2")
cxx="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

if [ "${#objects[@]}" -lt 20 ]; then
    echo "FAIL only ${#objects[@]} objects of the program found in $2"
    exit 1
fi
if bash "$checker" "${objects[@]}"; then
    echo "ok   the program's ${#objects[@]} objects hold no state"
else
    echo "FAIL the program's objects hold state"
    failures=$((failures + 1))
fi

# Every kind of mutable data is named; constant data passes.
cat >"$work/planted.cpp" <<'CPP'
#include <string>
int counter = 3;
namespace {
int hidden;
}
int& in_function() {
    static int seen = 0;
    return seen;
}
const std::string& made_once() {
    static const std::string text(40, 'x');
    return text;
}
int touch() { return ++hidden + in_function(); }
CPP
cat >"$work/constant.cpp" <<'CPP'
#include <array>
#include <string_view>
extern const int kLimit = 7;
constexpr std::array<int, 3> kTable{1, 2, 3};
constexpr std::string_view kName = "name";
int pick(int i) { return kTable[static_cast<unsigned>(i) % 3] + static_cast<int>(kName.size()); }
CPP
"$cxx" -std=c++20 -O2 -c "$work/planted.cpp" -o "$work/planted.o"
"$cxx" -std=c++20 -O2 -c "$work/constant.cpp" -o "$work/constant.o"
out="$(bash "$checker" "$work/planted.o" 2>&1)" && status=0 || status=$?
for name in "counter (.data)" "::hidden (.bss)" "in_function()::seen" "::text (.bss)"; do
    if [ "$status" -ne 1 ] || ! grep -qF -- "$name" <<<"$out"; then
        echo "FAIL planted $name not found (status $status):"
        echo "$out"
        failures=$((failures + 1))
    else
        echo "ok   planted $name found"
    fi
done
if bash "$checker" "$work/constant.o" >/dev/null; then
    echo "ok   constant data passes"
else
    echo "FAIL constant data refused"
    failures=$((failures + 1))
fi
exit $((failures > 0))
