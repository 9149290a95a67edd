#!/usr/bin/python3
"""Prints the README's table of versions: the version qrmaker-cli picks at
level M for each sample text with the look-ahead rule (--emode auto), byte
mode, the fewest-bits division (the default) and, for comparison, segno
(Debian's python3-segno) on the same Shift_JIS bytes.

Usage: scripts/version_table.py build/bin/qrmaker-cli
"""
import random
import subprocess
import sys

import segno


def samples():
    prices = "".join(f"item {i:2d} ........ x 3個 = 384円 (税込)\n" for i in range(1, 15))
    address = "Flat 12, 5階, 3-14-1 Nishi-Shinjuku, Shinjuku-ku, Tokyo 160-0023, Mr. J. Smith 様"
    long_address = "東京都新宿区西新宿三丁目十四番一号　新宿グリーンタワービル五階　" * 9
    orders = "".join(f"注文番号{20261216000000 + 7919 * i:020d} 数量{i:03d}\n" for i in range(12))
    rng = random.Random(10)
    return [
        ("a price list, \"… x 3個 = 384円 (税込)\" per line", prices.encode("cp932")),
        ("an English address with \"5階\" and \"様\"", address.encode("cp932")),
        ("500 random bytes", bytes(rng.randrange(256) for _ in range(500))),
        ("2000 random bytes", bytes(rng.randrange(256) for _ in range(2000))),
        ("a long Japanese address line (Kanji runs)", long_address.encode("cp932")),
        ("order numbers of 20 digits with Kanji labels", orders.encode("cp932")),
    ]


def cli_version(cli, data, emode):
    run = subprocess.run([cli, "-l", "M", "--emode", emode, "--info", "--pbm", "-i", "-"],
                         input=data, capture_output=True)
    if run.returncode != 0:
        return "does not fit (exit 1)"
    line = next(l for l in run.stderr.decode().splitlines() if l.startswith("Version="))
    return "v" + line.split("=")[1]


def segno_version(data):
    try:
        return "v%d" % segno.make(data, error="m", boost_error=False, micro=False).version
    except segno.DataOverflowError:
        return "does not fit"


def main():
    cli = sys.argv[1]
    print("| text | bytes | `--emode auto` (the rule) | `--emode byte` | `--emode optimal` (default) | segno 1.4 |")
    print("|---|---|---|---|---|---|")
    for name, data in samples():
        row = [cli_version(cli, data, m) for m in ("auto", "byte", "optimal")]
        print(f"| {name} | {len(data)} | {row[0]} | {row[1]} | {row[2]} | {segno_version(data)} |")


main()
