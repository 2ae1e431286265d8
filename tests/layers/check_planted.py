#!/usr/bin/env python3
"""Runs the layer check over a planted tree and expects it to find exactly
the planted violations, each for its reason: every line marked
`// flagged: <words of the reason>`, and the room the arrow table does not
know (gadgets), no more and no less. A finding on a marked line whose text
does not hold the marked words counts as a miss.

    check_planted.py CHECKER PLANTED_SRC BUILD_FOLDER PLANTED_OBJECTS

The check reads the planted files as the build compiles them (BUILD_FOLDER's
compile commands) and the symbols of the planted rules the build compiles
(PLANTED_OBJECTS, one a line), so a finding from an object's symbols is
compared by line and reason like any other.
"""
import os
import re
import subprocess
import sys


def main(checker, src, build, objects):
    src = src.rstrip("/")
    # (path, line) -> the words its finding must hold
    expected = {(os.path.join(src, "gadgets"), None): "a room the arrow table does not know"}
    for folder, _, files in os.walk(src):
        for name in files:
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, start=1):
                    mark = re.search(r"// flagged: (.+?)\s*$", line)
                    if mark:
                        expected[(path, number)] = mark.group(1)

    run = subprocess.run([sys.executable, checker, src, build, objects], capture_output=True, text=True)
    found = {}  # (path, line) -> the reasons given there
    for line in run.stdout.splitlines():
        match = re.match(r"^(.*?):(\d+): (.*)$", line)
        if match:
            key, reason = (match.group(1), int(match.group(2))), match.group(3)
        else:
            key, reason = (line.split(": ")[0], None), line.split(": ", 1)[-1]
        found.setdefault(key, []).append(reason)

    ok = True
    if run.returncode != 1:
        print(f"the check ended with {run.returncode}, not 1 (failed)\n{run.stderr}")
        ok = False
    for (path, number), words in sorted(expected.items(), key=str):
        reasons = found.get((path, number), [])
        if not reasons:
            print(f"missed: {path}:{number} ({words})")
            ok = False
        elif not any(words in reason for reason in reasons):
            print(f"flagged for another reason: {path}:{number}: {reasons} (expected: {words})")
            ok = False
    for (path, number) in sorted(set(found) - set(expected), key=str):
        print(f"flagged, though sound: {path}:{number}: {found[(path, number)]}")
        ok = False
    print(run.stdout, end="")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:5]))
