#!/usr/bin/python3
"""Writes the reference advance widths at 12 px, one character a line, from Mona's
12 px bitmap fonts (Debian package xfonts-mona, public domain), whose widths follow
the board's font metrics.

Usage: reference_widths.py [FONT_DIR] > reference-widths-12px.txt

Every character of code page 932 gets the width of the glyph the board draws for its
bytes: JIS X 0208 characters from monak12, single bytes (ASCII and half-width katakana,
JIS X 0201) from mona6x12r, and the code page's extensions (NEC and IBM rows) from
monau12, which is indexed by Unicode. Lines are keyed by the Unicode character that
code page 932 decodes the bytes to, which is what the program shows.

The Unicode spaces U+2002 to U+200A follow: code page 932 lacks them, so AAs hold them
as numeric character references, which the board decodes and draws at their fractions
of its 12 px em (Mona's 12 px bitmaps agree where they have the character).
"""
import gzip
import struct
import sys

PCF_METRICS = 1 << 2
PCF_BDF_ENCODINGS = 1 << 5
PCF_BYTE_MASK = 1 << 2
PCF_COMPRESSED_METRICS = 0x100


def read_pcf_widths(path):
    """Returns {encoding: advance width} of a PCF font (see the X11 PCF format)."""
    data = gzip.open(path).read() if path.endswith('.gz') else open(path, 'rb').read()
    if data[:4] != b'\x01fcp':
        raise ValueError(path + ': not a PCF font')
    count, = struct.unpack_from('<i', data, 4)
    offsets = {}
    for i in range(count):
        kind, _fmt, _size, offset = struct.unpack_from('<iiii', data, 8 + 16 * i)
        offsets[kind] = offset

    def table(kind):
        offset = offsets[kind]
        fmt, = struct.unpack_from('<i', data, offset)
        return fmt, offset + 4, '>' if fmt & PCF_BYTE_MASK else '<'

    fmt, p, e = table(PCF_METRICS)
    widths = []
    if fmt & PCF_COMPRESSED_METRICS:
        n, = struct.unpack_from(e + 'h', data, p)
        p += 2
        for _ in range(n):
            widths.append(data[p + 2] - 0x80)  # lsb, rsb, width, ascent, descent
            p += 5
    else:
        n, = struct.unpack_from(e + 'i', data, p)
        p += 4
        for _ in range(n):
            widths.append(struct.unpack_from(e + '6h', data, p)[2])
            p += 12

    fmt, p, e = table(PCF_BDF_ENCODINGS)
    min2, max2, min1, max1, _default = struct.unpack_from(e + '5h', data, p)
    p += 10
    result = {}
    for b1 in range(min1, max1 + 1):
        for b2 in range(min2, max2 + 1):
            index, = struct.unpack_from(e + 'H', data, p)
            p += 2
            if index != 0xFFFF:
                result[(b1 << 8) | b2] = widths[index]
    return result


def sjis_to_jis(s1, s2):
    """The JIS X 0208 code of a Shift-JIS double-byte code, or None outside its rows."""
    if not (0x81 <= s1 <= 0x9F or 0xE0 <= s1 <= 0xEF):
        return None
    j1 = (s1 - (0x70 if s1 <= 0x9F else 0xB0)) * 2 - 1
    if s2 >= 0x9F:
        j1 += 1
        j2 = s2 - 0x7E
    else:
        j2 = s2 - (0x20 if s2 >= 0x80 else 0x1F)
    return (j1 << 8) | j2


def cp932_codes():
    """Every byte sequence code page 932 decodes, with its character, in byte order."""
    for b in range(0x20, 0x100):
        try:
            yield bytes([b]), bytes([b]).decode('cp932')
        except UnicodeDecodeError:
            pass
    leads = list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD))
    trails = list(range(0x40, 0x7F)) + list(range(0x80, 0xFD))
    for s1 in leads:
        for s2 in trails:
            try:
                yield bytes([s1, s2]), bytes([s1, s2]).decode('cp932')
            except UnicodeDecodeError:
                pass


# The board's widths of the Unicode spaces at 12 px: each the fraction of the em its name
# says, in whole pixels.
UNICODE_SPACES = {
    0x2002: 6,   # en space, 1/2 em
    0x2003: 12,  # em space
    0x2004: 4,   # three-per-em space
    0x2005: 3,   # four-per-em space
    0x2006: 2,   # six-per-em space
    0x2007: 6,   # figure space, a digit's width
    0x2008: 2,   # punctuation space, a full stop's width
    0x2009: 2,   # thin space, 1/5 em
    0x200A: 1,   # hair space
}


def main():
    font_dir = sys.argv[1] if len(sys.argv) > 1 else '/usr/share/fonts/X11/misc'
    kanji = read_pcf_widths(font_dir + '/monak12.pcf.gz')
    single = read_pcf_widths(font_dir + '/mona6x12r.pcf.gz')
    unicode = read_pcf_widths(font_dir + '/monau12.pcf.gz')

    widths = {}
    for code, char in cp932_codes():
        if len(char) != 1 or ord(char) in widths or not char.isprintable() and char != '\u3000':
            continue  # a character the code page holds twice keeps its first (JIS) width
        width = None
        if len(code) == 1:
            width = single.get(code[0])
        else:
            jis = sjis_to_jis(code[0], code[1])
            width = kanji.get(jis) if jis is not None else None
        if width is None:
            width = unicode.get(ord(char))
        if width is not None:
            widths[ord(char)] = width

    out = sys.stdout
    out.write('# Reference advance widths in pixels at 12 px, as the board draws them.\n')
    out.write('# Derived by fonts/reference_widths.py from Mona\'s 12 px bitmap fonts\n')
    out.write('# (monak12, mona6x12r and monau12 of Debian\'s xfonts-mona, public domain).\n')
    out.write('# One character of code page 932 a line: its Unicode code point, its width;\n')
    out.write('# then the Unicode spaces AAs hold as references, at the board\'s em fractions.\n')
    for cp in sorted(widths):
        out.write('U+%04X %d\n' % (cp, widths[cp]))
    for cp in sorted(UNICODE_SPACES):
        out.write('U+%04X %d\n' % (cp, UNICODE_SPACES[cp]))


if __name__ == '__main__':
    main()
