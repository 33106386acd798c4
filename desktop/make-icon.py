#!/usr/bin/env python3
# Draws the program's icon: a speech balloon with an ink stroke and a plus sign on a blue tile. Writes the
# scalable drawing desktop/pimola.svg and its pictures data/icons/pimola-<size>.png (the window icon and
# the desktop's), all from the one list of shapes below. Run from the repository root.
import math
import struct
import zlib

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)

# Shapes in a 256 x 256 drawing, bottom first; every one is opaque.
TILE = ('roundrect', (16, 16, 240, 240, 44), (47, 95, 208))
BALLOON = ('ellipse', (116, 110, 86, 64), (255, 255, 255))
TAIL = ('polygon', ((66, 150), (108, 166), (46, 210)), (255, 255, 255))
STROKE = ('polyline', (((68, 126), (98, 94), (128, 124), (164, 90)), 16), (30, 30, 40))
PLUS_H = ('roundrect', (152, 177, 228, 201, 6), (255, 200, 58))
PLUS_V = ('roundrect', (178, 151, 202, 227, 6), (255, 200, 58))
SHAPES = (TILE, BALLOON, TAIL, STROKE, PLUS_H, PLUS_V)


def hexcolour(c):
    return '#%02x%02x%02x' % c


def svg():
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">']
    for kind, g, c in SHAPES:
        fill = hexcolour(c)
        if kind == 'roundrect':
            x0, y0, x1, y1, r = g
            out.append(f'  <rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" rx="{r}" fill="{fill}"/>')
        elif kind == 'ellipse':
            cx, cy, rx, ry = g
            out.append(f'  <ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{fill}"/>')
        elif kind == 'polygon':
            pts = ' '.join(f'{x},{y}' for x, y in g)
            out.append(f'  <polygon points="{pts}" fill="{fill}"/>')
        else:
            pts = ' '.join(f'{x},{y}' for x, y in g[0])
            out.append(f'  <polyline points="{pts}" fill="none" stroke="{fill}" stroke-width="{g[1]}" '
                       'stroke-linecap="round" stroke-linejoin="round"/>')
    out.append('</svg>')
    return '\n'.join(out) + '\n'


def inside(kind, g, x, y):
    if kind == 'roundrect':
        x0, y0, x1, y1, r = g
        if x < x0 or x > x1 or y < y0 or y > y1:
            return False
        dx = max(x0 + r - x, 0, x - (x1 - r))
        dy = max(y0 + r - y, 0, y - (y1 - r))
        return dx * dx + dy * dy <= r * r
    if kind == 'ellipse':
        cx, cy, rx, ry = g
        return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1
    if kind == 'polygon':
        s = []
        for i in range(len(g)):
            (ax, ay), (bx, by) = g[i], g[(i + 1) % len(g)]
            s.append((bx - ax) * (y - ay) - (by - ay) * (x - ax))
        return all(v >= 0 for v in s) or all(v <= 0 for v in s)
    pts, width = g
    half = width / 2
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        vx, vy = bx - ax, by - ay
        t = max(0, min(1, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
        if math.hypot(x - ax - t * vx, y - ay - t * vy) <= half:
            return True
    return False


def bounds(kind, g):
    if kind == 'roundrect':
        return g[0], g[1], g[2], g[3]
    if kind == 'ellipse':
        return g[0] - g[2], g[1] - g[3], g[0] + g[2], g[1] + g[3]
    pts = g if kind == 'polygon' else g[0]
    pad = 0 if kind == 'polygon' else g[1] / 2
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return min(xs) - pad, min(ys) - pad, max(xs) + pad, max(ys) + pad


def raster(size):
    k = 4 if size <= 64 else 3
    scale = 256 / size
    boxes = [bounds(kind, g) for kind, g, _ in SHAPES]
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = gr = b = n = 0
            for sy in range(k):
                y = (py + (sy + 0.5) / k) * scale
                for sx in range(k):
                    x = (px + (sx + 0.5) / k) * scale
                    for (kind, g, c), (bx0, by0, bx1, by1) in zip(reversed(SHAPES), reversed(boxes)):
                        if bx0 <= x <= bx1 and by0 <= y <= by1 and inside(kind, g, x, y):
                            r += c[0]; gr += c[1]; b += c[2]; n += 1
                            break
            if n:
                row += bytes((round(r / n), round(gr / n), round(b / n), round(255 * n / (k * k))))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def png(path, size, rows):
    raw = b''.join(b'\x00' + row for row in rows)

    def chunk(t, d):
        return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    data = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))
    with open(path, 'wb') as f:
        f.write(data)


with open('desktop/pimola.svg', 'w') as f:
    f.write(svg())
for s in SIZES:
    png(f'data/icons/pimola-{s}.png', s, raster(s))
