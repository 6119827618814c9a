#!/usr/bin/python3
"""Builds the program's own AA font from Mona's outline font.

Usage: build_aa_font.py MONA_TTF REFERENCE_WIDTHS OUTPUT_TTF

Mona (Debian package fonts-mona) is in the public domain, and so is this derived font.
Its outlines are Mona's; each character listed in REFERENCE_WIDTHS gets the advance
width that, scaled to 12 px and rounded to whole pixels as full hinting does, is its
reference width, and its outline is moved by half the change so that it stays centred.
Mona's embedded bitmaps go: at 12 px they would replace the outlines and their advances.
A space listed there that Mona lacks (most of U+2002 to U+200A) gets an empty glyph of its
own.
"""
import struct
import sys
import unicodedata

from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.tables._g_l_y_f import Glyph

FAMILY = 'Zubrik Mona'
PIXELS = 12


def read_reference(path):
    widths = {}
    with open(path, encoding='ascii') as f:
        for line in f:
            if line.startswith('#') or not line.strip():
                continue
            code, width = line.split()
            widths[int(code[2:], 16)] = int(width)
    return widths


def load_mona(path):
    """Mona 2.90 as Debian ships it, with the tables fontTools cannot read mended."""
    font = TTFont(path, lazy=True, recalcTimestamp=False)  # the same bytes on every build
    # maxp counts one glyph more than loca and hmtx hold; the last one does not exist.
    font['maxp'].numGlyphs = len(font.reader['loca']) // 4 - 1
    # OS/2 says version 2 but holds the fields of version 1.
    os2 = newTable('OS/2')
    data = font.reader['OS/2']
    if len(data) == 86 and struct.unpack('>H', data[:2])[0] > 1:
        data = struct.pack('>H', 1) + data[2:]
    os2.decompile(data, font)
    font['OS/2'] = os2
    for tag in ('EBDT', 'EBLC'):
        del font[tag]
    return font


def cp932_aliases(cmap):
    """Characters that code page 932 decodes to but Mona maps under their JIS form."""
    aliases = {}
    for s1 in list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD)):
        for s2 in list(range(0x40, 0x7F)) + list(range(0x80, 0xFD)):
            code = bytes([s1, s2])
            try:
                windows = code.decode('cp932')
                jis = code.decode('shift_jis')
            except UnicodeDecodeError:
                continue
            if ord(windows) not in cmap and ord(jis) in cmap:
                aliases[ord(windows)] = cmap[ord(jis)]
    return aliases


def add_spaces(font, cmap, widths):
    """An empty glyph for each space of `widths` that the font does not map."""
    for cp in sorted(widths):
        if cp in cmap or unicodedata.category(chr(cp)) != 'Zs':
            continue
        name = 'uni%04X' % cp
        font['glyf'][name] = Glyph()  # no contours: nothing drawn, only its advance; the
        font['hmtx'][name] = (0, 0)   # glyph order gains its name
        cmap[cp] = name
    font['maxp'].numGlyphs = len(font.getGlyphOrder())


def shift_glyph(glyf, name, dx):
    glyph = glyf[name]
    if glyph.numberOfContours == 0:
        return
    if glyph.isComposite():
        for component in glyph.components:
            component.x += dx
    else:
        glyph.coordinates.translate((dx, 0))
    glyph.recalcBounds(glyf)


def main():
    mona_path, reference_path, output_path = sys.argv[1:4]
    widths = read_reference(reference_path)
    font = load_mona(mona_path)
    upem = font['head'].unitsPerEm
    glyf = font['glyf']
    hmtx = font['hmtx']

    cmap = dict(font.getBestCmap())
    cmap.update(cp932_aliases(cmap))
    add_spaces(font, cmap, widths)

    assigned = {}  # glyph name -> advance in font units
    for cp in sorted(widths):
        name = cmap.get(cp)
        if name is None:
            continue
        advance = round(widths[cp] * upem / PIXELS)
        if assigned.get(name, advance) != advance:
            sys.exit('U+%04X shares its outline with a character of another width' % cp)
        if name in assigned:
            continue
        old_advance, _ = hmtx[name]
        shift_glyph(glyf, name, (advance - old_advance) // 2)
        lsb = glyf[name].xMin if glyf[name].numberOfContours != 0 else 0
        hmtx[name] = (advance, lsb)
        assigned[name] = advance

    for table in font['cmap'].tables:
        if table.isUnicode():
            table.cmap = {cp: n for cp, n in cmap.items() if cp <= 0xFFFF or table.format >= 12}
    font['post'].formatType = 3.0
    font['hhea'].advanceWidthMax = max(a for a, _ in hmtx.metrics.values())

    name = font['name']
    name.names = []
    texts = {
        0: 'Public domain. Outlines from Mona 2.90 (public domain).',
        1: FAMILY,
        2: 'Regular',
        3: FAMILY + ' 1.0',
        4: FAMILY,
        5: 'Version 1.0',
        6: FAMILY.replace(' ', ''),
        10: 'Mona with whole-pixel advance widths at 12 px for ASCII art, made for Zubrik.',
    }
    for name_id, text in texts.items():
        name.setName(text, name_id, 3, 1, 0x409)
        name.setName(text, name_id, 1, 0, 0)
    font.save(output_path)


if __name__ == '__main__':
    main()
