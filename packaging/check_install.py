#!/usr/bin/env python3
"""Installs the build into a fresh folder and checks that the package is whole:
check_install.py BUILD_DIR STAGE_DIR PROGRAM... [--tools TOOL...]"""
import configparser
import os
import shutil
import struct
import subprocess
import sys

build, stage, programs = sys.argv[1], sys.argv[2], sys.argv[3:]
tools = []
if "--tools" in programs:
    programs, tools = programs[:programs.index("--tools")], programs[programs.index("--tools") + 1:]
SIZES = [32, 48, 64, 128, 256]
shutil.rmtree(stage, ignore_errors=True)
subprocess.run(["cmake", "--install", build, "--prefix", stage], check=True, stdout=subprocess.DEVNULL)
problems = []
checks = 0


def need(ok, what):
    global checks
    checks += 1
    if not ok:
        problems.append(what)


for p in programs:
    exe = os.path.join(stage, "bin", p)
    need(os.path.isfile(exe) and os.access(exe, os.X_OK), f"bin/{p} missing or not executable")

    desktop = os.path.join(stage, "share", "applications", f"{p}.desktop")
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    need(bool(entry.read(desktop, encoding="utf-8")), f"{p}.desktop missing")
    if entry.has_section("Desktop Entry"):
        e = entry["Desktop Entry"]
        need(e.get("Type") == "Application", f"{p}.desktop: Type")
        need(e.get("Exec") == f"{p} %f" and e.get("Icon") == p, f"{p}.desktop: Exec and Icon must name {p}")
        need(e.get("MimeType") == f"application/x-executors-{p}-session;", f"{p}.desktop: MimeType")
        need(bool(e.get("Name[ru]")), f"{p}.desktop: no Russian name")

    for size in SIZES:
        icon = os.path.join(stage, "share", "icons", "hicolor", f"{size}x{size}", "apps", f"{p}.png")
        try:
            with open(icon, "rb") as f:
                head = f.read(24)
            w, h = struct.unpack(">II", head[16:24])
            need(head[:8] == b"\x89PNG\r\n\x1a\n" and (w, h) == (size, size), f"{icon}: not a {size}x{size} PNG")
        except OSError:
            need(False, f"{icon} missing")

    # The software centre finds a program by the metainfo that names its desktop entry.
    launchable = f'<launchable type="desktop-id">{p}.desktop</launchable>'
    metainfo_dir = os.path.join(stage, "share", "metainfo")
    metainfo = os.listdir(metainfo_dir) if os.path.isdir(metainfo_dir) else []
    need(any(launchable in open(os.path.join(metainfo_dir, f), encoding="utf-8").read() for f in metainfo),
         f"no metainfo names {p}.desktop")

    for lang in ("", "ru"):
        man = os.path.join(stage, "share", "man", lang, "man6", f"{p}.6")
        need(os.path.isfile(man) and open(man, encoding="utf-8").read().startswith(f".TH {p.upper()} 6"),
             f"{lang}/man6/{p}.6 missing or without its title line")

# A command-line tool: it runs from where it is installed and has its manual page in section 1.
for t in tools:
    exe = os.path.join(stage, "bin", t)
    runs = os.access(exe, os.X_OK) and subprocess.run([exe, "--help"], capture_output=True).returncode == 0
    need(runs, f"bin/{t} missing, or --help fails")
    for lang in ("", "ru"):
        man = os.path.join(stage, "share", "man", lang, "man1", f"{t}.1")
        need(os.path.isfile(man) and open(man, encoding="utf-8").read().startswith(f".TH {t.upper()} 1"),
             f"{lang}/man1/{t}.1 missing or without its title line")
    # In Russian from the catalogue the install holds (its own folder, as the prefix is elsewhere).
    russian = dict(os.environ, LC_ALL="C.UTF-8", LANGUAGE="ru", EXECUTORS_LOCALEDIR=os.path.join(stage, "share", "locale"))
    out = subprocess.run([exe, "--help"], capture_output=True, text=True, env=russian).stdout if runs else ""
    need(out.startswith(f"использование: {t}"), f"bin/{t} --help is not in Russian from share/locale")

need(os.path.isfile(os.path.join(stage, "share", "locale", "ru", "LC_MESSAGES", "executors.mo")),
     "share/locale/ru/LC_MESSAGES/executors.mo missing")
# man on a Russian system (-L ru stands for its locale) finds the Russian page of each.
if shutil.which("man"):
    for name in programs + tools:
        found = subprocess.run(["man", "-L", "ru", "-w", name], capture_output=True, text=True,
                               env=dict(os.environ, MANPATH=os.path.join(stage, "share", "man"))).stdout.strip()
        need(os.path.join("share", "man", "ru", "man") in found, f"man -L ru {name} finds {found or 'nothing'}")

if shutil.which("desktop-file-validate"):
    files = [os.path.join(stage, "share", "applications", f"{p}.desktop") for p in programs]
    out = subprocess.run(["desktop-file-validate"] + files, capture_output=True, text=True)
    need(out.returncode == 0, "desktop-file-validate: " + out.stdout + out.stderr)

for problem in problems:
    print(problem)
print(f"{checks - len(problems)} passed, {len(problems)} failed")
sys.exit(1 if problems else 0)
