#!/usr/bin/env bash
# ctest's set-up for the PostgreSQL cases (fixture "postgresql"): starts PostgreSQL on loopback
# as scripts/start-services.sh does and leaves its address in FILE for the test programs. When
# it cannot, it fails and says what to do, so the cases show as not run instead of passing
# unnoticed as skipped.
#   start_postgresql.sh FILE
set -uo pipefail
file=$1
rm -f "$file"
if [ -n "${PEMMORA_TEST_POSTGRES:-}" ]; then
    echo "PostgreSQL tests use the database of PEMMORA_TEST_POSTGRES"
    exit 0
fi
# shellcheck source=scripts/start-services.sh
source "$(dirname "$0")/../../scripts/start-services.sh" </dev/null
if [ -z "${PEMMORA_TEST_POSTGRES:-}" ]; then
    echo "PostgreSQL could not be started, so the server's PostgreSQL tests cannot run." >&2
    echo "Install it with 'bash scripts/setup.sh', or start it and 'source scripts/start-services.sh'" >&2
    echo "before ctest (or point PEMMORA_TEST_POSTGRES at a test database)." >&2
    exit 1
fi
# The address holds the throw-away test role's password: readable by this user only.
(umask 077 && printf '%s\n' "$PEMMORA_TEST_POSTGRES" >"$file")
echo "PostgreSQL tests use ${PEMMORA_TEST_POSTGRES%%:*}://…@${PEMMORA_TEST_POSTGRES#*@}"
