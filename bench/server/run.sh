#!/usr/bin/env bash
# Load test of the balance query: pemmora-server on SQLite and on PostgreSQL against nginx
# serving a static JSON file, and SQLite again while 1,000 idle keep-alive connections are
# open, all on loopback, with wrk at 64 connections, one after the other in one run.
#   bash bench/server/run.sh [BUILD_DIR]   (default build/dev; configured and built when missing)
# Prints requests/s and p99 latency side by side, and each figure against its reference.
# Installs wrk and nginx (Debian) if absent. Both servers run without their access logs.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build/dev}"
connections=64
duration="${PEMMORA_BENCH_SECONDS:-10}"
wrk_threads=4

missing=()
for p in wrk nginx; do command -v "$p" >/dev/null || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends wrk nginx >/dev/null
fi
[ -x "$build/server/pemmora-server" ] || { cmake --preset dev >/dev/null; cmake --build "$build" -j4 --target pemmora-server; }
server_bin="$build/server/pemmora-server"

work=$(mktemp -d)
chmod 755 "$work"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Body and header of the balance query of one freshly logged-in player.
write_wrk_script() {  # URL_BASE SCRIPT
    local answer user token
    answer=$(curl -sf -X POST -H 'Content-Type: application/json' \
        -d "{\"deviceId\":\"bench-$RANDOM$RANDOM\",\"fromInviteCode\":\"\"}" "$1/api/app/user/base/createAccount")
    user=$(sed -E 's/.*"userId":([0-9]+).*/\1/' <<<"$answer")
    token=$(sed -E 's/.*"token":"([0-9a-f]+)".*/\1/' <<<"$answer")
    [[ $token =~ ^[0-9a-f]{64}$ ]] || { echo "bench: the login failed: $answer" >&2; exit 1; }
    cat >"$2" <<LUA
wrk.method = "POST"
wrk.body = '{"userId":$user}'
wrk.headers["Content-Type"] = "application/json"
wrk.headers["Authorization"] = "Bearer $token"
LUA
}

start_server() {  # NAME DB_URL -> sets base
    # No access log (nginx keeps none either); no account limit (the test database is shared).
    "$server_bin" --print-default-config | sed -E 's/"accessLog": true/"accessLog": false/; s/"accountWindowSeconds": [0-9]+/"accountWindowSeconds": 0/' >"$work/config.json"
    "$server_bin" --listen 127.0.0.1:0 --db "$2" --config "$work/config.json" \
        >"$work/$1.out" 2>"$work/$1.log" &
    pids+=($!)
    for _ in $(seq 100); do
        grep -q '^listening on' "$work/$1.out" 2>/dev/null && break
        sleep 0.05
    done
    base="http://$(sed -n 's/^listening on //p' "$work/$1.out")"
}

results=()
measure() {  # NAME URL SCRIPT
    local out rps p99
    out=$(wrk -t"$wrk_threads" -c"$connections" -d"${duration}s" --latency -s "$3" "$2")
    rps=$(awk '/^Requests\/sec:/ {print $2}' <<<"$out")
    p99=$(awk '$1 == "99%" {print $2}' <<<"$out")
    if grep -q 'Non-2xx' <<<"$out"; then echo "warning: $1 answered non-2xx statuses" >&2; fi
    results+=("$1 $rps $p99")
}

# nginx: a static JSON file; POST is answered with the file through the 405 error page.
mkdir -p "$work/www"
echo '{"msg":"操作成功","code":0,"data":{"userId":1,"currentPoint":0.0,"money":0.0,"totalMoney":"0.00","alipayAccount":"","alipayName":""}}' \
    >"$work/www/balance.json"
chmod -R a+rX "$work/www"
cat >"$work/nginx.conf" <<CONF
daemon off;
worker_processes 4;
pid $work/nginx.pid;
error_log $work/nginx-error.log;
events { worker_connections 1024; }
http {
    access_log off;
    client_body_temp_path $work/body;
    proxy_temp_path $work/proxy;
    fastcgi_temp_path $work/fastcgi;
    uwsgi_temp_path $work/uwsgi;
    scgi_temp_path $work/scgi;
    server {
        listen 127.0.0.1:18089;
        root $work/www;
        default_type application/json;
        error_page 405 =200 \$uri;
    }
}
CONF
nginx -c "$work/nginx.conf" -p "$work" &
pids+=($!)
sleep 0.3
printf 'wrk.method = "POST"\nwrk.body = %s\nwrk.headers["Content-Type"] = "application/json"\n' "'{\"userId\":1}'" >"$work/nginx.lua"
measure nginx "http://127.0.0.1:18089/balance.json" "$work/nginx.lua"

start_server sqlite "sqlite:$work/bench.db"
write_wrk_script "$base" "$work/sqlite.lua"
measure sqlite "$base/api/user/account/queryPointAndMoney" "$work/sqlite.lua"

# The same server again, while 1,000 idle keep-alive connections from 127.0.0.2 and up stay open.
python3 bench/server/idle_connections.py "${base##*:}" 1000 $((duration + 30)) >"$work/idle.out" &
idle_pid=$!
pids+=("$idle_pid")
for _ in $(seq 200); do
    grep -q '^holding' "$work/idle.out" 2>/dev/null && break
    sleep 0.05
done
grep -q '^holding 1000' "$work/idle.out" || { echo "could not open the idle connections" >&2; exit 1; }
measure sqlite+idle "$base/api/user/account/queryPointAndMoney" "$work/sqlite.lua"
kill "$idle_pid" 2>/dev/null || true

# shellcheck source=/dev/null
source scripts/start-services.sh
if [ -n "${PEMMORA_TEST_POSTGRES:-}" ]; then
    start_server postgresql "$PEMMORA_TEST_POSTGRES"
    write_wrk_script "$base" "$work/postgresql.lua"
    measure postgresql "$base/api/user/account/queryPointAndMoney" "$work/postgresql.lua"
fi

echo "balance query, wrk -t$wrk_threads -c$connections -d${duration}s"
printf '%-12s %12s %10s\n' target requests/s p99
declare -A rps_of
for line in "${results[@]}"; do
    read -r name rps p99 <<<"$line"
    rps_of[$name]=$rps
    printf '%-12s %12s %10s\n' "$name" "$rps" "$p99"
done
ratio() {  # NAME REFERENCE
    [ -n "${rps_of[$1]:-}" ] && awk -v a="${rps_of[$1]}" -v b="${rps_of[$2]}" -v n="$1" -v r="$2" \
        'BEGIN {printf "%s / %s: %.2f\n", n, r, a / b}'
    return 0
}
ratio sqlite nginx
ratio postgresql nginx
ratio sqlite+idle sqlite
