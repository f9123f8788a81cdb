#!/usr/bin/env python3
"""Every tool speaks the user's language on the command line: its help and its refusals in the C
locale (English) and in Russian (LANGUAGE=ru over C.UTF-8, which needs no generated locale), and the
gallery's last line in Russian's three plural forms.

command_line_languages.py LOCALE_DIR TOOL=PATH...   (TOOL as installed: hanoi, executors-replay...)"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
locale_dir, tools = sys.argv[1], dict(a.split("=", 1) for a in sys.argv[2:])
problems = []


def need(ok, what):
    if not ok:
        problems.append(what)


if "c.utf8" not in subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.lower():
    print("skipped: no C.UTF-8 locale (install the locales package)")
    sys.exit(SKIP)

ENGLISH = {"LC_ALL": "C", "LANGUAGE": ""}
RUSSIAN = {"LC_ALL": "C.UTF-8", "LANGUAGE": "ru"}


def run(path, args, language, name, cwd=None):
    """Runs path by the name name (as installed), in language; gives (status, stdout, stderr)."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k not in ("LANG", "LANGUAGE")}
    env.update(language, EXECUTORS_LOCALEDIR=locale_dir, SDL_VIDEODRIVER="dummy")
    done = subprocess.run([name, *args], executable=path, env=env, capture_output=True, text=True, cwd=cwd,
                          timeout=60)
    return done.returncode, done.stdout, done.stderr


CYRILLIC = re.compile("[А-Яа-яЁё]")
# A refusal each tool makes of its command line, in English and in Russian.
REFUSALS = {
    "executors-replay": (["hanoi"], "a PROGRAM and a SCRIPT are needed", "нужны PROGRAM и SCRIPT"),
    "flowtrace-worksheet": (["--mode", "linear", "--variant", "7", "--count", "0", "--out", "x.pdf"],
                            "--count needs a whole number from 1 to", "после --count нужно указать целое число от 1 до"),
}
for tool, path in tools.items():
    args, english, russian = REFUSALS.get(tool, (["--bogus"], "unknown option --bogus", "неизвестный параметр --bogus"))
    for language, usage, refusal, see in ((ENGLISH, "usage: ", english, "(see --help)"),
                                          (RUSSIAN, "использование: ", russian, "(см. --help)")):
        which = f"{tool} in {'Russian' if language is RUSSIAN else 'English'}"
        status, out, err = run(path, ["--help"], language, tool)
        need(status == 0 and out.startswith(usage + tool + " "), f"{which}: --help does not start with {usage}{tool}")
        if language is RUSSIAN:
            # Every row's help is Russian (a long option's help starts on its next line, and the
            # continuation lines, indented further, may hold no word).
            for line in out.splitlines():
                if re.match(r"  \S.*?\S  +\S", line):
                    need(CYRILLIC.search(line), f"{which}: an English help line: {line!r}")
        status, out, err = run(path, args, language, tool)
        need(status == 2 and err.startswith(f"{tool}: {refusal}") and err.rstrip().endswith(see),
             f"{which}: {' '.join(args)} gives {status} and {err!r}")

# The gallery's last line: how many files became cards and how many were refused.
replay = tools.get("executors-replay")
if replay:
    forms = {
        1: ("1 file became a card, 1 file was refused.", "1 файл стал карточкой, 1 файл отклонён."),
        2: ("2 files became cards, 2 files were refused.", "2 файла стали карточками, 2 файла отклонены."),
        5: ("5 files became cards, 5 files were refused.", "5 файлов стали карточками, 5 файлов отклонено."),
        11: ("11 files became cards, 11 files were refused.", "11 файлов стали карточками, 11 файлов отклонено."),
        21: ("21 files became cards, 21 files were refused.", "21 файл стал карточкой, 21 файл отклонён."),
    }
    for n, (english, russian) in forms.items():
        folder = tempfile.mkdtemp(prefix="gallery_forms_")
        try:
            files = []
            for i in range(n):
                for kind, text in (("good", "# replay penplot --seed 1\nkey U\n"), ("bad", "Dear teacher,\n")):
                    name = os.path.join(folder, f"{kind}{i}.replay")
                    with open(name, "w", encoding="utf-8") as f:
                        f.write(text)
                    files.append(name)
            for language, expected in ((ENGLISH, english), (RUSSIAN, russian)):
                status, out, err = run(replay, ["gallery", *files, "--out", os.path.join(folder, "class.html")],
                                       language, "executors-replay")
                last = out.splitlines()[-1] if out.strip() else ""
                need(status == 0 and last == expected, f"gallery of {n} and {n}: {last!r}, not {expected!r}")
                need(err.count("\n") == n, f"gallery of {n} and {n}: not one refusal a refused file: {err!r}")
        finally:
            shutil.rmtree(folder)

for p in problems:
    print(p)
print(f"{len(tools)} tools, {len(problems)} problems")
sys.exit(1 if problems else 0)
