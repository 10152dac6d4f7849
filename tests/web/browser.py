"""A headless Chromium driven through its DevTools protocol over a pipe (no socket, no
package beyond Python's own): open pages, run script in them, type, click, take screenshots.
"""
import base64
import json
import os
import shutil
import subprocess
import sys
import time


def chromium_path():
    found = os.environ.get('LUMEQ_CHROMIUM') or shutil.which('chromium') or shutil.which('chromium-browser')
    if not found:
        sys.exit('page_test: no chromium on PATH (scripts/setup installs it), nor LUMEQ_CHROMIUM')
    return found


def chromium_command(profile, *extra):
    command = [chromium_path(), '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
               '--disable-background-networking', '--disable-component-update', '--disable-sync',
               '--user-data-dir=' + profile] + list(extra)
    if hasattr(os, 'geteuid') and os.geteuid() == 0:
        command.insert(1, '--no-sandbox')  # Chromium refuses to start as root without it
    return command


class BrowserError(Exception):
    pass


# Key names as the page sees them (KeyboardEvent.key, .code) and the virtual key codes Chromium's
# input pipeline wants for them.
_SPECIAL_KEYS = {
    'Enter': ('Enter', 13, '\r'), 'Backspace': ('Backspace', 8, ''), 'Tab': ('Tab', 9, ''),
    'Escape': ('Escape', 27, ''), ' ': ('Space', 32, ' '), 'ArrowRight': ('ArrowRight', 39, ''),
    'ArrowLeft': ('ArrowLeft', 37, ''),
}
MODIFIER_BITS = {'Alt': 1, 'Control': 2, 'Meta': 4, 'Shift': 8}


class Browser:
    """One Chromium; `page(url)` opens a tab."""

    def __init__(self, profile):
        read_theirs, write_ours = os.pipe()   # our commands: Chromium reads fd 3
        read_ours, write_theirs = os.pipe()   # its answers: Chromium writes fd 4

        def give_pipes():
            os.dup2(read_theirs, 3)
            os.dup2(write_theirs, 4)

        self.process = subprocess.Popen(
            chromium_command(profile, '--remote-debugging-pipe', 'about:blank'),
            pass_fds=(3, 4), preexec_fn=give_pipes,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The originals are not inheritable: the child keeps only its copies at 3 and 4.
        os.close(read_theirs)
        os.close(write_theirs)
        self._out = os.fdopen(write_ours, 'wb', buffering=0)
        self._in = os.fdopen(read_ours, 'rb', buffering=0)
        self._buffer = b''
        self._next_id = 0
        self._events = []

    def close(self):
        try:
            self.call('Browser.close')
        except (BrowserError, OSError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()

    def _read_message(self):
        while b'\0' not in self._buffer:
            chunk = self._in.read(1 << 16)
            if not chunk:
                raise BrowserError('Chromium closed its end of the pipe')
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b'\0', 1)
        return json.loads(message)

    def call(self, method, params=None, session=None):
        self._next_id += 1
        message = {'id': self._next_id, 'method': method, 'params': params or {}}
        if session:
            message['sessionId'] = session
        self._out.write(json.dumps(message).encode() + b'\0')
        while True:
            answer = self._read_message()
            if answer.get('id') == self._next_id:
                if 'error' in answer:
                    raise BrowserError('%s: %s' % (method, answer['error'].get('message')))
                return answer.get('result', {})
            if 'method' in answer:
                self._events.append(answer)

    def page(self, url, width=1280, height=1024, scale=1):
        target = self.call('Target.createTarget', {'url': 'about:blank'})['targetId']
        session = self.call('Target.attachToTarget', {'targetId': target, 'flatten': True})['sessionId']
        page = Page(self, session, target)
        page.call('Emulation.setDeviceMetricsOverride',
                  {'width': width, 'height': height, 'deviceScaleFactor': scale, 'mobile': False})
        page.call('Page.enable')
        page.call('Page.navigate', {'url': url})
        # Until the page has loaded, script would run in the blank page that came before it.
        page.wait_event('Page.loadEventFired', 30)
        return page

    def wait_event(self, method, session, seconds):
        end = time.monotonic() + seconds
        while True:
            for i, event in enumerate(self._events):
                if event.get('method') == method and event.get('sessionId') == session:
                    return self._events.pop(i)
            if time.monotonic() > end:
                raise BrowserError('waited %d s for %s' % (seconds, method))
            self._events.append(self._read_message())


class Page:
    def __init__(self, browser, session, target):
        self.browser, self.session, self.target = browser, session, target

    def call(self, method, params=None):
        return self.browser.call(method, params, self.session)

    def wait_event(self, method, seconds):
        return self.browser.wait_event(method, self.session, seconds)

    def close(self):
        self.browser.call('Target.closeTarget', {'targetId': self.target})

    def js(self, expression):
        """The value of a JavaScript expression in the page (promises are awaited)."""
        done = self.call('Runtime.evaluate', {'expression': expression, 'returnByValue': True,
                                              'awaitPromise': True})
        if 'exceptionDetails' in done:
            raise BrowserError('%s: %s' % (expression, done['exceptionDetails'].get('text')))
        return done['result'].get('value')

    def wait_for(self, expression, seconds=60, what=None):
        """Waits until the expression is truthy in the page; its value."""
        end = time.monotonic() + seconds
        while True:
            value = self.js(expression)
            if value:
                return value
            if time.monotonic() > end:
                raise BrowserError('waited %d s for %s' % (seconds, what or expression))
            time.sleep(0.05)

    def key(self, key, modifiers=()):
        """Presses and releases one key: a character ('a', '3'), or a name ('Enter', 'Tab')."""
        bits = sum(MODIFIER_BITS[m] for m in modifiers)
        if key in _SPECIAL_KEYS:
            code, vk, text = _SPECIAL_KEYS[key]
        elif len(key) == 1 and key.isalpha():
            code, vk, text = 'Key' + key.upper(), ord(key.upper()), key
        elif len(key) == 1 and key.isdigit():
            code, vk, text = 'Digit' + key, ord(key), key
        else:
            code, vk, text = '', 0, key
        if bits & (MODIFIER_BITS['Control'] | MODIFIER_BITS['Alt'] | MODIFIER_BITS['Meta']):
            text = ''
        down = {'type': 'keyDown' if text else 'rawKeyDown', 'key': key, 'code': code,
                'windowsVirtualKeyCode': vk, 'nativeVirtualKeyCode': vk, 'modifiers': bits}
        if text:
            down['text'] = down['unmodifiedText'] = text
        self.call('Input.dispatchKeyEvent', down)
        self.call('Input.dispatchKeyEvent', {'type': 'keyUp', 'key': key, 'code': code,
                                             'windowsVirtualKeyCode': vk,
                                             'nativeVirtualKeyCode': vk, 'modifiers': bits})

    def type(self, text):
        for c in text:
            self.key('Enter' if c == '\n' else c)

    def click(self, x, y):
        for kind in ('mousePressed', 'mouseReleased'):
            self.call('Input.dispatchMouseEvent', {'type': kind, 'x': x, 'y': y, 'button': 'left',
                                                   'buttons': 1 if kind == 'mousePressed' else 0,
                                                   'clickCount': 1})

    def screenshot(self, x, y, width, height):
        """PNG bytes of the page's area in CSS pixels, in device pixels."""
        shot = self.call('Page.captureScreenshot', {'format': 'png', 'captureBeyondViewport': False,
                                                    'clip': {'x': x, 'y': y, 'width': width,
                                                             'height': height, 'scale': 1}})
        return base64.b64decode(shot['data'])
