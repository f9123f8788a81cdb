#!/usr/bin/env python3
"""check_packages.py DIR [--site SITE]: every zip of DIR is a package a learning platform takes.

Its imsmanifest.xml parses and has what SCORM 1.2 or 2004 requires (metadata's schema and
schemaversion, organizations/organization/item/title, resources/resource with href and scormType),
each item names a resource and each SCO's launch page is in the zip, and the files the manifest
names are exactly those the zip holds; with SITE, each is the site's file byte for byte.
"""

import os
import sys
import xml.etree.ElementTree as ET
import zipfile

EDITIONS = {
    "1.2": ("http://www.imsproject.org/xsd/imscp_rootv1p1p2", "http://www.adlnet.org/xsd/adlcp_rootv1p2",
            "scormtype"),
    "2004 4th Edition": ("http://www.imsglobal.org/xsd/imscp_v1p1", "http://www.adlnet.org/xsd/adlcp_v1p3",
                         "scormType"),
}
MANIFEST = "imsmanifest.xml"


def manifest_facts(text):
    """(edition, problems, {resource: (scormType, href, [files])}, [(item title, resource)], title)."""
    root = ET.fromstring(text)
    problems = []
    ns_cp = root.tag[1:].split("}")[0] if root.tag.startswith("{") else ""
    version = root.findtext(f"{{{ns_cp}}}metadata/{{{ns_cp}}}schemaversion")
    if root.tag != f"{{{ns_cp}}}manifest" or version not in EDITIONS or EDITIONS[version][0] != ns_cp:
        return version, [f"no manifest of SCORM 1.2 or 2004 4th Edition ({root.tag}, {version})"], {}, [], ""
    _, ns_adl, type_name = EDITIONS[version]
    q = lambda path: "/".join(f"{{{ns_cp}}}{p}" for p in path.split("/"))
    if root.findtext(q("metadata/schema")) != "ADL SCORM":
        problems.append("metadata/schema is not ADL SCORM")
    if not root.get("identifier"):
        problems.append("the manifest has no identifier")
    organizations = root.find(q("organizations"))
    organization = root.find(q("organizations/organization"))
    if organization is None:
        return version, problems + ["no organizations/organization"], {}, [], ""
    if organizations.get("default") != organization.get("identifier"):
        problems.append("the default organization is not the organization")
    title = organization.findtext(q("title")) or ""
    if not title.strip():
        problems.append("the organization has no title")
    resources = {}
    for r in root.findall(q("resources/resource")):
        kind = r.get(f"{{{ns_adl}}}{type_name}")
        if kind not in ("sco", "asset") or not r.get("identifier") or r.get("type") != "webcontent":
            problems.append(f"resource {r.get('identifier')}: no identifier, webcontent or adlcp:{type_name}")
        files = [f.get("href") for f in r.findall(q("file"))]
        if kind == "sco" and not r.get("href"):
            problems.append(f"resource {r.get('identifier')}: a SCO without href")
        resources[r.get("identifier")] = (kind, r.get("href"), files)
    items = []
    for item in organization.iter(q("item")):
        ref = item.get("identifierref")
        if not (item.findtext(q("title")) or "").strip():
            problems.append(f"item {item.get('identifier')} has no title")
        if ref not in resources or resources[ref][0] != "sco":
            problems.append(f"item {item.get('identifier')} names no SCO")
        items.append((item.findtext(q("title")), ref))
    if not items:
        problems.append("the organization has no item")
    return version, problems, resources, items, title


def check_zip(path, site=None):
    problems = []
    with zipfile.ZipFile(path) as z:
        names = z.namelist()
        if len(names) != len(set(names)):
            problems.append("a name twice in the zip")
        if MANIFEST not in names:
            return [f"{path}: no {MANIFEST} at its root"]
        _, found, resources, _, _ = manifest_facts(z.read(MANIFEST))
        problems += found
        named = {f for _, _, files in resources.values() for f in files}
        held = set(names) - {MANIFEST}
        problems += [f"{f} is in the zip, not in the manifest" for f in sorted(held - named)]
        problems += [f"{f} is in the manifest, not in the zip" for f in sorted(named - held)]
        for kind, href, _ in resources.values():
            if kind == "sco" and href.split("?")[0] not in held:
                problems.append(f"the launch page of {href} is not in the zip")
        if site:
            for name in sorted(held):
                local = os.path.join(site, name)
                if not os.path.isfile(local) or open(local, "rb").read() != z.read(name):
                    problems.append(f"{name} is not the site's file")
    return [f"{os.path.basename(path)}: {p}" for p in problems]


def main(argv):
    folder = argv[0]
    site = argv[2] if len(argv) > 2 and argv[1] == "--site" else None
    zips = sorted(f for f in os.listdir(folder) if f.endswith(".zip"))
    problems = [p for name in zips for p in check_zip(os.path.join(folder, name), site)]
    for p in problems:
        print(p, file=sys.stderr)
    if not zips:
        print(f"{folder}: no packages", file=sys.stderr)
    print(f"{len(zips)} packages checked, {len(problems)} problems")
    return 1 if problems or not zips else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
