#!/usr/bin/python3
"""The page as a screen reader is given it, in Chromium's accessibility tree: one heading, every
box and list named by its caption, the square a table headed by its numbers, the picked step
selected, the explanation a named region of paragraphs, one polite live region, the whole in the
window's reading order; no application role, and nothing focusable hidden.
Usage: test_accessibility.py SITE-URL ...   (see run.sh)"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import checks  # noqa: E402
import lesson  # noqa: E402

site = sys.argv[1]


def value(node, key):
    return (node.get(key) or {}).get('value')


def prop(node, name):
    for p in node.get('properties', []):
        if p['name'] == name:
            return p['value'].get('value')
    return None


with cdp.Chromium(width=800, height=600) as chromium:
    chromium.navigate(site)
    chromium.wait_for(lesson.READY, 30)
    checks.check('the page is in Bulgarian', 'bg', chromium.evaluate('document.documentElement.lang'))
    chromium.evaluate("document.getElementById('input').value = 'Rodina'; "
                      "document.getElementById('input').dispatchEvent(new Event('input')); "
                      "document.getElementById('encrypt').click(); "
                      "document.querySelector('#list-2').children[1].click()")
    # The tree in its reading order: depth first from the root, as a screen reader walks it.
    tree = chromium.accessibility_tree()
    by_id = {n['nodeId']: n for n in tree}
    nodes, stack = [], [tree[0]['nodeId']]
    while stack:
        node = by_id.get(stack.pop())
        if node:
            nodes.append(node)
            stack += reversed(node.get('childIds', []))
    nodes = [n for n in nodes if not n.get('ignored')]
    roles = [(value(n, 'role'), value(n, 'name')) for n in nodes]

    def named(role):
        return [name for r, name in roles if r == role]
    checks.check('one heading: the window\'s title line', ['Информатика - двуделен шифър, cipher Bifid'], named('heading'))
    checks.check('the two boxes named by their captions', ['текст за криптиране:', 'криптиран текст:'], named('textbox'))
    output = next(n for n in nodes if value(n, 'role') == 'textbox' and value(n, 'name') == 'криптиран текст:')
    checks.check('the output box is read-only', True, prop(output, 'readonly'))
    checks.check('the buttons', ['Криптирай', 'Чисти'], named('button'))
    checks.check('the square is a table captioned "Polybius квадрат"', ['Polybius квадрат'], named('table'))
    checks.check('headed by its column and row numbers', (list('12345'), list('12345')),
                 (named('columnheader'), named('rowheader')))
    checks.check('with 25 cells and the empty corner', 26, len(named('cell')))
    checks.check('the four step lists, named', ['Буква на текста', 'Номер', 'Шифър', 'Буква на шифъра'], named('listbox'))
    selected = [value(n, 'name') for n in nodes if value(n, 'role') == 'option' and prop(n, 'selected')]
    checks.check('the picked step selected in each list, the hidden rows left out',
                 (4, 24), (len(selected), len(named('option'))))
    checks.check('the explanation a named region of twelve paragraphs', (['Обяснение'], 12),
                 (named('region'), chromium.evaluate("document.querySelectorAll('#explanation > p').length")))
    live = [n for n in nodes if prop(n, 'live')]
    checks.check('one live region, polite, a status', [('status', 'polite')],
                 [(value(n, 'role'), prop(n, 'live')) for n in live if value(n, 'role') == 'status'])
    checks.check('no application role', [], named('application'))
    checks.check('nothing focusable is hidden', [], chromium.evaluate("""[...document.querySelectorAll(
        'a, button, input, [tabindex]')].filter(e => e.closest('[aria-hidden=true], [hidden]')
        && e.tabIndex >= 0 && !e.disabled).map(e => e.id)"""))

    # The reading order: the window's, top to bottom.
    order = [name for role, name in roles if role in ('heading', 'LabelText', 'textbox', 'table', 'listbox', 'button', 'region')]
    wanted = ['Информатика - двуделен шифър, cipher Bifid', 'текст за криптиране:', 'криптиран текст:',
              'Polybius квадрат', 'Буква на текста', 'Номер', 'Шифър', 'Буква на шифъра', 'Криптирай', 'Чисти', 'Обяснение']
    heard = []
    for name in order:
        if name in wanted and name not in heard:
            heard.append(name)
    checks.check('the window\'s reading order', wanted, heard)
checks.done()
