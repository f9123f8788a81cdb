#!/usr/bin/env python3
"""The command line's message catalogues: the template made from the sources, each language's
translation kept in po/, and the .mo files the tools read.

catalogue.py build SOURCE_DIR OUT_DIR [DEPFILE]
                                        the .mo of each language into OUT_DIR/LANG/LC_MESSAGES; fails
                                        when a message of the sources has no translation or a fuzzy one;
                                        DEPFILE gets what they were made of, folders included (a file
                                        added there makes them again)
catalogue.py check SOURCE_DIR WORK_DIR  fails when po/ is not what the sources make (run update)
catalogue.py update SOURCE_DIR          remakes po/executors.pot and merges it into each LANG.po
catalogue.py languages SOURCE_DIR       the languages of po/LINGUAS, as a CMake list
"""
import os
import re
import subprocess
import sys

DOMAIN = "executors"
# Where the texts are: the session layer, the window driver and the tools (the programs' screens
# are Russian already and never go through the catalogue).
FOLDERS = ["kit", "tools"]
KEYWORDS = ["--keyword=_", "--keyword=_n:1,2", "--keyword=N_"]


def walked(root):
    """The sources, relative to root, and the folders they were looked for in."""
    found = []
    folders = []
    for folder in FOLDERS:
        for top, _dirs, files in os.walk(os.path.join(root, folder)):
            folders.append(top)
            found += [os.path.relpath(os.path.join(top, f), root) for f in files if f.endswith((".cpp", ".h"))]
    return sorted(found), folders


def sources(root):
    return walked(root)[0]


def languages(root):
    with open(os.path.join(root, "po", "LINGUAS"), encoding="utf-8") as f:
        return [w for line in f for w in line.split("#")[0].split()]


def write_depfile(path, targets, root):
    """A make rule: the targets depend on this script, LINGUAS, the translations, the sources and
    their folders."""
    def escaped(name):
        return os.path.abspath(name).replace(" ", "\\ ").replace("#", "\\#").replace("$", "$$")

    found, folders = walked(root)
    po_dir = os.path.join(root, "po")
    inputs = [os.path.join(po_dir, "LINGUAS"), *(os.path.join(po_dir, f"{lang}.po") for lang in languages(root)),
              *(os.path.join(root, f) for f in found), *folders]
    with open(path, "w", encoding="utf-8") as f:
        f.write(" ".join(map(escaped, targets)) + ":" + "".join(f" \\\n  {escaped(i)}" for i in inputs) + "\n")


def make_template(root, out):
    subprocess.run(["xgettext", "--language=C++", "--from-code=UTF-8", *KEYWORDS, "--add-comments=TRANSLATORS:",
                    "--add-location=file", "--sort-by-file", "--package-name=executors", "--package-version=1.0",
                    "--copyright-holder=The Executors developers", "--msgid-bugs-address=executors@example.org",
                    "-D", root, "-o", out, *sources(root)], check=True)


def merged(po, pot, out):
    subprocess.run(["msgmerge", "--quiet", "--no-fuzzy-matching", "--no-wrap", "--add-location=file",
                    "--sort-by-file", "-o", out, po, pot], check=True)


def without_dates(path):
    with open(path, encoding="utf-8") as f:
        return re.sub(r'"(POT-Creation-Date|PO-Revision-Date): [^"]*"\n', "", f.read())


def complete(po, mo):
    """Compiles po into mo; the problems that keep it from being a whole translation."""
    run = subprocess.run(["msgfmt", "--check", "--statistics", "-o", mo, po], capture_output=True, text=True)
    problems = [run.stderr.strip()] if run.returncode != 0 else []
    if not problems:
        print(f"{os.path.basename(po)}: {run.stderr.strip()}")
    for flag, what in (("--untranslated", "no translation"), ("--only-fuzzy", "a fuzzy translation")):
        rest = subprocess.run(["msgattrib", flag, "--no-obsolete", "--no-wrap", po], capture_output=True, text=True,
                              check=True)
        # A message may stand on several lines (msgid "" and its parts); the header's is empty.
        for block in re.findall(r'^msgid ((?:".*"\n)+)', rest.stdout, re.M):
            msgid = "".join(re.findall(r'"(.*)"', block))
            if msgid:
                problems.append(f"{os.path.basename(po)}: {what}: \"{msgid}\"")
    return problems


def main():
    command, root = sys.argv[1], sys.argv[2]
    po_dir = os.path.join(root, "po")
    problems = []
    if command == "languages":
        print(";".join(languages(root)))
        return 0
    if command == "update":
        pot = os.path.join(po_dir, f"{DOMAIN}.pot")
        make_template(root, pot)
        for lang in languages(root):
            po = os.path.join(po_dir, f"{lang}.po")
            merged(po, pot, po)
        return 0
    work = sys.argv[3]
    os.makedirs(work, exist_ok=True)
    pot = os.path.join(work, f"{DOMAIN}.pot")
    make_template(root, pot)
    if command == "check" and without_dates(pot) != without_dates(os.path.join(po_dir, f"{DOMAIN}.pot")):
        problems.append(f"po/{DOMAIN}.pot is not what the sources make")
    for lang in languages(root):
        po = os.path.join(po_dir, f"{lang}.po")
        merge = os.path.join(work, f"{lang}.po")
        merged(po, pot, merge)
        if command == "check" and without_dates(merge) != without_dates(po):
            problems.append(f"po/{lang}.po is not merged with the sources' messages")
        mo_dir = os.path.join(work, lang, "LC_MESSAGES") if command == "build" else work
        os.makedirs(mo_dir, exist_ok=True)
        problems += complete(merge, os.path.join(mo_dir, f"{DOMAIN}.mo" if command == "build" else f"{lang}.mo"))
    if command == "build" and len(sys.argv) > 4:
        write_depfile(sys.argv[4], [os.path.join(work, lang, "LC_MESSAGES", f"{DOMAIN}.mo") for lang in languages(root)],
                      root)
    for p in problems:
        print(p, file=sys.stderr)
    if problems and command == "check":
        print("remake them with the update-po target (cmake --build BUILD --target update-po)", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
