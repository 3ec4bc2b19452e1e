#!/usr/bin/python3
"""The page in headless Chromium over the DevTools protocol: readable before its rules arrive and
its controls enabled once they are; at a desktop width every control at its place in the
desktop's layout table, in its colours and face; the lesson by real keys and clicks, checked
against the cipher worked out here; Tab through the desktop's stops, on to the page's link and
out; and every failure told in Bulgarian with what to do.
Usage: test_chromium.py SITE-URL BROKEN-URL PACKED-URL CUT-URL SLOW-URL NO-SCRIPT-URL CUT-SCRIPT-URL
       SITE-DIR   (see run.sh)"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import checks  # noqa: E402
import lesson  # noqa: E402

site, broken, packed, cut, slow, no_script, cut_script, folder = sys.argv[1:9]


def near(what, expected, actual, within=3):
    off = max(abs(a - b) for a, b in zip(expected, actual))
    checks.check('%s within %d px of its place' % (what, within), True, off <= within)
    if off > within:
        print('         (at %s, the table says %s)' % ([round(v, 1) for v in actual], list(expected)))


with cdp.Chromium(width=800, height=600) as chromium:
    # The module held back: the page is there to read, its controls waiting.
    chromium.call('Fetch.enable', patterns=[{'urlPattern': '*.wasm'}])
    chromium.navigate(packed, wait_load=False)
    paused = cdp.wait_until(lambda: chromium.pump() or chromium.take_events('Fetch.requestPaused'), 20,
                            what='the request for the module')
    chromium.wait_for("document.readyState === 'complete'")
    before = chromium.evaluate("""JSON.stringify([
      document.querySelector('h1').textContent,
      [...document.querySelectorAll('label, .header, caption')].map(e => e.textContent),
      document.querySelectorAll('#explanation p').length,
      ['input', 'encrypt', 'clear'].map(id => document.getElementById(id).disabled),
      document.getElementById('status').textContent])""")
    checks.check('before the module: the title, captions, headers, explanation; controls waiting, loading told',
                 '["Информатика - двуделен шифър, cipher Bifid",["текст за криптиране:","криптиран текст:",'
                 '"Polybius квадрат","Буква","Номер","Шифър","Буква"],12,[true,true,true],'
                 '"Програмата се зарежда…"]', before)
    chromium.call('Fetch.continueRequest', requestId=paused[0]['requestId'])
    chromium.call('Fetch.disable')
    chromium.wait_for(lesson.READY, 30, 'the lesson to be ready')
    checks.check('once the module is there the controls are enabled, the output read-only, nothing told',
                 '[false,false,false,true,""]', chromium.evaluate(
                     "JSON.stringify([...['input', 'encrypt', 'clear'].map(id => document.getElementById(id).disabled), "
                     "document.getElementById('output').readOnly, document.getElementById('status').textContent])"))
    checks.check('the title names the publisher', 'www.example.edu Информатика - криптиране',
                 chromium.evaluate('document.title'))

    # The window's layout at a desktop width, each place relative to the window's corner.
    chromium.evaluate('document.fonts.ready.then(() => true)', await_promise=True)
    window = lesson.rect(chromium, "document.getElementById('window')")
    checks.check('the window is the desktop window\'s size', lesson.WINDOW, tuple(round(v) for v in window[2:]))
    width = chromium.evaluate('document.documentElement.clientWidth')
    checks.check('and centred', True, abs(window[0] - (width - window[2]) / 2) <= 1)
    for element, place in lesson.PLACES.items():
        at = lesson.rect(chromium, "document.getElementById('%s')" % element)
        near(element, place, (at[0] - window[0], at[1] - window[1], at[2], at[3]))
    frame = lesson.rect(chromium, "document.getElementById('frame')")
    cells = [lesson.rect(chromium, "document.querySelectorAll('#square tbody td')[%d]" % i) for i in (0, 6, 24)]
    for i, at in zip((0, 6, 24), cells):
        near('cell %d' % i, (32 + 24 * (i % 5), 48 + 24 * (i // 5), 20, 20),
             (at[0] - frame[0], at[1] - frame[1], at[2], at[3]))
    for k, kind in ((0, 'col'), (4, 'col'), (0, 'row'), (4, 'row')):
        at = lesson.rect(chromium, "document.querySelectorAll('#square th[scope=%s]')[%d]" % (kind, k))
        near('%s number %d' % (kind, k + 1),
             (32 + 24 * k, 24, 20, 20) if kind == 'col' else (8, 48 + 24 * k, 20, 20),
             (at[0] - frame[0], at[1] - frame[1], at[2], at[3]))
    colour = "getComputedStyle(%s).backgroundColor"
    for element, want in lesson.COLOURS.items():
        checks.check('%s in its colour' % element, want, chromium.evaluate(colour % ("document.getElementById('%s')" % element)))
    checks.check('the cells and numbers in theirs', [lesson.CELL, lesson.NUMBER, lesson.NUMBER],
                 [chromium.evaluate(colour % ("document.querySelector('%s')" % s))
                  for s in ('#square tbody td', '#square th[scope=col]', '#square th[scope=row]')])
    checks.check('every text in the cut face at 16 px', ['"Bifid Serif"', '16px', True],
                 chromium.evaluate("""[getComputedStyle(document.getElementById('input')).fontFamily.split(',')[0],
                   getComputedStyle(document.getElementById('explanation')).fontSize,
                   document.fonts.check('16px "Bifid Serif"', 'Квадрат')]"""))

    # The lesson, by keys and by the mouse.
    def click(element, row=None):
        chromium.mouse(*lesson.centre(chromium, "document.getElementById('%s')%s" % (
            element, '' if row is None else '.children[%d]' % row)))
    lesson.take(chromium, chromium.press, click)
    picked = chromium.evaluate("""(() => { document.getElementById('encrypt').click();
        document.querySelector('#list-1 [role=option]').click();
        const o = document.querySelector('#list-1 [aria-selected=true]');
        return [getComputedStyle(o).backgroundColor, getComputedStyle(o).color]; })()""")
    checks.check('the picked step is white on the blue', [lesson.PICKED, 'rgb(255, 255, 255)'], picked)

    # Tab from the page's top: the desktop's stops, the page's link, then out of the page.
    chromium.navigate(site)
    chromium.wait_for(lesson.READY, 30)
    visited = []
    for _ in range(len(lesson.TAB_ORDER) + 1):
        chromium.press('Tab')
        visited.append(chromium.evaluate("document.activeElement.id || document.activeElement.tagName"))
    checks.check('Tab visits the desktop\'s stops, then the licences link, then leaves the page',
                 lesson.TAB_ORDER + ['BODY'], visited)

    console = [line for line in chromium.console() if 'rror' in line]
    checks.check('the page wrote no error to its console', [], console)

# Every failure, told in Bulgarian with what to do.
FAILURES = [
    ('the module missing (404)', broken, ['сървърът не даде файла bifid.', 'отговор 404', 'Проверете']),
    ('the module cut off', cut, ['Изтеглянето на bifid.', 'прекъсна', 'Заредете страницата отново']),
    ('the script missing', no_script, ['сървърът не даде файла page.', 'отговор 404', 'Проверете']),
    ('the script cut off', cut_script, ['непълен или повреден', 'Заредете страницата отново']),
    ('opened as a file', 'file://%s/index.html' % folder, ['файл от диска', 'уеб сървър']),
]
with cdp.Chromium(width=800, height=600) as chromium:
    for what, url, words in FAILURES:
        chromium.navigate(url)
        told = chromium.wait_for("document.getElementById('status').className === 'failed' && "
                                 "document.getElementById('status').textContent", 30, what)
        checks.check('%s is told with what to do' % what, True, all(w in told for w in words))
        print('         (says: %s)' % told, flush=True)
with cdp.Chromium(width=800, height=600) as chromium:
    # As a policy that switches WebAssembly off leaves it: no WebAssembly object to scripts.
    chromium.call('Page.addScriptToEvaluateOnNewDocument', source='delete globalThis.WebAssembly;')
    chromium.navigate(site)
    told = chromium.wait_for("document.getElementById('status').className === 'failed' && "
                             "document.getElementById('status').textContent", 30)
    checks.check('WebAssembly switched off is told, with what to do', True,
                 'WebAssembly' in told and 'администратора' in told)
    checks.check('and the controls stay disabled', True, chromium.evaluate("document.getElementById('encrypt').disabled"))
checks.done()
