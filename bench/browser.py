#!/usr/bin/python3
"""Benchmark, not a test: what the page costs a pupil on a phone. The bytes of every file in the
site folder (raw, gzip -9 and brotli as the build packs them); then, from a server that sends the
packed copies and from one that sends the files as they are (tests/browser/serve.py, both with
README's caching), for cold loads (a new profile) and second visits (the same browser again):
the bytes over the wire, the time from navigation to the lesson ready (the square shown and the
buttons enabled: the page's own "bifid-ready" mark), and the longest task on the main thread
while loading; and, once ready, a press of "Криптирай" with forty letters in the box, from the
click to the page updated and laid out.

On a phone's connection by default: 1.6 Mbit/s down, 750 kbit/s up, 150 ms latency
(Network.emulateNetworkConditions) and the processor slowed four times
(Emulation.setCPUThrottlingRate). With --fast, on the loopback at full speed.

Usage: bench/browser.py SITE-DIR [RUNS] [--fast]   (RUNS loads of each kind from each server, 3 if
not given)"""
import gzip
import json
import os
import re
import statistics
import subprocess
import sys

sys.dont_write_bytecode = True  # the clients' folder is source, not a cache
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'browser'))
import cdp  # noqa: E402

SERVE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'browser', 'serve.py')
PHONE = {'latency': 150, 'downloadThroughput': 1_600_000 // 8, 'uploadThroughput': 750_000 // 8}
CPU_SLOWDOWN = 4
PRESSES = 20

# Every long task from the page's first script on (the observer is there before the page is).
WATCH_TASKS = """globalThis.bifidTasks = [];
new PerformanceObserver(list => bifidTasks.push(...list.getEntries().map(e => e.duration)))
  .observe({ type: 'longtask' });"""
READY_AT = """(() => { const m = performance.getEntriesByName('bifid-ready')[0];
  return m ? JSON.stringify([m.startTime, Math.max(0, ...bifidTasks)]) : null; })()"""
# One press: the click to the page updated and laid out (reading a size forces the layout); each
# press another forty letters than the last, so that every row changes.
PRESS = """(() => {
  const input = document.getElementById('input');
  globalThis.bifidPress = (globalThis.bifidPress || 0) + 1;
  input.value = (bifidPress % 2 ? 'abcdefghij' : 'klmnopqrst').repeat(4);
  input.dispatchEvent(new Event('input'));
  const start = performance.now();
  document.getElementById('encrypt').click();
  document.getElementById('list-4').getBoundingClientRect();
  return performance.now() - start;
})()"""


def serve(folder, *options):
    server = subprocess.Popen(['/usr/bin/python3', '-u', SERVE, folder, *options], stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True)
    port = re.search(r'port (\d+)', server.stdout.readline()).group(1)
    return server, 'http://127.0.0.1:%s/' % port


def folder_bytes(folder):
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


class Load:
    """One navigation, to the lesson ready."""

    def __init__(self, chrome, url, timeout=60):
        chrome.navigate('about:blank')
        chrome.call('Network.enable')
        chrome.take_events('Network.loadingFinished')
        chrome.take_events('Network.responseReceived')
        chrome.navigate(url, wait_load=False)
        ready = cdp.wait_until(lambda: chrome.evaluate(READY_AT), timeout, 0.05, 'the lesson ready')
        self.ready, self.longest_task = (v / 1000 for v in json.loads(ready))
        chrome.pump()
        urls = {e['requestId']: e['response']['url'] for e in chrome.take_events('Network.responseReceived')}
        self.fetched = {}
        for e in chrome.take_events('Network.loadingFinished'):
            if urls.get(e['requestId'], '').startswith('http'):
                self.fetched[urls[e['requestId']].split('/')[-1] or 'index.html'] = e['encodedDataLength']
        self.wire = sum(self.fetched.values())


def browser(fast):
    chrome = cdp.Chromium()
    chrome.call('Page.addScriptToEvaluateOnNewDocument', source=WATCH_TASKS)
    if not fast:
        chrome.call('Network.enable')
        chrome.call('Network.emulateNetworkConditions', offline=False, **PHONE)
        chrome.call('Emulation.setCPUThrottlingRate', rate=CPU_SLOWDOWN)
    return chrome


def kb(n):
    return '%.1f kB' % (n / 1000)


def summary(what, values, unit=1000, suffix='ms'):
    return '%s: median %.0f %s (min %.0f, max %.0f, %d loads)' % (
        what, unit * statistics.median(values), suffix, unit * min(values), unit * max(values), len(values))


def main():
    arguments = [a for a in sys.argv[1:] if not a.startswith('--')]
    fast = '--fast' in sys.argv[1:]
    folder = arguments[0]
    runs = int(arguments[1]) if len(arguments) > 1 else 3
    print('Site folder %s:' % folder)
    print('  %-32s %12s %12s %12s' % ('file', 'raw', 'gzip -9', 'brotli'))
    for name, raw, packed, brotli in sorted(folder_bytes(folder), key=lambda r: -r[1]):
        print('  %-32s %12s %12s %12s' % (name, kb(raw), kb(packed), kb(brotli) if brotli else '-'))
    print('Connection: %s' % ('the loopback, at full speed' if fast else
                              '%.1f Mbit/s down, %.2f up, %d ms, processor %d x slower' % (
                                  PHONE['downloadThroughput'] * 8e-6, PHONE['uploadThroughput'] * 8e-6,
                                  PHONE['latency'], CPU_SLOWDOWN)))
    for what, options in (('packed copies (brotli)', ()), ('the files as they are', ('--plain',))):
        server, url = serve(folder, *options)
        cold, warm, presses = [], [], []
        try:
            for _ in range(runs):
                with browser(fast) as chrome:
                    cold.append(Load(chrome, url))
                    warm.append(Load(chrome, url))
                    presses += [chrome.evaluate(PRESS) for _ in range(PRESSES)]
        finally:
            server.terminate()
            server.wait()
        print('From a server that sends %s:' % what)
        for visit, loads in (('cold', cold), ('second visit', warm)):
            print('  %s: %s over the wire (%s)' % (visit, kb(statistics.median(w.wire for w in loads)),
                                                  ', '.join('%s %s' % (n, kb(b)) for n, b in
                                                            sorted(loads[-1].fetched.items()))))
            print('    ' + summary('lesson ready', [w.ready for w in loads]))
            print('    ' + summary('longest task while loading', [w.longest_task for w in loads]))
        print('  ' + summary('a press of "Криптирай" with 40 letters, to the page laid out',
                             [p / 1000 for p in presses]).replace('loads', 'presses'))
    return 0


if __name__ == '__main__':
    sys.exit(main())
