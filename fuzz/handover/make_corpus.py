#!/usr/bin/env python3
"""Seed inputs of the hand-over, one-time and time-stamp fuzzers, written from the layouts.
Run from this folder: python3 make_corpus.py"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "productdata", "handover", "tests"))
import make_golden as g  # noqa: E402

CORPUS = os.path.join(HERE, "..", "corpus")


def put(fuzzer, name, data):
    folder = os.path.join(CORPUS, fuzzer)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


put("fuzz_handover", "v2_standard", g.v2(g.MACHINE, g.STANDARD_MAP))
put("fuzz_handover", "v1_standard", g.v1(g.MACHINE, g.STANDARD_MAP))
put("fuzz_handover", "v2_one_key", g.v2(g.MACHINE, g.keymap(g.group(1, "", g.entry("k", g.KEY_A)))))

onetime = g.u32(0x00010000) + g.wstr("account") + g.wstr("pw") + g.i32(2) + g.ids((0x1234, 0x5678, "SN1"))
put("fuzz_onetime", "kind2", onetime)
put("fuzz_onetime", "kind0_empty", g.u32(0x00010000) + g.wstr("") + g.wstr("") + g.i32(0) + g.ids())

put("fuzz_imported", "record", g.u32(0x00010000) + struct.pack("<qqq", 7, 100, 9))
put("fuzz_imported", "short", g.u32(0x00010000) + struct.pack("<qq", 7, 100))
