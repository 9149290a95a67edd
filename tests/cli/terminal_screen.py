#!/usr/bin/env python3
"""Renders a tmux screen capture (capture-pane -e) as a PGM picture.

Each cell is one pixel wide and two high: an upper half block shows its
foreground colour above its background colour, any other cell its background
twice. The terminal is taken to be light text on dark, the common setting,
so cells without explicit colours come out as a dark terminal shows them.
Usage: terminal_screen.py CAPTURE OUT.pgm SCALE
"""
import re
import sys

DARK, LIGHT = 0, 255
DEFAULT_FG, DEFAULT_BG = LIGHT, DARK
# The 16 standard colours by index: 0 black and 8 grey are dark, the rest light enough.
def level(index):
    return DARK if index in (0, 8) else LIGHT

def apply_sgr(params, fg, bg):
    codes = [int(p) if p else 0 for p in params.split(';')] if params else [0]
    i = 0
    while i < len(codes):
        c = codes[i]
        if c == 0:
            fg, bg = DEFAULT_FG, DEFAULT_BG
        elif 30 <= c <= 37:
            fg = level(c - 30)
        elif 90 <= c <= 97:
            fg = level(c - 90 + 8)
        elif c == 39:
            fg = DEFAULT_FG
        elif 40 <= c <= 47:
            bg = level(c - 40)
        elif 100 <= c <= 107:
            bg = level(c - 100 + 8)
        elif c == 49:
            bg = DEFAULT_BG
        elif c in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
            value = level(codes[i + 2]) if codes[i + 2] < 16 else (DARK if codes[i + 2] in (16, 232) else LIGHT)
            fg, bg = (value, bg) if c == 38 else (fg, value)
            i += 2
        i += 1
    return fg, bg

def render(lines):
    rows = []
    # tmux writes colour changes only, so colours run on from line to line.
    fg, bg = DEFAULT_FG, DEFAULT_BG
    for line in lines:
        upper, lower = [], []
        for token in re.findall(r'\x1b\[([0-9;]*)m|(.)', line):
            params, ch = token
            if ch == '':
                fg, bg = apply_sgr(params, fg, bg)
            elif ch == '\u2580':
                upper.append(fg)
                lower.append(bg)
            else:
                upper.append(bg)
                lower.append(bg)
        rows += [upper, lower]
    width = max(len(r) for r in rows)
    return [r + [DEFAULT_BG] * (width - len(r)) for r in rows], width

def main():
    capture, out, scale = sys.argv[1], sys.argv[2], int(sys.argv[3])
    with open(capture, encoding='utf-8') as f:
        lines = f.read().split('\n')
    rows, width = render(lines)
    with open(out, 'wb') as f:
        f.write(b'P5\n%d %d\n255\n' % (width * scale, len(rows) * scale))
        for r in rows:
            line = bytes(v for v in r for _ in range(scale))
            for _ in range(scale):
                f.write(line)

main()
