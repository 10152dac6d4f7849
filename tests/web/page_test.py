#!/usr/bin/env python3
"""The web build's test: each program runs to its end in headless Chromium from an example
input, and the picture the page hands over (dump=1) equals the desktop's final picture of the
same input pixel for pixel; then the page is used with the keyboard and the mouse
(page_interaction.py).

Usage: tests/web/page_test.py SITE_DIR DESKTOP_BIN_DIR

SITE_DIR is build-web/site (scripts/web build examples/bubblesort); DESKTOP_BIN_DIR holds the desktop build's programs, whose final picture
is the last frame `PROGRAM --headless --record DIR/` writes. Chromium is the one on PATH, or
LUMEQ_CHROMIUM. The pictures' pages run in Chromium's virtual time, so a run takes what its work
takes, not what its frame pacing does; the interaction runs in real time. On a mismatch both
pictures and a difference image (differing pixels red) are written to
SITE_DIR/../page-test-failures/.
"""
import base64
import functools
import http.server
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import zlib

import browser
import page_interaction

# (program, example input, how the page gets it): every program, graphs with one and with
# several components, directed edges and a timequery seed reaching the last column. 'input' names the example file in the address; 'text' puts its lines there as a
# short link does; 'fragment' puts them, with lines the program never reads making them longer
# than any server takes in an address, compressed into the fragment, as the page's form does.
CASES = [
    ('depthwalk', 'graph-small.txt', 'input'),
    ('depthwalk', 'graph-components.txt', 'input'),
    ('breadthwalk', 'graph-small.txt', 'input'),
    ('breadthwalk', 'graph-directed.txt', 'text'),
    ('depthwalk', 'graph-directed.txt', 'fragment'),
    ('timequery', 'timequery-seed-1.txt', 'input'),
    ('timequery', 'timequery-seed-30091.txt', 'text'),
    # A program of one's own, built for the page with `scripts/web build examples/bubblesort`.
    ('bubblesort', 'bubblesort/numbers.txt', 'input'),
]
# Lines after the input, unread: a text this long is refused (414) by servers as a query.
FRAGMENT_PADDING = 'unread\n' * 12000
# Virtual milliseconds a page may take: the longest of these runs (timequery's) shows its last
# frame after about 49 s of its own time. Virtual time costs only the work done in it.
BUDGET_MS = 120000


def png_pixels(data):
    """(width, height, rows of RGB triples) of a non-interlaced PNG: 8-bit RGB or RGBA, or a
    palette image of 1, 2, 4 or 8 bits (the desktop writes frames of few colours so)."""
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG')
    pos, idat, header, palette = 8, b'', None, b''
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'PLTE':
            palette = body
        elif kind == b'IDAT':
            idat += body
        elif kind == b'IEND':
            break
    width, height, depth, color, _, _, interlace = header
    indexed = color == 3 and depth in (1, 2, 4, 8)
    if not (indexed or (depth == 8 and color in (2, 6))) or interlace != 0:
        raise ValueError('unsupported PNG layout (depth %d, colour type %d)' % (depth, color))
    channels = 1 if indexed else 3 if color == 2 else 4
    raw = zlib.decompress(idat)
    stride = (width * channels * depth + 7) // 8
    step = max(1, channels * depth // 8)  # bytes from a pixel to the one the filters look back at
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b = previous[i]
            c = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        if indexed:
            per_byte = 8 // depth
            mask = (1 << depth) - 1
            row = []
            for x in range(width):
                shift = 8 - depth * (x % per_byte + 1)
                index = (line[x // per_byte] >> shift) & mask
                row.append(tuple(palette[index * 3:index * 3 + 3]))
            rows.append(row)
        else:
            rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b''.join(b'\x00' + bytes(v for px in row for v in px) for row in rows)
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
                + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(site):
    handler = functools.partial(QuietHandler, directory=site)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def page_picture(url, budget_ms, profile):
    """The data of the PNG the page put into lumeq-dump, or None, and Chromium's run time."""
    command = browser.chromium_command(profile, '--virtual-time-budget=%d' % budget_ms, '--dump-dom', url)
    started = time.monotonic()
    done = subprocess.run(command, capture_output=True, text=True, timeout=300, check=False)
    seconds = time.monotonic() - started
    m = re.search(r'id="lumeq-dump"[^>]*>data:image/png;base64,([A-Za-z0-9+/=]+)<', done.stdout)
    return (base64.b64decode(m.group(1)) if m else None), seconds


def desktop_picture(program, given, folder):
    """The last frame the desktop program records of a whole headless run from the input."""
    subprocess.run([program, '--headless', '--record', folder + '/'], input=given,
                   stdout=subprocess.DEVNULL, check=True, timeout=300)
    frames = sorted(f for f in os.listdir(folder) if f.endswith('.png'))
    if not frames:
        sys.exit('page_test: %s recorded no frame' % program)
    return os.path.join(folder, frames[-1])


def compare(data, reference, stem):
    """None when the PNG data shows the reference picture's pixels, else what differs; the
    pictures of a mismatch are kept at stem-*.png."""
    with open(reference, 'rb') as f:
        want = png_pixels(f.read())
    got = png_pixels(data)
    problem, diff = None, None
    if got[:2] != want[:2]:
        problem = 'the page\'s picture is %dx%d, the desktop\'s %dx%d' % (got[:2] + want[:2])
    else:
        width, height = want[:2]
        diff = [[(255, 0, 0) if got[2][y][x] != want[2][y][x] else want[2][y][x]
                 for x in range(width)] for y in range(height)]
        count = sum(got[2][y][x] != want[2][y][x] for y in range(height) for x in range(width))
        if count:
            problem = '%d pixels differ from the desktop\'s' % count
    if problem:
        os.makedirs(os.path.dirname(stem), exist_ok=True)
        with open(stem + '-page.png', 'wb') as f:
            f.write(data)
        shutil.copy(reference, stem + '-desktop.png')
        if diff is not None:
            write_png(stem + '-diff.png', want[0], want[1], diff)
        problem += ' (see %s-*.png)' % stem
    return problem


def fragment_of(text):
    """The address fragment the page's form writes for a text: raw deflate, then base64url."""
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    packed = packer.compress(text.encode('utf-8')) + packer.flush()
    return '#text=' + base64.urlsafe_b64encode(packed).decode().rstrip('=')


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    site, tools = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    examples = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'examples')
    failures_dir = os.path.join(os.path.dirname(site), 'page-test-failures')
    browser.chromium_path()
    server = serve(site)
    base = 'http://127.0.0.1:%d/index.html?' % server.server_address[1]
    passed = failed = 0

    def report(name, problem, seconds):
        nonlocal passed, failed
        if problem:
            print('FAIL %s: %s' % (name, problem))
            failed += 1
        else:
            print('ok   %s (%.1f s)' % (name, seconds))
            passed += 1

    with tempfile.TemporaryDirectory() as scratch:
        def desktop(program, given):
            return desktop_picture(os.path.join(tools, program), given, tempfile.mkdtemp(dir=scratch))

        for program, example, how in CASES:
            name = '%s %s (%s)' % (program, example, how)
            if not os.path.exists(os.path.join(site, program + '.js')):
                report(name, 'the site has no %s: build it with scripts/web build %s'
                       % (program, os.path.dirname(os.path.join('examples', example))), 0)
                continue
            with open(os.path.join(examples, example), 'rb') as f:
                lines = f.read()
            if how == 'fragment':
                lines += FRAGMENT_PADDING.encode()
            reference = desktop(program, lines)
            fields = dict(program=program, autostart=1, dump=1)
            if how == 'text':
                fields['text'] = lines.decode('latin-1')
            elif how == 'input':
                fields['input'] = os.path.basename(example)
            url = base + urllib.parse.urlencode(fields)
            if how == 'fragment':
                url += fragment_of(lines.decode('latin-1'))
            data, seconds = page_picture(url, BUDGET_MS, tempfile.mkdtemp(dir=scratch))
            if data is None:
                report(name, 'the page never wrote its picture (the run did not reach its end)', seconds)
                continue
            stem = os.path.join(failures_dir, '%s-%s' % (program, os.path.basename(example)[:-4]))
            report(name, compare(data, reference, stem), seconds)

        chromium = browser.Browser(tempfile.mkdtemp(dir=scratch))
        try:
            def open_page(query, width=1280, height=1024, scale=1):
                return chromium.page(base + query, width, height, scale)

            for check in page_interaction.CHECKS:
                started = time.monotonic()
                stem = os.path.join(failures_dir, check.__name__)
                try:
                    problem = check(open_page, desktop, lambda data, reference: compare(data, reference, stem))
                except browser.BrowserError as e:
                    problem = str(e)
                report(check.__doc__.strip().split('\n')[0], problem, time.monotonic() - started)
        finally:
            chromium.close()
    server.shutdown()
    print('%d passed, %d failed' % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == '__main__':
    sys.exit(main())
