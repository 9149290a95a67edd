#!/usr/bin/python3
"""Writes payload texts with segno's helpers: reads a JSON list of
[helper, keyword arguments] from the file named first, prints each text as
hex on a line of its own."""
import json
import sys

import segno.helpers

for name, kwargs in json.load(open(sys.argv[1], encoding="utf-8")):
    print(getattr(segno.helpers, name)(**kwargs).encode("utf-8").hex())
