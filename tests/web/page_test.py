#!/usr/bin/env python3
"""The web build's test: each program runs to its end in headless Chromium from an example
input, and the picture the page hands over (dump=1) equals the desktop's final picture of the
same input pixel for pixel.

Usage: tests/web/page_test.py SITE_DIR DESKTOP_BIN_DIR

SITE_DIR is build-web/site (scripts/web build); DESKTOP_BIN_DIR holds the desktop build's
programs, whose final picture is the last frame `PROGRAM --headless --record DIR/` writes.
Chromium is the one on PATH, or LUMEQ_CHROMIUM. The pages run in
Chromium's virtual time, so a run takes what its work takes, not what its frame pacing does.
On a mismatch both pictures and a difference image (differing pixels red) are written to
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

# (program, example input, how the page gets it): every program, graphs with one and with
# several components, directed edges, and a timequery seed reaching the last column. 'input'
# names the example file in the address; 'text' puts its lines there as the text box does.
CASES = [
    ('depthwalk', 'graph-small.txt', 'input'),
    ('depthwalk', 'graph-components.txt', 'input'),
    ('breadthwalk', 'graph-small.txt', 'input'),
    ('breadthwalk', 'graph-directed.txt', 'text'),
    ('timequery', 'timequery-seed-1.txt', 'input'),
    ('timequery', 'timequery-seed-30091.txt', 'text'),
]
# Virtual milliseconds a page may take: the longest of these runs (timequery's) shows its last
# frame after about 49 s of its own time. Virtual time costs only the work done in it.
BUDGET_MS = 120000


def png_pixels(data):
    """(width, height, rows of RGB triples) of an 8-bit, non-interlaced RGB or RGBA PNG."""
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG')
    pos, idat, header = 8, b'', None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat += body
        elif kind == b'IEND':
            break
    width, height, depth, color, _, _, interlace = header
    if depth != 8 or color not in (2, 6) or interlace != 0:
        raise ValueError('unsupported PNG layout (depth %d, colour type %d)' % (depth, color))
    channels = 3 if color == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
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


def chromium():
    found = os.environ.get('LUMEQ_CHROMIUM') or shutil.which('chromium') or shutil.which('chromium-browser')
    if not found:
        sys.exit('page_test: no chromium on PATH (scripts/setup installs it), nor LUMEQ_CHROMIUM')
    return found


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(site):
    handler = functools.partial(QuietHandler, directory=site)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def page_picture(browser, url, budget_ms, profile):
    """The data of the PNG the page put into lumeq-dump, or None, and Chromium's run time."""
    command = [browser, '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
               '--disable-background-networking', '--disable-component-update', '--disable-sync',
               '--user-data-dir=' + profile, '--virtual-time-budget=%d' % budget_ms, '--dump-dom', url]
    if hasattr(os, 'geteuid') and os.geteuid() == 0:
        command.insert(1, '--no-sandbox')  # Chromium refuses to start as root without it
    started = time.monotonic()
    done = subprocess.run(command, capture_output=True, text=True, timeout=300, check=False)
    seconds = time.monotonic() - started
    m = re.search(r'id="lumeq-dump"[^>]*>data:image/png;base64,([A-Za-z0-9+/=]+)<', done.stdout)
    return (base64.b64decode(m.group(1)) if m else None), seconds


def desktop_picture(program, example, folder):
    """The last frame the desktop program records of a whole headless run from the example."""
    with open(example, 'rb') as given:
        subprocess.run([program, '--headless', '--record', folder + '/'], stdin=given,
                       stdout=subprocess.DEVNULL, check=True, timeout=300)
    frames = sorted(f for f in os.listdir(folder) if f.endswith('.png'))
    if not frames:
        sys.exit('page_test: %s recorded no frame' % program)
    return os.path.join(folder, frames[-1])


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    site, tools = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    examples = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'examples')
    failures_dir = os.path.join(os.path.dirname(site), 'page-test-failures')
    browser = chromium()
    server = serve(site)
    passed = failed = 0
    with tempfile.TemporaryDirectory() as scratch:
        for program, example, how in CASES:
            name = '%s %s (%s)' % (program, example, how)
            reference = desktop_picture(os.path.join(tools, program), os.path.join(examples, example),
                                        tempfile.mkdtemp(dir=scratch))
            if how == 'text':
                with open(os.path.join(examples, example), encoding='latin-1') as f:
                    given = {'text': f.read()}
            else:
                given = {'input': example}
            query = urllib.parse.urlencode(dict(program=program, autostart=1, dump=1, **given))
            url = 'http://127.0.0.1:%d/index.html?%s' % (server.server_address[1], query)
            profile = tempfile.mkdtemp(dir=scratch)
            data, seconds = page_picture(browser, url, BUDGET_MS, profile)
            if data is None:
                print('FAIL %s: the page never wrote its picture (the run did not reach its end)' % name)
                failed += 1
                continue
            with open(reference, 'rb') as f:
                want = png_pixels(f.read())
            got = png_pixels(data)
            problem = None
            if got[:2] != want[:2]:
                problem = 'the page\'s picture is %dx%d, the desktop\'s %dx%d' % (got[:2] + want[:2])
            else:
                width, height = want[:2]
                diff = [[(255, 0, 0) if got[2][y][x] != want[2][y][x] else want[2][y][x]
                         for x in range(width)] for y in range(height)]
                count = sum(px == (255, 0, 0) and got[2][y][x] != want[2][y][x]
                            for y, row in enumerate(diff) for x, px in enumerate(row))
                if count:
                    problem = '%d pixels differ from the desktop\'s' % count
            if problem:
                os.makedirs(failures_dir, exist_ok=True)
                stem = os.path.join(failures_dir, '%s-%s' % (program, example[:-4]))
                with open(stem + '-page.png', 'wb') as f:
                    f.write(data)
                shutil.copy(reference, stem + '-desktop.png')
                if got[:2] == want[:2]:
                    write_png(stem + '-diff.png', want[0], want[1], diff)
                print('FAIL %s: %s (see %s-*.png)' % (name, problem, stem))
                failed += 1
            else:
                print('ok   %s: %dx%d pixels equal the desktop\'s (%.1f s)' % (name, want[0], want[1], seconds))
                passed += 1
    server.shutdown()
    print('%d passed, %d failed' % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == '__main__':
    sys.exit(main())
