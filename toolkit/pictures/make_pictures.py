# Draws the pictures the forms hold, as 8-bit RGBA PNGs named "<Form>.<Image>.png" (run from the
# repository root). The layer window's kind icons: 11 x 11, opaque, a dark glyph on white.
import struct, zlib

def png(path, px):
    h, w = len(px), len(px[0])
    raw = b''.join(b'\x00' + bytes(sum((px[y][x] for x in range(w)), ())) for y in range(h))
    def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) \
        + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    open(path, 'wb').write(data)

S = 11
WHITE = (255, 255, 255, 255)
INK = (48, 48, 48, 255)
def canvas(): return [[WHITE] * S for _ in range(S)]
def rect(p, x0, y0, x1, y1, c=INK):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1): p[y][x] = c
def frame(p, x0, y0, x1, y1, c=INK):
    for x in range(x0, x1 + 1): p[y0][x] = p[y1][x] = c
    for y in range(y0, y1 + 1): p[y][x0] = p[y][x1] = c

out = 'toolkit/pictures/FormLayer.'
# colour: three colour bars
p = canvas(); frame(p, 0, 0, 10, 10)
rect(p, 2, 2, 3, 8, (220, 40, 40, 255))
rect(p, 5, 2, 6, 8, (40, 170, 60, 255))
rect(p, 8, 2, 8, 8, (40, 80, 220, 255))
png(out + 'ImageLayerColor.png', p)
# grey: a ramp
p = canvas(); frame(p, 0, 0, 10, 10)
for x in range(1, 10): rect(p, x, 2, x, 8, (x * 26, x * 26, x * 26, 255))
png(out + 'ImageLayerGray.png', p)
# mono: half black, half white
p = canvas(); frame(p, 0, 0, 10, 10); rect(p, 1, 1, 4, 9)
png(out + 'ImageLayerMono.png', p)
# vector: a line with two handles
p = canvas()
for i in range(2, 9): p[10 - i][i] = INK
rect(p, 0, 8, 2, 10); rect(p, 8, 0, 10, 2)
png(out + 'ImageLayerVector.png', p)
# mask: a ring
p = canvas(); frame(p, 1, 1, 9, 9); frame(p, 3, 3, 7, 7)
png(out + 'ImageLayerMask.png', p)
# inverted mask: the ring on black
p = canvas(); rect(p, 0, 0, 10, 10); frame(p, 1, 1, 9, 9, WHITE); frame(p, 3, 3, 7, 7, WHITE)
png(out + 'ImageLayerMaskInv.png', p)
# text: a capital T
p = canvas(); rect(p, 1, 1, 9, 2); rect(p, 4, 3, 6, 9)
png(out + 'ImageLayerText.png', p)

# The rest of the layer window's hidden images and the shared gear, a dark glyph on white (the folders and
# the gear become alpha images by their darkness).
import math
def blank(w, h): return [[WHITE] * w for _ in range(h)]
def disc(p, cx, cy, r, c=INK):
    for y in range(len(p)):
        for x in range(len(p[0])):
            if (x + .5 - cx) ** 2 + (y + .5 - cy) ** 2 <= r * r: p[y][x] = c
def box(p, x0, y0, x1, y1, c=INK):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1): p[y][x] = c
def outline(p, x0, y0, x1, y1, c=INK):
    for x in range(x0, x1 + 1): p[y0][x] = p[y1][x] = c
    for y in range(y0, y1 + 1): p[y][x0] = p[y][x1] = c

# pins: 16 x 40, a pin standing (off) and a pin pushed in (on)
for name, pushed in (('ImagePin', False), ('ImagePin2', True)):
    p = blank(16, 40)
    head = 14 if pushed else 8
    disc(p, 8, head, 5)
    box(p, 7, head + 4, 8, head + (10 if pushed else 22))
    if pushed: box(p, 2, 30, 13, 31)
    png(out + name + '.png', p)
# draft: a pencil across 12 x 12
p = blank(12, 12)
for i in range(2, 10): box(p, i, 11 - i - 1, i + 1, 11 - i)
box(p, 0, 10, 1, 11)
png(out + 'ImageDraft.png', p)
# lock: 9 x 14, a shackle over a body
p = blank(9, 14)
outline(p, 2, 0, 6, 6); box(p, 0, 6, 8, 13); p[9][4] = p[10][4] = WHITE
png(out + 'ImageLock.png', p)
# clip: 9 x 10, a paper clip
p = blank(9, 10)
outline(p, 1, 0, 7, 9); outline(p, 3, 2, 5, 7); p[9][1] = p[9][2] = WHITE
png(out + 'ImageClip.png', p)
# folders: 41 x 41, closed and open
p = blank(41, 41)
box(p, 4, 8, 17, 12); box(p, 4, 12, 36, 34)
png(out + 'ImageFolderClose.png', p)
p = blank(41, 41)
box(p, 4, 8, 17, 12); outline(p, 4, 12, 36, 34); box(p, 4, 12, 5, 34)
for y in range(20, 35): box(p, 4 + (34 - y) * 6 // 14, y, 32 + (34 - y) * 6 // 14, y)
png(out + 'ImageFolderOpen.png', p)
# gear: 18 x 18, eight teeth round a ring
p = blank(18, 18)
for k in range(8):
    a = k * math.pi / 4
    disc(p, 9 + 6.6 * math.cos(a), 9 + 6.6 * math.sin(a), 1.7)
disc(p, 9, 9, 5.2); disc(p, 9, 9, 2.2, WHITE)
png('toolkit/pictures/FormResource.ImageGear18.png', p)

# The version windows' pictures: a page of comic panels with a pen stroke across it, on a paper gradient.
def about_picture(w, h, path):
    p = [[(0, 0, 0, 255)] * w for _ in range(h)]
    for y in range(h):
        for x in range(w):
            t = (x + y) / (w + h)
            p[y][x] = (int(236 - 40 * t), int(242 - 30 * t), 255, 255)
    m = h // 10
    px0, py0, px1, py1 = m, m, w - m - 1, h - m - 1
    rect(p, px0 + 3, py0 + 3, px1 + 3, py1 + 3, (150, 160, 190, 255))
    rect(p, px0, py0, px1, py1, WHITE)
    gap = max(2, h // 40)
    midx, midy = px0 + (px1 - px0) * 3 // 5, py0 + (py1 - py0) // 2
    for (a, b, c, d) in ((px0 + gap, py0 + gap, midx - gap, midy - gap), (midx + gap, py0 + gap, px1 - gap, midy - gap),
                         (px0 + gap, midy + gap, px1 - gap, py1 - gap)):
        frame(p, a, b, c, d)
        frame(p, a + 1, b + 1, c - 1, d - 1)
    for i in range(w * 2):
        t = i / (w * 2)
        x = px0 + 12 + t * (px1 - px0 - 24)
        y = midy + gap + 10 + (py1 - midy - 30) * (0.5 - 0.45 * math.sin(t * math.pi * 2))
        r = 1.0 + 2.5 * math.sin(t * math.pi)
        for yy in range(int(y - r), int(y + r) + 1):
            for xx in range(int(x - r), int(x + r) + 1):
                if 0 <= xx < w and 0 <= yy < h and (xx - x) ** 2 + (yy - y) ** 2 <= r * r: p[yy][xx] = (40, 60, 140, 255)
    disc(p, midx + (px1 - midx) // 2, py0 + (midy - py0) // 2, (midy - py0) // 4, (250, 180, 60, 255))
    png(path, p)

about_picture(300, 200, 'toolkit/pictures/AboutBox.Image1.png')
about_picture(320, 140, 'toolkit/pictures/AboutBox2.Image.png')

# The undo window's tool bar, 16 x 16 on a clear ground: undo (an arrow curving back to the left), redo
# (its mirror) and the menu button (a small triangle pointing down).
CLEAR = (0, 0, 0, 0)
ARROW = (40, 70, 150, 255)
def undo_arrow():
    p = [[CLEAR] * 16 for _ in range(16)]
    # the shaft: the upper half of a ring round (9, 10), radius 5 to 7, from the left end over to the right
    for y in range(16):
        for x in range(16):
            d = math.hypot(x + .5 - 9, y + .5 - 10)
            if 4.6 <= d <= 6.8 and (y + .5 <= 10 or x + .5 >= 9): p[y][x] = ARROW
    # the head at the left end, pointing down-left
    for i in range(5):
        for x in range(1 + i, 8 - i): p[7 + i][x] = ARROW
    return p
u = undo_arrow()
png('toolkit/pictures/FormUndo.ImageList.0.png', u)
png('toolkit/pictures/FormUndo.ImageList.1.png', [list(reversed(row)) for row in u])
p = [[CLEAR] * 16 for _ in range(16)]
for i in range(4):
    for x in range(4 + i, 12 - i): p[6 + i][x] = (48, 48, 48, 255)
png('toolkit/pictures/FormUndo.ImageList.2.png', p)
