#!/usr/bin/env python3
"""Builds the kit's 8x8 font table, indexed by CP866 code, from installed console fonts.

Each code takes its glyph from the first font (in the order given) whose Unicode table has the
character; codes that no font has stay blank. The fonts are read at build time and never copied
into the repository.
"""
import gzip
import struct
import sys


def read_psf(path):
    data = gzip.open(path).read() if path.endswith('.gz') else open(path, 'rb').read()
    if data[:2] == b'\x36\x04':  # PSF1
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        glyphs = [data[4 + i * height:4 + (i + 1) * height] for i in range(count)]
        table = {}
        if mode & 2:
            pos = 4 + count * height
            for index in range(count):
                while pos + 1 < len(data):
                    (u,) = struct.unpack_from('<H', data, pos)
                    pos += 2
                    if u == 0xFFFF:
                        break
                    if u == 0xFFFE:
                        continue
                    table.setdefault(u, index)
        return height, 8, glyphs, table
    magic, _, header, flags, count, size, height, width = struct.unpack_from('<8I', data)
    if magic != 0x864AB572:
        raise SystemExit(f'{path}: not a PSF font')
    glyphs = [data[header + i * size:header + (i + 1) * size] for i in range(count)]
    table = {}
    if flags & 1:
        pos = header + count * size
        for index in range(count):
            while pos < len(data):
                b = data[pos]
                if b == 0xFF:
                    pos += 1
                    break
                if b == 0xFE:
                    pos += 1
                    continue
                n = 1 if b < 0x80 else 2 if b < 0xE0 else 3 if b < 0xF0 else 4
                table.setdefault(ord(data[pos:pos + n].decode('utf-8')), index)
                pos += n
    return height, width, glyphs, table


def main():
    out_path, fonts = sys.argv[1], sys.argv[2:]
    loaded = []
    for path in fonts:
        height, width, glyphs, table = read_psf(path)
        if height != 8 or width != 8:
            raise SystemExit(f'{path}: not an 8x8 font')
        loaded.append((glyphs, table))
    rows = []
    for code in range(256):
        char = bytes([code]).decode('cp866') if code >= 32 else None
        bitmap = bytes(8)
        if char is not None:
            for glyphs, table in loaded:
                if ord(char) in table:
                    bitmap = glyphs[table[ord(char)]][:8]
                    break
        rows.append('    {{' + ', '.join(f'0x{b:02X}' for b in bitmap) + '}},')
    with open(out_path, 'w', encoding='ascii') as out:
        out.write('// Generated at build time from the system console fonts; do not edit.\n')
        out.write('#include "kit/graphics/font8x8.h"\n\nnamespace kit {\n\n')
        out.write('const std::array<Glyph8x8, 256>& Font8x8() {\n')
        out.write('  static constexpr std::array<Glyph8x8, 256> kFont = {{\n')
        out.write('\n'.join(rows))
        out.write('\n  }};\n  return kFont;\n}\n\n}  // namespace kit\n')


if __name__ == '__main__':
    main()
