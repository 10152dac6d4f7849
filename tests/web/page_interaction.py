"""The page used as people use it, in real time in one headless Chromium: typing into the
console (Backspace, Enter, Ctrl+H, Ctrl+M), clicking Start, the keyboard leaving a window and
coming back, a caption click then Space, Ctrl+Q, the picture at device scale 2, the layout at
small and large page sizes, and what the page says for an unknown program or a program's error.

Each check is a function of (page opener, desktop picture maker) that returns None or what is
wrong; page_test.py runs them.
"""
import base64
import time

from browser import BrowserError

# The control panel's buttons in its client pixels: its layout is in units of its font's
# character cell, 8 x 16 pixels for the web build's fonts as for the desktop's.
PANEL_START = (4 * 8, 16 + 14)
PANEL_EMPTY = (300, 52)  # below the speed bar: a click there gives the keyboard, nothing more
PANEL_TITLE = 'Lumeq for Windows'
CONSOLE_TITLE = 'Console'
VIEW_TITLE = 'GraphView: Depth First Search'
TIMELINE_TITLE = 'Timeline'

# A small graph typed by hand: three vertices, a path 0-1-2. Each line is (what is typed, the
# line it makes); a key name in braces is pressed, with 'C-' for Ctrl.
TYPED_GRAPH = [
    ('39{C-h}{C-m}', '3'),
    ('0.2 0.2{Enter}', '0.2 0.2'),
    ('0.8 0.255{Backspace}{Backspace}{Enter}', '0.8 0.2'),
    ('0.5 0.8{Enter}', '0.5 0.8'),
    ('0{Enter}', '0'), ('1{Enter}', '1'), ('0{Enter}', '0'),
    ('1{Enter}', '1'), ('0{Enter}', '0'), ('1{Enter}', '1'),
    ('0{Enter}', '0'), ('17{Backspace}{C-m}', '1'), ('0{Enter}', '0'),
]


def window_rect(page, title, part='canvas'):
    """(x, y, width, height) in CSS pixels of a window's canvas or frame."""
    return page.wait_for(
        "(function () { var f = document.querySelector('.lumeq-window[aria-label=\"%s\"]');"
        " if (!f || f.style.display === 'none') return null;"
        " var r = (%s).getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()"
        % (title, "f.querySelector('canvas')" if part == 'canvas' else 'f'), 30, 'the window ' + title)


def click_in(page, title, x, y):
    left, top, _, _ = window_rect(page, title)
    page.click(left + x, top + y)


def active(page):
    return page.js("(function () { var a = document.activeElement;"
                   " return a ? (a.getAttribute('aria-label') || a.id || a.tagName) : ''; })()")


def wait_until_still(page, after=None, seconds=0.4, longest=60):
    """Waits until no window has shown a frame for a while (and, given a count of frames, until
    more than that many have been shown): the program then waits for a line, or for Start."""
    end = time.monotonic() + longest
    while time.monotonic() < end:
        quiet = page.js("(function () { var s = window.lumeqStats;"
                        " if (%d >= 0 && s.presents <= %d) return 0;"
                        " return performance.now() - (s.lastPresentMs || 0); })()"
                        % ((-1, -1) if after is None else (after, after)))
        if quiet >= seconds * 1000:
            return
        time.sleep(0.05)
    raise BrowserError('the program never became still')


def presents(page, title=None):
    if title is None:
        return page.js("window.lumeqStats.presents")
    return page.js("window.lumeqStats.byWindow[%r] || 0" % title)


def press_typed(page, typed):
    i = 0
    while i < len(typed):
        if typed[i] == '{':
            name = typed[i + 1:typed.index('}', i)]
            i += len(name) + 2
            if name.startswith('C-'):
                page.key(name[2:], ('Control',))
            else:
                page.key(name)
        else:
            page.key(typed[i])
            i += 1


def dumped_picture(page, seconds=120):
    url = page.wait_for("(function () { var t = document.getElementById('lumeq-dump').textContent;"
                        " return t ? t : null; })()", seconds, 'the final picture')
    if not url.startswith('data:image/png;base64,'):
        raise BrowserError('the page wrote no picture: ' + url[:200])
    return base64.b64decode(url.split(',', 1)[1])


def check_typed_run(open_page, desktop, compare):
    """Start clicked, then a graph typed line by line with corrections; the last frame equals
    the desktop's for the corrected lines. Then the keyboard leaves the console and comes back,
    Escape returns it to the page, and Ctrl+Q ends the program."""
    page = open_page('program=depthwalk&dump=1')
    click_in(page, PANEL_TITLE, *PANEL_START)
    click_in(page, CONSOLE_TITLE, 100, 100)
    if active(page) != CONSOLE_TITLE:
        return 'a click in the console did not give it the keyboard (%s has it)' % active(page)
    wait_until_still(page, 0)
    for typed, _ in TYPED_GRAPH:
        # Each line once the program reads again: what is typed while it animates is a shortcut.
        shown = presents(page)
        press_typed(page, typed)
        wait_until_still(page, shown)
    problem = compare(dumped_picture(page), desktop('depthwalk', ''.join(line + '\n' for _, line in TYPED_GRAPH).encode()))
    if problem:
        return 'the typed graph: ' + problem
    # Shift+Tab and Tab step out of the windows to the page's controls and back again.
    click_in(page, PANEL_TITLE, *PANEL_EMPTY)
    seen = []
    for _ in range(4):
        page.key('Tab', ('Shift',))
        seen.append(active(page))
        if page.js("document.getElementById('lumeq-choice').contains(document.activeElement)"):
            break
    else:
        return 'Shift+Tab from the panel never reached the page\'s controls (focus went %s)' % seen
    for _ in range(4):
        page.key('Tab')
        seen.append(active(page))
        if active(page) == PANEL_TITLE:
            break
    else:
        return 'Tab from the page\'s controls never came back to the panel (focus went %s)' % seen
    page.key('Escape')
    if active(page) != 'lumeq-program':
        return 'Escape in a window did not give the keyboard to the page (%s has it)' % active(page)
    click_in(page, PANEL_TITLE, *PANEL_EMPTY)
    page.key('q', ('Control',))
    status = page.wait_for("(function () { var t = document.getElementById('lumeq-status').textContent;"
                           " return t.indexOf('has ended') >= 0 ? t : null; })()", 20, 'the end after Ctrl+Q')
    if 'exit code 0' not in status:
        return 'after Ctrl+Q the page says: ' + status
    page.close()
    return None


def check_caption_then_space(open_page, desktop, compare):
    """A click on a window's caption gives it the keyboard: Space then starts the run."""
    page = open_page('program=depthwalk&input=graph-small.txt')
    left, top, width, _ = window_rect(page, PANEL_TITLE, 'frame')
    wait_until_still(page, 0)
    shown = presents(page, VIEW_TITLE)
    page.click(left + width / 2, top + 10)
    if active(page) != PANEL_TITLE:
        return 'a caption click did not give the panel the keyboard (%s has it)' % active(page)
    time.sleep(0.3)
    if presents(page, VIEW_TITLE) != shown:
        return 'the run went on before Start was pressed'
    page.key(' ')
    try:
        page.wait_for("(window.lumeqStats.byWindow[%r] || 0) > %d" % (VIEW_TITLE, shown + 10), 10,
                      'frames after Space')
    except BrowserError:
        return 'Space after a caption click did not start the run'
    page.close()
    return None


def png_of(data):
    from page_test import png_pixels
    return png_pixels(data)


def check_scale_two(open_page, desktop, compare):
    """At device scale 2 each pixel of a window is an exact 2 x 2 block."""
    page = open_page('program=depthwalk&input=graph-small.txt&autostart=1&dump=1', scale=2)
    dumped_picture(page)
    x, y, width, height = window_rect(page, VIEW_TITLE)
    want = page.js("(function () { var c = document.querySelector('.lumeq-window[aria-label=\"GraphView:"
                   " Depth First Search\"] canvas'); return c.toDataURL('image/png'); })()")
    one = png_of(base64.b64decode(want.split(',', 1)[1]))
    two = png_of(page.screenshot(x, y, width, height))
    if (two[0], two[1]) != (2 * one[0], 2 * one[1]):
        return 'at scale 2 the view shows %dx%d device pixels for %dx%d' % (two[0], two[1], one[0], one[1])
    differ = sum(two[2][yy][xx] != one[2][yy // 2][xx // 2] for yy in range(two[1]) for xx in range(two[0]))
    page.close()
    return None if differ == 0 else '%d device pixels at scale 2 differ from the exact 2x picture' % differ


def check_layout(open_page, desktop, compare):
    """At 800 x 600 and 2560 x 1440 every window lies within the page's width, none covers
    another, each keeps its size; when they all fit they are centred."""
    sizes = {}
    for width, height in ((1280, 1024), (800, 600), (2560, 1440)):
        page = open_page('program=depthwalk&input=graph-small.txt', width=width, height=height)
        window_rect(page, CONSOLE_TITLE)
        window_rect(page, VIEW_TITLE)
        boxes = page.js("Array.from(document.querySelectorAll('.lumeq-window')).map(function (f) {"
                        " var r = f.getBoundingClientRect(), c = f.querySelector('canvas');"
                        " return [f.getAttribute('aria-label'), r.left, r.top, r.right, r.bottom, c.width, c.height]; })")
        page_width = page.js("document.documentElement.clientWidth")
        wide = page.js("document.documentElement.scrollWidth")
        page.close()
        if wide > page_width:
            return 'at %dx%d the page scrolls sideways (%d of %d pixels)' % (width, height, wide, page_width)
        for name, left, top, right, bottom, cw, ch in boxes:
            if left < 0 or right > page_width:
                return 'at %dx%d the window %s is cut off' % (width, height, name)
            if sizes.setdefault(name, (cw, ch)) != (cw, ch):
                return 'at %dx%d the window %s is %dx%d, not %dx%d' % ((width, height, name, cw, ch) + sizes[name])
        for i, a in enumerate(boxes):
            for b in boxes[i + 1:]:
                if a[1] < b[3] and b[1] < a[3] and a[2] < b[4] and b[2] < a[4]:
                    return 'at %dx%d the windows %s and %s overlap' % (width, height, a[0], b[0])
        if width == 2560:
            left = min(b[1] for b in boxes)
            right = max(b[3] for b in boxes)
            if abs(left - (page_width - right)) > 1:
                return 'at 2560x1440 the windows are not centred (%d and %d pixels either side)' % (left, page_width - right)
    return None


def check_messages(open_page, desktop, compare):
    """What the page says when it cannot run something, or when the program writes an error."""
    page = open_page('program=nosuch&dump=1')
    said = page.wait_for("document.getElementById('lumeq-dump').textContent", 20, 'a message')
    status = page.js("document.getElementById('lumeq-status').textContent")
    page.close()
    if not said.startswith('error:') or 'nosuch' not in said or 'nosuch' not in status:
        return 'an unknown program gives the dump "%s" and the status "%s"' % (said[:100], status)
    page = open_page('program=depthwalk&text=1000%0A&autostart=1')
    try:
        page.wait_for("document.getElementById('lumeq-status').textContent.indexOf('Too many vertices') >= 0",
                      30, "the program's error line")
    except BrowserError:
        return "the program's error line is not in the page's status: " + \
            page.js("document.getElementById('lumeq-status').textContent")
    page.close()
    page = open_page('program=depthwalk')
    names = page.wait_for("(function () { var c = document.querySelector('canvas');"
                          " return c ? [document.title, document.querySelector('h1').textContent,"
                          " c.getAttribute('role'), c.getAttribute('aria-label'),"
                          " document.querySelector('.lumeq-close').getAttribute('aria-label'),"
                          " document.body.textContent.indexOf('Press Start, or Space') >= 0] : null; })()",
                          20, 'the windows')
    listed = page.js("fetch('examples/index.json').then(function (r) { return r.json(); })")
    page.close()
    if 'depthwalk' not in names[0] or 'depthwalk' not in names[1]:
        return 'the page\'s title and heading do not name the program: %s' % names[:2]
    if names[2] != 'application' or not names[3] or not names[4].startswith('Close '):
        return 'the windows have no name or role: %s' % names[2:5]
    if not names[5]:
        return 'the page does not say to press Start, or Space'
    if any(not f.endswith('.txt') or f == 'CMakeLists.txt' for f in listed):
        return 'examples/index.json lists what is no input: %s' % listed
    return None


def canvas_picture(page, title):
    return page.js("document.querySelector('.lumeq-window[aria-label=\"%s\"] canvas').toDataURL('image/png')" % title)


def check_timeline(open_page, desktop, compare):
    """T in the panel opens the Timeline window below the view, as on the desktop; a click on
    its bar pauses the run and shows a past frame, End the live one, the same click the same
    past frame again; T hides it."""
    page = open_page('program=depthwalk&input=graph-small.txt&autostart=1')
    page.wait_for("(window.lumeqStats.byWindow[%r] || 0) > 60" % VIEW_TITLE, 30, 'frames of the run')
    click_in(page, PANEL_TITLE, *PANEL_EMPTY)
    page.key('t')
    x, y, width, height = window_rect(page, TIMELINE_TITLE)
    _, view_top, _, view_height = window_rect(page, VIEW_TITLE, 'frame')
    if y < view_top + view_height:
        return 'the timeline is not below the view (%d, the view ends at %d)' % (y, view_top + view_height)
    bar = (x + 8 + (width - 17) / 4, y + height / 2)  # a quarter along the bar

    def view_after(act):
        shown = presents(page, VIEW_TITLE)
        act()
        page.wait_for("(window.lumeqStats.byWindow[%r] || 0) > %d" % (VIEW_TITLE, shown), 10, 'a new picture')
        wait_until_still(page)
        return canvas_picture(page, VIEW_TITLE)

    def to_live():
        click_in(page, PANEL_TITLE, *PANEL_EMPTY)
        page.key('End')

    past = view_after(lambda: page.click(*bar))
    live = view_after(to_live)
    again = view_after(lambda: page.click(*bar))
    if past == live:
        return 'a click on the timeline\'s bar did not show a past frame'
    if again != past:
        return 'the same click on the bar showed another picture'
    click_in(page, PANEL_TITLE, *PANEL_EMPTY)
    page.key('t')
    try:
        page.wait_for("(function () { var f = document.querySelector('.lumeq-window[aria-label=\"%s\"]');"
                      " return !f || f.style.display === 'none'; })()" % TIMELINE_TITLE, 10, 'the timeline hidden')
    except BrowserError:
        return 'T in the panel did not hide the timeline'
    page.close()
    return None


CHECKS = [check_typed_run, check_caption_then_space, check_scale_two, check_layout, check_messages,
          check_timeline]
