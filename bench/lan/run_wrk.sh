#!/bin/sh
# Requests per second of the LAN server for a read by key (GET
# /api/items/<key> with the LAN key), measured with wrk on 127.0.0.1 only.
#
#   bench/lan/run_wrk.sh <build dir> [seconds] [connections]
#
# wrk runs one thread (-t1), like the server's one event loop. The server's
# request log goes to a file; REQUEST_LOG=0 turns it off.
set -eu
build=${1:?usage: run_wrk.sh <build dir> [seconds] [connections]}
seconds=${2:-10}
connections=${3:-16}
server=$(find "$build" -name lan_server_process -type f -perm -u+x | head -n 1)
[ -n "$server" ] || { echo "lan_server_process not built in $build" >&2; exit 1; }
command -v wrk >/dev/null || { echo "wrk is missing (apt-get install wrk)" >&2; exit 1; }

work=$(mktemp -d)
trap 'echo quit >&3 2>/dev/null || true; sleep 0.2; rm -rf "$work"' EXIT
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
key=$(head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n')
if [ "${REQUEST_LOG:-1}" = 0 ]; then rules="sorvanta.lan.requests.debug=false"; else rules=""; fi

mkfifo "$work/in"
# wrk's connections all come from 127.0.0.1: the per-peer cap is lifted.
QT_LOGGING_RULES="$rules" SORVANTA_LAN_PEER_CONNECTIONS="$connections" \
  "$server" "$work" "$port" "$key" <"$work/in" >"$work/out" 2>"$work/log" &
exec 3>"$work/in"
for _ in $(seq 100); do grep -q READY "$work/out" && break; sleep 0.1; done
grep -q READY "$work/out" || { echo "the server did not start" >&2; cat "$work/log" >&2; exit 1; }
echo 'put items 0000000000000000000000k1 {"id":"0000000000000000000000k1","name":"Pen","price":1.5,"stock":10}' >&3
for _ in $(seq 50); do grep -q DONE "$work/out" && break; sleep 0.1; done

wrk -t1 -c"$connections" -d"${seconds}s" -H "Authorization: Bearer $key" \
  "http://127.0.0.1:$port/api/items/0000000000000000000000k1"
