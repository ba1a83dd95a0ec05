#!/usr/bin/env python3
"""Writes seed inputs for fuzz_zmodem: well-formed sender streams that reach
every frame type, so the fuzzer starts from deep inside the state machine.
The first byte of each seed is the harness's control byte (chunking, time-outs)."""
import binascii
import os
import struct

ZDLE = 0x18
HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def esc(data):
    out = bytearray()
    for c in data:
        if c in (0x18, 0x10, 0x90, 0x11, 0x91, 0x13, 0x93):
            out += bytes([ZDLE, c ^ 0x40])
        elif c == 0x7F:
            out += bytes([ZDLE, ord("l")])
        elif c == 0xFF:
            out += bytes([ZDLE, ord("m")])
        else:
            out.append(c)
    return bytes(out)


def crc(data, use32):
    if use32:
        return struct.pack("<I", binascii.crc32(data) & 0xFFFFFFFF)
    return struct.pack(">H", binascii.crc_hqx(data, 0))


def hexh(t, v=0):
    raw = bytes([t]) + struct.pack("<I", v)
    return b"**\x18B" + (raw + crc(raw, False)).hex().encode() + b"\r\x8a\x11"


def binh(t, v=0, use32=True):
    raw = bytes([t]) + struct.pack("<I", v)
    return b"*\x18" + (b"C" if use32 else b"A") + esc(raw + crc(raw, use32))


def sub(data, end, use32=True):
    return esc(data) + bytes([ZDLE, ord(end)]) + esc(crc(data + end.encode(), use32))


def whole(name, data, use32=True):
    info = name + b"\0" + str(len(data)).encode() + b" 0 100644\0"
    return (binh(4, 0, use32) + sub(info, "k", use32) + binh(10, 0, use32) + sub(data[:600], "i", use32)
            + sub(data[600:], "e", use32) + hexh(11, len(data)))


seeds = {
    "one_file_crc32": whole(b"data.txt", bytes(range(256)) * 4) + hexh(8) + b"OO",
    "one_file_crc16": whole(b"../x", b"\x18\x11\x13\x7f\xff" * 200, False) + hexh(8) + b"OO",
    "sinit_command": binh(2) + sub(b"\x18\x18\0", "k") + binh(18) + sub(b"rm -rf /\0", "k") + hexh(8),
    "reposition": binh(4) + sub(b"f\0" + b"9000", "k") + binh(10, 100) + sub(b"abc", "q") + hexh(11, 5),
    "cancel": whole(b"a", b"xyz") + b"\x18" * 5 + b"rz\r" + hexh(0),
}
os.makedirs(HERE, exist_ok=True)
for i, (name, stream) in enumerate(seeds.items()):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(bytes([(i * 37) & 0xFF]) + stream)
