#!/usr/bin/python3
"""Makes the page's index.html from web/index.html.in: the publisher's address in the title, the
page's style (web/page.css) with the window's places and colours read from the desktop's own
layout table (window/layouttable.h, window/windowstyle.h), and the explanation from the desktop's
own text (window/explanation.cpp), a paragraph for each of its lines. Nothing of them is typed
twice: a table or text that cannot be read stops the build.
Usage: scripts/wasm/page.py SOURCE-DIR PUBLISHER OUT.html"""
import html
import re
import sys

root, publisher, out = sys.argv[1:4]


def read(path):
    with open(f'{root}/{path}', encoding='utf-8') as f:
        return f.read()


def die(what):
    sys.exit(f'page.py: {what}')


table = read('window/layouttable.h') + read('window/windowstyle.h')
rects = {name: tuple(int(v) for v in values) for name, *values in re.findall(
    r'inline constexpr QRect (\w+) \{ (\d+), (\d+), (\d+), (\d+) \};', table)}
ints = {name: int(value) for name, value in re.findall(r'inline constexpr int (\w+) = (\d+);', table)}
colours = {name: '#%02x%02x%02x' % tuple(int(v, 16) for v in values) for name, *values in re.findall(
    r'inline const QColor (\w+) \{ 0x(\w\w), 0x(\w\w), 0x(\w\w) \};', table)}
client = re.search(r'inline constexpr QSize Client \{ (\d+), (\d+) \};', table)
columns = re.search(r'StepColumnLeft \{ ([\d, ]+) \};', table)
wanted_rects = ['Title', 'InputCaption', 'OutputCaption', 'InputBox', 'OutputBox', 'Frame',
                'EncryptButton', 'ClearButton', 'Explanation']
wanted_ints = ['GridLeft', 'GridTop', 'GridPitch', 'CellSide', 'ColumnNumberTop', 'RowNumberLeft',
               'StepColumnWidth', 'HeaderTop', 'HeaderHeight', 'ListTop', 'ListHeight']
wanted_colours = ['Window', 'Caption', 'Cipher', 'Number', 'Cell', 'Encrypt', 'Clear', 'Highlight']
missing = [n for n in wanted_rects if n not in rects] + [n for n in wanted_ints if n not in ints] + \
    [n for n in wanted_colours if n not in colours] + ([] if client else ['Client']) + \
    ([] if columns else ['StepColumnLeft'])
if missing:
    die('the layout table has no ' + ', '.join(missing))
width, height = int(client[1]), int(client[2])
column_left = [int(v) for v in columns[1].split(',')]

# The square is a real table: its numbers and cells stand on a grid with the spacing between them
# as the table's border spacing, the column numbers in the first row and the row numbers in the
# first column, so the table's grid must be the layout table's.
spacing = ints['GridPitch'] - ints['CellSide']
if ints['GridLeft'] != ints['RowNumberLeft'] + ints['GridPitch'] or \
        ints['GridTop'] != ints['ColumnNumberTop'] + ints['GridPitch']:
    die("the square's numbers are not one step of its grid before its cells")

px = lambda v: f'{v}px'


def place(selector, left, top, w, h):
    return f'  {selector} {{ left: {px(left)}; top: {px(top)}; width: {px(w)}; height: {px(h)}; }}\n'


places = ''.join(place(sel, *rects[name]) for sel, name in [
    ('#title', 'Title'), ('#input-caption', 'InputCaption'), ('#output-caption', 'OutputCaption'),
    ('#input', 'InputBox'), ('#output', 'OutputBox'), ('#frame', 'Frame'),
    ('#encrypt', 'EncryptButton'), ('#clear', 'ClearButton'), ('#explanation', 'Explanation')])
for k, left in enumerate(column_left):
    places += place(f'#header-{k + 1}', left, ints['HeaderTop'], ints['StepColumnWidth'], ints['HeaderHeight'])
    places += place(f'#list-{k + 1}', left, ints['ListTop'], ints['StepColumnWidth'], ints['ListHeight'])
# The table's caption fills the space over the first row, less the spacing above that row.
places += (f'  #square {{ left: {px(ints["RowNumberLeft"] - spacing)}; top: 0; border-spacing: {px(spacing)}; }}\n'
           f'  #square caption {{ height: {px(ints["ColumnNumberTop"] - spacing)}; }}\n'
           f'  #square th, #square td {{ width: {px(ints["CellSide"])}; height: {px(ints["CellSide"])}; }}\n')

style = read('web/page.css')
style = style.replace('/* @COLOURS@ */', ' '.join(
    f'--{name.lower()}: {colours[name]};' for name in wanted_colours))
style = style.replace('/* @WINDOW@ */', f'width: {px(width)}; height: {px(height)};')
style = style.replace('/* @PLACES@ */\n', places)
if '/* @' in style:
    die('web/page.css has a place left unfilled')

# The explanation: the string literals of its twelve lines, each ending in CR LF.
source = read('window/explanation.cpp')
lines = re.findall(r'"((?:[^"\\]|\\.)+?)\\r\\n"', source)
if not lines:
    die('no lines of the explanation found in window/explanation.cpp')
explanation = '\n'.join(f'    <p>{html.escape(line, quote=False)}</p>' for line in lines)

page = read('web/index.html.in')
for key, value in [('@PUBLISHER@', html.escape(publisher)), ('@LAYOUT@', style.strip()),
                   ('@EXPLANATION@', explanation)]:
    if key not in page:
        die(f'web/index.html.in has no {key}')
    page = page.replace(key, value)
with open(out, 'w', encoding='utf-8') as f:
    f.write(page)
