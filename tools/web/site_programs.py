#!/usr/bin/env python3
"""Writes the web site's programs.json, the list of the programs a page can open, from the
entries in a folder: bundled.json (the programs of this tree, a list, if there) first, then one NAME.json
per program of one's own that `scripts/web build DIR` added (one entry each), by name.

Usage: tools/web/site_programs.py ENTRIES_DIR OUTPUT
"""
import json
import os
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    folder, output = sys.argv[1], sys.argv[2]
    programs = []
    bundled = os.path.join(folder, 'bundled.json')
    if os.path.exists(bundled):  # not in a site of one's own programs alone
        with open(bundled, encoding='utf-8') as f:
            programs = json.load(f)
    known = {p['name'] for p in programs}
    for name in sorted(os.listdir(folder)):
        if not name.endswith('.json') or name == 'bundled.json':
            continue
        with open(os.path.join(folder, name), encoding='utf-8') as f:
            entry = json.load(f)
        if entry['name'] in known:
            continue  # a program of this tree keeps its place and its own examples
        known.add(entry['name'])
        programs.append(entry)
    text = json.dumps(programs, indent=1) + '\n'
    try:
        with open(output, encoding='utf-8') as f:
            if f.read() == text:
                return 0  # unchanged: leave the file's time alone
    except OSError:
        pass
    os.makedirs(os.path.dirname(output) or '.', exist_ok=True)
    with open(output, 'w', encoding='utf-8') as f:
        f.write(text)
    return 0


if __name__ == '__main__':
    sys.exit(main())
