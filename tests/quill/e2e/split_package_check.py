#!/usr/bin/env python3
"""Checks the packages that quill split-deployments writes, with the rules of
the standard and of camtrapR.

   split_package_check.py QUILL FIXTURES

FIXTURES is the folder of the Camtrap DP 1.0 table schemas and example
package (tests/quill/fixtures/camtrap-dp-1.0). Two packages are split: the
standard's 1.0 example, and one made here with known gaps, heads and tails.
For each, the output must

- validate against the 1.0 table schemas: every required field there and
  filled, unique IDs, every datetime in the schema's form, and each
  deploymentID (and mediaID) of media and observations found in the table
  it refers to;
- hold every media and observation row exactly once, unchanged but for
  deploymentID, which names a part of the row's own deployment;
- put every media inside the bounds of its part, no gap of more than N days
  between a part's media, and no head or tail of more than N days in a part;
- give camtrapR's gap rule exactly the gaps expected. The rule is the one of
  camtrapR's readcamtrapDP (R/readcamtrapDP.R): a station's deployments
  (by locationID) in order of deploymentStart, and wherever the next one
  starts 24 hours or more after the one before ends, a ProblemN_from/to
  pair from that end to that start, both read with lubridate's ymd_hms (in
  UTC) and written as %Y-%m-%d %H:%M:%S. Expected are the gaps between the
  parts of a deployment, with their dates, and those the package had
  already between a station's deployments.
"""
import csv
import datetime
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile

DAYS = 7
CAMTRAPR_MIN_GAP_HOURS = 24
RESOURCES = ("deployments", "media", "observations")
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def read_table(path):
    with open(path, newline="", encoding="utf-8-sig") as file:
        return list(csv.DictReader(file))


def read_bytes(path):
    with open(path, "rb") as file:
        return file.read()


def instant(text):
    """A Camtrap DP datetime, as lubridate's ymd_hms reads it: in UTC."""
    return datetime.datetime.fromisoformat(text).astimezone(datetime.timezone.utc)


def resource_paths(package):
    descriptor = json.loads(read_bytes(os.path.join(package, "datapackage.json")))
    return {r["name"]: os.path.join(package, r["path"])
            for r in descriptor["resources"] if r["name"] in RESOURCES}


def validate(package, schemas):
    """The 1.0 table schemas' constraints over the package's three tables."""
    paths = resource_paths(package)
    tables = {name: read_table(paths[name]) for name in RESOURCES}
    for name in RESOURCES:
        with open(os.path.join(schemas, name + "-table-schema.json"), encoding="utf-8") as file:
            schema = json.load(file)
        rows = tables[name]
        columns = rows[0].keys() if rows else []
        for field in schema["fields"]:
            constraints = field.get("constraints", {})
            column = field["name"]
            if constraints.get("required") and column not in columns:
                fail(f"{package}: {name} has no column {column}")
                continue
            if column not in columns:
                continue
            values = [row[column] for row in rows]
            if constraints.get("required"):
                for number, value in enumerate(values, start=2):
                    if value == "":
                        fail(f"{package}: {name}, row {number}: {column} is empty")
            if constraints.get("unique") or schema.get("primaryKey") == column:
                if len(set(values)) != len(values):
                    fail(f"{package}: {name}: {column} is not unique")
            if field.get("type") == "datetime":
                form = field.get("format", "%Y-%m-%dT%H:%M:%S%z")
                for number, value in enumerate(values, start=2):
                    if value == "":
                        continue
                    try:
                        datetime.datetime.strptime(value, form)
                    except ValueError:
                        fail(f"{package}: {name}, row {number}: {column} {value!r} is not {form}")
        for key in schema.get("foreignKeys", []):
            column = key["fields"]
            target = key["reference"]
            known = {row[target["fields"]] for row in tables[target["resource"]]}
            for number, row in enumerate(rows, start=2):
                if row.get(column, "") not in known and row.get(column, "") != "":
                    fail(f"{package}: {name}, row {number}: {column} {row[column]!r} is not in "
                         f"{target['resource']}")
    return tables


def part_of(original_id, written_id, split_ids):
    """Whether written_id names a part of the deployment original_id."""
    return written_id == original_id or written_id in split_ids.get(original_id, ())


def check_rows(source, output, name, split_ids):
    """Every row of a table there once, as it was but for deploymentID."""
    before = resource_paths(source)[name]
    after = resource_paths(output)[name]
    with open(before, newline="", encoding="utf-8-sig") as file:
        old = list(csv.reader(file))
    with open(after, newline="", encoding="utf-8-sig") as file:
        new = list(csv.reader(file))
    if len(old) != len(new) or old[0] != new[0]:
        fail(f"{output}: {name} has {len(new)} rows for {len(old)}, or another header")
        return
    column = old[0].index("deploymentID")
    for number, (was, now) in enumerate(zip(old, new), start=1):
        same = [v for i, v in enumerate(was) if i != column] == \
            [v for i, v in enumerate(now) if i != column]
        if not same or not part_of(was[column], now[column], split_ids):
            fail(f"{output}: {name}, row {number} changed: {was} -> {now}")
    # And byte for byte, apart from those fields: the same line ends.
    if read_bytes(before).count(b"\r\n") != read_bytes(after).count(b"\r\n"):
        fail(f"{output}: {name} has other line ends")


def local_day(text):
    """The day number of a timestamp's date in its own offset."""
    return datetime.date.fromisoformat(text[:10]).toordinal()


def check_parts(output, tables):
    """Every media inside its part; no gap or head or tail of more than DAYS
    days inside a part."""
    parts = {row["deploymentID"]: row for row in tables["deployments"]}
    media_of = {}
    for row in tables["media"]:
        media_of.setdefault(row["deploymentID"], []).append(row["timestamp"])
    for part_id, times in media_of.items():
        part = parts[part_id]
        start, end = part["deploymentStart"], part["deploymentEnd"]
        times.sort(key=instant)
        if not instant(start) <= instant(times[0]) or not instant(times[-1]) <= instant(end):
            fail(f"{output}: media of {part_id} lie outside {start} to {end}")
        days = [local_day(start)] + sorted(local_day(t) for t in times) + [local_day(end)]
        for before, after in zip(days, days[1:]):
            if after - before > DAYS:
                fail(f"{output}: part {part_id} holds a gap of {after - before} days")


def camtrapr_problems(deployments):
    """readcamtrapDP's gap rule: (station, from, to) for every gap of
    min_gap_hours or more between a station's consecutive deployments."""
    problems = []
    stations = []
    for row in deployments:
        if row["locationID"] not in stations:
            stations.append(row["locationID"])
    form = "%Y-%m-%d %H:%M:%S"
    for station in stations:
        rows = sorted((r for r in deployments if r["locationID"] == station),
                      key=lambda r: instant(r["deploymentStart"]))
        for previous, current in zip(rows, rows[1:]):
            previous_end = instant(previous["deploymentEnd"])
            current_start = instant(current["deploymentStart"])
            gap_hours = (current_start - previous_end).total_seconds() / 3600
            if gap_hours >= CAMTRAPR_MIN_GAP_HOURS:
                problems.append((station, previous_end.strftime(form),
                                 current_start.strftime(form)))
    return problems


def expected_example_gaps(source):
    """The example's gaps of more than DAYS days between a deployment's media,
    from the last media before to the first after, in UTC; it has one
    deployment a station, so no gaps between deployments."""
    tables = {name: read_table(path) for name, path in resource_paths(source).items()}
    station_of = {r["deploymentID"]: r["locationID"] for r in tables["deployments"]}
    media_of = {}
    for row in tables["media"]:
        media_of.setdefault(row["deploymentID"], []).append(row["timestamp"])
    gaps = []
    form = "%Y-%m-%d %H:%M:%S"
    for deployment in (r["deploymentID"] for r in tables["deployments"]):
        times = sorted(media_of.get(deployment, []), key=lambda t: (local_day(t), instant(t)))
        for before, after in zip(times, times[1:]):
            if local_day(after) - local_day(before) > DAYS:
                gaps.append((station_of[deployment], instant(before).strftime(form),
                             instant(after).strftime(form)))
    return gaps


def generated_package(folder):
    """A package with known gaps. Station S1: deployment A with media from
    1 to 20 March and from 5 to 30 April (a gap of 16 days), then deployment
    B from 2 May, 35 hours after A ends (a gap the package has already),
    whose camera stops on 10 May, 10 days before B ends. Station S2:
    deployment C (times in Z) whose media come from 11 days after its start
    to 11 days before its end, then D, 12 hours after C ends (no gap for
    camtrapR in the package as it is). Station S3:
    deployment E without media. Observations name their media, or give an
    eventStart in Z; one lies inside A's gap."""
    os.makedirs(folder)
    deployments = [
        ("A", "S1", "2021-03-01T10:00:00+01:00", "2021-04-30T22:00:00+01:00"),
        ("B", "S1", "2021-05-02T09:00:00+01:00", "2021-05-20T09:00:00+01:00"),
        ("C", "S2", "2021-03-01T00:00:00Z", "2021-03-31T00:00:00Z"),
        ("D", "S2", "2021-03-31T12:00:00Z", "2021-04-10T23:00:00Z"),
        ("E", "S3", "2021-03-01T00:00:00Z", "2021-03-20T00:00:00Z"),
    ]
    day = datetime.date

    def days(first, last):
        return [first + datetime.timedelta(n) for n in range((last - first).days + 1)]

    media_days = {
        "A": days(day(2021, 3, 1), day(2021, 3, 20)) + days(day(2021, 4, 5), day(2021, 4, 30)),
        "B": days(day(2021, 5, 2), day(2021, 5, 10)),
        "C": days(day(2021, 3, 12), day(2021, 3, 20)),
        "D": days(day(2021, 4, 1), day(2021, 4, 10)),
    }
    zones = {"A": "+01:00", "B": "+01:00", "C": "Z", "D": "Z"}
    media = []
    for deployment, dates in media_days.items():
        for date in dates:
            hour = 11 if date.day % 2 else 20
            media.append((f"m-{deployment}-{date.isoformat()}", deployment,
                          f"{date.isoformat()}T{hour:02d}:30:00{zones[deployment]}"))
    observations = []
    for number, (media_id, deployment, timestamp) in enumerate(media):
        if number % 3 == 0:
            observations.append((f"o{number}", deployment, media_id, timestamp, "media"))
        else:
            moment = instant(timestamp).strftime("%Y-%m-%dT%H:%M:%SZ")
            observations.append((f"o{number}", deployment, "", moment, "event"))
    observations.append(("inside-gap", "A", "", "2021-03-27T12:00:00Z", "event"))

    def write(name, header, rows):
        with open(os.path.join(folder, name + ".csv"), "w", newline="", encoding="utf-8") as f:
            writer = csv.writer(f, lineterminator="\r\n")
            writer.writerow(header)
            writer.writerows(rows)

    write("deployments", ["deploymentID", "locationID", "locationName", "latitude", "longitude",
                          "deploymentStart", "deploymentEnd", "deploymentComments"],
          [(d, s, "site " + s, "51.5", "4.7", start, end, "")
           for d, s, start, end in deployments])
    write("media", ["mediaID", "deploymentID", "timestamp", "filePath", "filePublic",
                    "fileMediatype"],
          [(m, d, t, f"media/{m}.jpg", "false", "image/jpeg") for m, d, t in media])
    write("observations", ["observationID", "deploymentID", "mediaID", "eventStart", "eventEnd",
                           "observationLevel", "observationType"],
          [(o, d, m, t, t, level, "animal") for o, d, m, t, level in observations])
    with open(os.path.join(folder, "datapackage.json"), "w", encoding="utf-8") as file:
        json.dump({"name": "known-gaps", "resources": [
            {"name": name, "path": name + ".csv", "profile": "tabular-data-resource"}
            for name in RESOURCES]}, file, indent=2)


# The gaps camtrapR must find in the generated package: A's own gap, from
# its last media on 20 March (20:30+01:00) to its first on 5 April
# (11:30+01:00); the package's gap between A and B; C's tail, its end moved
# to its last media on 20 March, which opens a gap to D. B's tail and C's
# head are no gaps between deployments (B is S1's last, C is S2's first).
GENERATED_GAPS = [
    ("S1", "2021-03-20 19:30:00", "2021-04-05 10:30:00"),
    ("S1", "2021-04-30 21:00:00", "2021-05-02 08:00:00"),
    ("S2", "2021-03-20 20:30:00", "2021-03-31 12:00:00"),
]


def split(quill, source, output):
    result = subprocess.run([quill, "split-deployments", source, "--days", str(DAYS), "-o",
                             output], capture_output=True, text=True)
    if result.returncode != 0:
        fail(f"quill split-deployments {source} ended with {result.returncode}: "
             f"{result.stderr}")
        return False
    return True


def check(quill, source, output, schemas, expected_gaps):
    if not split(quill, source, output):
        return
    tables = validate(output, schemas)
    split_ids = {}
    originals = {r["deploymentID"] for r in read_table(resource_paths(source)["deployments"])}
    for row in tables["deployments"]:
        written = row["deploymentID"]
        if written not in originals:
            split_ids.setdefault(written.rsplit("_", 1)[0], set()).add(written)
    for name in ("media", "observations"):
        check_rows(source, output, name, split_ids)
    if read_bytes(os.path.join(source, "datapackage.json")) != \
            read_bytes(os.path.join(output, "datapackage.json")):
        fail(f"{output}: datapackage.json changed")
    check_parts(output, tables)
    found = camtrapr_problems(tables["deployments"])
    if found != expected_gaps:
        fail(f"{output}: camtrapR's gap rule finds {found}, expected {expected_gaps}")


def main():
    quill, fixtures = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="quill-split-check-")
    try:
        example = os.path.join(fixtures, "example")
        check(quill, example, os.path.join(work, "example-split"), fixtures,
              expected_example_gaps(example))
        # The fixtures themselves must pass, or the checks prove nothing.
        validate(example, fixtures)
        generated = os.path.join(work, "generated")
        generated_package(generated)
        validate(generated, fixtures)
        check(quill, generated, os.path.join(work, "generated-split"), fixtures, GENERATED_GAPS)
    finally:
        shutil.rmtree(work)
    if failures:
        print(f"{len(failures)} failures", file=sys.stderr)
        return 1
    print("the split packages validate and camtrapR's gap rule finds the expected gaps")
    return 0


if __name__ == "__main__":
    sys.exit(main())
