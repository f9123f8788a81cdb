#!/usr/bin/env python3
"""embed.py TEMPLATE OUT [--text] MARKER FILE ...: writes TEMPLATE to OUT with each MARKER replaced,
in turn, by its FILE: by the file's bytes in base64, so that a page carries a small binary (a
picture, a WebAssembly module) in its text, or after --text by the file's text itself."""
import base64
import os
import sys

template, out = sys.argv[1:3]
with open(template, encoding="utf-8") as f:
    text = f.read()
args = sys.argv[3:]
while args:
    as_text = args[0] == "--text"
    if as_text:
        args = args[1:]
    marker, data = args[0:2]
    args = args[2:]
    if marker not in text:
        sys.exit(f"embed.py: {template} has no {marker}")
    if as_text:
        with open(data, encoding="utf-8") as f:
            coded = f.read()
    else:
        with open(data, "rb") as f:
            coded = base64.b64encode(f.read()).decode("ascii")
    text = text.replace(marker, coded)
with open(out + ".tmp", "w", encoding="utf-8") as f:
    f.write(text)

os.replace(out + ".tmp", out)
