#!/usr/bin/env python3
"""What a page downloads on its first load, gzipped as a web server would send it: every file the
page fetched (the document, its script and style, the program, its input, its fonts) until the
program's run is done, each compressed with gzip -9.

Usage: bench/web/download_size.py SITE_DIR [QUERY]
  (default query: program=depthwalk&input=graph-small.txt&autostart=1&dump=1)
"""
import gzip
import os
import sys
import tempfile
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'tests', 'web'))
import browser  # noqa: E402
import page_test  # noqa: E402


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    site = os.path.abspath(sys.argv[1])
    query = sys.argv[2] if len(sys.argv) > 2 else 'program=depthwalk&input=graph-small.txt&autostart=1&dump=1'
    server = page_test.serve(site)
    url = 'http://127.0.0.1:%d/index.html?%s' % (server.server_address[1], query)
    with tempfile.TemporaryDirectory() as profile:
        chromium = browser.Browser(profile)
        try:
            page = chromium.page(url)
            page.wait_for("document.getElementById('lumeq-dump').textContent.length > 0", 300, 'the run')
            fetched = page.js("[location.href].concat(performance.getEntriesByType('resource')"
                              ".map(function (e) { return e.name; }))")
            first_frame = page.js('window.lumeqStats.firstFrameMs')
        finally:
            chromium.close()
    server.shutdown()
    total_raw = total_gzip = 0
    for address in sorted(set(fetched)):
        path = urllib.parse.unquote(urllib.parse.urlsplit(address).path).lstrip('/') or 'index.html'
        with open(os.path.join(site, path), 'rb') as f:
            data = f.read()
        packed = len(gzip.compress(data, 9))
        total_raw += len(data)
        total_gzip += packed
        print('%9d %9d  %s' % (len(data), packed, path))
    print('%9d %9d  in all (bytes, then gzipped); first frame %.0f ms after the page was opened'
          % (total_raw, total_gzip, first_frame))
    return 0


if __name__ == '__main__':
    sys.exit(main())
