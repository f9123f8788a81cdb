#!/usr/bin/env python3
"""Checks, from the installed files, that a saved session opens in the program that made it:
- as a desktop sees it (gio): its type found by its name and first line (also when renamed without
  .replay), and that type's default program the one whose desktop entry takes it;
- as xdg-open finds it outside a desktop environment (xdg-mime, which asks `mimetype`, which goes
  by the name before the content unless the content's rule is strong): the type of a file named as
  each program saves it, as a second save in the same second, and as a pupil may rename it.
check_mime.py ROOT PROGRAM...   (ROOT holds bin/ and share/, as an installed prefix does)
Needs update-mime-database; a part whose tools are missing is skipped with the packages to install,
and with nothing checked the exit status is 77."""
import os
import shutil
import subprocess
import sys
import tempfile

root, programs = sys.argv[1], sys.argv[2:]
PACKAGES = {"update-mime-database": "shared-mime-info", "update-desktop-database": "desktop-file-utils",
            "gio": "libglib2.0-bin", "mimetype": "libfile-mimeinfo-perl", "xdg-mime": "xdg-utils"}


def missing(*tools):
    return [f"{t} (package {PACKAGES[t]})" for t in tools if not shutil.which(t)]


if missing("update-mime-database"):
    print("check_mime: skipped, needs " + ", ".join(missing("update-mime-database")))
    sys.exit(77)

problems = []
checks = 0


def expect(found, wanted, what):
    global checks
    checks += 1
    if found != wanted:
        problems.append(f"{what}: {found or 'no answer'}, not {wanted}")


def session(path, program):
    with open(path, "w", encoding="utf-8") as f:
        f.write(f"# replay {program} --seed 7\nwait 100\n")
    return path


with tempfile.TemporaryDirectory() as scratch:
    share = os.path.join(scratch, "share")
    shutil.copytree(os.path.join(root, "share", "mime", "packages"), os.path.join(share, "mime", "packages"))
    subprocess.run(["update-mime-database", os.path.join(share, "mime")], check=True, capture_output=True)
    empty = os.path.join(scratch, "empty")
    os.mkdir(empty)
    # Only these files, and the installed programs for the entries' Exec; no desktop environment.
    env = {k: v for k, v in os.environ.items()
           if k not in ("XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                        "DISPLAY", "WAYLAND_DISPLAY")}
    env.update(XDG_DATA_DIRS=share, XDG_DATA_HOME=empty, XDG_CONFIG_HOME=empty, XDG_CONFIG_DIRS=empty,
               PATH=os.path.join(root, "bin") + os.pathsep + os.environ.get("PATH", ""))

    def run(*args):
        return subprocess.run(list(args), env=env, capture_output=True, text=True).stdout.strip()

    skipped = missing("gio", "update-desktop-database")
    if skipped:
        print("check_mime: a desktop's view skipped, needs " + ", ".join(skipped))
    else:
        shutil.copytree(os.path.join(root, "share", "applications"), os.path.join(share, "applications"))
        subprocess.run(["update-desktop-database", os.path.join(share, "applications")], check=True)
        for p in programs:
            wanted = f"application/x-executors-{p}-session"
            for name in (f"{p}-20250131-142530.replay", f"work-of-{p}"):
                info = run("gio", "info", "-a", "standard::content-type", session(os.path.join(scratch, name), p))
                found = [line.split(": ", 1)[1] for line in info.splitlines() if "standard::content-type: " in line]
                expect(found[0] if len(found) == 1 else "", wanted, f"gio: {name}")
            default = run("gio", "mime", wanted).splitlines()
            expect(default[0].rsplit(": ", 1)[-1] if default else "", f"{p}.desktop", f"gio: {wanted}'s program")

    skipped = missing("mimetype")
    if skipped:
        print("check_mime: the type without a desktop skipped, needs " + ", ".join(skipped))
    else:
        for p in programs:
            wanted = f"application/x-executors-{p}-session"
            folder = os.path.join(scratch, p)
            os.mkdir(folder)
            for name in (f"{p}-20250131-142530.replay", f"{p}-20250131-142530-2.replay", "my work.replay"):
                path = session(os.path.join(folder, name), p)
                expect(run("mimetype", "--brief", path), wanted, f"mimetype: {p}/{name}")
                if shutil.which("xdg-mime"):
                    expect(run("xdg-mime", "query", "filetype", path), wanted, f"xdg-mime: {p}/{name}")

    if checks == 0:
        sys.exit(77)

for problem in problems:
    print(problem)
print(f"check_mime: {checks - len(problems)} passed, {len(problems)} failed")
sys.exit(1 if problems else 0)
