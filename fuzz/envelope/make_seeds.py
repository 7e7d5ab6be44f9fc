#!/usr/bin/env python3
"""Writes the seed corpora of the envelope fuzzers (a few small valid and broken envelopes under
the fuzzers' fixed key) and of the serializer fuzzer."""
import hashlib
import os
import struct
import subprocess

KEY = bytes.fromhex("1032547698badcfe0123456789abcdef")
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "corpus")


def aes_cbc(data):
    return subprocess.run(["openssl", "enc", "-aes-128-cbc", "-nopad", "-K", KEY.hex(), "-iv", "00" * 16],
                          input=data, stdout=subprocess.PIPE, check=True).stdout if data else b""


def plaintext(payload, length=None):
    body = b"\x11\x22\x33\x44" + hashlib.md5(payload).digest() + payload
    data = struct.pack("<I", len(body) if length is None else length) + body
    return data + b"\0" * (-len(data) % 16)


def write(name, files):
    folder = os.path.join(ROOT, name)
    os.makedirs(folder, exist_ok=True)
    for leaf, data in files.items():
        with open(os.path.join(folder, leaf), "wb") as f:
            f.write(data)


payload = "ミルダン".encode("cp932") + bytes(range(9))
write("fuzz_envelope_plaintext", {
    "valid": plaintext(payload),
    "empty_payload": plaintext(b""),
    "length_too_large": plaintext(payload, 0x7FFFFFFF),
    "short": b"\x14\x00\x00",
})
write("fuzz_envelope_ciphertext", {
    "valid": b"\x00" + aes_cbc(plaintext(payload)),
    "valid_with_header": b"\x01" + b"VOTR5   " + aes_cbc(plaintext(payload)),
    "seventeen_bytes": b"\x00" + bytes(17),
})
write("fuzz_serializer", {
    # program length 4: u32, byte string, wide string, end
    "record": bytes([4, 2, 4, 5, 7]) + struct.pack("<I", 0x30000) + struct.pack("<I", 2) + b"\x83\x7e"
    + struct.pack("<I", 4) + "ミル".encode("utf-16-le"),
    "forged_count": bytes([1, 4]) + b"\xf0\xff\xff\xff" + b"abc",
    "odd_wide": bytes([1, 5]) + struct.pack("<I", 3) + b"abc",
})
