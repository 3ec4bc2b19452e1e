"""A small client for Chromium's DevTools protocol: starts a headless Chromium of its own on
127.0.0.1 and drives one page as a pupil would (keys, mouse, screenshots) and as a screen reader
sees it (the accessibility tree). Standard library and Debian's python3-websocket only."""
import base64
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.request

import websocket

import png

# The keys the tests type that are not printable characters: DOM key, code, Windows key code.
_NAMED_KEYS = {
    'Enter': ('Enter', 'Enter', 13), 'Tab': ('Tab', 'Tab', 9), 'Backspace': ('Backspace', 'Backspace', 8),
    'Escape': ('Escape', 'Escape', 27), 'Delete': ('Delete', 'Delete', 46),
    'ArrowUp': ('ArrowUp', 'ArrowUp', 38), 'ArrowDown': ('ArrowDown', 'ArrowDown', 40),
    'ArrowLeft': ('ArrowLeft', 'ArrowLeft', 37), 'ArrowRight': ('ArrowRight', 'ArrowRight', 39),
    'Home': ('Home', 'Home', 36), 'End': ('End', 'End', 35),
    'PageUp': ('PageUp', 'PageUp', 33), 'PageDown': ('PageDown', 'PageDown', 34),
}
_PUNCTUATION = {' ': ('Space', 32, False), ',': ('Comma', 188, False), '.': ('Period', 190, False),
                '!': ('Digit1', 49, True), '?': ('Slash', 191, True), '-': ('Minus', 189, False)}
SHIFT, CTRL = 8, 2

# A test stopped from outside (a timeout, ^C) still ends its browsers: they run in sessions of
# their own, so only the context managers' exits reach them.
signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))


def key_for(char):
    """The DOM key event fields a US keyboard gives for one printable character."""
    if char.isascii() and char.isalpha():
        return {'key': char, 'code': 'Key' + char.upper(), 'windowsVirtualKeyCode': ord(char.upper()),
                'modifiers': SHIFT if char.isupper() else 0}
    if char.isascii() and char.isdigit():
        return {'key': char, 'code': 'Digit' + char, 'windowsVirtualKeyCode': ord(char), 'modifiers': 0}
    if char in _PUNCTUATION:
        code, vk, shifted = _PUNCTUATION[char]
        return {'key': char, 'code': code, 'windowsVirtualKeyCode': vk, 'modifiers': SHIFT if shifted else 0}
    return {'key': char, 'code': '', 'windowsVirtualKeyCode': 0, 'modifiers': 0}


def wait_until(condition, timeout=20.0, interval=0.1, what='condition'):
    """condition() until it returns something true; that value. TimeoutError after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError('timed out waiting for ' + what)
        time.sleep(interval)


class ProtocolError(Exception):
    pass


class Browser:
    """What the two browsers' clients share: a browser in a process group of its own with a profile
    of its own, and one websocket carrying numbered commands and their answers. A context manager:
    leaving it ends the browser and removes its profile."""

    process = None
    profile = None
    _ws = None
    _next_id = 0

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        self._end()

    def _command(self, method, params, error_of):
        """Sends one command and returns its result; error_of(answer) names the error of an answer
        that reports one. Other messages meanwhile go to _other."""
        self._next_id += 1
        ident = self._next_id
        self._ws.send(json.dumps({'id': ident, 'method': method, 'params': params}))
        while True:
            message = json.loads(self._ws.recv())
            if message.get('id') == ident:
                error = error_of(message)
                if error:
                    raise ProtocolError('%s: %s' % (method, error))
                return message.get('result', {})
            self._other(message)

    def _other(self, message):
        pass

    def _end(self):
        if self._ws:
            try:
                self._ws.close()
            except Exception:
                pass
            self._ws = None
        if self.process is not None and self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()
        if self.profile:
            shutil.rmtree(self.profile, ignore_errors=True)


class Chromium(Browser):
    """One headless Chromium with one page."""

    def __init__(self, width=800, height=600, binary='/usr/bin/chromium', extra_args=(), headless=True):
        self.profile = tempfile.mkdtemp(prefix='bifid-chromium-')
        args = [binary] + (['--headless'] if headless else []) + ['--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--remote-debugging-address=127.0.0.1',
                '--remote-debugging-port=0', '--user-data-dir=' + self.profile,
                '--window-size=%d,%d' % (width, height)]
        if os.geteuid() == 0:
            args.append('--no-sandbox')  # Chromium refuses to start its sandbox as root
        args += list(extra_args)
        if not any(arg.startswith('--app=') for arg in extra_args):
            args.append('about:blank')
        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, start_new_session=True)
        self._next_id = 0
        self._events = []
        try:
            port_file = os.path.join(self.profile, 'DevToolsActivePort')
            wait_until(lambda: self._port_written(port_file), 30, what='DevToolsActivePort')
            with open(port_file) as f:
                self.port = int(f.readline())
            self.origin = 'http://127.0.0.1:%d' % self.port
            page = wait_until(self._first_page, 30, what='a page target')
            self._ws = websocket.create_connection(page['webSocketDebuggerUrl'], suppress_origin=True,
                                                   timeout=60)
            for domain in ('Page', 'Runtime'):
                self.call(domain + '.enable')
        except BaseException:
            self.close()
            raise

    def _port_written(self, path):
        if self.process.poll() is not None:
            raise RuntimeError('chromium exited with %s' % self.process.returncode)
        try:
            with open(path) as f:
                return len(f.read().splitlines()) >= 2
        except FileNotFoundError:
            return False

    def _first_page(self):
        with urllib.request.urlopen(self.origin + '/json/list', timeout=5) as r:
            pages = [t for t in json.load(r) if t.get('type') == 'page']
        return pages[0] if pages else None

    # The protocol itself.
    def call(self, method, **params):
        """Sends one command and returns its result; events that arrive meanwhile are kept."""
        return self._command(method, params, lambda answer: answer.get('error'))

    def _other(self, message):
        if 'method' in message:
            self._events.append(message)

    def console(self):
        """The texts the page has written to its console so far (kept, not taken)."""
        self.pump()
        return [' '.join(str(a.get('value', a.get('description', ''))) for a in e['params'].get('args', []))
                for e in self._events if e['method'] == 'Runtime.consoleAPICalled']

    def take_events(self, method):
        """The events of one kind received so far, removed from the queue."""
        taken = [e['params'] for e in self._events if e['method'] == method]
        self._events = [e for e in self._events if e['method'] != method]
        return taken

    # Pages and scripts.
    def navigate(self, url, wait_load=True, timeout=30):
        self.take_events('Page.loadEventFired')
        result = self.call('Page.navigate', url=url)
        if result.get('errorText'):
            raise ProtocolError('navigation to %s failed: %s' % (url, result['errorText']))
        if wait_load:
            wait_until(lambda: self.pump() or self.take_events('Page.loadEventFired'), timeout,
                       what='the load event of ' + url)

    def pump(self):
        """Reads the events waiting on the socket into the queue, without sending a command."""
        self._ws.settimeout(0.05)
        try:
            while True:
                message = json.loads(self._ws.recv())
                if 'method' in message:
                    self._events.append(message)
        except websocket.WebSocketTimeoutException:
            pass
        finally:
            self._ws.settimeout(60)
        return None

    def evaluate(self, expression, await_promise=False):
        """The value of a JavaScript expression in the page (JSON-able values only)."""
        result = self.call('Runtime.evaluate', expression=expression, returnByValue=True,
                           awaitPromise=await_promise, userGesture=True)
        if 'exceptionDetails' in result:
            raise ProtocolError('script failed: %s' % result['exceptionDetails'].get('exception', {})
                                .get('description', result['exceptionDetails'].get('text')))
        return result['result'].get('value')

    def wait_for(self, expression, timeout=20, what=None):
        """Polls a JavaScript expression until it is truthy; its value."""
        return wait_until(lambda: self.evaluate(expression), timeout, what=what or expression)

    # What the pupil sees and does.
    def screenshot(self, clip=None):
        """The page as decoded PNG (device pixels; clip, in CSS pixels, as {x, y, width, height})."""
        params = {'format': 'png', 'fromSurface': True}
        if clip:
            params['clip'] = dict(clip, scale=1)
        return png.decode(base64.b64decode(self.call('Page.captureScreenshot', **params)['data']))

    def screenshot_png(self):
        return base64.b64decode(self.call('Page.captureScreenshot', format='png')['data'])

    def set_scale(self, factor, width=800, height=600):
        """Emulates a screen of device pixel ratio factor (1, 1.5, 2) for the page."""
        self.call('Emulation.setDeviceMetricsOverride', width=width, height=height,
                  deviceScaleFactor=factor, mobile=False)

    def set_phone(self, width, height, factor):
        """Emulates a phone's screen (CSS pixels, device pixel ratio) with touch and no mouse."""
        self.call('Emulation.setDeviceMetricsOverride', width=width, height=height,
                  deviceScaleFactor=factor, mobile=True)
        self.call('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)

    def tap(self, x, y):
        """A tap of one finger at (x, y) in CSS pixels of the page."""
        point = {'x': x, 'y': y, 'radiusX': 4, 'radiusY': 4, 'force': 1, 'id': 1}
        self.call('Input.dispatchTouchEvent', type='touchStart', touchPoints=[point])
        self.call('Input.dispatchTouchEvent', type='touchEnd', touchPoints=[])

    def mouse(self, x, y, button='left', clicks=1):
        """A click at (x, y) in CSS pixels of the page."""
        self.call('Input.dispatchMouseEvent', type='mouseMoved', x=x, y=y)
        for kind in ('mousePressed', 'mouseReleased'):
            self.call('Input.dispatchMouseEvent', type=kind, x=x, y=y, button=button, clickCount=clicks,
                      buttons=0 if kind == 'mouseReleased' else {'left': 1, 'right': 2, 'middle': 4}[button])

    def press(self, name, modifiers=0):
        """A named key (Enter, Tab, ArrowDown, ...) or one character, with optional modifiers."""
        if name in _NAMED_KEYS:
            key, code, vk = _NAMED_KEYS[name]
            fields = {'key': key, 'code': code, 'windowsVirtualKeyCode': vk, 'modifiers': modifiers}
            text = '\r' if name == 'Enter' else ''
        else:
            fields = key_for(name)
            fields['modifiers'] |= modifiers
            text = name if not fields['modifiers'] & CTRL else ''
            if fields['modifiers'] & CTRL:
                fields['key'] = name.lower()
        if text:
            self.call('Input.dispatchKeyEvent', type='keyDown', text=text, unmodifiedText=text, **fields)
        else:
            self.call('Input.dispatchKeyEvent', type='rawKeyDown', **fields)
        self.call('Input.dispatchKeyEvent', type='keyUp', **fields)

    def type_text(self, text):
        for char in text:
            self.press(char)

    # What a screen reader sees.
    def accessibility_tree(self):
        """Every node of the page's accessibility tree, as the protocol gives them."""
        self.call('Accessibility.enable')
        return self.call('Accessibility.getFullAXTree')['nodes']
