#!/usr/bin/python3
"""What a screen reader meets on the page, read from headless Chromium's accessibility tree with
no button pressed first: the two boxes named by their captions with their texts, both buttons, the
four step lists with their rows and each step's words, the square's cells, the explanation, and
the focus following the window's, all kept current through a lesson with the keyboard.
Usage: test_accessibility.py URL   (the served folder, ending in "/")"""
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
from checks import check, done, expect  # noqa: E402
from lesson import CLEAR_BUTTON, INPUT_BOX, LIST_LEFTS, OUTPUT_BOX, bifid, open_window  # noqa: E402

LIST_NAMES = ['Буква на текста', 'Номер', 'Шифър', 'Буква на шифъра']
# A cell's description: where it stands (and, once, its letter, which is its text).
CELL = re.compile(r'(?:буква ([A-Z]), )?ред ([1-5]), колона ([1-5]), код ([1-5])([1-5])')
EXPLANATION_FIRST = ('Квадратът на Полибий (Polybius square) е криптографски способ за кодиране '
                     'семантиката на буквите от азбуката чрез промяна на последователността им.')
EXPLANATION_LAST = ('Съберете допълнително информация за Полибий и методи за криптиране като: Ceasar, '
                    'Hill, Playfear, Weviner, шифър на руските нихилисти и др.')


class Tree:
    """One reading of the page's accessibility tree, as a screen reader would get it."""

    def __init__(self, browser):
        self.nodes = [n for n in browser.accessibility_tree() if not n.get('ignored')]
        self.by_id = {n['nodeId']: n for n in self.nodes}
        self.by_dom = {n.get('backendDOMNodeId'): n for n in self.nodes}

    @staticmethod
    def field(node, what):
        return (node.get(what) or {}).get('value')

    @staticmethod
    def prop(node, name):
        for p in node.get('properties', []):
            if p['name'] == name:
                return p['value'].get('value', p['value'])
        return None

    def role(self, node):
        return self.field(node, 'role')

    def find(self, role, name=None):
        return [n for n in self.nodes if self.role(n) == role and (name is None or self.field(n, 'name') == name)]

    def one(self, role, name):
        found = self.find(role, name)
        return found[0] if len(found) == 1 else None

    def children(self, node, role):
        kids = [self.by_id[i] for i in node.get('childIds', []) if i in self.by_id]
        return [k for k in kids if self.role(k) == role]

    def text(self, node):
        """What a screen reader reads of a node: its name, or else the text inside it."""
        return self.field(node, 'name') or ''.join(
            self.field(k, 'name') or '' for k in self.children(node, 'StaticText'))

    def textbox(self, caption):
        """The text field a caption names; the caption may keep its colon, as on the desktop."""
        found = [n for n in self.find('textbox') if (self.field(n, 'name') or '').rstrip(':') == caption]
        return found[0] if len(found) == 1 else None

    def value(self, caption):
        box = self.textbox(caption)
        return None if box is None else (self.field(box, 'value') or '')

    def options(self, list_name):
        box = self.one('listbox', list_name)
        return None if box is None else self.children(box, 'option')

    def square(self):
        """The square's 25 letters by rows, from the cells' descriptions; None if any is missing."""
        cells = {}
        for node in self.nodes:
            match = CELL.fullmatch(self.field(node, 'description') or '')
            if match:
                letter, row, column, code_row, code_column = match.groups()
                letter = letter or self.text(node)
                # A cell tells its letter as its text, and its code is its row and column.
                if self.text(node) != letter or (row, column) != (code_row, code_column):
                    return 'cell %s tells %s' % (self.text(node), match.group(0))
                cells[(int(row), int(column))] = letter
        if len(cells) != 25:
            return None
        return ''.join(cells[(r, c)] for r in range(1, 6) for c in range(1, 6))

    def grid(self):
        """The square as a screen reader's table commands walk it: per row of the one grid, the
        roles and texts of its cells, in order."""
        grids = self.find('grid')
        if len(grids) != 1:
            return None
        return [[(self.role(cell), self.text(cell)) for cell in self.by_ids(row.get('childIds', []))]
                for row in self.children(grids[0], 'row')]

    def by_ids(self, ids):
        return [self.by_id[i] for i in ids if i in self.by_id]

    def focus(self):
        """What a screen reader announces as focused: the focused element, or its active
        descendant."""
        # The page itself counts as focused too, whenever anything in it is.
        focused = [n for n in self.nodes if self.prop(n, 'focused') is True and self.role(n) != 'RootWebArea']
        if len(focused) != 1:
            return None
        node = focused[0]
        for p in node.get('properties', []):
            if p['name'] == 'activedescendant' and p['value'].get('relatedNodes'):
                return self.by_dom.get(p['value']['relatedNodes'][0].get('backendDOMNodeId'))
        return node

    def focus_said(self):
        """The role and name of what has the focus, the name without a caption's colon."""
        node = self.focus()
        return None if node is None else (self.role(node), (self.field(node, 'name') or '').rstrip(':'))


def selected_rows(tree):
    """Per list, the rows marked selected in the tree."""
    result = []
    for name in LIST_NAMES:
        rows = tree.options(name) or []
        result.append([i for i, row in enumerate(rows)
                       if tree.prop(row, 'selected') is True])
    return result


# Per list, the rows that show the picked step: selected in the focused list, the current step in
# the others (a screen reader moves to a row selected in a list it is not in).
PICKED = """Object.fromEntries([...document.querySelectorAll('#bifid-a11y [role=listbox]')].map(list =>
  [list.getAttribute('aria-label'), [...list.querySelectorAll('[role=option]')].flatMap((row, i) =>
    row.getAttribute('aria-selected') === 'true' || row.getAttribute('aria-current') === 'step' ? [i] : [])]))"""


def picked_rows(browser):
    picked = browser.evaluate(PICKED)
    return [picked.get(name) for name in LIST_NAMES]


# Whether the page's focus is on an element a screen reader can read: not hidden from the tree,
# itself or by an ancestor, across Qt's shadow root.
FOCUS_READABLE = """(() => {
  let e = document.activeElement;
  while (e && e.shadowRoot && e.shadowRoot.activeElement) e = e.shadowRoot.activeElement;
  for (let n = e; n; n = n.parentElement || (n.getRootNode() instanceof ShadowRoot ? n.getRootNode().host : null))
    if (n.getAttribute && n.getAttribute('aria-hidden') === 'true') return false;
  return !!e && e !== document.body;
})()"""


def said(tree):
    """What the window's live region holds, as the tree gives it; None unless there is one."""
    def text(node):
        if tree.role(node) == 'StaticText':
            return Tree.field(node, 'name') or ''
        return ''.join(text(tree.by_id[i]) for i in node.get('childIds', []) if i in tree.by_id)
    regions = [n for n in tree.nodes if tree.role(n) == 'status' and Tree.prop(n, 'live') == 'polite']
    return text(regions[0]) if len(regions) == 1 else None


# The cells whose text the page lays out over more than one line, or outside the cell: a screen
# reader reading by lines would put that text on another line.
WRAPPED_CELLS = """JSON.stringify([...document.querySelectorAll('#bifid-a11y [role=grid] [role=row] > *')]
  .filter(cell => cell.textContent).filter(cell => {
    const range = document.createRange();
    range.selectNodeContents(cell);
    const lines = [...range.getClientRects()], box = cell.getBoundingClientRect();
    return lines.length !== 1 || lines[0].top < box.top - 0.5 || lines[0].bottom > box.bottom + 0.5;
  }).map(cell => cell.textContent))"""
# Each box's caption, as the page reads: the box is labelled by the caption's element, and comes
# right after it.
CAPTIONED = """JSON.stringify([...document.querySelectorAll('#bifid-a11y input, #bifid-a11y textarea')]
  .filter(box => box.getAttribute('aria-labelledby')).map(box => {
    const caption = document.getElementById(box.getAttribute('aria-labelledby'));
    return caption ? [caption.textContent, caption.nextElementSibling === box] : null;
  }))"""


# Where a screen reader's browse-mode caret leaves the page: in the text of the element found
# (a list's first row, a list's caption), the page's focus on the page itself.
CARET_TO = """(() => {
  document.activeElement.blur();
  const element = %s;
  if (!element) return false;
  getSelection().collapse(element.firstChild, 0);
  return document.activeElement === document.body;
})()"""
ROW_OF = """document.querySelector('#bifid-a11y [role=listbox][aria-label="%s"] [role=option]')"""
CAPTION = """[...document.querySelectorAll('#bifid-a11y [role=paragraph]')].find(p => p.textContent === '%s')"""


def page_box(browser, node):
    """The page's box of an accessibility node's element: left, top, right, bottom."""
    quad = browser.call('DOM.getBoxModel', backendNodeId=node['backendDOMNodeId'])['model']['border']
    xs, ys = quad[0::2], quad[1::2]
    return min(xs), min(ys), max(xs), max(ys)


def covers(browser, node, point):
    """Whether the element of an accessibility node lies over a point of the page."""
    if not node:
        return False
    left, top, right, bottom = page_box(browser, node)
    return left <= point[0] <= right and top <= point[1] <= bottom


def focused_row(tree, list_name):
    """The row of a list that has the focus, or None."""
    focus = tree.focus()
    rows = [row['nodeId'] for row in tree.options(list_name) or []]
    return rows.index(focus['nodeId']) if focus is not None and focus['nodeId'] in rows else None


def main():
    url = sys.argv[1]
    with cdp.Chromium() as chrome:
        chrome.set_scale(1)
        chrome.navigate(url)
        window = open_window(chrome, 1)
        now = lambda: Tree(chrome)  # noqa: E731

        expect('the mirror is there with no button pressed', 4, lambda: len(
            [n for name in LIST_NAMES for n in now().find('listbox', name)]), timeout=20)
        tree = now()
        # As on the desktop, the window opens with the focus in the explanation, before any input.
        check('at start the focus is on the explanation', ('textbox', 'Обяснение'), tree.focus_said())
        check("at start the page's focus is on an element a screen reader reads", True,
              chrome.evaluate(FOCUS_READABLE))
        check("Qt's own English button is not in the tree", [],
              [n['nodeId'] for n in tree.nodes if 'Screen Reader' in (Tree.field(n, 'name') or '')])
        check("a page translator leaves the mirror's words as the window's", False,
              chrome.evaluate("document.getElementById('bifid-a11y').translate"))
        check('the input box: one text field, named by its caption, empty', '', tree.value('текст за криптиране'))
        check('the output box: one text field, named by its caption, empty', '', tree.value('криптиран текст'))
        check('the output box is read-only', True,
              tree.prop(tree.textbox('криптиран текст') or {}, 'readonly'))
        check('no unnamed text field but the one holding the focus', [], [
            n['nodeId'] for n in tree.find('textbox') if not Tree.field(n, 'name') and tree.prop(n, 'focused') is not True])
        check('both buttons, once each', [1, 1], [len(tree.find('button', 'Криптирай')), len(tree.find('button', 'Чисти'))])
        check('four step lists, empty before a text is encrypted', [[], [], [], []],
              [tree.options(name) for name in LIST_NAMES])
        explanation = tree.value('Обяснение') or ''
        lines = [line for line in explanation.split('\n') if line]
        check('the explanation with its twelve lines', (12, EXPLANATION_FIRST, EXPLANATION_LAST),
              (len(lines), lines[0] if lines else None, lines[-1] if lines else None))
        check('each box labelled by its caption, which comes just before it',
              [['текст за криптиране:', True], ['криптиран текст:', True]], json.loads(chrome.evaluate(CAPTIONED)))
        square = tree.square()
        check('the square read from its 25 cells', True, isinstance(square, str) and len(square) == 25
              and len(set(square)) == 25 and 'J' not in square)
        # A grid headed by the column numbers, then each row headed by its number: each cell is
        # read with its row and column.
        if isinstance(square, str) and len(square) == 25:
            check('the square is a grid of 5 x 5 cells headed by their row and column numbers',
                  [[('gridcell', '')] + [('columnheader', 'колона %d' % c) for c in range(1, 6)]]
                  + [[('rowheader', 'ред %d' % r)] + [('gridcell', square[5 * (r - 1) + c]) for c in range(5)]
                     for r in range(1, 6)], tree.grid())

            # Each cell, the empty corner too, has a box on its row's line: a screen reader reads
            # a table line by line, and a cell placed nowhere is a line of its own.
            off_line = []
            for number, row in enumerate(tree.children(tree.find('grid')[0], 'row')):
                left, top, right, bottom = page_box(chrome, row)
                for place, cell in enumerate(tree.by_ids(row.get('childIds', []))):
                    x0, y0, x1, y1 = page_box(chrome, cell)
                    if x1 - x0 < 1 or y1 - y0 < 1 or y0 < top or y1 > bottom or x0 < left or x1 > right:
                        off_line.append((number, place))
            check('every cell of the square on its row\'s line, with a size', [], off_line)
            check("every cell's text on one line within its cell", [], json.loads(chrome.evaluate(WRAPPED_CELLS)))

        # Each element lies over its control, so that the virtual cursor meets them where the eye
        # does: a point inside each control, in the page's pixels, is inside its element's box.
        where = [('input box', tree.textbox('текст за криптиране'), INPUT_BOX),
                 ('output box', tree.textbox('криптиран текст'), OUTPUT_BOX),
                 ('clear button', (tree.find('button', 'Чисти') or [None])[0], CLEAR_BUTTON)]
        where += [(name, tree.one('listbox', name), (left + 20, 200)) for name, left in zip(LIST_NAMES, LIST_LEFTS)]
        check('each element over its control', [name for name, _, _ in where],
              [name for name, node, point in where if covers(chrome, node, window.page_point(*point))])

        # A lesson with the keyboard: the keys still reach the window with the mirror on.
        window.click(*INPUT_BOX)
        expect('a click on the input box moves the focus there', ('textbox', 'текст за криптиране'),
               lambda: now().focus_said())
        chrome.type_text('Rodina, 21!')
        chrome.press('Enter')
        expected = bifid(square, 'RODINA') if isinstance(square, str) and len(square) == 25 else '??????'
        expect('typed and Return: the input box reads RODINA', 'RODINA', lambda: now().value('текст за криптиране'))
        expect('the output box gives the ciphertext of the square shown', expected,
               lambda: now().value('криптиран текст'))
        tree = now()
        letters = [Tree.field(row, 'name') for row in tree.options('Буква на текста') or []]
        check('the letters list holds the text, a row a letter', list('RODINA'), letters)
        check('the cipher list holds the ciphertext', list(expected),
              [Tree.field(row, 'name') for row in tree.options('Буква на шифъра') or []])
        check('no step is picked yet', [[], [], [], []], selected_rows(tree))
        # Spelt, a space after each letter, as the window tells it.
        expect('the live region tells the ciphertext, as the window does', 'криптиран текст: ' + ' '.join(expected),
               lambda: said(now()))
        check("the page's focus is on an element a screen reader reads", True, chrome.evaluate(FOCUS_READABLE))

        for _ in range(3):  # the buttons, then the first list
            chrome.press('Tab')
        # With no step picked the list itself is told; the first pick is then a change of row.
        expect("Tab reaches the first list, no step picked", ('listbox', 'Буква на текста'),
               lambda: now().focus_said())
        chrome.press('ArrowDown')
        expect('Down picks the first step in all four lists', [[0], [0], [0], [0]], lambda: picked_rows(chrome))
        expect('and the focus is on its row', 0, lambda: focused_row(now(), 'Буква на текста'))
        chrome.press('ArrowDown')
        expect('Down again picks the second step in all four lists', [[1], [1], [1], [1]],
               lambda: picked_rows(chrome))
        tree = now()
        check('the focus is on the picked row of the focused list', 1, focused_row(tree, 'Буква на текста'))
        check('the pick is a selection in the focused list alone', [[1], [], [], []], selected_rows(tree))
        check("the page's focus is on an element a screen reader reads", True, chrome.evaluate(FOCUS_READABLE))
        descriptions = [Tree.field((tree.options(name) or [{}] * 2)[1], 'description') for name in LIST_NAMES]
        row, column = divmod(square.index('O'), 5) if isinstance(square, str) and 'O' in square else (0, 0)
        step = re.compile(r'стъпка 2 от 6: буква O, ред %d, колона %d, код %d%d, .*, буква на шифъра %s'
                          % (row + 1, column + 1, row + 1, column + 1, expected[1]))
        check("the picked step's row tells the whole step, the same in every list", [True] * 4,
              [bool(step.fullmatch(d or '')) and d == descriptions[0] for d in descriptions])

        chrome.press('Tab')  # the second list: still the same step, and the focus follows
        expect('Tab: the focus is on the same step in the next list', 1, lambda: focused_row(now(), 'Номер'))

        window.click(*CLEAR_BUTTON)  # "Чисти"
        expect('"Чисти" empties the input box', '', lambda: now().value('текст за криптиране'))
        expect('"Чисти" empties the output box', '', lambda: now().value('криптиран текст'))
        expect('the live region tells the cleared state, as the window does', True,
               lambda: (said(now()) or '').startswith('полетата са празни, нов квадрат'))
        tree = now()
        check('"Чисти" empties the lists', [[], [], [], []], [tree.options(name) for name in LIST_NAMES])
        new_square = tree.square()
        check('"Чисти" draws a new square, read from the cells', True,
              isinstance(new_square, str) and len(new_square) == 25 and new_square != square)

        # A screen reader moves the page's focus onto the text field it reads (Enter in browse
        # mode); the keys typed then still reach the window.
        box = tree.textbox('текст за криптиране') or {}
        if box:
            chrome.call('DOM.focus', backendNodeId=box['backendDOMNodeId'])
        chrome.type_text('ab')
        chrome.press('Enter')
        expect("typed after a screen reader's focus: the input box reads AB", 'AB',
               lambda: now().value('текст за криптиране'))
        expect('and the output box its ciphertext', bifid(new_square, 'AB') if isinstance(new_square, str) and len(new_square) == 25 else '??',
               lambda: now().value('криптиран текст'))

        # A screen reader's click on a button (its default action) presses it, wherever the
        # window's focus is: "Чисти" empties the boxes, "Криптирай" encrypts the text typed.
        def click(name):
            button = (now().find('button', name) or [{}])[0]
            if button:
                node = chrome.call('DOM.resolveNode', backendNodeId=button['backendDOMNodeId'])['object']
                chrome.call('Runtime.callFunctionOn', objectId=node['objectId'],
                            functionDeclaration='function () { this.focus(); this.click(); }')
        click('Чисти')
        expect("a screen reader's click on \"Чисти\" empties the output box", '',
               lambda: now().value('криптиран текст'))
        expect('and the input box', '', lambda: now().value('текст за криптиране'))
        third = now().square()
        window.click(*INPUT_BOX)
        chrome.type_text('cd')
        click('Криптирай')
        expect("a screen reader's click on \"Криптирай\" encrypts the text typed",
               bifid(third, 'CD') if isinstance(third, str) and len(third) == 25 else '??',
               lambda: now().value('криптиран текст'))
        check("the page's focus is on an element a screen reader reads", True, chrome.evaluate(FOCUS_READABLE))

        # A screen reader's browse-mode caret leaves the controls for a list's row, and the page's
        # focus falls to the page itself: the keys still go to the window, to that list.
        check("the caret on the cipher list's first row, the page's focus on the page", True,
              chrome.evaluate(CARET_TO % (ROW_OF % LIST_NAMES[3])))
        chrome.press('ArrowDown')
        expect('Down then picks the first step in all four lists', [[0], [0], [0], [0]],
               lambda: picked_rows(chrome))
        expect('in the list the caret was in, which has the focus', 0, lambda: focused_row(now(), LIST_NAMES[3]))
        # A screen reader moves the page's focus onto a list (an item view offers no focus action).
        codes = now().one('listbox', LIST_NAMES[1]) or {}
        if codes:
            chrome.call('DOM.focus', backendNodeId=codes['backendDOMNodeId'])
        expect("a screen reader's focus on the codes list: the window's focus on its picked row", 0,
               lambda: focused_row(now(), LIST_NAMES[1]))
        check("the caret on the pairs list's caption, the page's focus on the page", True,
              chrome.evaluate(CARET_TO % (CAPTION % 'Шифър')))
        chrome.press('ArrowDown')
        expect('Down then picks the next step, in the list the caption names', 1,
               lambda: focused_row(now(), LIST_NAMES[2]))
        check("the page's focus is on an element a screen reader reads", True, chrome.evaluate(FOCUS_READABLE))
        check('the page says nothing of what it relies on missing', [],
              [line for line in chrome.console() if 'bifid.platform:' in line])
    done()


if __name__ == '__main__':
    main()
