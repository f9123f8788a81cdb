#!/usr/bin/env python3
"""The packages for a learning platform, made by web/scorm/package.py from a small site built on the
pages' own template: what each holds, its manifest, a task built in, the refusals, the same bytes
from a rebuild, and the index's form (web/scorm/package.js under Node.js) giving the same package.

packages_test.py REPO CHOICES_TOOL [NODE]
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest
import zipfile

REPO, CHOICES = sys.argv[1], sys.argv[2]
NODE = sys.argv[3] if len(sys.argv) > 3 else ""
sys.path.insert(0, os.path.join(REPO, "tests", "scorm"))
import check_packages  # noqa: E402

PACKAGER = os.path.join(REPO, "web", "scorm", "package.py")
PROGRAMS = ["flowtrace", "hanoi", "plusminus", "gridpaint", "penplot"]
TITLES = {"flowtrace": "Блок-схемы", "hanoi": "Ханойская башня", "plusminus": "Плюс три, минус два",
          "gridpaint": "Робот-маляр", "penplot": "Графопостроитель"}


TASKED = ("gridpaint", "penplot")


def make_site(site):
    """The programs' pages from their template, with a head as the build writes it, and the files they
    refer to; beside them files no page needs (the offline copy's, the other pages')."""
    with open(os.path.join(REPO, "web", "program.html.in"), encoding="utf-8") as f:
        template = f.read()
    os.makedirs(os.path.join(site, "icons"))
    os.makedirs(os.path.join(site, "fonts"))
    for program in PROGRAMS:
        head = ('  <link rel="manifest" href="manifest.json">\n'
                f'  <link rel="icon" href="icons/{program}-64.png">\n')
        values = {"KIT_WEB_TITLE": TITLES[program], "KIT_WEB_HEAD": head, "KIT_WEB_PROGRAM": program,
                  "KIT_WEB_VARIANT": "shown" if program == "flowtrace" else "", "KIT_WEB_FIRST": "",
                  "KIT_WEB_TASK_SCRIPT": '<script src="task_start.js"></script>' if program in TASKED else ""}
        page = re.sub(r"@([A-Z_]+)@", lambda m: values[m.group(1)], template)
        with open(os.path.join(site, program + ".html"), "w", encoding="utf-8") as f:
            f.write(page)
        for size in (64, 128):
            with open(os.path.join(site, "icons", f"{program}-{size}.png"), "wb") as f:
                f.write(bytes([size]) * size)
    files = {
        "index.html": "<!doctype html><title>Программы об алгоритмах</title><script src=\"variant.js\"></script>",
        "manifest.json": '{"icons": [{"src": "icons/hanoi-128.png"}], "start_url": "index.html"}',
        "style.css": "body { font: 1em sans-serif; } @font-face { src: url('fonts/glyphs.woff2'); }",
        "fonts/glyphs.woff2": "\0glyphs",
        "page-scripts.js": "navigator.serviceWorker.register('sw.js');\nscript.src = 'scorm_api.js';",
        "scorm_api.js": "// the platform's run-time",
        "programs.js": "// the module", "programs.wasm": "\0asm\1\0\0\0",
        "task_start.js": "script.src = 'task.js';",
        "task.js": "worker = new Worker('task_worker.js');",
        "task_worker.js": "importScripts('module_call.js');\nimportScripts('gallery.js');",
        "module_call.js": "//", "gallery.js": "// the gallery's module", "gallery.wasm": "\0asm\1\0\0\0",
        "sw.js": "// offline", "offline.js": "// offline", "variant.js": "//", "class.html": "<title>class</title>",
    }
    for name, text in files.items():
        with open(os.path.join(site, name), "wb") as f:
            f.write(text.encode("utf-8"))


def run(*args):
    return subprocess.run([sys.executable, PACKAGER, *args], capture_output=True, text=True, check=False)


class Packages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.site = os.path.join(cls.tmp.name, "site")
        make_site(cls.site)
        cls.description = os.path.join(cls.site, "scorm", "packages.json")
        done = run("describe", "--site", cls.site, "--module", "programs", "--choices", CHOICES,
                   "--out", cls.description, *PROGRAMS)
        assert done.returncode == 0, done.stderr
        cls.out = os.path.join(cls.tmp.name, "scorm")
        done = run("all", "--site", cls.site, "--description", cls.description, "--out", cls.out)
        assert done.returncode == 0, done.stderr

    def one(self, out, *choice):
        return run("one", "--site", self.site, "--description", self.description, "--choices", CHOICES,
                   "--out", out, *choice)

    def manifest(self, path):
        with zipfile.ZipFile(path) as z:
            return check_packages.manifest_facts(z.read("imsmanifest.xml"))

    def test_each_program_and_all_in_both_editions_hold_what_their_pages_need(self):
        zips = sorted(os.listdir(self.out))
        self.assertEqual(zips, sorted(f"{p}-scorm{e}.zip" for p in PROGRAMS + ["all"] for e in ("12", "2004")))
        for name in zips:
            self.assertEqual(check_packages.check_zip(os.path.join(self.out, name), self.site), [])
        with zipfile.ZipFile(os.path.join(self.out, "hanoi-scorm12.zip")) as z:
            self.assertEqual(z.namelist(), [
                "imsmanifest.xml", "fonts/glyphs.woff2", "hanoi.html", "icons/hanoi-128.png", "icons/hanoi-64.png",
                "manifest.json", "page-scripts.js", "programs.js", "programs.wasm", "scorm_api.js", "style.css"])
        # A task's page also holds its scripts (the one it fetches when needed too), the worker it
        # starts and the module that worker loads.
        with zipfile.ZipFile(os.path.join(self.out, "gridpaint-scorm2004.zip")) as z:
            self.assertLessEqual({"task_start.js", "task.js", "task_worker.js", "module_call.js", "gallery.js", "gallery.wasm"},
                                 set(z.namelist()))
        for edition, version, kind in (("12", "1.2", "scormtype"), ("2004", "2004 4th Edition", "scormType")):
            path = os.path.join(self.out, f"all-scorm{edition}.zip")
            found, problems, resources, items, title = self.manifest(path)
            self.assertEqual((found, problems, title), (version, [], "Программы об алгоритмах"))
            self.assertEqual(items, [(TITLES[p], "resource-" + p) for p in PROGRAMS])
            scorm = "1.2" if edition == "12" else "2004"
            self.assertEqual([resources["resource-" + p][1] for p in PROGRAMS],
                             [f"{p}.html?scorm={scorm}" for p in PROGRAMS])
            with zipfile.ZipFile(path) as z:
                self.assertIn(f'adlcp:{kind}="sco"', z.read("imsmanifest.xml").decode())

    def test_a_rebuild_gives_the_same_bytes(self):
        again = os.path.join(self.tmp.name, "again")
        os.utime(os.path.join(self.site, "programs.wasm"), (0, 0))
        self.assertEqual(run("all", "--site", self.site, "--description", self.description, "--out", again).returncode, 0)
        for name in os.listdir(self.out):
            with open(os.path.join(self.out, name), "rb") as a, open(os.path.join(again, name), "rb") as b:
                self.assertEqual(a.read(), b.read(), name)

    def test_a_task_or_a_variant_built_in(self):
        out = os.path.join(self.tmp.name, "one")
        cases = [
            (("gridpaint", "--task", "5"), "gridpaint-task5", "&task=5", "Задание 5: Столбик"),
            (("penplot", "--task", "stairs"), "penplot-task5", "&task=5", "Задание 5: Лесенка"),
            (("flowtrace", "--variant", "0017"), "flowtrace-variant17", "&variant=17", "Вариант 17"),
        ]
        for choice, name, query, item in cases:
            with self.subTest(choice=choice):
                done = self.one(out, *choice)
                self.assertEqual(done.returncode, 0, done.stderr)
                for edition, scorm in (("12", "1.2"), ("2004", "2004")):
                    path = os.path.join(out, f"{name}-scorm{edition}.zip")
                    self.assertIn(path, done.stdout)
                    self.assertEqual(check_packages.check_zip(path, self.site), [])
                    _, _, resources, items, title = self.manifest(path)
                    program = choice[0]
                    self.assertEqual(items, [(item, "resource-" + program)])
                    self.assertEqual(title, TITLES[program] + ". " + item)
                    self.assertEqual(resources["resource-" + program][1], f"{program}.html?scorm={scorm}{query}")

    def test_what_cannot_be_built_in_is_refused_in_one_line(self):
        out = os.path.join(self.tmp.name, "refused")
        cases = [
            (("chess", "--task", "1"), "no program named chess (programs: flowtrace, hanoi"),
            (("gridpaint", "--task", "25"), "--task needs a task's number from 1 to 24 or its name (dot,"),
            (("gridpaint", "--task", "../x"), "not ../x"),
            (("penplot", "--task", "0"), "--task needs a task's number from 1 to 24"),
            (("hanoi", "--task", "3"), "hanoi has no tasks to build in"),
            (("gridpaint", "--variant", "5"), "gridpaint has no variants to build in"),
            (("flowtrace", "--variant", "4294967296"), "--variant needs a whole number from 0 to 4294967295, not"),
            (("flowtrace", "--variant", "-1"), "not -1"),
            (("flowtrace",), "--task or --variant"),
            (("gridpaint", "--task", "1", "--variant", "2"), "--task or --variant"),
        ]
        for choice, said in cases:
            with self.subTest(choice=choice):
                done = self.one(out, *choice)
                self.assertEqual(done.returncode, 2)
                self.assertIn(said, done.stderr)
                self.assertEqual(len(done.stderr.strip().splitlines()), 1, done.stderr)
                self.assertFalse(os.path.exists(out) and os.listdir(out))

    @unittest.skipUnless(NODE, "no Node.js")
    def test_the_forms_package_is_the_builds(self):
        out = os.path.join(self.tmp.name, "form")
        os.makedirs(out)
        built = os.path.join(self.tmp.name, "built")
        self.assertEqual(self.one(built, "gridpaint", "--task", "5").returncode, 0)
        cases = [(("gridpaint", "1.2", "task", "5"), os.path.join(built, "gridpaint-task5-scorm12.zip")),
                 (("gridpaint", "2004", "task", "5"), os.path.join(built, "gridpaint-task5-scorm2004.zip")),
                 (("all", "1.2"), os.path.join(self.out, "all-scorm12.zip")),
                 (("hanoi", "2004"), os.path.join(self.out, "hanoi-scorm2004.zip"))]
        for args, python_made in cases:
            with self.subTest(args=args):
                done = subprocess.run([NODE, os.path.join(REPO, "tests", "scorm", "js_package.js"),
                                       os.path.join(REPO, "web", "scorm", "package.js"), self.description, self.site,
                                       out, *args], capture_output=True, text=True, check=False)
                self.assertEqual(done.returncode, 0, done.stderr)
                js_made = os.path.join(out, done.stdout.strip())
                self.assertEqual(os.path.basename(js_made), os.path.basename(python_made))
                with zipfile.ZipFile(js_made) as js, zipfile.ZipFile(python_made) as py:
                    self.assertIsNone(js.testzip())
                    self.assertEqual(js.namelist(), py.namelist())
                    for name in py.namelist():
                        self.assertEqual(js.read(name), py.read(name), name)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
