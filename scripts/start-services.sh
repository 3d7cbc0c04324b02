#!/usr/bin/env bash
# Makes sure the services the integration tests use are running on loopback, and exports
# where to find them. Sourced by scripts/test.sh; idempotent and quiet. Can also be run alone
# (then it prints the export line).
#   PEMMORA_TEST_POSTGRES=postgresql://pemmora_test:…@127.0.0.1:PORT/pemmora_test
pemmora_start_postgres() {
    local version cluster port status
    command -v pg_lsclusters >/dev/null || { echo "start-services: PostgreSQL is not installed" >&2; return 1; }
    local run_as_postgres=(runuser -u postgres --)
    if [ "$(id -u)" -ne 0 ]; then
        # Without a terminal (under ctest) sudo must not wait for a password nobody types.
        if [ -t 0 ]; then run_as_postgres=(sudo -u postgres); else run_as_postgres=(sudo -n -u postgres); fi
    fi

    read -r version cluster port status _ < <(pg_lsclusters --no-header | head -n 1)
    if [ -z "${version:-}" ]; then
        version=$(ls /usr/lib/postgresql | sort -n | tail -n 1)
        cluster=main
        pg_createcluster --start "$version" "$cluster" >/dev/null || return 1
        read -r version cluster port status _ < <(pg_lsclusters --no-header | head -n 1)
    fi
    if [ "$status" != online ]; then
        pg_ctlcluster "$version" "$cluster" start >/dev/null 2>&1 || { echo "start-services: cannot start PostgreSQL $version/$cluster" >&2; return 1; }
    fi

    # A throw-away role for the tests only; override the password through the environment.
    local role=pemmora_test database=pemmora_test
    local password="${PEMMORA_TEST_POSTGRES_PASSWORD:-pemmora_test}"
    local psql=("${run_as_postgres[@]}" psql -X -q -p "$port" -v ON_ERROR_STOP=1 -tA)
    local tries=0
    until "${psql[@]}" -c "SELECT 1" >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ "$tries" -lt 50 ] || { echo "start-services: PostgreSQL does not answer" >&2; return 1; }
        sleep 0.1
    done
    if [ "$("${psql[@]}" -c "SELECT 1 FROM pg_roles WHERE rolname = '$role'")" != 1 ]; then
        "${psql[@]}" -c "CREATE ROLE $role LOGIN PASSWORD '$password'" >/dev/null || return 1
    fi
    if [ "$("${psql[@]}" -c "SELECT 1 FROM pg_database WHERE datname = '$database'")" != 1 ]; then
        "${psql[@]}" -c "CREATE DATABASE $database OWNER $role" >/dev/null || return 1
    fi
    export PEMMORA_TEST_POSTGRES="postgresql://$role:$password@127.0.0.1:$port/$database"
}

if pemmora_start_postgres; then
    if [ "${BASH_SOURCE[0]}" = "$0" ]; then echo "export PEMMORA_TEST_POSTGRES=$PEMMORA_TEST_POSTGRES"; fi
elif [ -n "${CI:-}" ]; then
    echo "start-services: CI runs the server suite on PostgreSQL too, and it could not start" >&2
    unset -f pemmora_start_postgres
    return 1 2>/dev/null || exit 1
else
    echo "start-services: without PostgreSQL its tests cannot run" >&2
fi
unset -f pemmora_start_postgres
