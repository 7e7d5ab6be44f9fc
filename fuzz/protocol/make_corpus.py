#!/usr/bin/env python3
"""Seed inputs of the provider's server fuzzer (fuzz_cp_server), written from the protocol's
layout and the fuzzer's input layout (cp_server_input.h), independently of the C++ code:
a standing byte, then messages split by FF FE FD. The token is the first one the counting
source gives (id 0x04030201, key bytes 5 to 20); the envelope is the test stand-in's:
[u32 checksum][payload XOR key], the checksum starting at 0x9E3779B9, times 31 plus each key
byte, then times 131 plus each payload byte, modulo 2^32.

Run from this folder: python3 make_corpus.py"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "..", "corpus", "fuzz_cp_server")
MARKER = b"\xFF\xFE\xFD"

ATTACHING_THEN_ATTACHED = 3
TOKEN_ID = 0x04030201
TOKEN_KEY = bytes(range(5, 21))


def wstring(text):
    data = text.encode("utf-16-le")
    return struct.pack("<I", len(data)) + data


def stand_in_seal(key, payload):
    checksum = 0x9E3779B9
    for b in key:
        checksum = (checksum * 31 + b) & 0xFFFFFFFF
    for b in payload:
        checksum = (checksum * 131 + b) & 0xFFFFFFFF
    return struct.pack("<I", checksum) + bytes(p ^ key[i % len(key)] for i, p in enumerate(payload))


def put(name, standing, messages):
    for m in messages:
        assert MARKER not in m, name
    data = bytes([standing]) + MARKER.join(messages)
    os.makedirs(CORPUS, exist_ok=True)
    with open(os.path.join(CORPUS, name), "wb") as f:
        f.write(data)


get_token = struct.pack("<II", 2, 0x12345678)
answer = struct.pack("<iq", 1, 0) + wstring("a") + wstring("pw")
input_password = struct.pack("<Ii", 3, TOKEN_ID) + stand_in_seal(TOKEN_KEY, answer)
put("attach_then_answer", ATTACHING_THEN_ATTACHED, [get_token, input_password])
put("attach_then_cancel", ATTACHING_THEN_ATTACHED, [get_token, struct.pack("<I", 4)])
# The same answer for an account that was not asked for: it is opened, read and refused.
stranger = struct.pack("<iq", 1, 0) + wstring("b") + wstring("pw")
put("attach_then_unasked_answer", ATTACHING_THEN_ATTACHED,
    [get_token, struct.pack("<Ii", 3, TOKEN_ID) + stand_in_seal(TOKEN_KEY, stranger)])
