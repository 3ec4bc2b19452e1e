#!/usr/bin/python3
"""The program in headless Chromium, as a pupil meets it: Qt's context menu in Bulgarian, the page's
Bulgarian messages while it loads (the window's place drawn by the page, the progress shown, few
words spoken) and when it cannot run (each with its likely cause), the window centred and scaled
at whole device pixels with its colours at device pixel ratios 1, 1.1, 1.5 and 2, a lesson with
the keyboard, the icon and the licences page.
Usage: test_chromium.py SITE-URL BROKEN-URL PACKED-URL CUT-URL   (see run.sh)"""
import os
import re
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import checks  # noqa: E402
import lesson  # noqa: E402

site, broken, packed, cut = sys.argv[1:5]
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')

# The page's own words, outside Qt's window: its status line, which gives its messages.
PAGE_TEXT = "(document.getElementById('status') || document.body).textContent.trim()"
CYRILLIC = re.compile('[а-яА-Я]')
# Latin letters a Bulgarian message may still hold: file names, the names of technologies, units.
NAMES = re.compile(r'[\w.-]+\.(wasm|js|html)\b|\b(WebAssembly|JavaScript|MB|kB)\b')


def says_in_bulgarian(text):
    """Bulgarian words, and no Latin ones but names."""
    return bool(text) and bool(CYRILLIC.search(text)) and not re.search('[A-Za-z]{2,}', NAMES.sub('', text))


def open_window(chrome, scale):
    chrome.set_scale(scale)
    chrome.navigate(site)
    return lesson.open_window(chrome, scale)


# Every text the spoken line takes, and every value of the bar, from before the page is parsed.
WATCH_LOADING = """
window.bifidSpoken = [];
window.bifidBar = [];
new MutationObserver(records => {
  const status = document.getElementById('status'), bar = document.getElementById('progress');
  if (status && records.some(r => r.type !== 'attributes' && status.contains(r.target)))
    bifidSpoken.push(status.textContent);
  for (const r of records)
    if (bar && r.target === bar)
      bifidBar.push(bar.value);
}).observe(document, { subtree: true, childList: true, characterData: true, attributeFilter: ['value'] });
"""
# The page's drawing of the window, while the program loads: where it is, and what it shows.
DRAWN = """(() => {
  const drawn = document.getElementById('drawn'), place = document.getElementById('place');
  if (!drawn || drawn.hidden) return null;
  const r = place.getBoundingClientRect(), d = drawn.getBoundingClientRect();
  const loading = document.getElementById('loading').getBoundingClientRect();
  return { place: [r.left, r.top, r.width, r.height], drawn: [d.width, d.height],
           inView: loading.top >= 0 && loading.bottom <= innerHeight && loading.left >= 0 && loading.right <= innerWidth,
           explanation: document.getElementById('explanation').textContent };
})()"""


def loading_message(chrome, url=site):
    # A slow line, so that the download lasts long enough to be seen.
    chrome.call('Network.enable')
    chrome.call('Network.setCacheDisabled', cacheDisabled=True)
    chrome.call('Network.emulateNetworkConditions', offline=False, latency=20,
                downloadThroughput=2_000_000, uploadThroughput=1_000_000)
    watch = chrome.call('Page.addScriptToEvaluateOnNewDocument', source=WATCH_LOADING)['identifier']
    chrome.navigate('about:blank')  # no window of an earlier load may count as this one's
    chrome.navigate(url, wait_load=False)
    seen, drawn = [], None
    # Until the window shows, by the clock: a count of polls ends sooner the faster the machine.
    deadline = time.monotonic() + 90
    while time.monotonic() < deadline:
        text = chrome.evaluate(PAGE_TEXT) if chrome.evaluate('document.body !== null') else ''
        if text and text not in seen:
            seen.append(text)
        drawn = drawn or chrome.evaluate(DRAWN)
        if chrome.evaluate(lesson.FIND_WINDOW) and lesson.Window(chrome).painted(chrome.screenshot()):
            break
    chrome.call('Page.removeScriptToEvaluateOnNewDocument', identifier=watch)
    chrome.call('Network.emulateNetworkConditions', offline=False, latency=0, downloadThroughput=-1,
                uploadThroughput=-1)
    chrome.call('Network.setCacheDisabled', cacheDisabled=False)
    spoken = chrome.evaluate('window.bifidSpoken') or []
    bar = chrome.evaluate('window.bifidBar') or []
    checks.check('while loading, the page says so in Bulgarian', True,
                 bool(seen) and all(map(says_in_bulgarian, seen)))
    checks.check("while loading, the window's place shows the page's drawing of it", True, drawn is not None)
    if drawn:
        checks.check("the drawing is the window's size", [round(v) for v in drawn['place'][2:]],
                     [round(v) for v in drawn['drawn']])
        checks.check('the drawing holds the explanation', True,
                     drawn['explanation'].startswith('Квадратът на Полибий') and drawn['explanation'].count('\n') == 11)
        checks.check('the progress is in view', True, drawn['inView'])
    checks.check('the bar shows the progress byte by byte', True, len(set(bar)) >= 5)
    quarters = [t for t in spoken if re.search(r'\d+ %', t)]
    checks.check('the spoken line gives the download in quarters', True,
                 bool(quarters) and all(re.search(r'\b(0|25|50|75|100) %', t) for t in quarters))
    checks.check('the spoken line changes a few times only', True, 3 <= len(spoken) <= 12)
    stages = list(dict.fromkeys(m.group() for t in spoken if (m := re.search('изтегля|подготвя|тръгва', t))))
    checks.check('the spoken line names each stage in turn', ['изтегля', 'подготвя', 'тръгва'], stages)
    checks.expect('once the program runs, the status line says nothing more', '',
                  lambda: chrome.evaluate("document.getElementById('status').textContent"))
    checks.check("and the page's drawing is gone", None, chrome.evaluate(DRAWN))
    print('         (spoken %d times: %s; the bar took %d values)' % (len(spoken), ' | '.join(spoken), len(set(bar))),
          flush=True)


def failure_message(chrome, url, what, says, never=None, timeout=30):
    """The page's message when the program cannot start: Bulgarian, naming the cause (says, a
    pattern), and not a wrong one (never)."""
    chrome.navigate(url)
    failure = re.compile(r'\bне\b|неуспе|грешка|прекъсна', re.I)

    def message():
        text = chrome.evaluate(PAGE_TEXT)
        return (says_in_bulgarian(text) and bool(failure.search(text)) and bool(re.search(says, text))
                and not (never and re.search(never, text)))
    checks.expect(what + ': the page says why in Bulgarian', True, message, timeout=timeout)
    print('         (says: %s)' % chrome.evaluate(PAGE_TEXT), flush=True)


def colours(chrome, scale):
    window = open_window(chrome, scale)
    if scale == 1:  # what a screen reader announces first: the page's language and title
        checks.check('the page is in Bulgarian', 'bg', chrome.evaluate('document.documentElement.lang'))
        checks.check("the page's title is the window's, with the build's address",
                     os.environ.get('BIFID_PUBLISHER_URL', 'www.example.org') + ' Информатика - криптиране',
                     chrome.evaluate('document.title'))
    checks.check('the window is centred and scaled at whole device pixels at %g' % scale, lesson.ALL_PLACED,
                 lesson.placed(chrome, window, scale))
    image = chrome.screenshot()
    for what, colour, x, y in lesson.COLOURS:
        checks.check('%s at device pixel ratio %g' % (what, scale), colour, window.pixel(image, x, y))
    checks.check('step lists start empty at %g' % scale, 'none', window.lists_show(image))
    # Drawn at the screen's own resolution, not a smaller picture stretched: across the title
    # line's right edge, which falls between device pixels, no pixel blends the two colours.
    left, y = window.device(398, 12)
    right = window.device(404, 12)[0]
    edge = {image.pixel(x, y) for x in range(left, right)}
    checks.check('crisp at %g: the title line ends without a blend' % scale, {'FFC080', 'C0C0FF'}, edge)


def favicon_and_licences(chrome):
    """The icon is the window's, at the page's own address; the licences page reads in UTF-8 on a
    server that names no charset, and carries the program's own licence."""
    chrome.navigate(site)
    icons = chrome.evaluate("[...document.querySelectorAll('link[rel=icon]')].map(l => l.href)")
    with open(os.path.join(SOURCE, 'window', 'icons', 'bifid-32.png'), 'rb') as f:
        own = f.read()
    fetched = chrome.evaluate("""fetch(%r).then(r => r.arrayBuffer()).then(b => [...new Uint8Array(b)])"""
                              % (icons[0] if icons else site + 'favicon.ico'), await_promise=True)
    checks.check("the page's icon is the window's, beside the page", True,
                 bool(icons) and all(i.startswith(site) for i in icons) and bytes(fetched or []) == own)
    link = chrome.evaluate("[...document.links].map(a => a.href).find(h => h.includes('licenses')) || ''")
    checks.check('the page links to a licences page by its file name', site + 'licenses/index.html', link)
    chrome.navigate(link or site + 'licenses/index.html')
    checks.check('the licences page is read as UTF-8', 'UTF-8', chrome.evaluate('document.characterSet'))
    text = chrome.evaluate('document.body.innerText')
    with open(os.path.join(SOURCE, 'LICENSE'), encoding='utf-8') as f:
        licence = f.read()
    checks.check("it carries the program's own licence", True, ' '.join(licence.split()) in ' '.join(text.split()))
    checks.check('its names read as written', True, 'Ã' not in text and 'â€' not in text and '—' in text)
    own = chrome.evaluate("fetch('bifid-LICENSE.txt').then(r => r.ok ? r.text() : '')", await_promise=True)
    checks.check("the folder carries the program's licence as it is", licence, own)


def read_box(chrome, window, point):
    """The text of a box, the way a pupil copies it: click, select all, copy."""
    window.click(*point)
    chrome.press('a', cdp.CTRL)
    chrome.press('c', cdp.CTRL)
    return chrome.evaluate('navigator.clipboard.readText()', await_promise=True)


def keyboard_lesson(chrome):
    window = open_window(chrome, 1)
    origin = '{0.scheme}://{0.netloc}'.format(urllib.parse.urlsplit(site))
    chrome.call('Browser.grantPermissions', origin=origin,
                permissions=['clipboardReadWrite', 'clipboardSanitizedWrite'])
    window.click(*lesson.INPUT_BOX)
    chrome.type_text('Rodina, 21!')
    chrome.press('Enter')
    checks.expect('the input box reads the normalised text', 'RODINA',
                  lambda: read_box(chrome, window, lesson.INPUT_BOX))
    square = lesson.square_from_tree(chrome.accessibility_tree())
    checks.check('the square can be read from the page', True, square is not None)
    checks.check('the output box holds the ciphertext of the square shown',
                 lesson.bifid(square, 'RODINA') if square else '(no square)',
                 read_box(chrome, window, lesson.OUTPUT_BOX))

    # Back in the input box, three Tabs lead to the first step list; the arrows pick a step.
    window.click(*lesson.INPUT_BOX)
    for _ in range(3):
        chrome.press('Tab')
    chrome.press('ArrowDown')
    checks.expect('Down picks a step, shown in all four lists', 'same',
                  lambda: window.lists_show(chrome.screenshot()))
    first = window.highlighted_rows(chrome.screenshot(), lesson.LIST_LEFTS[0])
    chrome.press('ArrowDown')

    def next_step_shown():
        image = chrome.screenshot()
        rows = window.highlighted_rows(image, lesson.LIST_LEFTS[0])
        return window.lists_show(image), bool(rows and first) and min(rows) > max(first)
    checks.expect('Down again picks the next step, in all four lists', ('same', True), next_step_shown)

    before = window.square_pixels(chrome.screenshot())
    window.click(*lesson.CLEAR_BUTTON)
    checks.expect('clearing draws a new square', True,
                  lambda: window.square_pixels(chrome.screenshot()) != before)
    checks.expect('clearing empties the lists', 'none', lambda: window.lists_show(chrome.screenshot()))
    # Copying from an empty box leaves the clipboard as it was, so here the pixels tell.
    for what, box in (('input', lesson.INPUT_BOX), ('output', lesson.OUTPUT_BOX)):
        checks.expect('clearing empties the %s box' % what, True,
                      lambda: window.box_is_empty(chrome.screenshot(), box))
    checks.check('a new square can be read from the page', True,
                 lesson.square_from_tree(chrome.accessibility_tree()) not in (None, square))


def beyond_the_face(chrome):
    """Characters the window's face lacks (an emoji, Chinese, Arabic) have no face to fall back on
    in the browser: pasted or typed, they stay in the input box as they are, and the program goes on."""
    window = open_window(chrome, 1)
    strange = '\U0001F600\u4E2D\u0639'
    chrome.evaluate('navigator.clipboard.writeText(%r)' % strange, await_promise=True)
    window.click(*lesson.INPUT_BOX)
    chrome.press('v', cdp.CTRL)
    chrome.type_text('\u2192')
    checks.expect("characters the window's face lacks stay in the input box", strange + '\u2192',
                  lambda: read_box(chrome, window, lesson.INPUT_BOX))
    chrome.press('End')
    chrome.type_text('ab')
    chrome.press('Enter')
    checks.expect('and after them a text still encrypts', 'AB',
                  lambda: read_box(chrome, window, lesson.INPUT_BOX))
    square = lesson.square_from_tree(chrome.accessibility_tree())
    checks.check('into the ciphertext of the square shown',
                 lesson.bifid(square, 'AB') if square else '(no square)',
                 read_box(chrome, window, lesson.OUTPUT_BOX))


def bulgarian_menu(chrome):
    """Qt's own context menu speaks Bulgarian: its Cut is "&Изрязване", so the Cyrillic И cuts."""
    window = open_window(chrome, 1)
    window.click(*lesson.INPUT_BOX)
    chrome.type_text('menu')
    chrome.press('a', cdp.CTRL)
    below = {'x': window.left + 300, 'y': window.top + 50, 'width': 150, 'height': 150}
    before = chrome.screenshot(below).crop(0, 0, 150, 150)
    window.click(*lesson.INPUT_BOX, button='right')
    checks.expect('a right click on the input box opens a menu', True,
                  lambda: chrome.screenshot(below).crop(0, 0, 150, 150) != before)
    chrome.press('и')
    checks.expect('in the menu, И is Изрязване: the text is cut', True,
                  lambda: window.box_is_empty(chrome.screenshot(), lesson.INPUT_BOX))
    checks.expect('and the menu is gone', True,
                  lambda: chrome.screenshot(below).crop(0, 0, 150, 150) == before)


with cdp.Chromium() as chrome:
    bulgarian_menu(chrome)
    loading_message(chrome)
    failure_message(chrome, broken, 'without its .wasm (404)',
                    r'сървърът не даде файла bifid\.[0-9a-f]{12}\.wasm \(отговор 404', never=r'повреден')
    failure_message(chrome, cut, 'its .wasm cut off halfway', r'прекъсна', never=r'повреден')
    colours(chrome, 1)
    colours(chrome, 1.1)
    colours(chrome, 1.5)
    colours(chrome, 2)
    keyboard_lesson(chrome)
    beyond_the_face(chrome)
    favicon_and_licences(chrome)
with cdp.Chromium() as chrome:
    # From the server that sends its packed copies: the same program, its progress counted.
    chrome.set_scale(1)
    loading_message(chrome, packed)
with cdp.Chromium() as chrome:
    # A browser with WebAssembly switched off, as a school's policy can do it.
    chrome.call('Page.addScriptToEvaluateOnNewDocument', source='delete globalThis.WebAssembly')
    failure_message(chrome, site, 'in a browser with WebAssembly switched off', r'изключен',
                    never=r'по-нов браузър')
with cdp.Chromium() as chrome:
    # An old browser, which has neither WebAssembly nor what came after it.
    chrome.call('Page.addScriptToEvaluateOnNewDocument',
                source='delete globalThis.WebAssembly; delete Promise.allSettled')
    failure_message(chrome, site, 'in a browser too old for WebAssembly', r'твърде стар', never=r'изключен')
checks.done()
