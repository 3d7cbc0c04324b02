#!/usr/bin/env python3
"""Holds COUNT idle keep-alive connections to a pemmora-server on loopback.

    idle_connections.py PORT COUNT SECONDS

Each connection comes from one of the loopback addresses 127.0.0.2 and up (100 per address,
so a per-address limit does not refuse them), asks for the ad switches once, reads the answer
and then stays open without a word, as a phone in a pocket would. Prints "holding N" once all
are open, closes them after SECONDS (or on SIGTERM).
"""
import signal
import socket
import sys
import time

PER_ADDRESS = 100
REQUEST = b"GET /api/global/config/advSwitch HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"


def open_idle(port, index):
    connection = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    connection.bind(("127.0.0.%d" % (2 + index // PER_ADDRESS), 0))
    connection.connect(("127.0.0.1", port))
    connection.sendall(REQUEST)
    answer = b""
    while b"\r\n\r\n" not in answer or not answer.rstrip().endswith(b"}"):
        chunk = connection.recv(4096)
        if not chunk:
            raise RuntimeError("connection %d closed before its answer" % index)
        answer += chunk
    return connection


def main():
    port, count, seconds = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3])
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    held = [open_idle(port, i) for i in range(count)]
    print("holding %d" % len(held), flush=True)
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        time.sleep(0.2)


if __name__ == "__main__":
    main()
