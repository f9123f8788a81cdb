#!/usr/bin/env python3
"""Checks, as a desktop would see the installed files, that a saved session opens in the program
that made it: its type found by its name and first line (also when renamed without .replay), and
that type's default program the one whose desktop entry takes it.
check_mime.py ROOT PROGRAM...   (ROOT holds bin/ and share/, as an installed prefix does)
Needs update-mime-database, update-desktop-database and gio; says so and passes without them."""
import os
import shutil
import subprocess
import sys
import tempfile

root, programs = sys.argv[1], sys.argv[2:]
tools = ["update-mime-database", "update-desktop-database", "gio"]
if not all(shutil.which(t) for t in tools):
    print("check_mime: skipped, needs " + ", ".join(tools))
    sys.exit(0)

problems = []
checks = 0
with tempfile.TemporaryDirectory() as scratch:
    share = os.path.join(scratch, "share")
    shutil.copytree(os.path.join(root, "share", "mime", "packages"), os.path.join(share, "mime", "packages"))
    shutil.copytree(os.path.join(root, "share", "applications"), os.path.join(share, "applications"))
    subprocess.run(["update-mime-database", os.path.join(share, "mime")], check=True, capture_output=True)
    subprocess.run(["update-desktop-database", os.path.join(share, "applications")], check=True)
    empty = os.path.join(scratch, "empty")
    os.mkdir(empty)
    # Only these files, and the installed programs for the entries' Exec.
    env = dict(os.environ, XDG_DATA_DIRS=share, XDG_DATA_HOME=empty, XDG_CONFIG_HOME=empty,
               XDG_CONFIG_DIRS=empty, PATH=os.path.join(root, "bin") + os.pathsep + os.environ.get("PATH", ""))

    def gio(*args):
        return subprocess.run(["gio", *args], env=env, capture_output=True, text=True).stdout

    for p in programs:
        wanted = f"application/x-executors-{p}-session"
        for name in (f"{p}-20250131-142530.replay", f"work-of-{p}"):
            path = os.path.join(scratch, name)
            with open(path, "w", encoding="utf-8") as f:
                f.write(f"# replay {p} --seed 7\nwait 100\n")
            info = gio("info", "-a", "standard::content-type", path)
            found = [line.split(": ", 1)[1] for line in info.splitlines() if "standard::content-type: " in line]
            checks += 1
            if found != [wanted]:
                problems.append(f"{name}: {found[0] if found else 'no type'}, not {wanted}")
        default = gio("mime", wanted).splitlines()
        checks += 1
        if not default or not default[0].endswith(f": {p}.desktop"):
            problems.append(f"{wanted}: {default[0] if default else 'no answer'}, not {p}.desktop")

for problem in problems:
    print(problem)
print(f"check_mime: {checks - len(problems)} passed, {len(problems)} failed")
sys.exit(1 if problems else 0)
