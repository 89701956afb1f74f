#!/usr/bin/env python3
"""Checks in R that quill's camera-trap table does what camtrapR needs.

   cttable_in_r.py QUILL

Writes a date list in a fresh folder, exports it with `quill export cttable
-o` and `quill export camop --ends half -o`, and runs cttable_in_r.R on the
tables with the days each station must have: operating inside a period, not
operating in a gap, and in the matrix the numbers of cameraOperation. The R script
mirrors camtrapR's cameraOperation, which is no Debian package.

Exits 77 (skipped) when Rscript is not installed, unless
QUILL_REQUIRE_R=1, as in the test command, where that fails.
"""
import csv
import datetime
import os
import shutil
import subprocess
import sys
import tempfile

SKIPPED = 77
D = datetime.date

# (name, periods): across the end of February of a leap year and a month's
# end; a name that needs quotes; periods that share a day; a name that
# begins with a blank; a record of one day and a location without a period,
# which the table leaves out; a location of twelve periods, whose 10th and
# 11th gaps are Problem10 and Problem11, which camtrapR reads like the others.
BUSY = [(D(2016, 3, 1) + datetime.timedelta(days=3 * k),
         D(2016, 3, 2) + datetime.timedelta(days=3 * k)) for k in range(12)]
LOCATIONS = [
    ("North gate", [(D(2016, 2, 20), D(2016, 2, 27)), (D(2016, 3, 5), D(2016, 3, 20)),
                    (D(2016, 4, 1), D(2016, 4, 3))]),
    ('A, B "q"', [(D(2016, 2, 25), D(2016, 3, 2))]),
    ("Shared", [(D(2016, 3, 1), D(2016, 3, 5)), (D(2016, 3, 5), D(2016, 3, 9)),
                (D(2016, 3, 20), D(2016, 3, 25))]),
    (" Leading", [(D(2016, 3, 1), D(2016, 3, 10)), (D(2016, 3, 15), D(2016, 3, 31))]),
    ("One day", [(D(2016, 3, 3), D(2016, 3, 3))]),
    ("Empty", []),
    ("Busy", BUSY),
]


def date_list():
    text = b""
    for name, periods in LOCATIONS:
        text += name.ljust(25).encode() + b" 000000 0000000 0000\r\n"
        text += b"%3d\r\n" % len(periods)
        for start, stop in periods:
            text += b"%4d %2d %2d %4d %2d %2d\r\n" % (start.year, start.month, start.day,
                                                     stop.year, stop.month, stop.day)
    return text


def expected_days():
    """station, day, state for every day of the table's whole span."""
    kept = [(name, periods) for name, periods in LOCATIONS
            if periods and periods[0][0] != periods[-1][1]]
    first = min(periods[0][0] for _, periods in kept)
    last = max(periods[-1][1] for _, periods in kept)
    rows = []
    for name, periods in kept:
        day = first
        while day <= last:
            if day < periods[0][0] or day > periods[-1][1]:
                state = "outside"
            elif any(start <= day <= stop for start, stop in periods):
                state = "operating"
            else:
                state = "gap"
            rows.append((name, day.isoformat(), state))
            day += datetime.timedelta(days=1)
    return rows


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    quill = os.path.abspath(sys.argv[1])
    rscript = shutil.which("Rscript")
    if rscript is None:
        if os.environ.get("QUILL_REQUIRE_R") == "1":
            print("FAILED: no Rscript on PATH (QUILL_REQUIRE_R=1: the R test must run)")
            return 1
        print("skipped: no Rscript on PATH")
        return SKIPPED
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "cttable_in_r.R")
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "DateList.txt"), "wb") as file:
            file.write(date_list())
        for command in (["cttable", "-o", "cttable.csv"],
                        ["camop", "--ends", "half", "-o", "camop.csv"]):
            exported = subprocess.run([quill, "export"] + command, cwd=folder,
                                      capture_output=True)
            if exported.returncode != 0:
                print("FAILED: quill export ended with %d: %s" % (exported.returncode,
                                                                  exported.stderr.decode()))
                return 1
        with open(os.path.join(folder, "expected.csv"), "w", newline="", encoding="utf-8") as file:
            writer = csv.writer(file, lineterminator="\n")
            writer.writerow(["station", "day", "state"])
            writer.writerows(expected_days())
        checked = subprocess.run([rscript, "--vanilla", script, "cttable.csv", "expected.csv",
                                  "camop.csv"], cwd=folder, capture_output=True)
        sys.stdout.write(checked.stdout.decode())
        sys.stderr.write(checked.stderr.decode())
        if checked.returncode != 0:
            with open(os.path.join(folder, "cttable.csv"), encoding="utf-8") as file:
                print("the table:\n" + file.read())
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
