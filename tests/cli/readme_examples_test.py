#!/usr/bin/env python3
"""The README's everyday examples, taken from the README itself and run as
written, each in a folder of its own with the built programs first on PATH.

A block's "# prints: TEXT" comments are what its commands print, line for
line, in order; every picture a block makes (.png, .bmp, .svg, .pdf) must
be found by zbar, an independent reader, as a phone's camera would need.
A block of README.md or docs/*.md that writes a picture into docs/ must make
that picture byte for byte as it is checked in.

Usage: readme_examples_test.py BIN_DIR SOURCE_DIR
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

bin_dir, source = sys.argv[1], sys.argv[2]
env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ["PATH"], LC_ALL="C.UTF-8")
failures = []


def blocks(path, section=None):
    """The ```sh blocks of a Markdown file, of one ## section when given."""
    text = open(path, encoding="utf-8").read()
    if section is not None:
        start = text.find("\n## " + section)
        if start < 0:
            failures.append(f"{os.path.basename(path)} has no section '## {section}'")
            return []
        end = text.find("\n## ", start + 1)
        text = text[start : end if end >= 0 else len(text)]
    return re.findall(r"^```sh\n(.*?)^```", text, re.S | re.M)


def run(block, folder):
    return subprocess.run(["bash", "-euo", "pipefail", "-c", block], cwd=folder, env=env,
                          capture_output=True, text=True, timeout=120)


def zbar_reads(picture, folder):
    """What zbar finds in a picture (SVG and PDF rendered first)."""
    target = picture
    if picture.endswith(".svg"):
        target = picture + ".render.png"
        subprocess.run(["rsvg-convert", "-w", "600", "-b", "white", "-o", target, picture], check=True)
    elif picture.endswith(".pdf"):
        subprocess.run(["pdftoppm", "-r", "200", "-png", "-singlefile", picture, picture + ".render"],
                       check=True)
        target = picture + ".render.png"
    read = subprocess.run(["zbarimg", "--quiet", "--raw", target], capture_output=True, text=True)
    return read.stdout.strip()


examples = blocks(os.path.join(source, "README.md"), "Everyday examples")
if examples and len(examples) < 5:
    failures.append(f"the README has {len(examples)} everyday examples, not five")
for number, block in enumerate(examples, 1):
    folder = tempfile.mkdtemp(prefix="readme-example-")
    try:
        result = run(block, folder)
        expected = re.findall(r"# prints: (.*)$", block, re.M)
        printed = result.stdout.splitlines()
        if result.returncode != 0:
            failures.append(f"example {number} ended with exit status {result.returncode}:\n"
                            f"{block}{result.stderr}")
        elif printed != expected:
            failures.append(f"example {number} printed {printed}, the README says {expected}")
        pictures = []
        for root, _, files in os.walk(folder):
            pictures += [os.path.join(root, f) for f in files
                         if re.search(r"\.(png|bmp|svg|pdf)$", f) and ".render" not in f]
        for picture in sorted(pictures):
            if not zbar_reads(picture, folder):
                failures.append(f"example {number}: zbar finds no symbol in "
                                f"{os.path.relpath(picture, folder)}")
        print(f"example {number}: {len(expected)} lines as the README says, "
              f"{len(pictures)} pictures read by zbar")
    finally:
        shutil.rmtree(folder)

# Pictures shown from docs/ are remade by the commands beside them.
documents = [os.path.join(source, "README.md")] + sorted(
    os.path.join(source, "docs", f) for f in os.listdir(os.path.join(source, "docs"))
    if f.endswith(".md"))
remade = 0
for document in documents:
    for block in blocks(document):
        made = re.findall(r"-o (docs/[\w.-]+\.(?:png|svg|bmp))", block)
        if not made:
            continue
        folder = tempfile.mkdtemp(prefix="readme-docs-")
        try:
            shutil.copytree(os.path.join(source, "docs"), os.path.join(folder, "docs"))
            for name in made:
                os.remove(os.path.join(folder, name))
            result = run(block, folder)
            if result.returncode != 0:
                failures.append(f"{os.path.basename(document)}: the block making {made} failed:\n"
                                f"{result.stderr}")
                continue
            for name in made:
                with open(os.path.join(folder, name), "rb") as new, \
                        open(os.path.join(source, name), "rb") as old:
                    if new.read() != old.read():
                        failures.append(f"{name} is not what the command beside it makes")
                    remade += 1
        finally:
            shutil.rmtree(folder)
print(f"{remade} pictures of docs/ remade byte for byte")

if failures:
    print("\n".join(failures))
    sys.exit(1)
