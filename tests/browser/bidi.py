"""A small WebDriver BiDi client for Firefox ESR: starts a headless Firefox of its own with a new
profile and speaks BiDi to it directly over its remote-debugging port, with no separate driver."""
import base64
import os
import socket
import subprocess
import tempfile

import websocket

import cdp
import png


def _free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


def _plain(remote):
    # BiDi sends values typed ({'type': 'array', 'value': [...]}); the tests want plain Python.
    kind, value = remote.get('type'), remote.get('value')
    if kind == 'array':
        return [_plain(v) for v in value]
    if kind == 'object':
        return {k if isinstance(k, str) else _plain(k): _plain(v) for k, v in value}
    return value


class Firefox(cdp.Browser):
    """One headless Firefox, one session, one browsing context."""

    def __init__(self, width=800, height=600, binary='/usr/bin/firefox-esr', headless=True, extra_prefs=()):
        self.profile = tempfile.mkdtemp(prefix='bifid-firefox-')
        self.port = _free_port()
        # Quiet start: no first-run pages, updates or telemetry reaching out from the test machine.
        with open(os.path.join(self.profile, 'user.js'), 'w') as prefs:
            for name, value in (('browser.shell.checkDefaultBrowser', 'false'),
                                ('app.update.enabled', 'false'), ('datareporting.policy.dataSubmissionEnabled', 'false'),
                                ('toolkit.telemetry.enabled', 'false'), ('browser.startup.homepage_override.mstone', '"ignore"'),
                                ('network.captive-portal-service.enabled', 'false'),
                                # The tests read what a pupil copies, without the paste prompt.
                                ('dom.events.testing.asyncClipboard', 'true')) + tuple(extra_prefs):
                prefs.write('user_pref("%s", %s);\n' % (name, value))
        self.process = subprocess.Popen(
            [binary] + (['--headless'] if headless else []) + [
                '--remote-debugging-port=%d' % self.port, '--profile', self.profile,
                '--width=%d' % width, '--height=%d' % height, '--no-remote'],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        self._next_id = 0
        self._ws = None
        self.console = []
        try:
            # Firefox refuses a websocket that names an Origin: the client must send none.
            self._ws = cdp.wait_until(self._connect, 60, 0.2, 'the BiDi websocket')
            self.call('session.new', capabilities={})
            self.call('session.subscribe', events=['log.entryAdded'])
            contexts = self.call('browsingContext.getTree')['contexts']
            self.context = contexts[0]['context']
            self.call('browsingContext.setViewport', context=self.context,
                      viewport={'width': width, 'height': height})
        except BaseException:
            self.close()
            raise

    def _connect(self):
        if self.process.poll() is not None:
            raise RuntimeError('firefox exited with %s' % self.process.returncode)
        try:
            return websocket.create_connection('ws://127.0.0.1:%d/session' % self.port,
                                               suppress_origin=True, timeout=60)
        except (ConnectionError, websocket.WebSocketException, OSError):
            return None

    def _other(self, message):
        if message.get('method') == 'log.entryAdded':
            self.console.append(message['params'].get('text') or '')

    def close(self):
        if self._ws:
            try:
                self.call('session.end')
            except Exception:
                pass
        self._end()

    def call(self, method, **params):
        return self._command(method, params, lambda answer: answer.get('type') == 'error' and '%s: %s' % (
            answer.get('error'), answer.get('message')))

    def navigate(self, url):
        self.call('browsingContext.navigate', context=self.context, url=url, wait='complete')

    def evaluate(self, expression):
        """The value of a JavaScript expression (primitives, as BiDi serialises them)."""
        result = self.call('script.evaluate', expression=expression, awaitPromise=True,
                           target={'context': self.context}, userActivation=True)
        if result.get('type') == 'exception':
            raise cdp.ProtocolError('script failed: %s' % result['exceptionDetails'].get('text'))
        return _plain(result['result'])

    def wait_for(self, expression, timeout=20, what=None):
        return cdp.wait_until(lambda: self.evaluate(expression), timeout, what=what or expression)

    def screenshot(self):
        data = self.call('browsingContext.captureScreenshot', context=self.context)['data']
        return png.decode(base64.b64decode(data))

    def _perform(self, *sources):
        self.call('input.performActions', context=self.context, actions=list(sources))

    def mouse(self, x, y, button=0):
        """A click at (x, y) in CSS pixels of the page (button 0 left, 2 right)."""
        self._perform({'type': 'pointer', 'id': 'mouse', 'parameters': {'pointerType': 'mouse'},
                       'actions': [{'type': 'pointerMove', 'x': int(x), 'y': int(y)},
                                   {'type': 'pointerDown', 'button': button},
                                   {'type': 'pointerUp', 'button': button}]})

    # WebDriver's codes for the keys that are not characters.
    KEYS = {'Enter': '\ue007', 'Tab': '\ue004', 'Backspace': '\ue003', 'ArrowDown': '\ue015',
            'ArrowUp': '\ue013', 'Control': '\ue009', 'Home': '\ue011', 'End': '\ue010',
            'PageUp': '\ue00e', 'PageDown': '\ue00f', 'Shift': '\ue008'}

    def type_text(self, text):
        actions = []
        for char in text:
            actions += [{'type': 'keyDown', 'value': char}, {'type': 'keyUp', 'value': char}]
        self._perform({'type': 'key', 'id': 'keyboard', 'actions': actions})

    def press(self, name, ctrl=False):
        value = self.KEYS.get(name, name)
        actions = [{'type': 'keyDown', 'value': value}, {'type': 'keyUp', 'value': value}]
        if ctrl:
            control = self.KEYS['Control']
            actions = [{'type': 'keyDown', 'value': control}] + actions + [{'type': 'keyUp', 'value': control}]
        self._perform({'type': 'key', 'id': 'keyboard', 'actions': actions})
