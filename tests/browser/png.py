"""Reads the pixels of the PNG screenshots the browsers send, with zlib alone (no imaging library
on the test machines): 8-bit greyscale, RGB or RGBA, not interlaced, which is what both send."""
import struct
import zlib


class Image:
    def __init__(self, width, height, channels, rows):
        self.width, self.height = width, height
        self._channels = channels
        self._rows = rows

    def pixel(self, x, y):
        """The colour at (x, y) as 'RRGGBB' in capitals, the way the desktop checks write it."""
        row = self._rows[y]
        i = x * self._channels
        if self._channels < 3:
            return '%02X' % row[i] * 3
        return '%02X%02X%02X' % (row[i], row[i + 1], row[i + 2])

    def crop(self, left, top, width, height):
        """The raw bytes of a rectangle, for telling whether two shots differ there."""
        c = self._channels
        return b''.join(bytes(self._rows[y][left * c:(left + width) * c])
                        for y in range(top, top + height))


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def decode(data):
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG')
    pos, idat = 8, []
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat.append(body)
        pos += 12 + length
    channels = {0: 1, 2: 3, 4: 2, 6: 4}.get(colour)
    if depth != 8 or interlace or channels is None:
        raise ValueError('unsupported PNG: depth %d, colour type %d' % (depth, colour))
    raw = zlib.decompress(b''.join(idat))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        row = bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(channels, stride):
                row[i] = (row[i] + row[i - channels]) & 0xFF
        elif kind == 2:
            row = bytearray((a + b) & 0xFF for a, b in zip(row, previous))
        elif kind == 3:
            for i in range(stride):
                left = row[i - channels] if i >= channels else 0
                row[i] = (row[i] + ((left + previous[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                left = row[i - channels] if i >= channels else 0
                upper_left = previous[i - channels] if i >= channels else 0
                row[i] = (row[i] + _paeth(left, previous[i], upper_left)) & 0xFF
        rows.append(row)
        previous = row
    return Image(width, height, channels, rows)
