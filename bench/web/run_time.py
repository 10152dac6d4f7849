#!/usr/bin/env python3
"""How long a whole run takes on the page and on the desktop, at Fast (the speed a run starts
with), from the same input: from the program's first frame to the view's last one, and the
view's frames per second. The page runs in headless Chromium in real time, the desktop program
on a private Xvfb with LD_PRELOAD=present_clock.so noting its frames.

Usage: bench/web/run_time.py SITE_DIR DESKTOP_BIN_DIR [PROGRAM [INPUT [VIEW TITLE]]]
  (default: depthwalk examples/graph-complete-100.txt "GraphView: Depth First Search")
Needs Xvfb, gcc and the chromium of tests/web/browser.py.
"""
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'tests', 'web'))
import browser  # noqa: E402
import page_test  # noqa: E402

# The view shows no frame for this long once the run is over (the console's cursor may).
STILL_S = 3.0


def page_run(site, program, input_name, title):
    server = page_test.serve(site)
    url = 'http://127.0.0.1:%d/index.html?program=%s&input=%s&autostart=1&dump=1' % (
        server.server_address[1], program, input_name)
    with tempfile.TemporaryDirectory() as profile:
        chromium = browser.Browser(profile)
        try:
            page = chromium.page(url)
            page.wait_for("document.getElementById('lumeq-dump').textContent.length > 0", 600, 'the run')
            stats = page.js('window.lumeqStats')
            frames = page.js('window.lumeqStats.byWindow[%r] || 0' % title)
        finally:
            chromium.close()
    server.shutdown()
    first, last = stats['firstFrameMs'] / 1000, stats['lastByWindow'][title] / 1000
    return first, last - first, frames


def desktop_run(tools, program, input_path, title):
    with tempfile.TemporaryDirectory() as scratch:
        shim = os.path.join(scratch, 'present_clock.so')
        subprocess.run(['gcc', '-O2', '-shared', '-fPIC', '-o', shim,
                        os.path.join(HERE, 'present_clock.c'), '-ldl'], check=True)
        clock = os.path.join(scratch, 'clock')
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(['Xvfb', '-displayfd', str(write_fd), '-screen', '0', '1280x1024x24',
                                 '-nolisten', 'tcp'], pass_fds=(write_fd,),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        display = os.read(read_fd, 64).decode().strip()
        os.close(read_fd)
        env = dict(os.environ, DISPLAY=':' + display, LD_PRELOAD=shim, LUMEQ_PRESENT_CLOCK=clock,
                   LUMEQ_PRESENT_TITLE=title)
        try:
            with open(input_path, 'rb') as given:
                run = subprocess.Popen([os.path.join(tools, program), '--start'], stdin=given, env=env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            seen, still_since = None, None
            while True:
                time.sleep(0.2)
                try:
                    with open(clock) as f:
                        fields = f.read().split()
                except OSError:
                    fields = []
                if len(fields) == 4 and fields[2] != '-':
                    if fields[2] != seen:
                        seen, still_since = fields[2], time.monotonic()
                    elif time.monotonic() - still_since > STILL_S:
                        break
                if run.poll() is not None:
                    sys.exit('run_time: %s ended before its run did (exit code %d): %s'
                             % (program, run.returncode, run.stderr.read().decode(errors='replace')))
            run.terminate()
            run.wait()
        finally:
            xvfb.terminate()
            xvfb.wait()
    first, last, frames = float(fields[0]), float(fields[2]), int(fields[3])
    return None, last - first, frames


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    site, tools = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    program = sys.argv[3] if len(sys.argv) > 3 else 'depthwalk'
    input_path = sys.argv[4] if len(sys.argv) > 4 else os.path.join(HERE, '..', '..', 'examples',
                                                                    'graph-complete-100.txt')
    title = sys.argv[5] if len(sys.argv) > 5 else 'GraphView: Depth First Search'
    _, desktop_s, desktop_frames = desktop_run(tools, program, input_path, title)
    print('desktop: %.2f s, %d view frames, %.2f a second' % (desktop_s, desktop_frames,
                                                              desktop_frames / desktop_s))
    first, page_s, page_frames = page_run(site, program, os.path.basename(input_path), title)
    print('page:    %.2f s, %d view frames, %.2f a second (first frame after %.2f s)'
          % (page_s, page_frames, page_frames / page_s, first))
    print('page / desktop: %.3f' % (page_s / desktop_s))
    return 0


if __name__ == '__main__':
    sys.exit(main())
