# shellcheck shell=bash
# The variables it sets are for the test that sources it:
# shellcheck disable=SC2034
# Shared by the install tests: strict mode, a scratch folder $stage that
# is removed at the end, and fail.
set -euo pipefail
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}
