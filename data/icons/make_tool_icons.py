# The hidden resource window's icons, written as toolkit/pictures/FormResource.<Image>.png (run from the
# repository root):
# - the tool window's 26 cell icons, 24 x 24, and the brush window's gear, 12 x 12: opaque, the red channel
#   is the icon's alpha and the green channel its grey (the windows turn them into icons with alpha);
# - the snap window's twelve mode icons, 18 x 18, and the curve ruler's four control icons, 20 x 20: plain
#   opaque pictures, dark on white.
import math, struct, zlib

S = 24
OUT = 'toolkit/pictures/FormResource.%s.png'


def png(path, px):
    h, w = len(px), len(px[0])
    raw = b''.join(b'\x00' + bytes(sum((px[y][x] for x in range(w)), ())) for y in range(h))
    def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) \
        + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    open(path, 'wb').write(data)


class Icon:
    def __init__(self, side=S):
        self.n = side
        self.a = [[0.0] * side for _ in range(side)]
        self.g = [[0] * side for _ in range(side)]

    def put(self, x, y, cover, grey):
        if 0 <= x < self.n and 0 <= y < self.n and cover > 0:
            c = min(1.0, cover)
            if c >= self.a[y][x]:
                self.a[y][x] = c
                self.g[y][x] = grey

    # Everything is drawn by coverage of pixel centres, sampled 4 x 4.
    def shape(self, inside, grey=40):
        for y in range(self.n):
            for x in range(self.n):
                n = sum(inside(x + (i + .5) / 4, y + (j + .5) / 4) for i in range(4) for j in range(4))
                self.put(x, y, n / 16, grey)

    def disc(self, cx, cy, r, grey=40):
        self.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, grey)

    def ring(self, cx, cy, r, w=1.5, grey=40, a0=0, a1=360):
        def inside(x, y):
            d = math.hypot(x - cx, y - cy)
            if abs(d - r) > w / 2: return False
            a = math.degrees(math.atan2(y - cy, x - cx)) % 360
            return a0 <= a <= a1 if a0 <= a1 else a >= a0 or a <= a1
        self.shape(inside, grey)

    def ellipse(self, cx, cy, rx, ry, grey=40, fill=True, w=1.5):
        def inside(x, y):
            d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
            if fill: return d <= 1
            inner = ((x - cx) / max(.1, rx - w)) ** 2 + ((y - cy) / max(.1, ry - w)) ** 2
            return d <= 1 and inner >= 1
        self.shape(inside, grey)

    def rect(self, x0, y0, x1, y1, grey=40, fill=True, w=1.5):
        def inside(x, y):
            if not (x0 <= x <= x1 and y0 <= y <= y1): return False
            return fill or x < x0 + w or x > x1 - w or y < y0 + w or y > y1 - w
        self.shape(inside, grey)

    def line(self, x0, y0, x1, y1, w=1.6, grey=40):
        def inside(x, y):
            dx, dy = x1 - x0, y1 - y0
            t = max(0, min(1, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy or 1)))
            return math.hypot(x - x0 - t * dx, y - y0 - t * dy) <= w / 2
        self.shape(inside, grey)

    def poly(self, pts, grey=40):
        def inside(x, y):
            c = False
            for i in range(len(pts)):
                (ax, ay), (bx, by) = pts[i], pts[(i + 1) % len(pts)]
                if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax: c = not c
            return c
        self.shape(inside, grey)

    def dashed(self, pts, grey=40):
        for i in range(len(pts)):
            (ax, ay), (bx, by) = pts[i], pts[(i + 1) % len(pts)]
            n = max(2, int(math.hypot(bx - ax, by - ay) / 3))
            for k in range(0, n, 2):
                t0, t1 = k / n, min(1, (k + 1) / n)
                self.line(ax + (bx - ax) * t0, ay + (by - ay) * t0, ax + (bx - ax) * t1, ay + (by - ay) * t1, 2.2, grey)

    def save(self, name):
        n = self.n
        px = [[(int(round(self.a[y][x] * 255)), self.g[y][x], 0) for x in range(n)] for y in range(n)]
        png(OUT % name, px)

    # As a plain picture: the grey over white.
    def save_plain(self, name):
        n = self.n
        def over(x, y):
            a = self.a[y][x]
            v = int(round(self.g[y][x] * a + 255 * (1 - a)))
            return (v, v, v)
        png(OUT % name, [[over(x, y) for x in range(n)] for y in range(n)])


def pen_nib(i, tip_x=5, tip_y=19, grey=40):
    i.poly([(tip_x, tip_y), (tip_x + 3, tip_y - 7), (tip_x + 13, tip_y - 17), (tip_x + 17, tip_y - 13),
            (tip_x + 7, tip_y - 3)], grey)


def arrow_cursor(i, x, y, grey=40):
    i.poly([(x, y), (x, y + 14), (x + 4, y + 10), (x + 7, y + 16), (x + 9, y + 15), (x + 6, y + 9), (x + 11, y + 9)], grey)


icons = {}

i = Icon(); pen_nib(i); i.line(3, 21, 9, 21, 1.2, 120); icons['ImageBrushBrush'] = i
i = Icon(); i.poly([(3, 15), (11, 7), (20, 16), (12, 21), (7, 21)], 40); i.poly([(6, 16), (10, 12), (15, 17), (11, 20)], 230)
icons['ImageBrushErase'] = i
i = Icon()
for x, y in [(5, 5), (11, 5), (17, 5), (8, 11), (14, 11), (5, 17), (11, 17), (17, 17)]: i.rect(x, y, x + 2, y + 2)
icons['ImageBrushDot'] = i
i = Icon(); i.rect(9, 3, 14, 11); i.rect(4, 11, 19, 15); i.rect(3, 17, 20, 20, 40, False, 1.2); icons['ImageBrushStamp'] = i
i = Icon(); i.rect(4, 6, 19, 17); icons['ImageFillRect'] = i
i = Icon(); i.ellipse(12, 12, 8.5, 6.5); icons['ImageFillEllipse'] = i
i = Icon(); i.poly([(3, 18), (8, 4), (14, 10), (21, 5), (19, 20)]); icons['ImageFillPoly'] = i
i = Icon(); i.line(4, 19, 20, 5, 2.2); icons['ImageFillLine'] = i
i = Icon(); i.rect(3, 4, 20, 19, 40, False, 1.5); i.line(3, 11, 20, 11, 1.5); i.line(11, 11, 11, 19, 1.5); icons['ImageFillFrame'] = i
i = Icon(); i.rect(4, 5, 19, 18, 40, False, 2.2); icons['ImageFillFrameRect'] = i
i = Icon(); i.line(4, 18, 10, 6, 1.3); i.line(10, 6, 19, 14, 1.3)
for x, y in [(4, 18), (10, 6), (19, 14)]: i.rect(x - 2, y - 2, x + 2, y + 2, 40, False, 1.1)
icons['ImagePathObject'] = i
i = Icon(); i.poly([(4, 19), (15, 8), (18, 11), (7, 20)]); i.rect(15, 3, 21, 9, 40, True); i.line(2, 13, 9, 6, 1, 120)
icons['ImageKnife'] = i
i = Icon(); i.poly([(5, 10), (12, 3), (19, 10), (12, 17)]); i.poly([(7, 10), (12, 5), (17, 10), (12, 15)], 230)
i.disc(19, 17, 2.6); i.line(19, 12, 19, 16, 1.4); icons['ImageFillBucket'] = i
i = Icon()
for x in range(3, 21):
    i.rect(x, 5, x + 1, 18, int(30 + (x - 3) * 12))
i.rect(3, 5, 21, 18, 40, False, 1.1); icons['ImageMaterialGrad'] = i
i = Icon(); i.poly([(5, 20), (10.5, 4), (13.5, 4), (19, 20), (16, 20), (14.5, 15), (9.5, 15), (8, 20)])
i.poly([(10.5, 12.5), (13.5, 12.5), (12, 8)], 230); icons['ImageText'] = i
i = Icon()
for dx, dy in [(0, -1), (0, 1), (-1, 0), (1, 0)]:
    i.line(12, 12, 12 + dx * 8, 12 + dy * 8, 1.6)
    px, py = 12 + dx * 10, 12 + dy * 10
    i.poly([(px, py), (px - dy * 3 - dx * 4, py - dx * 3 - dy * 4), (px + dy * 3 - dx * 4, py + dx * 3 - dy * 4)])
icons['ImageMove'] = i
i = Icon(); i.dashed([(4, 5), (19, 5), (19, 18), (4, 18)]); icons['ImageSelectRect'] = i
i = Icon()
for k in range(0, 24, 2):
    a0, a1 = k * 15, k * 15 + 15
    i.ring(12, 12, 8, 1.3, 40, a0, a1)
icons['ImageSelectEllipse'] = i
i = Icon(); i.dashed([(3, 18), (8, 4), (14, 10), (21, 5), (19, 20)]); icons['ImageSelectPoly'] = i
i = Icon()
for k in range(0, 20, 2): i.ring(12, 10, 7, 1.3, 40, k * 18, k * 18 + 18)
i.line(8, 16, 6, 21, 1.3); icons['ImageSelectNawa'] = i
i = Icon(); i.line(4, 20, 14, 10, 2.2)
for a in range(0, 360, 45):
    r = math.radians(a); i.line(17 + 2 * math.cos(r), 7 + 2 * math.sin(r), 17 + 5 * math.cos(r), 7 + 5 * math.sin(r), 1.1)
icons['ImageSelectWand'] = i
i = Icon(); pen_nib(i); i.dashed([(2, 22), (22, 22), (22, 2)]); icons['ImageSelectPen'] = i
i = Icon(); i.poly([(3, 21), (4, 17), (13, 8), (16, 11), (7, 20)]); i.disc(17, 7, 4); icons['ImageViewSpoit'] = i
i = Icon(); i.poly([(2, 16), (16, 2), (22, 8), (8, 22)])
for k in range(5):
    x, y = 5 + k * 3, 13 - k * 3
    i.line(x, y, x + 2, y + 2, 1.1, 230)
icons['ImageViewRuler'] = i
i = Icon(); i.rect(6, 9, 18, 20); i.ellipse(12, 20, 6, 2)
for x in (6, 9, 12, 15): i.rect(x, 4 + (x == 9 or x == 12) * -1, x + 2.5, 11)
i.poly([(3, 12), (6, 10), (8, 14), (6, 16)]); icons['ImageViewMove'] = i
i = Icon(); i.ring(12, 12, 7.5, 2, 40, 40, 320); i.poly([(19, 3), (20, 11), (13, 8)]); icons['ImageViewRot'] = i

for name, icon in icons.items():
    icon.save(name)

# The brush window's gear.
i = Icon(12)
for k in range(8):
    a = k * math.pi / 4
    i.disc(6 + 4.4 * math.cos(a), 6 + 4.4 * math.sin(a), 1.2, 90)
i.disc(6, 6, 3.6, 90); i.disc(6, 6, 1.5, 255)
i.save('ImageGear12')

# The snap window's modes: brush rulers off, parallel, horizontal and vertical, four ways, concentric, circle,
# curve, perspective; shape snapping off, to the grid, to centimetres, to millimetres.
plain = {}
def off(i):
    i.ring(9, 9, 6, 1.6, 60); i.line(4.5, 13.5, 13.5, 4.5, 1.6, 60)
i = Icon(18); off(i); plain['ImageAlignBrushOff'] = i
i = Icon(18)
for d in (0, 5, 10): i.line(2 + d, 15, 6 + d, 3, 1.4, 40)
plain['ImageAlignBrushPara'] = i
i = Icon(18); i.line(2, 9, 16, 9, 1.6); i.line(9, 2, 9, 16, 1.6); plain['ImageAlignBrushXY'] = i
i = Icon(18); i.line(2, 9, 16, 9, 1.4); i.line(9, 2, 9, 16, 1.4); i.line(3, 3, 15, 15, 1.4); i.line(15, 3, 3, 15, 1.4)
plain['ImageAlignBrushFour'] = i
i = Icon(18)
for a in range(0, 360, 30):
    r = math.radians(a); i.line(9 + 2.5 * math.cos(r), 9 + 2.5 * math.sin(r), 9 + 8 * math.cos(r), 9 + 8 * math.sin(r), 1.1)
plain['ImageAlignBrushConcent'] = i
i = Icon(18); i.ring(9, 9, 7, 1.4); i.ring(9, 9, 3.5, 1.4); plain['ImageAlignBrushCircle'] = i
i = Icon(18)
for k in range(40):
    t0, t1 = k / 40, (k + 1) / 40
    f = lambda t: (2 + 14 * t, 9 - 6 * math.sin(t * 2 * math.pi))
    (x0, y0), (x1, y1) = f(t0), f(t1)
    i.line(x0, y0, x1, y1, 1.5)
plain['ImageAlignBrushCurve'] = i
i = Icon(18); i.line(9, 3, 2, 16, 1.3); i.line(9, 3, 16, 16, 1.3); i.line(9, 3, 9, 16, 1.3); i.line(2, 16, 16, 16, 1.3)
plain['ImageAlignBrush3D'] = i
i = Icon(18); i.rect(4, 4, 14, 14, 60, False, 1.4); i.line(3, 15, 15, 3, 1.4, 60); plain['ImageAlignShapeOff'] = i
i = Icon(18)
for v in (3, 9, 15): i.line(v, 2, v, 16, 1.1); i.line(2, v, 16, v, 1.1)
plain['ImageAlignShapeGrid'] = i
def ruler(i, ticks):
    i.rect(1, 11, 17, 16, 40, False, 1.1)
    for k in range(ticks + 1):
        x = 2 + k * 14 / ticks
        i.line(x, 11, x, 13 if k % 5 else 15, 1)
i = Icon(18); ruler(i, 2); i.ellipse(6, 5.5, 3, 3.5, 40, False, 1.3); i.rect(10, 2, 11.4, 9); plain['ImageAlignShapeCm'] = i
i = Icon(18); ruler(i, 10); i.rect(3, 2, 4.4, 9); i.rect(8, 2, 9.4, 9); i.rect(13, 2, 14.4, 9); i.line(3.5, 2.5, 14, 2.5, 1.4)
plain['ImageAlignShapeMm'] = i

# The curve ruler's control bar: close the ruler, turn it, flip it upside down, mirror it.
i = Icon(20); i.line(5, 5, 15, 15, 2); i.line(15, 5, 5, 15, 2); plain['ImageCurveClose'] = i
i = Icon(20); i.ring(10, 10, 6, 1.8, 40, 30, 300); i.poly([(16, 3), (17, 10), (11, 7)]); plain['ImageCurveRotate'] = i
i = Icon(20); i.line(10, 3, 10, 17, 1.6); i.poly([(10, 1), (6, 6), (14, 6)]); i.poly([(10, 19), (6, 14), (14, 14)])
plain['ImageCurveUpdown'] = i
i = Icon(20); i.line(3, 10, 17, 10, 1.6); i.poly([(1, 10), (6, 6), (6, 14)]); i.poly([(19, 10), (14, 6), (14, 14)])
plain['ImageCurveMirror'] = i

for name, icon in plain.items():
    icon.save_plain(name)
