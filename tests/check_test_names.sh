#!/usr/bin/env bash
# Fails naming every test whose name would not read well or would change between builds:
# printed bytes, a "GetParam" tail or an address in the name, cases that are only numbered
# (no name generator), or a parameter that prints as raw bytes (no PrintTo for its type).
# Usage: check_test_names.sh TEST_PROGRAM...
# A cross build names its emulator in BONERUN_TOOL_LAUNCHER ("qemu-aarch64 -L DIR").
set -uo pipefail

read -r -a launcher <<<"${BONERUN_TOOL_LAUNCHER:-}"
status=0
for program in "$@"; do
    if ! listing=$("${launcher[@]}" "$program" --gtest_list_tests); then
        echo "$program: could not list its tests"
        status=1
        continue
    fi
    if ! awk -v program="$(basename "$program")" '
        # Suite lines start in the first column ("Suite." or "Prefix/Suite."), test lines
        # are indented; either may end in a "  # GetParam() = ..." or "  # TypeParam = ..."
        # comment that is not part of the name.
        function checkName(name) {
            if (name ~ /byte object|GetParam|0x[0-9A-Fa-f]/)
                fault(name, "has printed bytes or an address in its name")
            else if (name ~ /\/[0-9]+(\.|$)/)
                fault(name, "is only numbered: give its suite a name generator")
        }
        function checkShown(name, shown) {
            if (shown ~ /byte object|0x[0-9A-Fa-f]/)
                fault(name, "has a parameter that prints as raw bytes: give its type a PrintTo")
        }
        function fault(name, why) {
            printf "%s: %s %s\n", program, name, why
            faults++
        }
        {
            comment = ""
            hash = index($0, "  # ")
            if (hash) comment = substr($0, hash + 4)
        }
        /^[^ ]/ { suite = $1; checkShown(suite, comment); next }
        /^  [^ ]/ { checkName(suite $1); checkShown(suite $1, comment); tests++ }
        END {
            if (tests == 0) { printf "%s: lists no tests\n", program; exit 1 }
            exit faults > 0
        }' <<<"$listing"; then
        status=1
    fi
done
exit $status
