#!/usr/bin/python3
"""A listener that accepts every connection and never answers: stands for a D-Bus bus that
has stalled (its process stopped, a daemon stuck). deaf_socket.py PATH: listens on the unix
socket PATH, prints "ready" once it listens, keeps every connection open without a word, and
runs until killed."""
import socket
import sys


def main():
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.bind(sys.argv[1])
    s.listen(64)
    print("ready", flush=True)
    held = []
    while True:
        conn, _ = s.accept()
        held.append(conn)  # read from by nobody: what the caller writes stays unanswered


if __name__ == "__main__":
    sys.exit(main())
