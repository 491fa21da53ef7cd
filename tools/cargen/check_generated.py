#!/usr/bin/env python3
"""Reruns every cargen script into a temporary folder and compares what they write with the committed data,
so generated files cannot drift from their generators. Fails, naming each file, when a written file differs
from the committed one or is not committed, and when a folder only the scripts fill holds a file they no
longer write. ctest runs it; by hand: python3 tools/cargen/check_generated.py
"""

import filecmp
import os
import subprocess
import sys
import tempfile

from datafolder import REPOSITORY_DATA

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPTS = ["make_cars.py", "make_controls.py", "make_garage.py", "make_items.py", "make_scenes.py", "make_steering.py"]
# Folders under data/ whose every file comes from these scripts.
OWNED_FOLDERS = ["Car", "Models/Car", "Materials/Car", "Materials/DriveTest", "UI/Steering", "GameItem",
                 "Materials/GameItem", "Materials/Garage"]


def files_under(root):
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def check(here, scripts, owned_folders):
    """Reruns `scripts` (in folder `here`, each taking --data) and compares with the committed data; 0 when all
    match. Files in `owned_folders` (under data/) that no script writes are reported too."""
    problems = []
    with tempfile.TemporaryDirectory(prefix="velmora-generated-") as fresh:
        for script in scripts:
            subprocess.run([sys.executable, "-B", os.path.join(here, script), "--data", fresh], check=True)
        written = files_under(fresh)
        for path in sorted(written):
            committed = os.path.join(REPOSITORY_DATA, path)
            if not os.path.exists(committed):
                problems.append("not committed: data/" + path)
            elif not filecmp.cmp(os.path.join(fresh, path), committed, shallow=False):
                problems.append("differs from its generator: data/" + path)
        for folder in owned_folders:
            for path in sorted(files_under(os.path.join(REPOSITORY_DATA, folder))):
                if os.path.join(folder, path) not in written:
                    problems.append("no generator writes it: data/" + os.path.join(folder, path))
    for problem in problems:
        print(problem)
    if problems:
        print("%d generated file(s) out of step; rerun the scripts in %s from the repository root"
              % (len(problems), os.path.relpath(here, os.path.join(REPOSITORY_DATA, ".."))))
        return 1
    print("%d generated files match their generators" % len(written))
    return 0


if __name__ == "__main__":
    sys.exit(check(HERE, SCRIPTS, OWNED_FOLDERS))
