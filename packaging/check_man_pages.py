#!/usr/bin/env python3
"""Each tool's manual pages, English and Russian, list as items exactly the options its --help gives:
check_man_pages.py MAN_DIR TOOL=PATH...  (TOOL as installed; its pages MAN_DIR/TOOL.[16] and
MAN_DIR/ru/TOOL.[16])"""
import glob
import os
import re
import subprocess
import sys

man_dir, tools = sys.argv[1], dict(a.split("=", 1) for a in sys.argv[2:])
problems = []


def help_options(path, name):
    env = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k not in ("LANG", "LANGUAGE")}
    env.update(LC_ALL="C", SDL_VIDEODRIVER="dummy")
    out = subprocess.run([name, "--help"], executable=path, env=env, capture_output=True, text=True, check=True).stdout
    return set(re.findall(r"--[a-z][a-z-]*", out))


def page_options(page):
    """The options the page's OPTIONS section has items for: the tag line after each .TP."""
    with open(page, encoding="utf-8") as f:
        text = f.read().replace("\\-", "-")
    section = re.search(r"^\.SH (?:OPTIONS|ПАРАМЕТРЫ)\n(.*?)(?=^\.SH )", text, re.M | re.S)
    if not section:
        return None
    tags = re.findall(r"^\.TP\n(.*)$", section.group(1), re.M)
    return {o for tag in tags for o in re.findall(r"--[a-z][a-z-]*", tag)}


for tool, path in tools.items():
    wanted = help_options(path, tool)
    for folder in (man_dir, os.path.join(man_dir, "ru")):
        pages = glob.glob(os.path.join(folder, f"{tool}.[16]"))
        if len(pages) != 1:
            problems.append(f"{folder}: no manual page of {tool}")
            continue
        listed = page_options(pages[0])
        if listed is None:
            problems.append(f"{pages[0]}: no options section")
            continue
        for o in sorted(wanted - listed):
            problems.append(f"{pages[0]}: no item for {o}, which {tool} takes")
        for o in sorted(listed - wanted):
            problems.append(f"{pages[0]}: an item for {o}, which {tool} does not take")

for p in problems:
    print(p)
print(f"{len(tools)} tools, {len(problems)} problems")
sys.exit(1 if problems else 0)
