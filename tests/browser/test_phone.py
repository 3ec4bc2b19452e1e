#!/usr/bin/python3
"""The program on a phone, in Chromium's device emulation with touch: held upright (360 x 640,
412 x 915) and sideways (640 x 360), the window fits the screen whole, as large as fits and crisp,
and the whole lesson is done by taps: the input box, typing, "Криптирай", a step picked in all four
lists, "Чисти". The browser's own pinch zoom and scrolling work around the window, the screen
reader's mirror stays over the controls, and a phone turned mid-lesson gets the window refitted.
From the server that sends the packed copies.
Usage: test_phone.py SITE-URL BROKEN-URL PACKED-URL CUT-URL   (see run.sh)"""
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import checks  # noqa: E402
import lesson  # noqa: E402

site = sys.argv[3]
ENCRYPT = (452, 136)
STEP_LIST = (lesson.LIST_LEFTS[0] + 20, 136)  # the first row of the first step list

# Where the screen reader's mirror has a control's element, in CSS pixels of the page.
MIRRORED = """(() => {
  for (const e of document.querySelectorAll('#bifid-a11y *'))
    if (e.textContent.trim() === %r && e.children.length === 0) {
      const r = e.getBoundingClientRect();
      return [r.left, r.top, r.width, r.height];
    }
  return null;
})()"""


def mirror_over(chrome, window, name, rect):
    """The mirror's element for a control lies over the control as the window shows it."""
    found = chrome.evaluate(MIRRORED % name)
    if not found:
        return 'no element for ' + name
    x, y = window.page_point(rect[0], rect[1])
    expected = [x, y, rect[2] * window.zoom, rect[3] * window.zoom]
    return all(abs(a - b) <= 1.5 for a, b in zip(found, expected)) or (found, expected)


def shown_value(chrome, text):
    """text, if a box of the window holds it as a screen reader reads the page."""
    for node in chrome.accessibility_tree():
        if (node.get('value') or {}).get('value') == text:
            return text
    return None


def lesson_by_taps(chrome, width, height, factor):
    chrome.set_phone(width, height, factor)
    chrome.navigate(site)
    window = lesson.open_window(chrome, factor)
    where = '%d x %d' % (width, height)
    checks.check('%s: the window fits whole, as large as fits, at whole device pixels' % where, lesson.ALL_PLACED,
                 lesson.placed(chrome, window, factor))
    checks.check('%s: the window is complete' % where, True, window.painted(chrome.screenshot()))
    checks.check('%s: the mirror lies over "Криптирай"' % where, True,
                 mirror_over(chrome, window, 'Криптирай', (408, 120, 89, 33)))

    window.tap(*lesson.INPUT_BOX)
    checks.expect('%s: a tap on the input box gives it a real text field' % where, True,
                  lambda: chrome.evaluate("['INPUT', 'TEXTAREA'].includes(document.activeElement?.tagName)"))
    chrome.type_text('rodina')
    window.tap(*ENCRYPT)
    square = lesson.square_from_tree(chrome.accessibility_tree())
    checks.check('%s: the square can be read from the page' % where, True, square is not None)
    expected = lesson.bifid(square, 'RODINA') if square else '(no square)'

    checks.expect('%s: a tap on "Криптирай" gives the ciphertext of the square shown' % where, expected,
                  lambda: shown_value(chrome, expected))
    checks.expect('%s: the steps are listed, none picked' % where, 'none', lambda: window.lists_show(chrome.screenshot()))
    window.tap(*STEP_LIST)
    checks.expect('%s: a tap on a step picks it in all four lists' % where, 'same',
                  lambda: window.lists_show(chrome.screenshot()))

    before = window.square_pixels(chrome.screenshot())
    window.tap(*lesson.CLEAR_BUTTON)
    checks.expect('%s: a tap on "Чисти" draws a new square' % where, True,
                  lambda: window.square_pixels(chrome.screenshot()) != before)
    checks.expect('%s: and empties the lists' % where, 'none', lambda: window.lists_show(chrome.screenshot()))
    checks.expect('%s: and the input box' % where, True,
                  lambda: window.box_is_empty(chrome.screenshot(), lesson.INPUT_BOX))
    return window


def swipe(chrome, x, y, dx, dy):
    """One finger drawn across the screen, as the browser's own gestures see it."""
    def at(i):
        return [{'x': x + dx * i / 10, 'y': y + dy * i / 10, 'id': 1, 'radiusX': 4, 'radiusY': 4, 'force': 1}]
    chrome.call('Input.dispatchTouchEvent', type='touchStart', touchPoints=at(0))
    for i in range(1, 11):
        chrome.call('Input.dispatchTouchEvent', type='touchMove', touchPoints=at(i))
        time.sleep(0.016)
    chrome.call('Input.dispatchTouchEvent', type='touchEnd', touchPoints=[])


# Elements outside Qt's container that would keep the browser from zooming or scrolling on them.
BLOCKING = """[...document.querySelectorAll('*')].filter(e => !e.closest('#screen')
    && getComputedStyle(e).touchAction !== 'auto').map(e => e.tagName)"""


def around_the_window(chrome, window):
    """The browser's own pinch zoom and scrolling around the window: the page allows zoom and
    nothing beside the window takes the gestures (headless Chromium does not turn synthetic
    fingers into a pinch, so the zoom is set as a pinch leaves it); zoomed, a swipe beside the
    window moves the page, and one on the window is the window's."""
    viewport = chrome.evaluate("document.querySelector('meta[name=viewport]').content")
    checks.check('the page lets the browser zoom', False,
                 bool(re.search(r'user-scalable\s*=\s*(no|0)|maximum-scale\s*=\s*1(\.0*)?\b', viewport)))
    checks.check('nothing beside the window keeps the gestures from the browser', [], chrome.evaluate(BLOCKING))
    chrome.call('Emulation.setPageScaleFactor', pageScaleFactor=2)
    where = 'visualViewport.pageLeft'
    before = cdp.wait_until(lambda: chrome.evaluate('visualViewport.scale === 2 && [%s]' % where), 5)
    x, y = window.left / 2, window.top + window.height / 2  # beside the window
    swipe(chrome, x, y, -100, 0)
    checks.expect('zoomed, a swipe beside the window moves the page', True,
                  lambda: chrome.evaluate('[%s]' % where) != before)
    chrome.call('Emulation.setPageScaleFactor', pageScaleFactor=1)


with cdp.Chromium() as chrome:
    lesson_by_taps(chrome, 360, 640, 2)
    lesson_by_taps(chrome, 412, 915, 2.625)
    window = lesson_by_taps(chrome, 640, 360, 2)
    around_the_window(chrome, window)
with cdp.Chromium() as chrome:
    # Turned mid-lesson: upright, then sideways; the window refits and works on.
    lesson_by_taps(chrome, 412, 915, 2)
    chrome.set_phone(915, 412, 2)
    expected = min(2, (915 - 16) / 504, (412 - 16) / 424)

    def refitted():
        try:
            window = lesson.Window(chrome, 2)
            return window if window.zoom < expected + 1e-6 and window.painted(chrome.screenshot()) else None
        except IndexError:  # the window not yet refitted, larger than the screen
            return None
    try:
        window = cdp.wait_until(refitted, 10, 0.2, 'the window refitted')
    except TimeoutError:
        window = lesson.Window(chrome, 2)  # as it is, for the checks to report
    checks.check('turned sideways: the window is refitted, whole and complete', lesson.ALL_PLACED, lesson.placed(chrome, window, 2))
    checks.check('turned sideways: the mirror follows', True, mirror_over(chrome, window, 'Криптирай', (408, 120, 89, 33)))
    window.tap(*lesson.CLEAR_BUTTON)
    checks.expect('turned sideways: a tap on "Чисти" still clears', 'none', lambda: window.lists_show(chrome.screenshot()))
    window.tap(*lesson.INPUT_BOX)
    chrome.type_text('ab')
    window.tap(*ENCRYPT)
    square = lesson.square_from_tree(chrome.accessibility_tree())
    expected = lesson.bifid(square, 'AB') if square else '(no square)'
    checks.expect('turned sideways: a tap on "Криптирай" still encrypts', expected,
                  lambda: shown_value(chrome, expected))
    window.tap(*STEP_LIST)
    checks.expect('turned sideways: a tap on a step still picks it in all four lists', 'same',
                  lambda: window.lists_show(chrome.screenshot()))
checks.done()
