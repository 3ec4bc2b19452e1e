#!/usr/bin/python3
"""Writes licenses/index.html into a site folder: every licence text of the folder in one page that
declares its encoding, so that any server's defaults show it as written (a .txt file is sent
without a charset by most servers, and its UTF-8 then shows as mojibake), and that needs no
directory index. The README comes first; the texts stay beside it as they were.
Usage: scripts/wasm/licences-page.py SITE/licenses"""
import html
import os
import sys

folder = sys.argv[1]
texts = []
for root, dirs, files in os.walk(folder):
    dirs.sort()
    for name in sorted(files):
        if name.endswith('.html'):
            continue
        path = os.path.relpath(os.path.join(root, name), folder)
        with open(os.path.join(root, name), encoding='utf-8', errors='replace') as f:
            texts.append((path, f.read()))
texts.sort(key=lambda t: (t[0] != 'README.txt', t[0].count('/'), t[0]))

parts = ['<!doctype html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n'
         '<meta name="viewport" content="width=device-width, initial-scale=1">\n'
         '<title>Лицензи / Licences</title>\n'
         '<style>body { font: 16px/1.4 serif; margin: 1em auto; max-width: 50em; padding: 0 1em; }\n'
         'pre { white-space: pre-wrap; background: #f4f4f4; padding: 0.5em; }</style>\n</head>\n<body>\n'
         '<h1 lang="bg">Лицензи</h1>\n<p lang="bg">Програмата и това, което е вградено в нея, и лицензите им. '
         '<a href="../index.html">Обратно към програмата</a>.</p>\n<ul>\n']
for i, (path, _) in enumerate(texts):
    parts.append('<li><a href="#t%d">%s</a></li>\n' % (i, html.escape(path)))
parts.append('</ul>\n')
for i, (path, text) in enumerate(texts):
    parts.append('<h2 id="t%d">%s</h2>\n<pre>%s</pre>\n' % (i, html.escape(path), html.escape(text)))
parts.append('</body>\n</html>\n')
with open(os.path.join(folder, 'index.html'), 'w', encoding='utf-8') as f:
    f.write(''.join(parts))
