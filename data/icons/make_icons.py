import math, struct, zlib
S = 30
def png(path, px):
    raw = b''.join(b'\x00' + bytes(sum((px[y][x] for x in range(S)), ())) for y in range(S))
    def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', S, S, 8, 6, 0, 0, 0)) \
        + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    open(path, 'wb').write(data)
def canvas(): return [[(0, 0, 0, 0)] * S for _ in range(S)]
INK = (40, 40, 40, 255)
def dot(p, x, y, r=1.4):
    for yy in range(S):
        for xx in range(S):
            if (xx + .5 - x) ** 2 + (yy + .5 - y) ** 2 <= r * r: p[yy][xx] = INK
def line(p, x0, y0, x1, y1):
    n = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
    for i in range(n + 1):
        t = i / n; dot(p, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)
def tri(p, pts):
    for yy in range(S):
        for xx in range(S):
            x, y = xx + .5, yy + .5; s = []
            for i in range(3):
                (ax, ay), (bx, by) = pts[i], pts[(i + 1) % 3]
                s.append((bx - ax) * (y - ay) - (by - ay) * (x - ax))
            if all(v >= 0 for v in s) or all(v <= 0 for v in s): p[yy][xx] = INK
# rotate: three quarters of a circle with an arrow head
p = canvas()
for a in range(0, 270, 4):
    r = math.radians(a); dot(p, 15 + 9 * math.cos(r), 15 + 9 * math.sin(r))
tri(p, [(15, 1), (15, 11), (21, 6)])
png('data/icons/material_rotate.png', p)
p = canvas(); tri(p, [(15, 5), (5, 22), (25, 22)]); png('data/icons/material_up.png', p)
p = canvas(); tri(p, [(15, 25), (5, 8), (25, 8)]); png('data/icons/material_down.png', p)
p = canvas(); line(p, 7, 7, 23, 23); line(p, 23, 7, 7, 23); png('data/icons/material_delete.png', p)
p = canvas()
for y in (9, 15, 21): line(p, 6, y, 24, y)
dot(p, 11, 9, 2.6); dot(p, 19, 15, 2.6); dot(p, 13, 21, 2.6)
png('data/icons/material_properties.png', p)
