#!/usr/bin/env python3
"""Runs the layer check over a planted tree and expects it to find exactly
the planted violations: every line marked `// flagged`, and the room the
arrow table does not know (gadgets), no more and no less.

    check_planted.py CHECKER PLANTED_SRC
"""
import os
import re
import subprocess
import sys


def main(checker, src):
    src = src.rstrip("/")
    expected = {(os.path.join(src, "gadgets"), None)}
    for folder, _, files in os.walk(src):
        for name in files:
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, start=1):
                    if "// flagged" in line:
                        expected.add((path, number))

    run = subprocess.run([sys.executable, checker, src], capture_output=True, text=True)
    found = set()
    for line in run.stdout.splitlines():
        match = re.match(r"^(.*?):(\d+): ", line)
        if match:
            found.add((match.group(1), int(match.group(2))))
        else:
            found.add((line.split(": ")[0], None))

    ok = True
    if run.returncode != 1:
        print(f"the check ended with {run.returncode}, not 1 (failed)\n{run.stderr}")
        ok = False
    for path, number in sorted(expected - found, key=str):
        print(f"missed: {path}:{number}")
        ok = False
    for path, number in sorted(found - expected, key=str):
        print(f"flagged, though sound: {path}:{number}")
        ok = False
    print(run.stdout, end="")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
