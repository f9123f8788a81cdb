#!/usr/bin/env python3
"""embed.py TEMPLATE MARKER FILE OUT: writes TEMPLATE to OUT with MARKER replaced by FILE's bytes
in base64, so that a page carries a small binary (a picture, a WebAssembly module) in its text."""
import base64
import os
import sys

template, marker, data, out = sys.argv[1:5]
with open(template, encoding="utf-8") as f:
    text = f.read()
if marker not in text:
    sys.exit(f"embed.py: {template} has no {marker}")
with open(data, "rb") as f:
    coded = base64.b64encode(f.read()).decode("ascii")
with open(out + ".tmp", "w", encoding="utf-8") as f:
    f.write(text.replace(marker, coded))

os.replace(out + ".tmp", out)
