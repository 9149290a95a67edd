"""Micro QR matrices from segno (Debian's python3-segno), for comparison.

Reads lines "VERSION LEVEL MASK MODE HEXBYTES" (M1..M4, L/M/Q, 0..3,
numeric/alphanumeric/byte/kanji, the data bytes with Kanji in Shift_JIS)
and prints for each the rows of the symbol as 0 and 1, then an empty line.
"""
import sys

import segno

for line in sys.stdin:
    version, level, mask, mode, data = line.split()
    text = bytes.fromhex(data).decode("shift_jis" if mode == "kanji" else "latin-1")
    symbol = segno.make_micro(text, version=version, error=None if version == "M1" else level,
                              mask=int(mask), mode=mode, boost_error=False)
    for row in symbol.matrix:
        print("".join(str(b) for b in row))
    print()
