#!/usr/bin/env python3
"""Prints apt source entries (deb822) for the source packages behind a binary package version.

Usage: tools/web/deb_src_entries.py PACKAGE VERSION

Each entry is a copy of the apt source that serves PACKAGE at VERSION (as `apt-cache madison`
reports it), with Types: deb-src, so `apt-get source` can fetch the very source the installed
library was built from. Nothing is named here: the URIs, suites, components and keys are the
machine's own. Prints nothing when no configured source serves that version.
"""
import glob
import os
import re
import subprocess
import sys


def configured_sources():
    """(uri, suite) -> Signed-By value (or None) for every enabled binary source."""
    found = {}
    for path in sorted(glob.glob('/etc/apt/sources.list.d/*.sources')):
        with open(path, encoding='utf-8', errors='replace') as f:
            text = f.read()
        for stanza in re.split(r'\n\s*\n', text):
            fields = {}
            key = None
            for line in stanza.splitlines():
                if not line.strip() or line.lstrip().startswith('#'):
                    continue
                if line[0].isspace() and key:
                    fields[key] += '\n' + line
                    continue
                if ':' in line:
                    key, value = line.split(':', 1)
                    key = key.strip().lower()
                    fields[key] = value.strip()
            if 'deb' not in fields.get('types', '').split():
                continue
            if fields.get('enabled', 'yes').lower() == 'no':
                continue
            for uri in fields.get('uris', '').split():
                for suite in fields.get('suites', '').split():
                    found[(uri.rstrip('/'), suite)] = fields.get('signed-by')
    one_line = ['/etc/apt/sources.list'] + sorted(glob.glob('/etc/apt/sources.list.d/*.list'))
    for path in one_line:
        if not os.path.exists(path):
            continue
        with open(path, encoding='utf-8', errors='replace') as f:
            for line in f:
                m = re.match(r'\s*deb\s+(\[([^\]]*)\]\s+)?(\S+)\s+(\S+)', line)
                if not m:
                    continue
                signed_by = None
                for option in (m.group(2) or '').split():
                    if option.startswith('signed-by='):
                        signed_by = option.split('=', 1)[1]
                found[(m.group(3).rstrip('/'), m.group(4))] = signed_by
    return found


def main():
    if len(sys.argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    package, version = sys.argv[1], sys.argv[2]
    madison = subprocess.run(['apt-cache', 'madison', package], capture_output=True, text=True,
                             check=False).stdout
    sources = configured_sources()
    entries = []
    for line in madison.splitlines():
        parts = [p.strip() for p in line.split('|')]
        if len(parts) != 3 or parts[1] != version:
            continue
        words = parts[2].split()
        if len(words) < 2 or '/' not in words[1]:
            continue
        uri = words[0].rstrip('/')
        suite, component = words[1].split('/', 1)
        if (uri, suite) not in sources:
            continue
        entry = f'Types: deb-src\nURIs: {uri}\nSuites: {suite}\nComponents: {component}\n'
        signed_by = sources[(uri, suite)]
        if signed_by:
            entry += f'Signed-By: {signed_by}\n'
        if entry not in entries:
            entries.append(entry)
    sys.stdout.write('\n'.join(entries))
    return 0


if __name__ == '__main__':
    sys.exit(main())
