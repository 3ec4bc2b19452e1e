#!/usr/bin/python3
"""The page on phones (Chromium's device emulation, touch and no mouse), upright and sideways:
one column in the lesson's order, nothing scrolling sideways, every target at least 44 x 44 CSS
px, no text under 16 px, pinch zoom left to the browser; the lesson by taps, and turning the
phone either way keeps what the pupil did.
Usage: test_phone.py SITE-URL ...   (see run.sh)"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import checks  # noqa: E402
import lesson  # noqa: E402

site = sys.argv[1]
PHONES = [(320, 568), (360, 640), (412, 915), (640, 360)]
ORDER = ['title', 'input', 'encrypt', 'clear', 'output', 'frame', 'steps', 'explanation']

# Every element a finger may aim at that is smaller than 44 x 44, and every text under 16 px.
SMALL = """JSON.stringify([...document.querySelectorAll(
    'input, button, a, [role=listbox], [role=option]:not([hidden]), #explanation')]
  .map(e => [e.id || e.textContent, e.getBoundingClientRect()])
  .filter(([, r]) => r.width < 44 - 0.01 || r.height < 44 - 0.01)
  .map(([what, r]) => `${what} ${Math.round(r.width)}x${Math.round(r.height)}`))"""
TINY_TEXT = """JSON.stringify([...document.querySelectorAll('body *')]
  .filter(e => [...e.childNodes].some(n => n.nodeType === 3 && n.textContent.trim()))
  .filter(e => parseFloat(getComputedStyle(e).fontSize) < 16)
  .map(e => e.id || e.tagName))"""
SIDEWAYS = "document.documentElement.scrollWidth - document.documentElement.clientWidth"
TOPS = "JSON.stringify(%s.map(id => Math.round(document.getElementById(id).getBoundingClientRect().top)))" % json.dumps(ORDER)


def tap(phone, selector):
    phone.evaluate("%s.scrollIntoView({block: 'center'})" % selector)
    phone.tap(*lesson.centre(phone, selector))


def looks_right(phone, how):
    checks.check('%s: nothing scrolls sideways' % how, 0, phone.evaluate(SIDEWAYS))
    checks.check('%s: every target at least 44 x 44' % how, [], json.loads(phone.evaluate(SMALL)))
    checks.check('%s: no text under 16 px' % how, [], json.loads(phone.evaluate(TINY_TEXT)))
    tops = json.loads(phone.evaluate(TOPS))
    checks.check('%s: one column in the lesson\'s order' % how, True, tops == sorted(tops) and len(set(tops)) == len(tops))


for width, height in PHONES:
    with cdp.Chromium(width=width, height=height) as phone:
        phone.set_phone(width, height, 2)
        phone.navigate(site)
        phone.wait_for(lesson.READY, 30, 'the lesson to be ready')
        how = '%d x %d' % (width, height)
        checks.check('%s: pinch zoom is left to the browser' % how, 'width=device-width, initial-scale=1',
                     phone.evaluate("document.querySelector('meta[name=viewport]').content"))
        looks_right(phone, how)

        tap(phone, "document.getElementById('input')")
        phone.call('Input.insertText', text='Rodina')
        tap(phone, "document.getElementById('encrypt')")
        square = lesson.state(phone)['square']
        checks.expect('%s: a tap on "Криптирай" encrypts' % how, ('RODINA', lesson.bifid(square, 'RODINA')),
                      lambda: (lambda s: (s['input'], s['output']))(lesson.state(phone)))
        tap(phone, "document.getElementById('list-3').children[4]")
        checks.expect('%s: a tap on the fifth pair picks that step in all four' % how, [4] * 4,
                      lambda: lesson.state(phone)['picked'])
        looks_right(phone, how + ' with the steps shown')
        before = lesson.state(phone)
        for turned in ((height, width), (width, height)):
            phone.set_phone(*turned, 2)
            turn = '%s turned to %d x %d' % (how, *turned)
            checks.expect('%s: the text, steps and pick are kept' % turn, before,
                          lambda: dict(lesson.state(phone), focus=before['focus']))
            looks_right(phone, turn)
        tap(phone, "document.getElementById('clear')")
        checks.expect('%s: a tap on "Чисти" clears' % how, ('', '', [[], [], [], []]),
                      lambda: (lambda s: (s['input'], s['output'], s['lists']))(lesson.state(phone)))
checks.done()
