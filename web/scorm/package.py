#!/usr/bin/env python3
"""The programs as packages for a learning platform (SCORM 1.2 and 2004 4th edition).

  package.py describe --site SITE --module NAME --choices TOOL --out FILE PROGRAM...
      what a package of each program holds (every file its page needs, found from the page's own
      references), its title, what may be built in, and its manifest as a template, for the build
      and for the index's form (which fills the same templates)
  package.py all --site SITE --description FILE --out DIR
      every program's package and the package of all of them, in both editions
  package.py one --site SITE --description FILE --choices TOOL --out DIR PROGRAM [--task T] [--variant N]
      one program's package with a task or a variant built in, in both editions

A package is a zip, the same bytes from the same files: imsmanifest.xml first, then the site's
files in order of their names, all with one fixed time.
"""

import argparse
import html.parser
import json
import os
import posixpath
import re
import subprocess
import sys
import zipfile

EDITIONS = ("1.2", "2004")
MANIFEST = "imsmanifest.xml"
# What a choice built into a package adds: to its item's title, to the page's address (the page's
# own parameters) and to the zip's name; @N@ is the task's number or the variant, @NAME@ the task's.
CHOICES = {
    "task": {"title": "Задание @N@: @NAME@", "query": "&task=@N@", "name": "-task@N@"},
    "variant": {"title": "Вариант @N@", "query": "&variant=@N@", "name": "-variant@N@"},
}
PACKAGE_TITLE = "@PROGRAM@. @ITEM@"
ZIP_NAME = "@PACKAGE@@CHOICE@-scorm@EDITION@.zip"
ALL = "all"
ZIP_TIME = (1980, 1, 1, 0, 0, 0)

NAMESPACES = {
    "1.2": ('xmlns="http://www.imsproject.org/xsd/imscp_rootv1p1p2"\n'
            '          xmlns:adlcp="http://www.adlnet.org/xsd/adlcp_rootv1p2"'),
    "2004": ('xmlns="http://www.imsglobal.org/xsd/imscp_v1p1"\n'
             '          xmlns:adlcp="http://www.adlnet.org/xsd/adlcp_v1p3"\n'
             '          xmlns:adlseq="http://www.adlnet.org/xsd/adlseq_v1p3"\n'
             '          xmlns:adlnav="http://www.adlnet.org/xsd/adlnav_v1p3"\n'
             '          xmlns:imsss="http://www.imsglobal.org/xsd/imsss"'),
}
SCHEMA_VERSION = {"1.2": "1.2", "2004": "2004 4th Edition"}
SCORM_TYPE = {"1.2": "adlcp:scormtype", "2004": "adlcp:scormType"}


class Refused(Exception):
    pass


def escape(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;"))


def fill(template, values, quote=escape):
    """@KEY@ of template by values[KEY], quoted; the index's form fills the same way."""
    return re.sub(r"@([A-Z]+)@", lambda m: quote(values[m.group(1)]), template)


# The files a file of the site refers to: a page's styles, scripts, icons and images, a web app
# manifest's icons, a style's url()s. Links to other pages are not taken: a package has one page
# per program. What a page's scripts fetch (the programs' module) is given to describe.
class _PageRefs(html.parser.HTMLParser):
    TAKEN = {("link", "href"), ("script", "src"), ("img", "src"), ("source", "src")}

    def __init__(self):
        super().__init__()
        self.refs, self.title, self.variant, self._in_title = [], "", False, False

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if (tag, name) in self.TAKEN and value:
                self.refs.append(value)
        if tag == "body" and ("data-variant", "shown") in attrs:
            self.variant = True
        self._in_title = tag == "title"

    def handle_endtag(self, tag):
        self._in_title = False

    def handle_data(self, data):
        if self._in_title:
            self.title += data


def _json_refs(value):
    if isinstance(value, dict):
        for key, inner in value.items():
            if key == "src" and isinstance(inner, str):
                yield inner
            else:
                yield from _json_refs(inner)
    elif isinstance(value, list):
        for inner in value:
            yield from _json_refs(inner)


def _references(site, name):
    if not name.endswith((".html", ".json", ".css", ".js")):
        return []
    with open(os.path.join(site, name), encoding="utf-8") as f:
        text = f.read()
    if name.endswith(".js"):
        # A script's workers and what they load, the scripts it adds to its page (script.src = ...),
        # and a module's own code beside its glue; in either quotes, as the minified scripts have them.
        refs = re.findall(r"(?:new Worker|importScripts)\(\s*['\"]([^'\"]+)['\"]|\.src\s*=\s*['\"]([^'\"]+\.js)['\"]", text)
        refs = [worker or added for worker, added in refs]
        wasm = name[:-3] + ".wasm"
        return refs + ([wasm] if os.path.isfile(os.path.join(site, wasm)) else [])
    if name.endswith(".html"):
        page = _PageRefs()
        page.feed(text)
        refs = page.refs
    elif name.endswith(".json"):
        refs = list(_json_refs(json.loads(text)))
    else:
        refs = re.findall(r"url\(\s*['\"]?([^'\")]+)", text)
    found = []
    for ref in refs:
        ref = ref.split("#")[0].split("?")[0]
        if not ref or re.match(r"^([a-z][a-z0-9+.-]*:|/)", ref):
            continue  # data:, another site's, or the server's root: not the site's own file
        path = posixpath.normpath(posixpath.join(posixpath.dirname(name), ref))
        if path.startswith("../"):
            raise Refused(f"{name} refers to {ref}, outside the site")
        found.append(path)
    return found


def _page_files(site, page, module):
    files, todo = set(), [page, module + ".js", module + ".wasm"]
    while todo:
        name = todo.pop()
        if name in files:
            continue
        if not os.path.isfile(os.path.join(site, name)):
            raise Refused(f"the site has no {name}, which {page} needs")
        files.add(name)
        todo.extend(_references(site, name))
    return sorted(files)


def _page_facts(site, page):
    with open(os.path.join(site, page), encoding="utf-8") as f:
        facts = _PageRefs()
        facts.feed(f.read())
    return facts.title.strip(), facts.variant


def _manifest(edition, organization, items, shared):
    """The manifest of items [(name, title, page)]: each item a SCO of its page, with the files all
    its pages share as one asset resource. @IDENTIFIER@, @TITLE@, @ITEM@ and @QUERY@ stay to fill."""
    kind = SCORM_TYPE[edition]
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        f'<manifest identifier="@IDENTIFIER@" version="1"\n          {NAMESPACES[edition]}>',
        "  <metadata>",
        "    <schema>ADL SCORM</schema>",
        f"    <schemaversion>{SCHEMA_VERSION[edition]}</schemaversion>",
        "  </metadata>",
        '  <organizations default="organization">',
        '    <organization identifier="organization">',
        f"      <title>{organization}</title>",
    ]
    for name, title, _ in items:
        lines += [f'      <item identifier="item-{name}" identifierref="resource-{name}">',
                  f"        <title>{title}</title>", "      </item>"]
    lines += ["    </organization>", "  </organizations>", "  <resources>"]
    for name, _, page in items:
        lines += [f'    <resource identifier="resource-{name}" type="webcontent" {kind}="sco" '
                  f'href="{escape(page)}?scorm={edition}@QUERY@">',
                  f'      <file href="{escape(page)}"/>', '      <dependency identifierref="shared"/>',
                  "    </resource>"]
    lines.append(f'    <resource identifier="shared" type="webcontent" {kind}="asset">')
    lines += [f'      <file href="{escape(name)}"/>' for name in shared]
    lines += ["    </resource>", "  </resources>", "</manifest>", ""]
    return "\n".join(lines)


def _run_choices(tool, *args):
    done = subprocess.run([tool, *args], capture_output=True, text=True, check=False)
    if done.returncode != 0:
        lines = done.stderr.strip().splitlines()
        raise Refused(lines[-1] if lines else f"{tool} failed")
    return done.stdout


def describe(site, module, programs, tool):
    sets = json.loads(_run_choices(tool))
    described = {"editions": list(EDITIONS), "choices": CHOICES, "packageTitle": PACKAGE_TITLE,
                 "zipName": ZIP_NAME, "manifest": MANIFEST, "order": list(programs), "programs": {}}
    every = set()
    items = []
    for program in programs:
        page = program + ".html"
        title, variant = _page_facts(site, page)
        files = _page_files(site, page, module)
        every.update(files)
        items.append((program, escape(title), page))
        choice = "task" if sets.get(program) else "variant" if variant else None
        described["programs"][program] = {
            "title": title, "page": page, "files": files, "choice": choice,
            "tasks": sets.get(program, []),
            "manifest": {e: _manifest(e, "@TITLE@", [(program, "@ITEM@", page)],
                                      [f for f in files if f != page]) for e in EDITIONS},
        }
    with open(os.path.join(site, "index.html"), encoding="utf-8") as f:
        index = _PageRefs()
        index.feed(f.read())
    pages = {program + ".html" for program in programs}
    described[ALL] = {
        "title": index.title.strip(), "files": sorted(every),
        "manifest": {e: _manifest(e, "@TITLE@", items, sorted(every - pages)) for e in EDITIONS},
    }
    return described


def choice_values(described, program, choice=None, number=None):
    """The values a template is filled with, and the zip's name's part, for a program's package
    (ALL: of all of them) with a choice (task or variant) and its number built in."""
    if program == ALL:
        return {"IDENTIFIER": "executors", "TITLE": described[ALL]["title"], "ITEM": "", "QUERY": ""}, ""
    title = described["programs"][program]["title"]
    if choice is None:
        return {"IDENTIFIER": "executors-" + program, "TITLE": title, "ITEM": title, "QUERY": ""}, ""
    pattern = described["choices"][choice]
    names = {str(n): name for n, _, name in described["programs"][program]["tasks"]}
    given = {"N": str(number), "NAME": names.get(str(number), "")}
    same = lambda text: text
    item = fill(pattern["title"], given, same)
    part = fill(pattern["name"], given, same)
    return {"IDENTIFIER": "executors-" + program + part,
            "TITLE": fill(described["packageTitle"], {"PROGRAM": title, "ITEM": item}, same),
            "ITEM": item, "QUERY": fill(pattern["query"], given, same)}, part


def write_package(site, described, program, edition, values, part, out):
    what = described[ALL] if program == ALL else described["programs"][program]
    manifest = fill(what["manifest"][edition], values)
    name = fill(described["zipName"], {"PACKAGE": program, "CHOICE": part,
                                       "EDITION": edition.replace(".", "")}, lambda t: t)
    path = os.path.join(out, name)
    partial = path + ".part"
    with zipfile.ZipFile(partial, "w") as z:
        members = [(MANIFEST, manifest.encode("utf-8"))]
        for file in what["files"]:
            with open(os.path.join(site, file), "rb") as f:
                members.append((file, f.read()))
        for member, data in members:
            info = zipfile.ZipInfo(member, date_time=ZIP_TIME)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3
            info.external_attr = 0o100644 << 16
            z.writestr(info, data, compresslevel=9)
    os.replace(partial, path)
    return path


def main(argv):
    parser = argparse.ArgumentParser(prog="package.py")
    parser.add_argument("command", choices=("describe", "all", "one"))
    parser.add_argument("programs", nargs="*")
    parser.add_argument("--site", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--description")
    parser.add_argument("--module")
    parser.add_argument("--choices")
    parser.add_argument("--task")
    parser.add_argument("--variant")
    a = parser.parse_intermixed_args(argv)
    try:
        if a.command == "describe":
            text = json.dumps(describe(a.site, a.module, a.programs, a.choices), ensure_ascii=False, separators=(",", ":"))
            os.makedirs(os.path.dirname(a.out) or ".", exist_ok=True)
            with open(a.out + ".part", "w", encoding="utf-8") as f:
                f.write(text + "\n")
            os.replace(a.out + ".part", a.out)
            return 0
        with open(a.description, encoding="utf-8") as f:
            described = json.load(f)
        if a.command == "all":
            os.makedirs(a.out, exist_ok=True)
            for program in described["order"] + [ALL]:
                for edition in EDITIONS:
                    values, part = choice_values(described, program)
                    write_package(a.site, described, program, edition, values, part, a.out)
            return 0
        if len(a.programs) != 1:
            raise Refused("one program to package, with --task or --variant")
        program = a.programs[0]
        if program not in described["programs"]:
            raise Refused(f"no program named {program} (programs: {', '.join(described['order'])})")
        given = [(c, v) for c, v in (("task", a.task), ("variant", a.variant)) if v is not None]
        if len(given) != 1:
            raise Refused("--task or --variant, one of them, is what a package has built in")
        choice, text = given[0]
        if described["programs"][program]["choice"] != choice:
            raise Refused(f"{program} has no {choice}s to build in")
        if choice == "task":
            number = _run_choices(a.choices, "task", program, text).strip()
        else:
            number = _run_choices(a.choices, "variant", text).strip()
        values, part = choice_values(described, program, choice, number)
        os.makedirs(a.out, exist_ok=True)
        for edition in EDITIONS:
            print(write_package(a.site, described, program, edition, values, part, a.out))
        return 0
    except Refused as e:
        print(f"package.py: {e}", file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
