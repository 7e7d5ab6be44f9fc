#!/usr/bin/env python3
"""Independent writer and reader of the settings files, written from the file layout alone.

  make_golden.py write DIR       writes the golden payloads and sealed files into DIR
  make_golden.py open FILE       prints the payload of a sealed data file (hex) sealed under the
                                 known machine record below

A data file is one envelope: AES-128-CBC (zero IV, no padding of its own) over
[u32 L][4 filler bytes][MD5 of payload][payload] padded with zeros to 16 bytes, L = 4 + 16 + len.
The key is the MD5 of the machine record's eight little-endian u16 words. openssl does the AES.
"""
import hashlib
import os
import struct
import subprocess
import sys

MACHINE_RECORD = [0x1234, 0xABCD, 0x0001, 0xFFFF, 0x8000, 0x0F0F, 0x5A5A, 0x0042]


def data_file_key():
    return hashlib.md5(struct.pack('<8H', *MACHINE_RECORD)).digest()


def u32(v):
    return struct.pack('<I', v & 0xFFFFFFFF)


def string(text):
    raw = text.encode('cp932')
    return u32(len(raw)) + raw


def wstring(text):
    raw = text.encode('utf-16-le')
    return u32(len(raw)) + raw


def key_entry(name, kind, enabled, account_type, sid, domain, user, mode, password, identities):
    out = wstring(name) + u32(kind) + u32(enabled) + u32(account_type)
    out += string(sid) + string(domain) + string(user) + u32(mode)
    if password is None:
        out += u32(0)
    else:
        out += u32(1) + wstring(password)
    out += u32(len(identities))
    for vid, pid, serial in identities:
        out += struct.pack('<HH', vid, pid) + string(serial)
    return out


def v2_body(whole, pw_enabled, digest, pw_mode, lock_texts, lock_values, alarm_values, alarm_texts, entries,
            sign_in):
    out = b''.join(u32(v) for v in whole)
    out += u32(pw_enabled) + string(digest) + u32(pw_mode)
    out += b''.join(string(t) for t in lock_texts) + b''.join(u32(v) for v in lock_values)
    out += b''.join(u32(v) for v in alarm_values) + b''.join(string(t) for t in alarm_texts)
    out += u32(len(entries)) + b''.join(entries)
    out += b''.join(u32(v) for v in sign_in)
    return out


def default_body():
    return v2_body([1, 1, 1, 600], 0, '', 0, ['', ''], [0, 60], [1, 30, 10, 30, 10, 3, 30, 1], ['', '', ''], [],
                   [1, 0, 1])


def known_body():
    entries = [
        key_entry('鍵1', 1, 1, 1, 'S-1-5-21-1-2-3-1001', '', 'taro', 1, 'Secret!',
                  [(0x0781, 0x5567, 'AB12'), (0x090C, 0x1000, 'XYZ')]),
        key_entry('spare', 2, 0, 2, '', 'CORP', 'hanako', 2, None, [(0x1234, 0x5678, 'S3')]),
    ]
    digest = hashlib.md5(b'pass').hexdigest().upper()
    return v2_body([1, 2, 3, 600], 1, digest, 1, ['lock', 'ロック'], [0, 60], [1, 30, 10, 30, 10, 3, 30, 1],
                   ['a', '', 'c'], entries, [1, 0, 0])


def v2(body):
    return u32(0x00020000) + body


def v3(body, share_enabled, share_path):
    return u32(0x00030000) + body + u32(share_enabled) + wstring(share_path)


def aes(data, decrypt):
    args = ['openssl', 'enc', '-aes-128-cbc', '-nopad', '-nosalt', '-K', data_file_key().hex(), '-iv', '00' * 16]
    if decrypt:
        args.append('-d')
    return subprocess.run(args, input=data, stdout=subprocess.PIPE, check=True).stdout


def seal(payload):
    body = b'\x11\x22\x33\x44' + hashlib.md5(payload).digest() + payload
    plain = u32(len(body)) + body
    plain += b'\0' * (-len(plain) % 16)
    return aes(plain, decrypt=False)


def open_sealed(sealed):
    plain = aes(sealed, decrypt=True)
    length = struct.unpack('<I', plain[:4])[0]
    body = plain[4:4 + length]
    digest, payload = body[4:20], body[20:]
    if len(body) != length or hashlib.md5(payload).digest() != digest:
        raise SystemExit('not a valid data file under the known machine record')
    return payload


def main():
    if sys.argv[1] == 'write':
        folder = sys.argv[2]
        files = {
            'v2_default.payload': v2(default_body()),
            'v3_default.payload': v3(default_body(), 0, ''),
            'v2_known.payload': v2(known_body()),
            'v3_known.payload': v3(known_body(), 1, '\\\\server\\共有'),
        }
        assert len(files['v2_default.payload']) == 108 and len(files['v3_default.payload']) == 116
        for name, payload in files.items():
            with open(os.path.join(folder, name), 'wb') as f:
                f.write(payload)
        for name in ('v2_known', 'v3_known'):
            with open(os.path.join(folder, name + '.dat'), 'wb') as f:
                f.write(seal(files[name + '.payload']))
        with open(os.path.join(folder, 'machine_record.bin'), 'wb') as f:
            f.write(struct.pack('<8H', *MACHINE_RECORD))
    elif sys.argv[1] == 'open':
        with open(sys.argv[2], 'rb') as f:
            sys.stdout.write(open_sealed(f.read()).hex())
    else:
        raise SystemExit(__doc__)


if __name__ == '__main__':
    main()
