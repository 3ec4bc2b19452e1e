#!/usr/bin/python3
"""The program in headless Chromium, as a pupil meets it: Qt's context menu in Bulgarian, the page's
Bulgarian messages while it loads and when it cannot run, the window's size and colours at device
pixel ratios 1, 1.5 and 2, and a lesson with the keyboard.
Usage: test_chromium.py SITE-URL BROKEN-SITE-URL   (BROKEN: the same folder without its .wasm)"""
import os
import re
import sys
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import checks  # noqa: E402
import lesson  # noqa: E402

site, broken = sys.argv[1], sys.argv[2]

# The page's own text, outside Qt's window: its status line and messages.
PAGE_TEXT = "document.body.innerText.trim()"
CYRILLIC = re.compile('[а-яА-Я]')
# Latin letters a Bulgarian message may still hold: file names, the names of technologies, units.
NAMES = re.compile(r'[\w-]+\.(wasm|js|html)\b|\b(WebAssembly|JavaScript|MB|kB)\b')


def says_in_bulgarian(text):
    """Bulgarian words, and no Latin ones but names."""
    return bool(text) and bool(CYRILLIC.search(text)) and not re.search('[A-Za-z]{2,}', NAMES.sub('', text))


def open_window(chrome, scale):
    chrome.set_scale(scale)
    chrome.navigate(site)
    return lesson.open_window(chrome, scale)


def loading_message(chrome):
    # A slow line, so that the download lasts long enough to be seen.
    chrome.call('Network.enable')
    chrome.call('Network.setCacheDisabled', cacheDisabled=True)
    chrome.call('Network.emulateNetworkConditions', offline=False, latency=20,
                downloadThroughput=2_000_000, uploadThroughput=1_000_000)
    chrome.navigate(site, wait_load=False)
    seen = []
    for _ in range(200):
        text = chrome.evaluate(PAGE_TEXT) if chrome.evaluate('document.body !== null') else ''
        if text and text not in seen:
            seen.append(text)
        if chrome.evaluate(lesson.FIND_WINDOW) and lesson.Window(chrome).painted(chrome.screenshot()):
            break
    chrome.call('Network.emulateNetworkConditions', offline=False, latency=0, downloadThroughput=-1,
                uploadThroughput=-1)
    chrome.call('Network.setCacheDisabled', cacheDisabled=False)
    checks.check('while loading, the page says so in Bulgarian', True,
                 bool(seen) and all(map(says_in_bulgarian, seen)))
    checks.check('the loading message shows its progress', True,
                 len([t for t in seen if re.search(r'\d', t)]) >= 2)
    print('         (seen %d texts, from: %s, to: %s)' % (len(seen), seen[0] if seen else '',
                                                     seen[-1] if seen else ''), flush=True)


def failure_message(chrome, url, what):
    chrome.navigate(url)
    failure = re.compile(r'\bне\b|неуспе|грешка', re.I)
    def says_why():
        text = chrome.evaluate(PAGE_TEXT)
        return says_in_bulgarian(text) and bool(failure.search(text))
    checks.expect(what + ': the page says so in Bulgarian', True, says_why, timeout=30)
    print('         (says: %s)' % chrome.evaluate(PAGE_TEXT), flush=True)


def colours(chrome, scale):
    window = open_window(chrome, scale)
    if scale == 1:  # what a screen reader announces first: the page's language and title
        checks.check('the page is in Bulgarian', 'bg', chrome.evaluate('document.documentElement.lang'))
        checks.check("the page's title is the window's", True,
                     chrome.evaluate('document.title').endswith(' Информатика - криптиране'))
    checks.check('the window is 504 x 424 CSS pixels at %g' % scale, [504, 424],
                 [window.width, window.height])
    image = chrome.screenshot()
    for what, colour, x, y in lesson.COLOURS:
        checks.check('%s at device pixel ratio %g' % (what, scale), colour, window.pixel(image, x, y))
    checks.check('step lists start empty at %g' % scale, 'none', window.lists_show(image))
    # Drawn at the screen's own resolution, not a smaller picture stretched: across the title
    # line's right edge, which falls between device pixels at 1.5, no pixel blends the two colours.
    y = int((window.top + 12) * scale)
    edge = {image.pixel(x, y)
            for x in range(int((window.left + 398) * scale), int((window.left + 404) * scale))}
    checks.check('crisp at %g: the title line ends without a blend' % scale, {'FFC080', 'C0C0FF'}, edge)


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
    failure_message(chrome, broken, 'without its .wasm')
    colours(chrome, 1)
    colours(chrome, 1.5)
    colours(chrome, 2)
    keyboard_lesson(chrome)
    beyond_the_face(chrome)
with cdp.Chromium() as chrome:
    # A browser without WebAssembly, as an old or locked-down one is.
    chrome.call('Page.addScriptToEvaluateOnNewDocument', source='delete globalThis.WebAssembly')
    failure_message(chrome, site, 'in a browser without WebAssembly')
checks.done()
