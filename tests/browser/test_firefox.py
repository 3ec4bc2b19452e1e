#!/usr/bin/python3
"""The program in headless Firefox ESR over WebDriver BiDi: the window appears in its colours, and
a text typed and sent with Return encrypts. Usage: test_firefox.py SITE-URL [BROKEN-SITE-URL]"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bidi  # noqa: E402
import cdp  # noqa: E402
import checks  # noqa: E402
import lesson  # noqa: E402

site = sys.argv[1]


def output_box(window, image):
    # The output box's inside, left of where six letters end: white until a text is there.
    return sum(window.pixel(image, x, y) != 'FFFFFF' for x in range(164, 260) for y in range(68, 87))


with bidi.Firefox() as firefox:
    firefox.navigate(site)
    window = lesson.open_window(firefox, 1)
    checks.check('the window is 504 x 424 CSS pixels', [504, 424], [window.width, window.height])
    image = firefox.screenshot()
    for what, colour, x, y in lesson.COLOURS:
        checks.check(what, colour, window.pixel(image, x, y))
    checks.check('the output box starts empty', 0, output_box(window, image))

    window.click(*lesson.INPUT_BOX)
    firefox.type_text('Rodina, 21!')
    firefox.press('Enter')
    checks.expect('a text typed and sent with Return fills the output box', True,
                  lambda: output_box(window, firefox.screenshot()) > 20)
checks.done()
