#!/usr/bin/env python3
"""Writes the hand-over files and the import time stamps that the tests plant, from the file
layout alone: payload fields in little-endian, sealed with openssl's AES-128-CBC (zero IV, no
padding of its own) behind the clear header "VOTR5   ", keyed by the MD5 of the machine record.

Run from this folder: python3 make_golden.py  (writes golden/*.dat)
"""
import hashlib
import os
import struct
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "golden")

# The local machine record of the tests and the PC name the tests report.
MACHINE = [0x0102, 0x0304, 0x0506, 0x0708, 0x090A, 0x0B0C, 0x0D0E, 0x0F10]
OTHER_MACHINE = [0x0102, 0x0304, 0x0506, 0x0708, 0x090A, 0x0B0C, 0x0D0E, 0x0F11]
HEADER = b"VOTR5   "


def u16(v): return struct.pack("<H", v)
def u32(v): return struct.pack("<I", v)
def i32(v): return struct.pack("<i", v)
def i64(v): return struct.pack("<q", v)
def bstr(text): b = text.encode("cp932"); return u32(len(b)) + b
def wstr(text): b = text.encode("utf-16-le"); return u32(len(b)) + b
def machine(words): return b"".join(u16(w) for w in words)


def key_of(words):
    return hashlib.md5(machine(words)).digest()


def seal(payload, key, header=HEADER, damage=False):
    digest = hashlib.md5(payload[: len(payload) % 65536]).digest()
    body = u32(4 + 16 + len(payload)) + b"\x5a\xa5\x3c\xc3" + digest + payload
    body += b"\0" * (-len(body) % 16)
    cipher = subprocess.run(
        ["openssl", "enc", "-aes-128-cbc", "-K", key.hex(), "-iv", "00" * 16, "-nopad"],
        input=body, stdout=subprocess.PIPE, check=True).stdout
    if damage:
        cipher = cipher[:-1] + bytes([cipher[-1] ^ 0x01])
    return header + cipher


def ids(*identities):
    out = u32(len(identities))
    for vendor, product, serial in identities:
        out += u16(vendor) + u16(product) + bstr(serial)
    return out


def entry(name, ident, kind=1, signin=0, account_type=1, account="", first="", second="",
          password_kind=2, password=None):
    out = wstr(name) + u32(kind) + u32(signin) + u32(account_type)
    out += wstr(account) + wstr(first) + wstr(second) + u32(password_kind)
    out += (u32(1) + wstr(password)) if password is not None else u32(0)
    return out + ident


def group(kind, name, *entries):
    return u32(kind) + wstr(name) + u32(len(entries)) + b"".join(entries)


def keymap(*groups):
    return u32(len(groups)) + b"".join(groups)


def v1_body(words, kmap):
    out = machine(words)
    out += i32(11) + i32(12) + i32(13) + i32(14)                       # general options
    out += i32(1) + bstr("0123456789ABCDEF0123456789ABCDEF") + i32(2)  # password part
    out += bstr("<CSIDL_COMMON_APPDATA>\\lock.bmp") + bstr("<CSIDL_COMMON_APPDATA>\\raw.bmp")
    out += i32(21) + i32(22)                                            # screen lock
    out += b"".join(i32(30 + i) for i in range(8))                      # alarm integers
    out += bstr("<CSIDL_WINDOWS>\\a1.wav") + bstr("<CSIDL_WINDOWS>\\a2.wav") + bstr("plain")
    out += i32(41) + i32(42) + i32(43)                                  # sign-in options
    return out + kmap


def v2(words, kmap, share=1, path="\\\\server\\share", export=1234, version=0x00020000):
    return u32(version) + v1_body(words, kmap) + i32(share) + wstr(path) + i64(export)


def v1(words, kmap):
    return u32(0x00010000) + v1_body(words, kmap)


KEY_A = ids((0x1111, 0x2222, "AAA"))
KEY_B = ids((0x1111, 0x2222, "BBB"))
KEY_C = ids((0x3333, 0x4444, "CCC"))
KEY_D = ids((0x3333, 0x4444, "DDD"))

# Every PC: a local account with a stored password; this PC (named in another case): an account
# by two names; another PC: never applied here.
STANDARD_MAP = keymap(
    group(1, "", entry("every", KEY_A, signin=1, account_type=1, account="alice", password_kind=1, password="pw1")),
    group(2, "testpc", entry("mine", KEY_B, signin=1, account_type=2, first="DOM", second="bob", password_kind=2)),
    group(2, "OTHERPC", entry("theirs", KEY_C)),
)


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def main():
    os.makedirs(OUT, exist_ok=True)
    key = key_of(MACHINE)
    write("v2_standard.dat", seal(v2(MACHINE, STANDARD_MAP), key))
    write("v1_standard.dat", seal(v1(MACHINE, STANDARD_MAP), key))
    write("bad_header.dat", seal(v2(MACHINE, STANDARD_MAP), key, header=b"VOTR4   "))
    write("damaged.dat", seal(v2(MACHINE, STANDARD_MAP), key, damage=True))
    write("foreign_key.dat", seal(v2(MACHINE, STANDARD_MAP), key_of(OTHER_MACHINE)))
    write("other_pc.dat", seal(v2(OTHER_MACHINE, STANDARD_MAP), key))
    write("version3.dat", seal(v2(MACHINE, STANDARD_MAP, version=0x00030000), key))
    write("trailing_byte.dat", seal(v2(MACHINE, STANDARD_MAP) + b"\0", key))
    write("overlap_groups.dat", seal(v2(MACHINE, keymap(
        group(1, "", entry("every", KEY_A)),
        group(2, "TESTPC", entry("mine", ids((0x1111, 0x2222, "aaa")))))), key))
    # Overlap between two different named PCs is allowed: they never meet on one PC.
    write("two_pcs_same_key.dat", seal(v2(MACHINE, keymap(
        group(2, "TESTPC", entry("mine", KEY_A)),
        group(2, "OTHERPC", entry("theirs", KEY_A)))), key))
    write("only_kind2.dat", seal(v2(MACHINE, keymap(
        group(1, "", entry("every", KEY_A, kind=2), entry("more", KEY_B, kind=2)))), key))
    # Alone in the map: an empty list is contained in every other list, so beside another entry
    # the file would already be refused as overlapping.
    write("no_identity.dat", seal(v2(MACHINE, keymap(group(1, "", entry("empty", ids())))), key))
    write("unknown_account.dat", seal(v2(MACHINE, keymap(
        group(1, "", entry("nobody", KEY_A, signin=1, account_type=1, account="Alice", password_kind=1,
                           password="pw")))), key))
    # U+20AC has no code-page-932 form: the name counts as no name.
    write("unconvertible_account.dat", seal(v2(MACHINE, keymap(
        group(1, "", entry("euro", KEY_A, signin=1, account_type=1, account="a\u20acb", password_kind=2)))), key))
    # U+00A5 must not turn into a backslash by best fit.
    write("yen_account.dat", seal(v2(MACHINE, keymap(
        group(1, "", entry("yen", KEY_A, signin=1, account_type=1, account="a\u00a5b", password_kind=2)))), key))
    write("download_100.dat", seal(v2(MACHINE, keymap(group(1, "", entry("dl", KEY_D))), share=1, export=100), key))
    write("download_101.dat", seal(v2(MACHINE, keymap(group(1, "", entry("dl", KEY_D))), share=1, export=101), key))
    write("download_v1.dat", seal(v1(MACHINE, keymap(group(1, "", entry("dl", KEY_D)))), key))
    # An install file that switches the network share on, exported at 50.
    write("install_share_on.dat", seal(v2(MACHINE, keymap(group(1, "", entry("inst", KEY_C))), share=1, export=50), key))
    # "Imported.dat": empty clear header, T1 7, T2 100, T3 9.
    write("imported_t2_100.dat",
          seal(u32(0x00010000) + i64(7) + i64(100) + i64(9), key, header=b""))


if __name__ == "__main__":
    main()
