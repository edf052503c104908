#!/usr/bin/env python3
"""Prints the characters the page's font must hold, one code point a line (U+XXXX):
every character of the game's texts (content/ and any literal left in the code) and the common
sets a player types a name with: ASCII and Latin-1, the full-width forms, Japanese punctuation,
hiragana, katakana, and the first-level kanji of JIS X 0208 (what phones offer first).
   font_chars.py SOURCE_ROOT > chars.txt"""
import pathlib
import sys

root = pathlib.Path(sys.argv[1])
chars = set()
for folder, patterns in (("content", ("*.json", "*.txt")), ("game", ("*.cpp", "*.h")),
                         ("engine", ("*.cpp", "*.h")), ("app", ("*.cpp", "*.h"))):
    for pattern in patterns:
        for path in (root / folder).rglob(pattern):
            chars.update(path.read_text(encoding="utf-8", errors="ignore"))

ranges = [(0x20, 0x7E), (0xA0, 0xFF), (0x2010, 0x2027), (0x2030, 0x203B), (0x2190, 0x2193),
          (0x25A0, 0x25CF), (0x2605, 0x2606), (0x3000, 0x303F), (0x3040, 0x309F),
          (0x30A0, 0x30FF), (0xFF01, 0xFF9F)]
for lo, hi in ranges:
    chars.update(chr(c) for c in range(lo, hi + 1))
# JIS X 0208 level 1: rows 16 to 47, through the EUC-JP codec.
for row in range(16, 48):
    for cell in range(1, 95):
        try:
            chars.add(bytes([0xA0 + row, 0xA0 + cell]).decode("euc_jp"))
        except UnicodeDecodeError:
            pass

codes = sorted(ord(c) for c in chars if ord(c) >= 0x20)
sys.stdout.write("".join(f"U+{c:04X}\n" for c in codes))
