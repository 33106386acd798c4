# Draws the navigator's tool-bar pictures and the snap window's pictures, as 8-bit RGBA PNGs named
# "<Form>.<Image>.png" (run from the repository root).
import math, struct, zlib

def png(path, px):
    h, w = len(px), len(px[0])
    raw = b''.join(b'\x00' + bytes(sum((px[y][x] for x in range(w)), ())) for y in range(h))
    def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) \
        + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    open(path, 'wb').write(data)

CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)
INK = (48, 48, 48, 255)
BLUE = (40, 70, 150, 255)
RED = (200, 50, 40, 255)
def blank(w, h, c=CLEAR): return [[c] * w for _ in range(h)]
def put(p, x, y, c=INK):
    if 0 <= y < len(p) and 0 <= x < len(p[0]): p[y][x] = c
def box(p, x0, y0, x1, y1, c=INK):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1): put(p, x, y, c)
def outline(p, x0, y0, x1, y1, c=INK):
    for x in range(x0, x1 + 1): put(p, x, y0, c); put(p, x, y1, c)
    for y in range(y0, y1 + 1): put(p, x0, y, c); put(p, x1, y, c)
def ring(p, cx, cy, r0, r1, c=INK, keep=lambda x, y: True):
    for y in range(len(p)):
        for x in range(len(p[0])):
            d = math.hypot(x + .5 - cx, y + .5 - cy)
            if r0 <= d <= r1 and keep(x + .5, y + .5): p[y][x] = c
def line(p, x0, y0, x1, y1, c=INK):
    n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
    for i in range(n + 1):
        t = i / n
        put(p, int(round(x0 + (x1 - x0) * t)), int(round(y0 + (y1 - y0) * t)), c)
def mirrored(p): return [list(reversed(row)) for row in p]

# The navigator: zoom in, zoom out, 100 %, rotate left, rotate right, mirror, reset (16 x 16).
out = 'toolkit/pictures/FormNavi.ImageList.'
def magnifier(plus):
    p = blank(16, 16)
    ring(p, 6.5, 6.5, 4.0, 5.6)
    for i in range(4): box(p, 10 + i, 10 + i, 11 + i, 11 + i)
    box(p, 4, 6, 9, 7, BLUE)
    if plus: box(p, 6, 4, 7, 9, BLUE)
    return p
png(out + '0.png', magnifier(True))
png(out + '1.png', magnifier(False))
p = blank(16, 16); outline(p, 1, 3, 14, 12); box(p, 4, 5, 5, 10, BLUE); box(p, 10, 5, 11, 10, BLUE)
put(p, 8, 6, BLUE); put(p, 8, 9, BLUE)
png(out + '2.png', p)
p = blank(16, 16)
ring(p, 8.5, 9, 4.6, 6.4, BLUE, lambda x, y: y <= 9 or x >= 8.5)
for i in range(4):
    for x in range(1 + i, 8 - i): put(p, x, 7 + i, BLUE)
png(out + '3.png', p)
png(out + '4.png', mirrored(p))
p = blank(16, 16); box(p, 7, 1, 8, 14, INK)
for y in range(3, 13):
    w = (y - 3) * 5 // 9
    box(p, 5 - w, y, 5, y, BLUE); outline(p, 10, y, 10 + w, y, RED)
png(out + '5.png', p)
p = blank(16, 16); ring(p, 8, 8, 4.8, 6.4, BLUE); box(p, 7, 1, 8, 8, INK)
png(out + '6.png', p)

# The snap window's modes (18 x 18 on white): brush off, parallel, crisscross, vanishing point, radial,
# circle, curve, 3D; shape off, grid, cm, mm.
out = 'toolkit/pictures/FormAlign.'
def cell(): p = blank(18, 18, WHITE); outline(p, 0, 0, 17, 17, (160, 160, 160, 255)); return p
def off(p): ring(p, 9, 9, 4.5, 6, RED); line(p, 5, 13, 13, 5, RED); return p
icons = {}
icons['ImageAlignBrushOff'] = off(cell())
p = cell()
for k in range(3): line(p, 3, 12 - k * 4 + 4, 14, 5 - k * 4 + 4, BLUE)
icons['ImageAlignBrushPara'] = p
p = cell(); box(p, 3, 8, 14, 9, BLUE); box(p, 8, 3, 9, 14, BLUE)
icons['ImageAlignBrushXY'] = p
p = cell()
for y in (3, 9, 15): line(p, 2, y, 15, 9, BLUE)
box(p, 14, 8, 15, 10, RED)
icons['ImageAlignBrushFour'] = p
p = cell()
for k in range(8):
    a = k * math.pi / 4
    line(p, 9 + 2 * math.cos(a), 9 + 2 * math.sin(a), 9 + 7 * math.cos(a), 9 + 7 * math.sin(a), BLUE)
icons['ImageAlignBrushConcent'] = p
p = cell(); ring(p, 9, 9, 2.2, 3.2, BLUE); ring(p, 9, 9, 5.5, 6.6, BLUE)
icons['ImageAlignBrushCircle'] = p
p = cell()
for x in range(2, 16): put(p, x, int(round(9 + 5 * math.sin((x - 2) / 13 * 2 * math.pi))), BLUE); put(p, x, int(round(10 + 5 * math.sin((x - 2) / 13 * 2 * math.pi))), BLUE)
icons['ImageAlignBrushCurve'] = p
p = cell(); outline(p, 3, 6, 11, 14, BLUE); outline(p, 6, 3, 14, 11, BLUE)
line(p, 3, 6, 6, 3, BLUE); line(p, 11, 6, 14, 3, BLUE); line(p, 3, 14, 6, 11, BLUE); line(p, 11, 14, 14, 11, BLUE)
icons['ImageAlignBrush3D'] = p
icons['ImageAlignShapeOff'] = off(cell())
p = cell()
for k in (4, 8, 12): box(p, k, 2, k, 15, BLUE); box(p, 2, k, 15, k, BLUE)
icons['ImageAlignShapeGrid'] = p
def ruler(step):
    p = cell(); box(p, 2, 12, 15, 13, INK)
    for x in range(2, 16, step): box(p, x, 12 - (4 if (x - 2) % (step * 2) == 0 else 2), x, 11, BLUE)
    return p
icons['ImageAlignShapeCm'] = ruler(6)
icons['ImageAlignShapeMm'] = ruler(2)
for name, p in icons.items(): png(out + name + '.png', p)

# The curve ruler's control icons on the canvas (20 x 20): close, rotate, flip vertically, mirror.
def handle():
    p = blank(20, 20, (250, 250, 250, 255)); outline(p, 0, 0, 19, 19, INK); return p
p = handle(); line(p, 5, 5, 14, 14, RED); line(p, 14, 5, 5, 14, RED); line(p, 6, 5, 15, 14, RED); line(p, 15, 5, 6, 14, RED)
png(out + 'ImageCurveClose.png', p)
p = handle(); ring(p, 10, 10, 4.5, 6, BLUE, lambda x, y: not (x > 10 and y < 10))
for i in range(4): box(p, 10 + i, 3 + i, 16 - i, 3 + i, BLUE)
png(out + 'ImageCurveRotate.png', p)
p = handle(); box(p, 3, 9, 16, 10, INK)
for y in range(3, 8):
    w = y - 3
    box(p, 10 - w, y, 9 + w, y, BLUE); box(p, 10 - w, 19 - y, 9 + w, 19 - y, RED)
png(out + 'ImageCurveUpdown.png', [list(r) for r in p])
png(out + 'ImageCurveMirror.png', [list(col) for col in zip(*p)])
