#!/usr/bin/python3
"""Benchmark, not a test: what the browser build costs a pupil. The bytes of every file in the
site folder (raw, gzip -9 and brotli as the build packs them) and of what the page fetches from a
server that sends the packed copies and from one that sends the files as they are; and, from each
server, the time from navigation to the first useful frame (the page's drawing of the window, with
its explanation to read) and to the window's first complete frame, on a cold and on a warm cache,
and on a warm cache once Chromium has also kept the program's compiled code (KEEP_CODE_NOW).

On a phone's connection by default: 1.6 Mbit/s down, 750 kbit/s up, 150 ms latency
(Network.emulateNetworkConditions) and the processor slowed four times
(Emulation.setCPUThrottlingRate). With --fast, on the loopback at full speed.

The first complete frame is the first frame Chromium composites (watched with its screencast,
which stamps each frame with the time it was swapped) in which every coloured control shows its
colour and each of the square's 25 cells has a letter in it: what the pupil needs to start. Both
servers (tests/browser/serve.py) send index.html with "Cache-Control: no-cache" and the scripts and
the program, named for their content, with "max-age=31536000, immutable", as README's server lines
do, so that a second visit asks for index.html alone, gets "not modified" and takes the rest from
the browser's cache.

Usage: bench/browser.py SITE-DIR [RUNS] [--fast]   (RUNS loads of each kind from each server, 3 if
not given)"""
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


SERVE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'browser', 'serve.py')
PHONE = {'latency': 150, 'downloadThroughput': 1_600_000 // 8, 'uploadThroughput': 750_000 // 8}
CPU_SLOWDOWN = 4


def serve(folder, *options):
    server = subprocess.Popen(['/usr/bin/python3', '-u', SERVE, folder, *options], stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True)
    port = re.search(r'port (\d+)', server.stdout.readline()).group(1)
    return server, 'http://127.0.0.1:%s/' % port


def folder_bytes(folder):
    """(name, raw, gzip -9, brotli) of each file the build made; the packed sizes are those of
    the build's own copies where it made them (else gzip -9 here, and no brotli)."""
    rows = []
    for root, _, files in os.walk(folder):
        for name in sorted(files):
            if name.endswith(('.gz', '.br')):
                continue
            path = os.path.join(root, name)
            with open(path, 'rb') as f:
                data = f.read()
            packed = os.path.getsize(path + '.gz') if os.path.exists(path + '.gz') else len(gzip.compress(data, 9))
            brotli = os.path.getsize(path + '.br') if os.path.exists(path + '.br') else None
            rows.append((os.path.relpath(path, folder), len(data), packed, brotli))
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
        family = re.search(rb'(DejaVu Sans Mono|DejaVu Sans|DejaVu Serif|Liberation [A-Za-z]+|Bifid Serif)', font)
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

    def __init__(self, chrome, url, origin, timeout=120):
        chrome.navigate('about:blank')  # no frame of an earlier load may count
        chrome.call('Page.startScreencast', format='png', everyNthFrame=1)
        chrome.take_events('Page.screencastFrame')
        chrome.call('Network.enable')
        chrome.take_events('Network.loadingFinished')
        chrome.take_events('Network.responseReceived')
        start = time.time()
        chrome.call('Page.navigate', url=url)
        frames = []
        self.first_useful = self.first_frame = None
        deadline = time.monotonic() + timeout
        while self.first_frame is None and time.monotonic() < deadline:
            chrome.pump()
            for frame in chrome.take_events('Page.screencastFrame'):
                # Acknowledged at once, so that Chromium keeps sending; judged afterwards.
                chrome.call('Page.screencastFrameAck', sessionId=frame['sessionId'])
                frames.append(frame)
            while frames and self.first_frame is None:
                frame = frames.pop(0)
                at = frame['metadata']['timestamp'] - start
                if at < 0:
                    continue
                image = png.decode(base64.b64decode(frame['data']))
                if self.first_useful is None and origin.useful(image):
                    self.first_useful = at
                if origin.painted(image):
                    self.first_frame = at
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
        self.wire = sum(self.fetched.values())


class Origin(lesson.Window):
    """The window's place on the page, found once in a load of its own (the layout is static)."""

    def __init__(self, url):
        with cdp.Chromium() as chrome:
            chrome.set_scale(1)
            chrome.navigate(url)
            self.browser, self.scale = chrome, 1
            # The place that counts is the one where the window is complete.
            cdp.wait_until(lambda: self._complete_at(chrome), 60, 0.2, 'a complete window')

    def _complete_at(self, chrome):
        place = chrome.evaluate(lesson.FIND_WINDOW)
        if not place:
            return False
        self.left, self.top, self.width, self.height = place
        self.zoom = self.width / lesson.SIZE[0]
        return self.painted(chrome.screenshot())

    def useful(self, image):
        """The window's place drawn, by the page or by the program: its frame in the window's
        colours and the explanation's first line written."""
        return (self.pixel(image, 4, 276) == 'C0C0FF' and self.pixel(image, 91, 3) == 'FFC080'
                and any(self.pixel(image, x, 290) not in ('FFFFFF', 'C0C0FF') for x in range(14, 200)))


def kb(n):
    return '%.1f kB' % (n / 1000)


def loads(folder, options, origin_url, runs, fast):
    """RUNS cold, warm and kept-code loads from a server started with options: the Watches."""
    server, url = serve(folder, *options)
    try:
        origin = Origin(url)
        cold, warm, kept = [], [], []
        for _ in range(runs):
            with cdp.Chromium() as chrome:  # a new profile: nothing cached
                slow_down(chrome, fast)
                cold.append(Watch(chrome, url, origin))
                warm.append(Watch(chrome, url, origin))  # the same browser again: its cache is warm
            # Again, once Chromium has kept the code it compiled: V8 is told to write its cache as
            # soon as it has new optimised code, not after its timer (see KEEP_CODE_NOW).
            with cdp.Chromium(extra_args=[KEEP_CODE_NOW]) as chrome:
                slow_down(chrome, fast)
                Watch(chrome, url, origin)
                cdp.wait_until(lambda: code_kept(chrome), 60, 0.5, 'the compiled code kept')
                time.sleep(2)  # its later writes, once the window idles
                kept.append(Watch(chrome, url, origin))
        return cold, warm, kept
    finally:
        server.terminate()
        server.wait()


def slow_down(chrome, fast):
    chrome.set_scale(1)
    if not fast:
        chrome.call('Network.enable')
        chrome.call('Network.emulateNetworkConditions', offline=False, **PHONE)
        chrome.call('Emulation.setCPUThrottlingRate', rate=CPU_SLOWDOWN)


# Chromium keeps a module's compiled code (with a mark on every function that ran, compiled again
# at once, off the page's thread, when the code is read back) once V8 has 1 kB of new optimised
# code and 2 s without more. V8 checks that on a timer, and when more code came meanwhile it
# reschedules the check with the milliseconds still to wait taken as seconds (Chromium 156): the
# program's start tiers code up for a few hundred milliseconds, so the cache is written minutes
# into the first visit (254 s at full speed, 1,113 s with the processor slowed four times).
# Without the timer it is written at once: the same cache, sooner.
KEEP_CODE_NOW = '--js-flags=--wasm-caching-timeout-ms=0'


def code_kept(chrome):
    folder = os.path.join(chrome.profile, 'Default', 'Code Cache', 'wasm')
    return any(os.path.getsize(os.path.join(root, f)) > 100_000
               for root, _, files in os.walk(folder) for f in files)


def summary(what, values):
    done = [v for v in values if v is not None]
    if not done:
        return '%s: never (%d loads)' % (what, len(values))
    return '%s: median %.0f ms (min %.0f, max %.0f, %d of %d loads)' % (
        what, 1000 * statistics.median(done), 1000 * min(done), 1000 * max(done), len(done), len(values))


def main():
    arguments = [a for a in sys.argv[1:] if not a.startswith('--')]
    fast = '--fast' in sys.argv[1:]
    folder = arguments[0]
    runs = int(arguments[1]) if len(arguments) > 1 else 3
    rows = folder_bytes(folder)
    print('Site folder %s:' % folder)
    print('  %-28s %12s %12s %12s' % ('file', 'raw', 'gzip -9', 'brotli'))
    for name, raw, packed, brotli in sorted(rows, key=lambda r: -r[1]):
        print('  %-28s %12s %12s %12s' % (name, kb(raw), kb(packed), kb(brotli) if brotli else '-'))
    program = next(n for n in os.listdir(folder) if re.fullmatch(r'bifid\.[0-9a-f]{12}\.wasm', n))
    print('%s by part:' % program)
    for name, raw, packed in wasm_parts(os.path.join(folder, program)):
        print('  %-28s %12s %12s' % (name, kb(raw), kb(packed)))
    print('Connection: %s' % ('the loopback, at full speed' if fast else
                              '%.1f Mbit/s down, %.2f up, %d ms, processor %d x slower' % (
                                  PHONE['downloadThroughput'] * 8e-6, PHONE['uploadThroughput'] * 8e-6,
                                  PHONE['latency'], CPU_SLOWDOWN)))
    complete = True
    for what, options in (('packed copies (brotli)', ()), ('the files as they are', ('--plain',))):
        cold, warm, kept = loads(folder, options, None, runs, fast)
        print('From a server that sends %s:' % what)
        for visit, watches in (('cold', cold), ('second visit', warm),
                               ('second visit, compiled code kept', kept)):
            print('  %s: %s over the wire (%s)' % (visit, kb(statistics.median(w.wire for w in watches)),
                                                  ', '.join('%s %s' % (n, kb(b)) for n, b in
                                                            sorted(watches[-1].fetched.items()))))
            print('    ' + summary('first useful frame', [w.first_useful for w in watches]))
            print('    ' + summary('first complete frame', [w.first_frame for w in watches]))
            complete = complete and all(w.first_frame is not None for w in watches)
        print('  resource timeline of the last cold load (ms from navigation start):')
        for name, begin, end, transfer, body in cold[-1].resources:
            print('    %-26s %8.0f %8.0f  (%s over the wire)' % (name, begin, end, kb(transfer)))
    server, url = serve(folder, '--plain')
    try:
        with cdp.Chromium() as chrome:
            chrome.navigate(url + 'licenses/index.html')  # same origin, no program running
            compile_ms = [chrome.evaluate(COMPILE_ALONE % (url + program), await_promise=True) for _ in range(runs)]
        print('WebAssembly.compile of %s alone, full speed: median %.0f ms (%d runs)' % (
            program, statistics.median(compile_ms), runs))
    finally:
        server.terminate()
        server.wait()
    return 0 if complete else 1


if __name__ == '__main__':
    sys.exit(main())
