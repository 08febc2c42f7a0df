#!/usr/bin/env python3
"""A joiner written from the wire format alone, not from the game's code: it reads the host's
Onboard frame with its own decoder, answers with a join request packed by its own packer, reads
the host's reply, then turns hostile (a frame that never ends) and expects the host to close the
connection. With "vanish" it only waits after the Onboard, while the test cuts its link.
Every wait is bounded."""
import socket
import sys
import time

PORT = 44122
# A host that is still starting refuses connections: a peer tries again for this long.
CONNECT_FOR = 30.0
# The longest a peer waits for one reply of a host, however busy the machine.
REPLY_WITHIN = 30.0

TABLE = {c: i + 1 for i, c in enumerate("0123456789-.,")}
TABLE.update({"*": 0xF1, " ": 0xF2, "_": 0xF3, "\n": 0xF4, "<": 0xF5, ">": 0xF6})
BACK = {v: k for k, v in TABLE.items()}


def pack(text):
    out, i = bytearray(), 0
    while i < len(text):
        c = TABLE[text[i]]
        if c <= 14 and i + 1 < len(text) and TABLE[text[i + 1]] <= 14:
            out.append(c * 16 + TABLE[text[i + 1]])
            i += 2
        else:
            out.append(c)
            i += 1
    return bytes(out)


def unpack(data):
    text = ""
    for b in data:
        if b in BACK:
            text += BACK[b]
            continue
        for half in (b >> 4, b & 15):
            if half == 0:
                return text
            text += BACK.get(half, chr(half))
    return text


def connect(host):
    """A connection to the host's room, tried again while the room is not open yet."""
    deadline = time.monotonic() + CONNECT_FOR
    while True:
        try:
            s = socket.create_connection((host, PORT), timeout=REPLY_WITHIN)
        except (ConnectionRefusedError, ConnectionResetError):
            if time.monotonic() >= deadline:
                raise
            time.sleep(0.1)
            continue
        s.settimeout(REPLY_WITHIN)
        return s


def announce(broadcast):
    """Every half second one datagram holding a junk record and two announcements of one
    room, and from a second address one announcement of an older version."""
    own = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    own.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
    own.bind(("192.168.77.4", 0))
    old = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    old.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
    old.bind(("192.168.77.6", 0))
    datagram = pack("<-1,-1,0,0,0 >") + pack("<-1,-1,4,0,52 3,7>") + pack("<-1,-1,4,0,52 3,8>")
    for _ in range(4):
        own.sendto(datagram, (broadcast, PORT))
        old.sendto(pack("<-1,-1,4,0,51 2,4>"), (broadcast, PORT))
        time.sleep(0.5)
    print("announcer done")
    return 0


def main():
    host = sys.argv[1]
    if len(sys.argv) > 2 and sys.argv[2] == "announce":
        return announce(host)
    s = connect(host)
    data = b""
    while b"\xf6" not in data:
        chunk = s.recv(4096)
        if not chunk:
            print("wire peer: closed before onboard")
            return 1
        data += chunk
    if len(sys.argv) > 2 and sys.argv[2] == "vanish":
        # The test now cuts this peer's link: the host must notice on its own.
        print("wire peer ready", flush=True)
        s.settimeout(30)
        try:
            s.recv(4096)
        except OSError:
            pass
        return 0
    frame = data[data.index(b"\xf5") + 1:data.index(b"\xf6")]
    head, payload = unpack(frame).split(" ", 1)
    fields = [int(x) for x in head.split(",")]
    if len(fields) != 5 or fields[2] != 2 or fields[1] != fields[4] or payload != "":
        print("wire peer: unexpected onboard", head, repr(payload))
        return 1
    server_id, own_id = fields[0], fields[1]
    print(f"wire peer onboard {own_id} from {server_id}")
    s.sendall(pack(f"<{own_id},{server_id},3,0 2,0,1,2,3,0,0,0,7*>"))
    data = data[data.index(b"\xf6") + 1:]
    while b"\xf6" not in data:
        chunk = s.recv(4096)
        if not chunk:
            print("wire peer: closed before the reply")
            return 1
        data += chunk
    reply = unpack(data[data.index(b"\xf5") + 1:data.index(b"\xf6")])
    if reply != f"{server_id},{own_id},1,0 1,1*1":
        print("wire peer: unexpected reply", repr(reply))
        return 1
    print("wire peer reply", reply)
    # Hostile: a frame that never ends. The host must drop the connection, not grow a buffer.
    s.sendall(b"\xf5" + b"\x22" * 40000)
    try:
        for _ in range(100):
            if not s.recv(4096):
                print("wire peer dropped by host")
                return 0
    except (ConnectionResetError, socket.timeout) as error:
        if isinstance(error, ConnectionResetError):
            print("wire peer dropped by host")
            return 0
    print("wire peer: host kept the endless frame")
    return 1


if __name__ == "__main__":
    sys.exit(main())
