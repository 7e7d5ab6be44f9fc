#!/usr/bin/env python3
"""Writes the settings files that the option-page tests expect after their clicks, from the
file layout alone (INI sections of four keys, CR LF lines, an empty line after each section;
the schedule as one row of 336 decimal numbers)."""
import os

here = os.path.dirname(os.path.abspath(__file__))
keys = ["LogLock", "LogUnlock", "LogChangeSetting", "LogAlarm"]


def section(name, values):
    text = "[%s]\r\n" % name
    for key, value in zip(keys, values):
        text += "%s=%d\r\n" % (key, value)
    return text + "\r\n"


def write(name, text):
    with open(os.path.join(here, name), "wb") as f:
        f.write(text.encode("ascii"))


# Mode 0: the alarm box cleared.
write("page_mode0_alarm_off.dat", section("Log", [1, 1, 1, 0]))
# Mode 1: "設定変更" unchecked; "ロック" notifies with a screenshot; Sunday 00:00-00:59 dragged off.
write("page_mode1_logger.dat",
      section("Log", [1, 1, 0, 1]) + section("Notification", [1, 0, 0, 0]) + section("ScreenShot", [1, 0, 0, 0]))
write("page_mode1_notification.dat",
      "[notification]\r\nschedule=" + ",".join(str(v) for v in [0, 0] + [1] * 334) + "\r\n\r\n")
# Mode 2: the same clicks; only the log values reach a file.
write("page_mode2_logger.dat", section("Log", [1, 1, 0, 1]))
