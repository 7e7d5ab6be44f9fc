#!/usr/bin/env python3
"""Writes the golden files of the plug-in's tests from the file and block layouts alone:
the settings files, the settings blob and the code-page-932 record texts."""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))


def write(name, data):
    with open(os.path.join(here, name), "wb") as f:
        f.write(data)


keys = ["LogLock", "LogUnlock", "LogChangeSetting", "LogAlarm"]


def section(name, values):
    text = "[%s]\r\n" % name
    for key, value in zip(keys, values):
        text += "%s=%d\r\n" % (key, value)
    return text + "\r\n"


write("zephlogger_default_mode0.dat", section("Log", [1, 1, 1, 1]).encode("ascii"))
write("zephlogger_default_mode1.dat",
      (section("Log", [1, 1, 1, 1]) + section("Notification", [0] * 4) + section("ScreenShot", [0] * 4)).encode("ascii"))
# The end-to-end plant: kind 1 notified with screenshot, kind 2 notified, kind 3 not logged.
write("zephlogger_e2e_mode1.dat",
      (section("Log", [1, 1, 0, 1]) + section("Notification", [1, 1, 0, 0]) + section("ScreenShot", [1, 0, 0, 0])).encode("ascii"))


def notification(slots):
    return ("[notification]\r\nschedule=" + ",".join(str(s) for s in slots) + "\r\n\r\n").encode("ascii")


write("notification_all1.dat", notification([1] * 336))
write("notification_sunday_first_hour0.dat", notification([0, 0] + [1] * 334))

blob0 = struct.pack("<IB", 0x00010000, 0) + struct.pack("<4i", 1, 1, 1, 1)
write("blob_default_mode0.bin", blob0)
blob1 = struct.pack("<IB", 0x00010000, 1) + struct.pack("<336i", *([0] * 336))
for _ in range(4):
    blob1 += struct.pack("<3i", 1, 0, 0)
write("blob_default_mode1.bin", blob1)

texts = {
    7: "ロックしました",
    8: "ロック解除しました",
    9: "設定が変更されました",
    10: "不正な操作を感知し、警報を発生しました",
    109: "ロック",
    110: "ロック解除",
    113: "設定変更",
    114: "警報発生",
}
for ident, text in texts.items():
    write("text_%d.bin" % ident, text.encode("cp932"))
for kind, ident in [(1, 109), (2, 110), (3, 113), (4, 114)]:
    write("csv_kind%d.bin" % kind, texts[ident].encode("cp932") + b"," * 9)

# The planted end-to-end settings with the schedule of notification_sunday_first_hour0.dat,
# as a mode-1 settings block.
blob_e2e = struct.pack("<IB", 0x00010000, 1) + struct.pack("<336i", *([0, 0] + [1] * 334))
for item in [(1, 1, 1), (1, 1, 0), (0, 0, 0), (1, 0, 0)]:
    blob_e2e += struct.pack("<3i", *item)
write("blob_e2e_mode1.bin", blob_e2e)

write("text_caption.bin", "Tavi ミルダン5 Pro".encode("cp932"))
write("exclusion_question_unlock.bin", "「ロック解除」をログに残さないようにしますか？".encode("cp932"))
write("already_excluded_unlock.bin", "「ロック解除」はログを残さない設定です".encode("cp932"))
write("zephlogger_unlock_excluded_mode0.dat", section("Log", [1, 0, 1, 1]).encode("ascii"))
