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
rect(p, 2, 2, 3, 8, (220, 40, 40, 255)); rect(p, 5, 2, 6, 8, (40, 170, 60, 255)); rect(p, 8, 2, 8, 8, (40, 80, 220, 255))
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
