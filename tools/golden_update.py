#!/usr/bin/env python3
"""Writes the rows that golden tests found changed into the tests' sources (make golden-update).

   golden_update.py [--no-format] FOLDER

FOLDER holds what the tests wrote while CARDVALE_GOLDEN_UPDATE named it (tests/support/
golden_rows.h): for each row that differed, the source holding it, its number, its text and
colours as the test has them, and as the screen draws them now. Each such row, written in the
source as {ROW, "text", "colours"} (or {ROW, "text"}, where the colours are not compared), is
rewritten; then clang-format tidies the sources changed
(unless --no-format). A row that cannot be found so, or that two tests saw drawn differently, is
named and left as it is, and the exit status is 1.
"""
import glob
import json
import os
import re
import shutil
import subprocess
import sys

# One or more string literals side by side (the compiler joins them), and a row of a table.
LITERALS = r'(?:"(?:[^"\\\n]|\\.)*"\s*)+'
ENTRY = re.compile(r'\{\s*(\d+)\s*,\s*(' + LITERALS + r')\s*(?:,\s*(' + LITERALS + r')\s*)?\}')
ESCAPES = {'n': '\n', 'r': '\r', 't': '\t', '0': '\0', '"': '"', '\\': '\\', "'": "'"}


def value_of(literals):
    """The bytes the literals stand for, as text (a \\x escape is one byte)."""
    data = bytearray()
    for literal in re.findall(r'"((?:[^"\\\n]|\\.)*)"', literals):
        i = 0
        while i < len(literal):
            c = literal[i]
            if c != '\\':
                data += c.encode('utf-8')
                i += 1
            elif literal[i + 1] == 'x':
                digits = re.match(r'[0-9a-fA-F]+', literal[i + 2:]).group(0)
                data.append(int(digits, 16) & 0xff)
                i += 2 + len(digits)
            else:
                data += ESCAPES[literal[i + 1]].encode('utf-8')
                i += 2
    return data.decode('utf-8', errors='surrogateescape')


def literal_of(text):
    """A literal of the text; a byte that is not UTF-8 (a \\x escape read in) is one again."""
    out = '"'
    for i, c in enumerate(text):
        if 0xdc80 <= ord(c) <= 0xdcff:
            out += f'\\x{ord(c) - 0xdc00:02x}'
            if i + 1 < len(text) and text[i + 1] in '0123456789abcdefABCDEF':
                out += '" "'
        elif c in '"\\':
            out += '\\' + c
        else:
            out += c
    return out + '"'


def read_records(folder):
    records = []
    for name in sorted(glob.glob(os.path.join(folder, '*.jsonl'))):
        with open(name, encoding='utf-8', errors='surrogateescape') as lines:
            records += [json.loads(line) for line in lines if line.strip()]
    return records


def renew(source, records):
    """Rewrites the source's rows; returns the problems, one line each."""
    problems = []
    wanted = {}
    for r in records:
        key = (r['row'], r['text'], r['colors'])
        new = (r['newText'], r['newColors'])
        if wanted.setdefault(key, new) != new:
            problems.append(f'{source}: row {r["row"]} "{r["text"]}" is drawn differently by two '
                            'tests: renew it by hand')
            wanted[key] = None
    with open(source, encoding='utf-8') as f:
        text = f.read()
    found = set()
    pieces = []
    last = 0
    for m in ENTRY.finditer(text):
        colors = value_of(m.group(3)) if m.group(3) is not None else None
        key = (int(m.group(1)), value_of(m.group(2)), colors)
        if key not in wanted:
            continue
        found.add(key)
        if wanted[key] is None:
            continue
        new_text, new_colors = wanted[key]
        pieces.append(text[last:m.start()])
        pieces.append('{' + m.group(1) + ', ' + literal_of(new_text) +
                      (', ' + literal_of(new_colors) if new_colors is not None else '') + '}')
        last = m.end()
        print(f'{source}: row {key[0]}: "{new_text}"' + (f' {new_colors}' if new_colors else ''))
    pieces.append(text[last:])
    for key, new in wanted.items():
        if key not in found and new is not None:
            written = '"text", "colours"' if key[2] is not None else '"text"'
            problems.append(f'{source}: row {key[0]} "{key[1]}" is not written as {{{key[0]}, '
                            f'{written}}}: it now draws "{new[0]}"' +
                            (f' in {new[1]}' if new[1] is not None else ''))
    renewed = ''.join(pieces)
    if renewed != text:
        with open(source, 'w', encoding='utf-8') as f:
            f.write(renewed)
        return problems, True
    return problems, False


def main():
    args = sys.argv[1:]
    tidy = '--no-format' not in args
    args = [a for a in args if a != '--no-format']
    if len(args) != 1:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    by_source = {}
    for r in read_records(args[0]):
        by_source.setdefault(r['source'], []).append(r)
    problems = []
    changed = []
    for source, records in sorted(by_source.items()):
        found, was_changed = renew(source, records)
        problems += found
        if was_changed:
            changed.append(source)
    formatter = shutil.which(os.environ.get('CLANG_FORMAT', 'clang-format'))
    if tidy and changed and formatter:
        subprocess.run([formatter, '-i'] + changed, check=True)
    for problem in problems:
        print(problem, file=sys.stderr)
    if not by_source:
        print('No golden row differs from what the game draws.')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
