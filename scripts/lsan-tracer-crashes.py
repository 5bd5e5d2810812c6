#!/usr/bin/env python3
"""Says whether every failed test of a ctest JUnit file failed only because
LeakSanitizer's own tracer crashed at a process's exit.

That crash ("Tracer caught signal 11" then "LeakSanitizer has encountered a
fatal error") is a race in the sanitizer runtime while it stops the threads for
the leak check, seen under load in many projects (google/sanitizers#1353); it
is not a report about our code. Such tests are worth one more run. A failure
with any sanitizer report, or with no tracer crash, is a real one.

Usage: lsan-tracer-crashes.py JUNIT.xml
Prints the names of the failed tests. Exit 0: there are failed tests and all are
tracer crashes; 1: some failure is real; 2: nothing failed or the file is unreadable.
"""
import sys
import xml.etree.ElementTree as ET

TRACER_CRASH = ("Tracer caught signal", "LeakSanitizer has encountered a fatal error")
REPORTS = (
    "ERROR: AddressSanitizer",
    "ERROR: LeakSanitizer: detected memory leaks",
    "runtime error:",
    "ERROR: UndefinedBehaviorSanitizer",
)


def failed_tests(path):
    for case in ET.parse(path).getroot().iter("testcase"):
        if case.get("status") == "fail":
            out = case.find("system-out")
            yield case.get("name"), (out.text or "") if out is not None else ""


def only_tracer_crash(output):
    return all(s in output for s in TRACER_CRASH) and not any(s in output for s in REPORTS)


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        failed = list(failed_tests(argv[1]))
    except (OSError, ET.ParseError) as e:
        print(f"lsan-tracer-crashes: {argv[1]}: {e}", file=sys.stderr)
        return 2
    if not failed:
        return 2
    real = False
    for name, output in failed:
        crash = only_tracer_crash(output)
        real = real or not crash
        print(f"{name}: {'the leak checker crashed, not the test' if crash else 'a real failure'}")
    return 1 if real else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
