"""What the browser tests know of the page, written out here apart from it: the window's layout
table and colours, what is told, and the cipher worked out independently; and one lesson, taken
by keys, clicks and taps through any browser client (cdp.Chromium, bidi.Firefox)."""
import json

import checks

# The desktop's layout table, in the window's own pixels: left, top, width, height.
PLACES = {
    'title': (88, 0, 313, 25),
    'input-caption': (8, 32, 153, 25),
    'input': (160, 32, 337, 27),
    'output-caption': (8, 64, 153, 25),
    'output': (160, 64, 337, 27),
    'frame': (8, 96, 161, 177),
    'header-1': (176, 104, 49, 25), 'header-2': (232, 104, 49, 25),
    'header-3': (288, 104, 49, 25), 'header-4': (344, 104, 49, 25),
    'list-1': (176, 128, 49, 137), 'list-2': (232, 128, 49, 137),
    'list-3': (288, 128, 49, 137), 'list-4': (344, 128, 49, 137),
    'encrypt': (408, 120, 89, 33),
    'clear': (408, 232, 89, 33),
    'explanation': (8, 280, 489, 137),
}
WINDOW = (504, 424)
# The square inside the frame: column numbers at (32 + 24k, 24), row numbers at (8, 48 + 24k),
# cell i at (32 + 24 (i mod 5), 48 + 24 (i div 5)), each 20 x 20.
COLOURS = {
    'window': 'rgb(192, 192, 255)',
    'title': 'rgb(255, 192, 128)', 'input-caption': 'rgb(255, 192, 128)',
    'output-caption': 'rgb(255, 0, 255)',
    'header-1': 'rgb(128, 128, 255)', 'header-2': 'rgb(128, 128, 255)',
    'header-3': 'rgb(255, 0, 255)', 'header-4': 'rgb(255, 0, 255)',
    'encrypt': 'rgb(0, 255, 0)', 'clear': 'rgb(255, 0, 0)',
}
CELL = 'rgb(255, 128, 0)'
NUMBER = 'rgb(128, 128, 255)'
PICKED = 'rgb(38, 110, 156)'  # the picked step, white on it

# Tab's stops, in the desktop's order, then the page's link.
TAB_ORDER = ['explanation', 'input', 'encrypt', 'clear', 'list-1', 'list-2', 'output', 'list-3',
             'list-4', 'licences']

READY = "document.documentElement.dataset.ready !== undefined"
# What a pupil sees of the page: the rows shown in each list, not those kept hidden.
STATE = """(rows => JSON.stringify({
  square: [...document.querySelectorAll('#square tbody td')].map(c => c.textContent).join(''),
  input: document.getElementById('input').value,
  output: document.getElementById('output').value,
  lists: [1, 2, 3, 4].map(n => rows(n).map(o => o.textContent)),
  picked: [1, 2, 3, 4].map(n => rows(n).map(o => o.getAttribute('aria-selected')).indexOf('true')),
  active: [1, 2, 3, 4].map(n => document.getElementById('list-' + n).getAttribute('aria-activedescendant')),
  status: document.getElementById('status').textContent.trim(),
  focus: document.activeElement && (document.activeElement.id || document.activeElement.tagName),
}))(n => [...document.querySelectorAll('#list-' + n + ' > [role=option]:not([hidden])')])"""
STATUS = "document.getElementById('status').textContent"
# Every text the live region takes from now on, as a screen reader is given them.
WATCH_STATUS = """(() => {
  const status = document.getElementById('status');
  globalThis.told = [];
  if (globalThis.toldWatch)
    toldWatch.disconnect();
  globalThis.toldWatch = new MutationObserver(() => told.push(status.textContent.trim()));
  toldWatch.observe(status, { childList: true, subtree: true, characterData: true });
})()"""
TOLD = "JSON.stringify(globalThis.told)"
RECT = """JSON.stringify((e => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })(%s))"""


def rect(browser, selector):
    return json.loads(browser.evaluate(RECT % selector))


def centre(browser, selector):
    left, top, width, height = rect(browser, selector)
    return left + width / 2, top + height / 2


def state(browser):
    return json.loads(browser.evaluate(STATE))


def bifid(square, text):
    """The Bifid ciphertext of a normalised text over a square given as 25 letters by rows."""
    where = {letter: divmod(i, 5) for i, letter in enumerate(square)}
    digits = [where[c][0] for c in text] + [where[c][1] for c in text]
    return ''.join(square[5 * digits[2 * k] + digits[2 * k + 1]] for k in range(len(text)))


def steps(square, text):
    """The four step columns of a normalised text over a square."""
    where = {letter: divmod(i, 5) for i, letter in enumerate(square)}
    digits = [where[c][0] + 1 for c in text] + [where[c][1] + 1 for c in text]
    pairs = ['%d%d' % (digits[2 * k], digits[2 * k + 1]) for k in range(len(text))]
    return [list(text), ['%d%d' % (where[c][0] + 1, where[c][1] + 1) for c in text], pairs,
            list(bifid(square, text))]


def square_told(square):
    return 'полетата са празни, нов квадрат: ' + '; '.join(
        'ред %d: %s' % (r + 1, ' '.join(square[5 * r:5 * r + 5])) for r in range(5))


assert bifid('EHZPFQLICOGNDWRVSUTXYMABK', 'RODINA') == 'NNRKDI'  # the explanation's own example


def focus(browser, element):
    browser.evaluate("document.getElementById('%s').focus()" % element)


def take(browser, press, tap=None):
    """The lesson, as a pupil takes it: press(name) presses a key, tap(element id, option row)
    clicks or taps. Checks every result against the cipher worked out here."""
    tap = tap or (lambda element, row=None: browser.evaluate(
        "document.getElementById('%s')%s.click()" % (element, '' if row is None else '.children[%d]' % row)))
    browser.wait_for(READY, 30, 'the lesson to be ready')
    first = state(browser)
    checks.check('the square shows 25 different letters, J left out', (25, False),
                 (len(set(first['square'])), 'J' in first['square']))
    checks.check('the boxes and lists start empty', ('', '', [[], [], [], []]),
                 (first['input'], first['output'], first['lists']))

    focus(browser, 'input')
    for key in 'Rodina, 21!':
        press(key)
    checks.expect('the input holds what was typed', 'Rodina, 21!', lambda: state(browser)['input'])
    press('Enter')
    square = first['square']
    want = steps(square, 'RODINA')
    checks.expect('Return: the input normalised, the ciphertext, the four columns, told spelt',
                  ('RODINA', bifid(square, 'RODINA'), want, 'криптиран текст: ' + ' '.join(bifid(square, 'RODINA'))),
                  lambda: (lambda s: (s['input'], s['output'], s['lists'], s['status']))(state(browser)))
    browser.evaluate(WATCH_STATUS)
    tap('encrypt')
    checks.expect('"Криптирай" again: the same result, told again, the square kept',
                  (bifid(square, 'RODINA'), square, ['криптиран текст: ' + ' '.join(bifid(square, 'RODINA'))]),
                  lambda: (lambda s: (s['output'], s['square'], json.loads(browser.evaluate(TOLD))))(state(browser)))

    tap('list-2', 2)
    checks.expect('a tap on the third code picks the third step in all four lists',
                  ([2, 2, 2, 2], ['step-%d-2' % n for n in range(1, 5)]),
                  lambda: (lambda s: (s['picked'], s['active']))(state(browser)))
    checks.check('the picked step reads D, its code, its pair and its cipher letter',
                 [want[c][2] for c in range(4)], [state(browser)['lists'][c][2] for c in range(4)])
    focus(browser, 'list-4')
    for key, row in [('ArrowDown', 3), ('ArrowUp', 2), ('End', 5), ('Home', 0), ('PageDown', 5),
                     ('PageUp', 0), ('ArrowUp', 0)]:
        press(key)
        checks.expect('%s in the fourth list picks step %d everywhere' % (key, row + 1), [row] * 4,
                      lambda: state(browser)['picked'])

    # A click that leaves the focus where it was, as Safari's does: the list keeps it, rewritten.
    browser.evaluate("document.getElementById('encrypt').click()")
    checks.expect('a press with the focus in a list keeps it there, the steps shown',
                  ('list-4', want), lambda: (lambda s: (s['focus'], s['lists']))(state(browser)))
    tap('clear')
    checks.expect('"Чисти" empties the boxes and lists', ('', '', [[], [], [], []], [-1] * 4),
                  lambda: (lambda s: (s['input'], s['output'], s['lists'], s['picked']))(state(browser)))
    cleared = state(browser)
    checks.check('and tells the new square row by row', square_told(cleared['square']), cleared['status'])
    checks.check('the new square has 25 different letters', 25, len(set(cleared['square'])))

    focus(browser, 'input')
    press('Enter')
    checks.expect('Return with an empty box: no steps, told so', ('', [[], [], [], []], 'криптиран текст: няма латински букви'),
                  lambda: (lambda s: (s['output'], s['lists'], s['status']))(state(browser)))
    for key in 'abcdefghij' * 4:
        press(key)
    checks.expect('forty letters fit', 40, lambda: len(state(browser)['input']))
    browser.evaluate(WATCH_STATUS)
    for key in 'xyz':
        press(key)
    checks.expect('the forty-first and more are refused', 'abcdefghij' * 4, lambda: state(browser)['input'])
    checks.expect('the full box is told once for the three refused keys',
                  ['полето е пълно: най-много 40 знака'], lambda: json.loads(browser.evaluate(TOLD)))
    press('Enter')
    full = 'ABCDEFGHII' * 4
    checks.expect('forty letters encrypt', (full, bifid(cleared['square'], full)),
                  lambda: (lambda s: (s['input'], s['output']))(state(browser)))
