#!/usr/bin/python3
"""Benchmark, not a test: what the browser build costs a pupil. The bytes of every file in the
site folder (raw and gzip -9) and of what the page actually fetches, and the time from navigation
to the window's first complete frame in headless Chromium, with a cold and with a warm cache.

The first complete frame is the first frame Chromium composites (watched with its screencast,
which stamps each frame with the time it was swapped) in which every coloured control shows its
colour and each of the square's 25 cells has a letter in it: what the pupil needs to start.

Usage: bench/browser.py SITE-DIR [RUNS]   (RUNS cold and RUNS warm loads, 5 if not given)"""
import base64
import gzip
import os
import re
import statistics
import struct
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # the clients' folder is source, not a cache
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'browser'))
import cdp  # noqa: E402
import lesson  # noqa: E402
import png  # noqa: E402


def serve(folder):
    server = subprocess.Popen(['/usr/bin/python3', '-u', '-m', 'http.server', '--bind', '127.0.0.1',
                               '--directory', folder, '0'], stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True)
    port = re.search(r' port (\d+) ', server.stdout.readline()).group(1)
    return server, 'http://127.0.0.1:%s/' % port


def folder_bytes(folder):
    rows = []
    for root, _, files in os.walk(folder):
        for name in sorted(files):
            path = os.path.join(root, name)
            with open(path, 'rb') as f:
                data = f.read()
            rows.append((os.path.relpath(path, folder), len(data), len(gzip.compress(data, 9))))
    return rows


def _leb(data, i):
    value = shift = 0
    while True:
        byte = data[i]
        i += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, i


def wasm_parts(path):
    """Where the program's bytes go: its sections, and inside its data the TrueType fonts, each
    raw and gzip -9 (name, raw, packed)."""
    with open(path, 'rb') as f:
        module = f.read()
    parts, i, data = [], 8, b''
    names = {1: 'types', 2: 'imports', 3: 'functions', 7: 'exports', 9: 'elements', 10: 'code', 11: 'data'}
    while i < len(module):
        kind, (size, start) = module[i], _leb(module, i + 1)
        body = module[start:start + size]
        if kind == 11:
            data = body
        if size > 100:
            parts.append(('section ' + names.get(kind, str(kind)), size, len(gzip.compress(body, 9))))
        i = start + size
    for match in re.finditer(rb'\x00\x01\x00\x00\x00[\x08-\x30]', data):
        at, tables, end = match.start(), struct.unpack('>H', data[match.start() + 4:match.start() + 6])[0], 0
        entries = [data[at + 12 + 16 * t:at + 28 + 16 * t] for t in range(tables)]
        if not all(len(e) == 16 and re.fullmatch(rb'[A-Za-z0-9/ ]{4}', e[:4]) for e in entries):
            continue
        tags = {e[:4] for e in entries}
        if b'name' not in tags or b'glyf' not in tags:
            continue
        end = max(struct.unpack('>II', e[8:16])[0] + struct.unpack('>II', e[8:16])[1] for e in entries)
        font = data[at:at + end]
        family = re.search(rb'(DejaVu Sans Mono|DejaVu Sans|DejaVu Serif|Liberation [A-Za-z]+)', font)
        parts.append(('  font in data: ' + (family.group(1).decode() if family else '?'), end,
                      len(gzip.compress(font, 9))))
    return parts


COMPILE_ALONE = """(async () => {
  const bytes = await (await fetch('%s')).arrayBuffer();
  const start = performance.now();
  await WebAssembly.compile(bytes);
  return performance.now() - start;
})()"""


class Watch:
    """One navigation, watched frame by frame until the window is complete."""

    def __init__(self, chrome, url, origin, timeout=60):
        chrome.navigate('about:blank')  # no frame of an earlier load may count
        chrome.call('Page.startScreencast', format='png', everyNthFrame=1)
        chrome.take_events('Page.screencastFrame')
        chrome.call('Network.enable')
        chrome.take_events('Network.loadingFinished')
        chrome.take_events('Network.responseReceived')
        start = time.time()
        chrome.call('Page.navigate', url=url)
        frames = []
        self.first_frame = None
        deadline = time.monotonic() + timeout
        while self.first_frame is None and time.monotonic() < deadline:
            chrome.pump()
            for frame in chrome.take_events('Page.screencastFrame'):
                # Acknowledged at once, so that Chromium keeps sending; judged afterwards.
                chrome.call('Page.screencastFrameAck', sessionId=frame['sessionId'])
                frames.append(frame)
            while frames and self.first_frame is None:
                frame = frames.pop(0)
                image = png.decode(base64.b64decode(frame['data']))
                if frame['metadata']['timestamp'] > start and origin.painted(image):
                    self.first_frame = frame['metadata']['timestamp'] - start
        chrome.call('Page.stopScreencast')
        # Where the time before it went: the page's own timeline of each fetched file.
        self.resources = chrome.evaluate("""performance.getEntriesByType('resource').map(e =>
            [e.name.split('/').pop(), e.startTime, e.responseEnd, e.transferSize, e.encodedBodySize])""")
        chrome.pump()
        self.fetched = {}
        urls = {e['requestId']: e['response']['url'] for e in chrome.take_events('Network.responseReceived')}
        for e in chrome.take_events('Network.loadingFinished'):
            if urls.get(e['requestId'], '').startswith('http'):
                self.fetched[urls[e['requestId']].split('/')[-1] or 'index.html'] = e['encodedDataLength']


class Origin:
    """The window's place on the page, found once in a load of its own (the layout is static)."""

    def __init__(self, url):
        with cdp.Chromium() as chrome:
            chrome.set_scale(1)
            chrome.navigate(url)
            self.scale = 1
            # The page may move the container as its status line goes: the place that counts is
            # the one where the window is complete.
            cdp.wait_until(lambda: self._complete_at(chrome), 60, 0.2, 'a complete window')

    def _complete_at(self, chrome):
        place = chrome.evaluate(lesson.FIND_WINDOW)
        if not place:
            return False
        self.left, self.top = place[:2]
        return self.painted(chrome.screenshot())

    painted = lesson.Window.painted
    pixel = lesson.Window.pixel
    device = lesson.Window.device
    cell_has_letter = lesson.Window.cell_has_letter


def kb(n):
    return '%.1f kB' % (n / 1000)


def main():
    folder = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    rows = folder_bytes(folder)
    print('Site folder %s:' % folder)
    print('  %-28s %12s %12s' % ('file', 'raw', 'gzip -9'))
    for name, raw, packed in sorted(rows, key=lambda r: -r[1]):
        print('  %-28s %12s %12s' % (name, kb(raw), kb(packed)))
    program = os.path.join(folder, 'bifid.wasm')
    if os.path.exists(program):
        print('bifid.wasm by part:')
        for name, raw, packed in wasm_parts(program):
            print('  %-28s %12s %12s' % (name, kb(raw), kb(packed)))
    server, url = serve(folder)
    try:
        origin = Origin(url)
        cold, warm, last = [], [], None
        for _ in range(runs):
            with cdp.Chromium() as chrome:  # a new profile: nothing cached
                chrome.set_scale(1)
                watch = Watch(chrome, url, origin)
                cold.append(watch.first_frame)
                last = watch
                warm_watch = Watch(chrome, url, origin)  # the same browser again: its cache is warm
                warm.append(warm_watch.first_frame)
        fetched = set(last.fetched)
        raw = sum(r[1] for r in rows if os.path.basename(r[0]) in fetched)
        packed = sum(r[2] for r in rows if os.path.basename(r[0]) in fetched)
        print('Fetched by the page: %s (%s); raw %s, gzip -9 %s' % (len(fetched), ', '.join(sorted(fetched)),
                                                                    kb(raw), kb(packed)))
        print('Resource timeline of the last cold load (ms from navigation start):')
        for name, begin, end, transfer, body in last.resources:
            print('  %-28s %8.0f %8.0f  (%s over the wire)' % (name, begin, end, kb(transfer)))
        with cdp.Chromium() as chrome:
            chrome.navigate(url + 'licenses/README.txt')  # same origin, no program running
            compile_ms = [chrome.evaluate(COMPILE_ALONE % (url + 'bifid.wasm'), await_promise=True) for _ in range(runs)]
        print('WebAssembly.compile of bifid.wasm alone: median %.0f ms (%d runs)' % (
            statistics.median(compile_ms), runs))
        for what, values in (('cold', cold), ('warm', warm)):
            done = [v for v in values if v is not None]
            if len(done) < len(values):
                print('%s: %d of %d loads never showed a complete window' % (what, len(values) - len(done), len(values)))
            if done:
                print('First complete frame, %s cache: median %.0f ms (min %.0f, max %.0f, %d loads)' % (
                    what, 1000 * statistics.median(done), 1000 * min(done), 1000 * max(done), len(done)))
        return 0 if all(v is not None for v in cold + warm) else 1
    finally:
        server.terminate()
        server.wait()


if __name__ == '__main__':
    sys.exit(main())
