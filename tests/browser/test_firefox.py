#!/usr/bin/python3
"""The program in headless Firefox ESR over WebDriver BiDi: the window appears centred and scaled in
its colours, a text typed and sent with Return encrypts over the square shown, and a download cut
off halfway is told as such, not as a damaged file (Firefox ends such a download as if complete).
Usage: test_firefox.py SITE-URL BROKEN-URL PACKED-URL CUT-URL   (see run.sh)"""
import re
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bidi  # noqa: E402
import checks  # noqa: E402
import lesson  # noqa: E402

site, cut = sys.argv[1], sys.argv[4]


def output_box(window, image):
    # The output box's inside, left of where six letters end: white until a text is there.
    return sum(window.pixel(image, x, y) != 'FFFFFF' for x in range(164, 260) for y in range(68, 87))


def read_box(firefox, window, point):
    """The text of a box, the way a pupil copies it: click, select all, copy."""
    window.click(*point)
    firefox.press('a', ctrl=True)
    firefox.press('c', ctrl=True)
    return firefox.evaluate('navigator.clipboard.readText()')


with bidi.Firefox() as firefox:
    firefox.navigate(site)
    window = lesson.open_window(firefox, 1)
    checks.check('the window is centred and scaled at whole device pixels', lesson.ALL_PLACED,
                 lesson.placed(firefox, window, 1))
    image = firefox.screenshot()
    for what, colour, x, y in lesson.COLOURS:
        checks.check(what, colour, window.pixel(image, x, y))
    checks.check('the output box starts empty', 0, output_box(window, image))

    window.click(*lesson.INPUT_BOX)
    firefox.type_text('Rodina, 21!')
    firefox.press('Enter')
    checks.expect('a text typed and sent with Return fills the output box', True,
                  lambda: output_box(window, firefox.screenshot()) > 20)
    square = lesson.square_from_descriptions(firefox.evaluate(lesson.ARIA_DESCRIPTIONS))
    checks.check('the square can be read from the page', True, square is not None)
    checks.expect('the input box reads the normalised text', 'RODINA',
                  lambda: read_box(firefox, window, lesson.INPUT_BOX))
    checks.check('the output box holds the ciphertext of the square shown',
                 lesson.bifid(square, 'RODINA') if square else '(no square)',
                 read_box(firefox, window, lesson.OUTPUT_BOX))

    firefox.navigate(cut)
    status = "document.getElementById('status').textContent"
    checks.expect('a download cut off halfway is told as cut off', True,
                  lambda: bool(re.search('прекъсна', firefox.evaluate(status))), timeout=30)
    checks.check('and not as a damaged file', False, 'повреден' in firefox.evaluate(status))
    print('         (says: %s)' % firefox.evaluate(status), flush=True)
checks.done()
