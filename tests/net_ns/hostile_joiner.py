#!/usr/bin/env python3
"""Joiners of a versus room that misbehave, written from the wire format alone.

  hostile_joiner.py HOST hostile   spoofed ids, two joins, an oversized picture, huge numbers,
                                   then a flood: the host must drop it (and only it)
  hostile_joiner.py HOST stall     joins, then stops reading for a while
  hostile_joiner.py HOST vanish    joins, says "ready" and waits while the test cuts its link:
                                   no FIN ever reaches the host
Every wait is bounded; each prints what it saw, one line per fact."""
import socket
import sys
import time

from wire_peer import REPLY_WITHIN, connect, pack, unpack


def frames(data):
    """The complete frames in data, and what is left."""
    out = []
    while b"\xf6" in data and b"\xf5" in data:
        start = data.index(b"\xf5")
        end = data.index(b"\xf6", start)
        out.append(unpack(data[start + 1:end]))
        data = data[end + 1:]
    return out, data


def onboard(s):
    data = b""
    deadline = time.monotonic() + REPLY_WITHIN
    while time.monotonic() < deadline:
        try:
            chunk = s.recv(65536)
        except socket.timeout:
            return None
        if not chunk:
            return None
        data += chunk
        got, data = frames(data)
        for text in got:
            head = text.split(" ", 1)[0].split(",")
            if len(head) == 5 and head[2] == "2":
                return int(head[0]), int(head[1])
    return None


def record(sender, receiver, text, kind=3):
    return pack(f"<{sender},{receiver},{kind},0 {text}>")


def closed_within(s, seconds):
    s.settimeout(0.5)
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            if not s.recv(65536):
                return True
        except socket.timeout:
            continue
        except (ConnectionResetError, BrokenPipeError):
            return True
    return False


def hostile(host):
    s = connect(host)
    ids = onboard(s)
    if ids is None:
        print("hostile: no onboard")
        return 1
    server, own = ids
    print(f"hostile onboard {own}")
    big = "9" * 60
    burst = [
        # Records that speak for somebody else, or for nobody: the host must not take them.
        record(own + 1, server, "1,0*0,0,1,1,0,0,1,0,0,0,0"),
        record(-1, server, "1,1*"),
        record(own, server + 7, "1,3*"),
        # Two joins on one connection, the first with a picture of 64k x 64k and a huge level.
        record(own, server, "2,25,0,0,0,0,65536,65536,2147483647*"),
        record(own, server, "2,3,0,0,0,0,0,0,1*"),
        # Numbers no float holds, a zoom of 0, a teleport to nowhere.
        record(own, server, f"1,0*0,0,{big},1,5,5,1,0,0,0,0"),
        record(own, server, "1,0*0,0,0,1,5,5,1,0,0,0,0"),
        record(own, server, f"1,4*{big},-{big}"),
        record(own, server, "1,1*"),
        record(own, server, "1,2*"),
    ]
    for part in burst:
        s.sendall(part)
        time.sleep(0.05)
    time.sleep(1.0)
    print("hostile sent the bad records")
    # A flood: thousands of records at once.
    try:
        s.sendall(record(own, server, "1,3*") * 5000)
    except (ConnectionResetError, BrokenPipeError):
        print("hostile dropped by host")
        return 0
    if closed_within(s, REPLY_WITHIN):
        print("hostile dropped by host")
        return 0
    print("hostile: host kept the flood")
    return 1


def join_quietly(host, who):
    """Connects, takes the Onboard and sends a plain join: (socket, own id), or None. The caller
    keeps the socket: dropping it would close the connection."""
    s = connect(host)
    ids = onboard(s)
    if ids is None:
        print(f"{who}: no onboard")
        return None
    server, own = ids
    s.sendall(record(own, server, "2,0,0,0,0,0,0,0,1*"))
    return s, own


def stall(host, seconds):
    joined = join_quietly(host, "stall")
    if joined is None:
        return 1
    print(f"stall onboard {joined[1]}, now reading nothing", flush=True)
    time.sleep(seconds)
    print("stall done")
    return 0


def vanish(host):
    joined = join_quietly(host, "vanish")
    if joined is None:
        return 1
    print(f"vanish onboard {joined[1]} ready", flush=True)
    # Ended by the test, by its id, long before this.
    time.sleep(60)
    return 0


def main():
    host, what = sys.argv[1], sys.argv[2]
    if what == "vanish":
        return vanish(host)
    if what == "hostile":
        return hostile(host)
    if what == "stall":
        return stall(host, float(sys.argv[3]) if len(sys.argv) > 3 else 10.0)
    print("unknown role", what)
    return 2


if __name__ == "__main__":
    sys.exit(main())
