"""The sanitizer stage reruns failed tests only where the leak checker's tracer
crashed and nothing else went wrong."""
import os
import subprocess
import sys
import tempfile
import unittest
from xml.sax.saxutils import escape

SCRIPT = sys.argv.pop(1)

CRASH = (
    "Tracer caught signal 11: addr=0x1590 pc=0x561c230a5a6a sp=0x7f0be5dffd40\n"
    "==23933==LeakSanitizer has encountered a fatal error.\n"
)
LEAK = "==1==ERROR: LeakSanitizer: detected memory leaks\n"
EXPECTATION = "capture_program_test.cpp:139: Failure\nExpected equality of these values:\n"
UB = "show/timeline.cpp:52:3: runtime error: signed integer overflow\n"


def junit(cases):
    rows = "".join(
        f'<testcase name="{name}" status="{status}"><system-out>{escape(out)}</system-out></testcase>'
        for name, status, out in cases
    )
    return f'<?xml version="1.0"?><testsuite tests="{len(cases)}">{rows}</testsuite>'


class LsanTracerCrashes(unittest.TestCase):
    def run_on(self, text):
        with tempfile.NamedTemporaryFile("w", suffix=".xml", delete=False) as f:
            f.write(text)
        try:
            return subprocess.run([sys.executable, SCRIPT, f.name], capture_output=True, text=True)
        finally:
            os.unlink(f.name)

    def test_exit_code_by_failures(self):
        cases = [
            ("only tracer crashes, one through a child's exit code", [("a", "fail", CRASH), ("b", "fail", EXPECTATION + CRASH), ("c", "run", "")], 0),
            ("a crash beside a real leak", [("a", "fail", CRASH + LEAK)], 1),
            ("a crash beside undefined behaviour", [("a", "fail", UB + CRASH)], 1),
            ("a crash in one test, a plain failure in another", [("a", "fail", CRASH), ("b", "fail", EXPECTATION)], 1),
            ("half the signature", [("a", "fail", "Tracer caught signal 11\n")], 1),
            ("nothing failed", [("a", "run", CRASH)], 2),
        ]
        for what, rows, code in cases:
            with self.subTest(what):
                r = self.run_on(junit(rows))
                self.assertEqual(r.returncode, code, r.stdout + r.stderr)

    def test_unreadable_file_is_not_a_pass(self):
        r = self.run_on("<testsuite><testcase")
        self.assertEqual(r.returncode, 2)
        self.assertIn("lsan-tracer-crashes:", r.stderr)


if __name__ == "__main__":
    unittest.main()
