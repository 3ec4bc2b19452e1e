#!/usr/bin/python3
"""Writes Liberation Serif under the name Times New Roman, whose metrics it was drawn to match.

Wine has no Times New Roman, which a Windows machine has and the window asks for. Wine's GDI takes
a replacement from its registry, but Qt 6.8 finds its fonts through DirectWrite, which knows only
the families it is given: the stand-in goes into the wine prefix's Fonts folder instead.
Usage: stand-in-font.py LIBERATION-DIR OUT-DIR
"""
import pathlib
import sys

from fontTools.ttLib import TTFont

source, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
out.mkdir(parents=True, exist_ok=True)
for style in ("Regular", "Bold", "Italic", "BoldItalic"):
    font = TTFont(source / f"LiberationSerif-{style}.ttf")
    names = font["name"]
    shown = {"Regular": "", "Bold": " Bold", "Italic": " Italic", "BoldItalic": " Bold Italic"}[style]
    for record in names.names:
        text = {
            1: "Times New Roman",
            3: f"Times New Roman{shown} (Liberation Serif)",
            4: f"Times New Roman{shown}",
            6: "TimesNewRomanPS" + ("" if style == "Regular" else "-" + style),
            16: "Times New Roman",
        }.get(record.nameID)
        if text is not None:
            record.string = text
    font.save(out / f"TimesNewRoman-{style}.ttf")
