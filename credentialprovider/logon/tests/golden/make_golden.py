#!/usr/bin/env python3
"""Writes packed_logon.inc: the bytes of a packed KERB_INTERACTIVE_UNLOCK_LOGON on x64, built
from the documented layout alone (not from the product's code).

  KERB_INTERACTIVE_LOGON          MessageType (4 bytes, then 4 bytes of alignment)
                                  LogonDomainName, UserName, Password: UNICODE_STRING each,
                                  Length (2), MaximumLength (2), 4 bytes of alignment, Buffer (8)
  LUID LogonId                    LowPart (4), HighPart (4)            -> 64 bytes in all
  then the domain, user name and password in UTF-16LE without terminators; each Buffer holds
  the offset of its string from the start of the packed block, and MaximumLength = Length.
"""
import os
import struct

DOMAIN = "WORKGROUP-PC"
USER = "taro"
# The fake protection's form of "Pa$$w0rd": "@@" and the text reversed.
PROTECTED_PASSWORD = "@@" + "Pa$$w0rd"[::-1]


def packed(message_type, domain, user, password):
    strings = [s.encode("utf-16-le") for s in (domain, user, password)]
    head = struct.pack("<I4x", message_type)
    offset = 64
    for s in strings:
        head += struct.pack("<HH4xQ", len(s), len(s), offset)
        offset += len(s)
    head += struct.pack("<Ii", 0, 0)
    assert len(head) == 64
    return head + b"".join(strings)


def as_array(name, data):
    lines = [f"inline constexpr unsigned char {name}[] = {{"]
    for i in range(0, len(data), 16):
        lines.append("    " + ", ".join(f"0x{b:02x}" for b in data[i:i + 16]) + ",")
    lines.append("};")
    return "\n".join(lines)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = [
        "// Written by make_golden.py from the documented layout; do not edit.",
        "#pragma once",
        "",
        f'inline constexpr wchar_t kGoldenDomain[] = L"{DOMAIN}";',
        f'inline constexpr wchar_t kGoldenUser[] = L"{USER}";',
        f'inline constexpr wchar_t kGoldenPlainPassword[] = L"Pa$$w0rd";',
        f'inline constexpr wchar_t kGoldenProtectedPassword[] = L"{PROTECTED_PASSWORD}";',
        "",
        "// Message type 2 (KerbInteractiveLogon).",
        as_array("kGoldenLogon", packed(2, DOMAIN, USER, PROTECTED_PASSWORD)),
        "",
        "// Message type 7 (KerbWorkstationUnlockLogon).",
        as_array("kGoldenUnlock", packed(7, DOMAIN, USER, PROTECTED_PASSWORD)),
        "",
    ]
    with open(os.path.join(here, "packed_logon.inc"), "w", newline="\n") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
