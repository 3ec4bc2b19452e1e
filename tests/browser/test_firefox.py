#!/usr/bin/python3
"""The page in headless Firefox ESR over WebDriver BiDi: at a desktop width every control at its
place in the desktop's layout table; the lesson by real keys and clicks, checked against the
cipher worked out here; a module cut off halfway told as cut off (Firefox ends such a download as
if it were complete).
Usage: test_firefox.py SITE-URL BROKEN-URL PACKED-URL CUT-URL ...   (see run.sh)"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bidi  # noqa: E402
import checks  # noqa: E402
import lesson  # noqa: E402

site, broken, packed, cut = sys.argv[1:5]

with bidi.Firefox() as firefox:
    firefox.navigate(packed)
    firefox.wait_for(lesson.READY, 30, 'the lesson to be ready')
    firefox.evaluate('document.fonts.ready.then(() => true)')
    window = lesson.rect(firefox, "document.getElementById('window')")
    off = {}
    for element, place in lesson.PLACES.items():
        at = lesson.rect(firefox, "document.getElementById('%s')" % element)
        off[element] = max(abs(a - b) for a, b in zip(place, (at[0] - window[0], at[1] - window[1], at[2], at[3])))
    checks.check('every control within 3 px of its place in the layout table', {}, {e: round(o, 1) for e, o in off.items() if o > 3})
    checks.check('the title names the publisher', 'www.example.edu Информатика - криптиране',
                 firefox.evaluate('document.title'))

    def click(element, row=None):
        firefox.mouse(*lesson.centre(firefox, "document.getElementById('%s')%s" % (
            element, '' if row is None else '.children[%d]' % row)))
    lesson.take(firefox, firefox.press, click)

    for what, url, words in [('the module missing (404)', broken, ['bifid.', 'отговор 404']),
                             ('the module cut off', cut, ['Изтеглянето на bifid.', 'прекъсна'])]:
        firefox.navigate(url)
        told = firefox.wait_for("document.getElementById('status').className === 'failed' && "
                                "document.getElementById('status').textContent", 30, what)
        checks.check('%s is told as such, with what to do' % what, True,
                     all(w in told for w in words) and 'Заредете страницата отново' in told)
        print('         (says: %s)' % told, flush=True)
checks.done()
