#!/usr/bin/env python3
"""What ctest runs before and after the tests of the coverage build (CTestCustom.cmake).

coverage-summary.py start|end BUILD SOURCE GCOVR GCOV

start empties build/coverage/counts, where every test writes its counts into a directory of its
own (cmake/CoverageTests.cmake). end merges those counts: each .gcda file is checked against its
object's .gcno first, and one that is cut off (a process killed while it wrote), empty or from
another build is left out and counted; the rest are summed object by object into counts/merged
beside copies of the .gcno files, which gcovr reads. It then shows the lines and branches of the
program's sources by folder, and writes gcovr's report of every file to counts/report.txt and
counts/html/.
"""

import os
import shutil
import struct
import subprocess
import sys
from collections import defaultdict

GCDA_MAGIC = 0x67636461
GCNO_MAGIC = 0x67636E6F
TAG_FUNCTION = 0x01000000
TAG_COUNTER_BASE = 0x01A10000
TAG_OBJECT_SUMMARY = 0xA1000000


class Unreadable(Exception):
    """A .gcda file that cannot be merged, with the reason."""


def gcno_stamp(path):
    with open(path, "rb") as note:
        header = note.read(12)
    if len(header) < 12:
        return None
    magic, _, stamp = struct.unpack("<3I", header)
    return stamp if magic == GCNO_MAGIC else None


class Counts:
    """One object's counts as a .gcda file holds them: its summary, then each function's record
    (empty where another object holds that function's counts) with its counter records."""

    def __init__(self, version, stamp, checksum, runs, sum_max, functions):
        self.version, self.stamp, self.checksum = version, stamp, checksum
        self.runs, self.sum_max = runs, sum_max
        self.functions = functions  # [header bytes, [(tag, count, values or None if all zero)]]
        self.files = 1

    def add(self, other):
        if len(other.functions) != len(self.functions) or other.stamp != self.stamp:
            raise Unreadable("of another shape")
        for (header, counters), (their_header, theirs) in zip(self.functions, other.functions):
            if header and their_header and header != their_header:
                raise Unreadable("of another shape")
            if counters and theirs and [c[:2] for c in counters] != [c[:2] for c in theirs]:
                raise Unreadable("of another shape")
        for function, (their_header, theirs) in zip(self.functions, other.functions):
            if not function[0]:
                function[0] = their_header
            if not function[1]:
                function[1] = list(theirs)
                continue
            for i, (tag, count, values) in enumerate(function[1]):
                their_values = theirs[i][2] if theirs else None
                if their_values is None:
                    continue
                if values is None:
                    function[1][i] = (tag, count, their_values)
                else:
                    function[1][i] = (tag, count, [a + b for a, b in zip(values, their_values)])
        self.runs += other.runs
        self.files += other.files
        self.sum_max += other.sum_max

    def data(self):
        out = [struct.pack("<4I", GCDA_MAGIC, self.version, self.stamp, self.checksum),
               struct.pack("<Ii2I", TAG_OBJECT_SUMMARY, 8, self.runs, self.sum_max)]
        for header, counters in self.functions:
            out.append(struct.pack("<Ii", TAG_FUNCTION, len(header)) + header)
            for tag, count, values in counters:
                if values is None or not any(values):
                    out.append(struct.pack("<Ii", tag, -8 * count))
                else:
                    out.append(struct.pack("<Ii", tag, 8 * count))
                    out.append(struct.pack("<%dq" % count, *values))
        out.append(b"\0\0\0\0")
        return b"".join(out)


def read_counts(path, stamp):
    """The counts of a .gcda file, which must be whole: libgcov ends it with a zero tag, so a file
    cut anywhere lacks it or ends inside a record."""
    with open(path, "rb") as data_file:
        data = data_file.read()
    if not data:
        raise Unreadable("empty")
    if len(data) < 16:
        raise Unreadable("cut off")
    magic, version, file_stamp, checksum = struct.unpack_from("<4I", data, 0)
    if magic != GCDA_MAGIC:
        raise Unreadable("not gcov data")
    if file_stamp != stamp:
        raise Unreadable("from another build")
    position, summary, functions = 16, None, []
    while True:
        if position + 4 > len(data):
            raise Unreadable("cut off")
        (tag,) = struct.unpack_from("<I", data, position)
        position += 4
        if tag == 0:
            if position != len(data):
                raise Unreadable("not gcov data")
            break
        if position + 4 > len(data):
            raise Unreadable("cut off")
        (length,) = struct.unpack_from("<i", data, position)
        position += 4
        payload = data[position:position + max(length, 0)]
        if len(payload) != max(length, 0):
            raise Unreadable("cut off")
        position += len(payload)
        if tag == TAG_OBJECT_SUMMARY and length == 8:
            summary = struct.unpack("<2I", payload)
        elif tag == TAG_FUNCTION:
            functions.append([payload, []])
        elif tag & 0xFF000000 == TAG_COUNTER_BASE & 0xFF000000 and functions and length % 8 == 0:
            # A negative length is the count of counters that are all zero, written without them.
            count = abs(length) // 8
            values = list(struct.unpack("<%dq" % count, payload)) if length > 0 else None
            functions[-1][1].append((tag, count, values))
        else:
            raise Unreadable("not gcov data")
    if summary is None:
        raise Unreadable("not gcov data")
    return Counts(version, file_stamp, checksum, summary[0], summary[1], functions)


def gather(build, tests):
    """Every test's counts summed by object, keyed by the object's path in the build; what was
    left out, by reason; and how many tests left counts."""
    merged, stamps, skipped, sets = {}, {}, defaultdict(int), 0
    for test in sorted(os.listdir(tests)):
        root = os.path.join(tests, test)
        if not os.path.isdir(root):
            continue
        sets += 1
        for folder, _, names in os.walk(root):
            for name in sorted(names):
                if not name.endswith(".gcda"):
                    continue
                relative = os.path.relpath(os.path.join(folder, name), root).split(os.sep)
                # A run's own user's folder (uid-N), made by the coverage build at its end.
                if relative[0].startswith("uid-") and relative[0][4:].isdigit():
                    relative = relative[1:]
                key = os.path.join(*relative)[:-len(".gcda")]
                if key not in stamps:
                    note = os.path.join(build, key + ".gcno")
                    stamps[key] = gcno_stamp(note) if os.path.exists(note) else None
                try:
                    if stamps[key] is None:
                        raise Unreadable("of no object of this build")
                    counts = read_counts(os.path.join(folder, name), stamps[key])
                    if key in merged:
                        merged[key].add(counts)
                    else:
                        merged[key] = counts
                except Unreadable as reason:
                    skipped[str(reason)] += 1
    return merged, skipped, sets


def complaints(tests):
    """How many of libgcov's complaints the tests' processes wrote, and in how many files."""
    lines, files = 0, 0
    for folder, _, names in os.walk(tests):
        for name in names:
            if name.endswith(".errors") or name == "gcov-errors.log":
                with open(os.path.join(folder, name), "rb") as log:
                    count = log.read().count(b"\n")
                if count:
                    lines, files = lines + count, files + 1
    return lines, files


def write_merged(build, merged, destination):
    """The merged counts beside a copy of every counted object's .gcno, those never run too, so
    that their lines count as not run."""
    shutil.rmtree(destination, ignore_errors=True)
    for folder, subfolders, names in os.walk(build):
        if folder == build and "counts" in subfolders:
            subfolders.remove("counts")
        for name in names:
            key = os.path.relpath(os.path.join(folder, name), build)[:-len(".gcno")]
            # The objects' own, which CMake keeps in the targets' CMakeFiles folders.
            if not name.endswith(".gcno") or "CMakeFiles" not in key.split(os.sep):
                continue
            os.makedirs(os.path.dirname(os.path.join(destination, key)), exist_ok=True)
            shutil.copyfile(os.path.join(build, key + ".gcno"),
                            os.path.join(destination, key + ".gcno"))
            if key in merged:
                with open(os.path.join(destination, key + ".gcda"), "wb") as data_file:
                    data_file.write(merged[key].data())


def table(summary_file, source):
    """Lines and branches by folder of src/ and its posix/ folders, from gcovr's summary of every
    file; a folder without a line of its own shows dashes."""
    import json
    with open(summary_file, encoding="utf-8") as summary:
        files = json.load(summary)["files"]
    folders = {}
    for folder in os.listdir(os.path.join(source, "src")):
        for name in (os.path.join("src", folder), os.path.join("src", folder, "posix")):
            if os.path.isdir(os.path.join(source, name)):
                folders[name] = [0, 0, 0, 0]
    folders = defaultdict(lambda: [0, 0, 0, 0], folders)
    for entry in files:
        row = folders[os.path.dirname(entry["filename"])]
        row[0] += entry["line_covered"]
        row[1] += entry["line_total"]
        row[2] += entry["branch_covered"]
        row[3] += entry["branch_total"]
    totals = [sum(row[i] for row in folders.values()) for i in range(4)]

    def share(part, whole):
        return "%5.1f %%" % (100.0 * part / whole) if whole else "      -"

    lines = ["%-24s %23s %23s" % ("folder", "lines run", "branches taken")]
    for name in sorted(folders):
        row = folders[name]
        if not row[1]:
            lines.append("%-24s %7s   %5s %s %7s   %5s %s" % (name, "-", "-", share(0, 0), "-",
                                                            "-", share(0, 0)))
            continue
        lines.append("%-24s %7d / %5d %s %7d / %5d %s" % (
            name, row[0], row[1], share(row[0], row[1]), row[2], row[3], share(row[2], row[3])))
    lines.append("%-24s %7d / %5d %s %7d / %5d %s" % (
        "all of src", totals[0], totals[1], share(totals[0], totals[1]), totals[2], totals[3],
        share(totals[2], totals[3])))
    return lines


def end(build, source, gcovr, gcov):
    counts = os.path.join(build, "counts")
    tests = os.path.join(counts, "tests")
    if not os.path.isdir(tests):
        print("coverage: no counts in %s (did ctest run its pre-test step?)" % tests)
        return
    merged, skipped, sets = gather(build, tests)
    destination = os.path.join(counts, "merged")
    write_merged(build, merged, destination)
    summary_file = os.path.join(counts, "summary.json")
    html = os.path.join(counts, "html")
    os.makedirs(html, exist_ok=True)
    report = os.path.join(counts, "report.txt")
    command = [gcovr, "--root", source, "--gcov-executable", gcov,
               "--filter", os.path.join(source, "src") + os.sep,
               # The coverage build's own piece, which no other build has.
               "--exclude", os.path.join(source, "src", "system", "posix", "CoverageCounts.*"),
               "--exclude-throw-branches",
               "--txt", report, "--json-summary", summary_file,
               "--html-details", os.path.join(html, "index.html"), destination]
    try:
        # One gcov at a time: gcovr 5 hangs when one of several fails. The report takes seconds.
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              text=True, check=False, timeout=600)
    except subprocess.TimeoutExpired as hung:
        print(hung.stdout)
        sys.exit("coverage: gcovr did not finish in %d s" % hung.timeout)
    if done.returncode != 0:
        print(done.stdout)
        sys.exit("coverage: gcovr failed")
    def shown(path):
        relative = os.path.relpath(path, source)
        return path if relative.startswith("..") else relative

    print("Coverage of the program's sources (src/), from the counts of %d tests:" % sets)
    for line in table(summary_file, source):
        print("  " + line)
    files = sum(counts.files for counts in merged.values())
    left_out = ", ".join("%d %s" % (count, reason) for reason, count in sorted(skipped.items()))
    print("  %d counts files merged, %d left out%s" % (
        files, sum(skipped.values()), ": " + left_out if left_out else ""))
    lines, logs = complaints(tests)
    if lines:
        print("  libgcov complained %d times, in %d files under %s" % (lines, logs, shown(tests)))
    print("  each file's lines and branches: " + shown(report))
    print("  the sources marked up: " + shown(os.path.join(html, "index.html")))

def start(build):
    counts = os.path.join(build, "counts")
    shutil.rmtree(counts, ignore_errors=True)
    tests = os.path.join(counts, "tests")
    os.makedirs(tests)
    # Every user's: a test's runs as other users make their own folders in their test's directory.
    os.chmod(tests, 0o777)


def main():
    if len(sys.argv) != 6 or sys.argv[1] not in ("start", "end"):
        sys.exit("usage: coverage-summary.py start|end BUILD SOURCE GCOVR GCOV")
    what, build, source, gcovr, gcov = sys.argv[1:]
    if what == "start":
        start(build)
    else:
        end(build, source, gcovr, gcov)


if __name__ == "__main__":
    main()
