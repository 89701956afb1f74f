#!/usr/bin/env python3
"""Renders a chart of quill in headless Chromium and checks the image.

   chart_in_browser.py QUILL

Makes a date list and a catalogue in a fresh folder, runs `quill chart`,
takes a screenshot of DateList.svg with Chromium and reads the PNG (zlib
from the standard library). The checks hold only for a chart that draws:
a legend of bar and strip above the rows, bar-coloured pixels where each
period lies and none in its gap, the bars of
two locations lined up on the same day, the widths of periods and gaps in
the ratio of their days, picture strips under the bars and not in the gap,
and label text beside the bars.

Exits 77 (skipped) when Chromium is not installed or cannot start at all,
unless QUILL_REQUIRE_BROWSER=1, as in the test command, where that fails.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

BAR = (0x2B, 0x6C, 0xB0)
STRIP = (0xDD, 0x8A, 0x1E)
SKIPPED = 77


def header(name):
    return name.ljust(25).encode() + b" 000000 0000000 0000\r\n"


def period(start, stop):
    return ("%4d %2d %2d %4d %2d %2d\r\n" % (start + stop)).encode()


def catalogue_line(location, picture, day):
    return ("%-25s %-25s %s 12:00:00\n" % (location, picture, day)).encode()


# North gate: 20 days, a gap of 20 days, 21 days. South ridge starts on the
# day North gate's second period starts, and lasts 36 days.
DATE_LIST = (header("North gate") + b"  2\r\n" + period((2017, 3, 1), (2017, 3, 20)) +
             period((2017, 4, 10), (2017, 4, 30)) + header("South ridge") + b"  1\r\n" +
             period((2017, 4, 10), (2017, 5, 15)))
PICTURE_DAYS = ["2017-03-01", "2017-03-07", "2017-03-20", "2017-04-10", "2017-04-30"]
CATALOGUE = b"".join(catalogue_line("North gate", "IMG_%04d.JPG" % i, day)
                     for i, day in enumerate(PICTURE_DAYS)) + \
    catalogue_line("South ridge", "IMG_9000.JPG", "2017-04-10") + \
    catalogue_line("South ridge", "IMG_9001.JPG", "2017-05-15")


def fail(message):
    print("FAILED: " + message)
    sys.exit(1)


def skip(message):
    if os.environ.get("QUILL_REQUIRE_BROWSER") == "1":
        fail(message + " (QUILL_REQUIRE_BROWSER=1: the browser test must run)")
    print("skipped: " + message)
    sys.exit(SKIPPED)


def read_png(path):
    """Rows of (r, g, b) tuples from an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as file:
        data = file.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail("the screenshot is not a PNG")
    at, idat = 8, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                fail("unexpected PNG format: depth %d, colour type %d" % (depth, colour))
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + left) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + up) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                guess = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                row[i] = (row[i] + guess) & 0xFF
        rows.append([tuple(row[x * channels:x * channels + 3]) for x in range(width)])
        previous = row
    return rows


def near(pixel, colour):
    return all(abs(a - b) <= 8 for a, b in zip(pixel, colour))


def runs(row, colour):
    """(first x, last x) of each stretch of pixels of `colour` in a row."""
    found, start = [], None
    for x, pixel in enumerate(row + [(255, 255, 255)]):
        if near(pixel, colour):
            start = x if start is None else start
        elif start is not None:
            found.append((start, x - 1))
            start = None
    return found


def bands(rows, colour):
    """(first y, last y) of each stretch of rows that hold `colour`."""
    marked = [any(near(p, colour) for p in row) for row in rows]
    found, start = [], None
    for y, hit in enumerate(marked + [False]):
        if hit:
            start = y if start is None else start
        elif start is not None:
            found.append((start, y - 1))
            start = None
    return found


def svg_size(svg):
    head = svg[:svg.index(b">", svg.index(b"<svg"))].decode()
    size = {}
    for key in ("width", "height"):
        value = head.split(key + "=")[1]
        size[key] = int(value[1:value.index(value[0], 1)])
    return size["width"], size["height"]


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    quill = os.path.abspath(sys.argv[1])
    browser = shutil.which("chromium") or shutil.which("chromium-browser")
    if browser is None:
        skip("no chromium on PATH")
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "DateList.txt"), "wb") as file:
            file.write(DATE_LIST)
        with open(os.path.join(folder, "AllPictures.txt"), "wb") as file:
            file.write(CATALOGUE)
        made = subprocess.run([quill, "chart"], cwd=folder, capture_output=True)
        if made.returncode != 0:
            fail("quill chart ended with %d: %s" % (made.returncode, made.stderr.decode()))
        chart = os.path.join(folder, "DateList.svg")
        with open(chart, "rb") as file:
            width, height = svg_size(file.read())
        shot = os.path.join(folder, "chart.png")
        # A window well beyond the chart: the page's view is smaller than the window.
        command = [browser, "--headless", "--disable-gpu", "--no-first-run",
                   "--disable-background-networking", "--disable-component-update",
                   "--disable-sync", "--hide-scrollbars", "--force-device-scale-factor=1",
                   "--user-data-dir=" + os.path.join(folder, "profile"),
                   "--window-size=%d,%d" % (width + 200, height + 400), "--screenshot=" + shot]
        if os.geteuid() == 0:
            command.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
        command.append("file://" + chart)
        try:
            shown = subprocess.run(command, capture_output=True, timeout=120)
        except (OSError, subprocess.TimeoutExpired) as error:
            skip("chromium cannot run: %s" % error)
        if shown.returncode != 0 or not os.path.exists(shot):
            skip("chromium cannot run (status %d): %s" % (shown.returncode,
                                                          shown.stderr.decode()[-2000:]))
        rows = read_png(shot)

    bar_bands = bands(rows, BAR)
    if len(bar_bands) != 3:
        fail("expected the legend's bar and the bars of 2 locations, found %d bands of bar "
             "colour" % len(bar_bands))
    (legend_top, legend_bottom), (north_top, north_bottom), (south_top, south_bottom) = bar_bands
    # The legend, above the rows: a sample bar and a sample strip in one line.
    legend = rows[legend_top:legend_bottom + 1]
    if legend_bottom >= north_top or not any(near(p, STRIP) for row in legend for p in row):
        fail("no legend of bar and strip above the rows (rows %d to %d)" %
             (legend_top, legend_bottom))
    north = runs(rows[(north_top + north_bottom) // 2], BAR)
    south = runs(rows[(south_top + south_bottom) // 2], BAR)
    if len(north) != 2 or len(south) != 1:
        fail("expected 2 bars for North gate and 1 for South ridge, found %s and %s" % (north, south))
    # 20 days, gap of 20 days, 21 days: 61 days from the first start.
    per_day = (north[1][1] + 1 - north[0][0]) / 61.0
    def expect_width(what, pixels, days):
        if abs(pixels - days * per_day) > 1.5:
            fail("%s is %d pixels wide, %d days at %.2f pixels a day would be %.1f" %
                 (what, pixels, days, per_day, days * per_day))
    expect_width("the first period", north[0][1] + 1 - north[0][0], 20)
    expect_width("the gap", north[1][0] - north[0][1] - 1, 20)
    expect_width("the second period", north[1][1] + 1 - north[1][0], 21)
    expect_width("South ridge's period", south[0][1] + 1 - south[0][0], 36)
    if abs(south[0][0] - north[1][0]) > 1:
        fail("bars of the same day are not lined up: x %d and %d" % (north[1][0], south[0][0]))
    gap = range(north[0][1] + 2, north[1][0] - 1)
    for y in range(north_top, north_bottom + 1):
        if any(near(rows[y][x], BAR) for x in gap):
            fail("bar colour in the gap, row %d" % y)

    # The picture strip lies below the bar: pictures on day 0 and day 6 of
    # the first period, none in the gap.
    strip_rows = range(north_bottom + 1, south_top)
    strip_columns = {x for y in strip_rows for x in range(len(rows[y])) if near(rows[y][x], STRIP)}
    for day in (0, 6):
        x = int(north[0][0] + (day + 0.5) * per_day)
        if x not in strip_columns:
            fail("no picture strip under day %d of the first period (x %d)" % (day, x))
    if strip_columns & set(gap):
        fail("picture strip in the gap, where there are no pictures")

    # The location's label: dark text left of the bars.
    label = [x for y in range(north_top, north_bottom + 1) for x in range(north[0][0] - 2)
             if sum(rows[y][x]) < 300]
    if not label:
        fail("no label text left of North gate's bars")
    print("ok: bars at %s and %s, %.2f pixels a day" % (north, south, per_day))
    return 0


if __name__ == "__main__":
    sys.exit(main())
