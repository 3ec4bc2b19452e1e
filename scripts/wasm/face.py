#!/usr/bin/python3
"""Makes the page's face from Liberation Serif: only the characters a Bulgarian lesson meets
(Latin with its European accents, Bulgarian and Russian Cyrillic, punctuation, a few signs), with
the kerning and the features that place accents, so that they are drawn as by the whole face, and
without the hints, which browsers on phones and high-resolution screens do not use, and the other
layout features, which the lesson's texts do not use and which every word is shaped through
(the four lists' 160 rows are shaped again on each press). A changed face may not bear the name its licence reserves ("Liberation"), so
this one is named Bifid Serif. About a quarter of the bytes; written as WOFF2 when OUT ends so.
Usage: scripts/wasm/face.py LiberationSerif-Regular.ttf OUT.ttf|OUT.woff2"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

KEPT = ('U+0020-007E,U+00A0-017F,U+0218-021B,U+02C6-02DD,U+0300-0304,U+0306-0308,U+030A-030C,'
        'U+0400-045F,U+0490-0491,U+2000-206F,U+20AC,U+2116,U+2122,U+2190-2193,U+2212,U+FFFD')

source, out = sys.argv[1], sys.argv[2]
options = subset.Options()
options.layout_features = ['kern', 'ccmp', 'locl', 'mark', 'mkmk']
options.name_IDs = ['*']
options.name_languages = ['*']
options.notdef_outline = True
options.glyph_names = False
options.hinting = False
face = TTFont(source, recalcTimestamp=False)  # the same face makes the same bytes, and the same program
subsetter = subset.Subsetter(options)
subsetter.populate(unicodes=subset.parse_unicodes(KEPT))
subsetter.subset(face)
for record in face['name'].names:
    text = record.toUnicode()
    renamed = text.replace('Liberation Serif', 'Bifid Serif').replace('LiberationSerif', 'BifidSerif')
    if renamed != text:
        record.string = renamed
if out.endswith('.woff2'):
    face.flavor = 'woff2'
face.save(out)
