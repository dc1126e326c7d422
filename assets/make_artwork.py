#!/usr/bin/python3
"""Draws the title picture, the application icon and the icons the packages give the desktop.

The outputs are committed, so the build needs neither this script nor its font. To redraw them install python3-pil,
python3-fonttools and fonts-dancingscript (Debian packages) and run: assets/make_artwork.py
"""

import io
import math
import pathlib
import struct

from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont
from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

HERE = pathlib.Path(__file__).resolve().parent
SCRIPT_FONT = "/usr/share/fonts/opentype/dancingscript/DancingScript-Bold.otf"

TITLE_SIZE = (530, 265)
# The main window lays its output field and copy button over these exact spots, so they are fixed, not a matter of
# taste: the field's strip in the game's chat-line colour and the drop-down box under the copy button.
STRIP_COLOUR = (196, 160, 116)
STRIP_TOP, STRIP_BOTTOM = 188, 207
STRIP_LEFT, STRIP_RIGHT = 46, 503
ARROW_LEFT, ARROW_RIGHT = 480, 497

NAVY = (0, 0, 128)
# The classic 16-colour palette, so the icon looks the same on every 4-bit display.
ICON_PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def tinted(mask, colour, strength=1.0):
    """An RGB layer of one colour, lit where the mask is."""
    if strength != 1.0:
        mask = mask.point(lambda v: min(255, int(v * strength)))
    black = Image.new("RGB", mask.size, "black")
    return Image.composite(Image.new("RGB", mask.size, colour), black, mask)


def vertical_gradient(size, stops):
    """stops: (position 0..1, colour) pairs, sorted by position."""
    width, height = size
    column = Image.new("RGB", (1, height))
    for y in range(height):
        t = y / max(1, height - 1)
        for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
            if p0 <= t <= p1:
                f = 0.0 if p1 == p0 else (t - p0) / (p1 - p0)
                column.putpixel((0, y), tuple(round(a + (b - a) * f) for a, b in zip(c0, c1)))
                break
    return column.resize(size)


def radial(size, centre, radius, falloff=2.0):
    """A soft round spot, 255 at the centre fading to 0 at the radius."""
    mask = Image.new("L", size, 0)
    cx, cy = centre
    for y in range(max(0, int(cy - radius)), min(size[1], int(cy + radius) + 1)):
        for x in range(max(0, int(cx - radius)), min(size[0], int(cx + radius) + 1)):
            d = math.hypot(x - cx, y - cy) / radius
            if d < 1.0:
                mask.putpixel((x, y), round(255 * (1.0 - d) ** falloff))
    return mask


def streak(size, centre, length, thickness, angle, blur):
    mask = Image.new("L", size, 0)
    draw = ImageDraw.Draw(mask)
    cx, cy = centre
    dx, dy = math.cos(math.radians(angle)) * length / 2, math.sin(math.radians(angle)) * length / 2
    # A tapered ray: a thin diamond from tip to tip, widest at the light source.
    nx, ny = -math.sin(math.radians(angle)) * thickness / 2, math.cos(math.radians(angle)) * thickness / 2
    draw.polygon([(cx - dx, cy - dy), (cx + nx, cy + ny), (cx + dx, cy + dy), (cx - nx, cy - ny)], fill=255)
    return mask.filter(ImageFilter.GaussianBlur(blur))


def lens_flare(size, centre):
    layer = Image.new("RGB", size, "black")
    add = lambda mask, colour, strength=1.0: ImageChops.add(layer, tinted(mask, colour, strength))
    layer = add(radial(size, centre, 46, 2.6), (90, 150, 255), 0.9)
    layer = add(radial(size, centre, 16, 1.6), (210, 230, 255))
    layer = add(radial(size, centre, 5, 1.0), (255, 255, 255))
    layer = add(streak(size, centre, 330, 5, 0, 0.8), (140, 190, 255), 0.95)
    layer = add(streak(size, centre, 110, 4, 90, 0.8), (170, 210, 255), 0.8)
    layer = add(streak(size, centre, 60, 3, 45, 0.7), (200, 220, 255), 0.55)
    layer = add(streak(size, centre, 60, 3, -45, 0.7), (200, 220, 255), 0.55)
    # Ghost reflections strung along the line from the light through the picture's middle, as a camera lens makes.
    mx, my = 268, 100
    for t, radius, colour, strength in [(0.45, 7, (80, 120, 255), 0.3), (0.8, 12, (120, 90, 230), 0.22),
                                        (1.15, 5, (80, 200, 255), 0.3), (1.4, 16, (70, 110, 230), 0.16)]:
        gx, gy = centre[0] + (mx - centre[0]) * t, centre[1] + (my - centre[1]) * t
        disc = radial(size, (gx, gy), radius, 0.5)
        ring = ImageChops.subtract(disc, radial(size, (gx, gy), radius * 0.8, 0.3))
        layer = add(disc, colour, strength * 0.6)
        layer = add(ring, colour, strength * 1.6)
    return layer


def sparkle(size, centre, reach):
    layer = Image.new("RGB", size, "black")
    for angle, length in [(0, reach), (90, reach), (45, reach * 0.45), (-45, reach * 0.45)]:
        layer = ImageChops.add(layer, tinted(streak(size, centre, length, 2, angle, 0.5), (200, 225, 255)))
    return ImageChops.add(layer, tinted(radial(size, centre, 4, 1.0), (255, 255, 255)))


def topmost(mask, x0, x1):
    """The highest lit point of the mask between two columns: where a letter's tip catches the light."""
    for y in range(mask.size[1]):
        for x in range(int(x0), int(x1)):
            if mask.getpixel((x, y)) > 200:
                return (x, y)
    return (x0, 0)


def lettering(size):
    font = ImageFont.truetype(SCRIPT_FONT, 116)
    text = "Skrivolant"
    probe = ImageDraw.Draw(Image.new("L", size))
    left, top, right, bottom = probe.textbbox((0, 0), text, font=font)
    # Centred over the strip, not over the picture: the main window hides the picture's left edge.
    origin = ((STRIP_LEFT + STRIP_RIGHT) / 2 - (right + left) / 2, 96 - (bottom + top) / 2)

    body = Image.new("L", size, 0)
    ImageDraw.Draw(body).text(origin, text, font=font, fill=255)
    rim = Image.new("L", size, 0)
    ImageDraw.Draw(rim).text(origin, text, font=font, fill=255, stroke_width=2, stroke_fill=255)
    box = (origin[0] + left, origin[1] + top, origin[0] + right, origin[1] + bottom)

    glow = ImageChops.add(tinted(rim.filter(ImageFilter.GaussianBlur(14)), (20, 60, 255), 1.3),
                          tinted(rim.filter(ImageFilter.GaussianBlur(5)), (40, 110, 255), 1.1))
    picture = glow

    # The edge shows a lighter blue than the face, so the letters stay crisp against their own glow.
    picture = Image.composite(Image.new("RGB", size, (120, 175, 255)), picture, rim)

    # Polished metal: bright sky at the top, a hard horizon, deep blue below it that brightens again.
    y0, y1 = int(box[1]), int(box[3])
    face = Image.new("RGB", size, "black")
    face.paste(vertical_gradient((size[0], y1 - y0), [(0.0, (235, 245, 255)), (0.42, (95, 150, 255)),
                                                      (0.5, (20, 45, 170)), (0.53, (10, 30, 130)),
                                                      (1.0, (70, 140, 255))]), (0, y0))
    picture = Image.composite(face, picture, body)

    # A bevel: light from the upper left brightens the edges facing it and darkens those turned away.
    soft = body.filter(ImageFilter.GaussianBlur(1.6))
    lit = ImageChops.subtract(soft, ImageChops.offset(soft, -2, -2))
    shade = ImageChops.subtract(soft, ImageChops.offset(soft, 2, 2))
    lit = ImageChops.multiply(lit, body)
    shade = ImageChops.multiply(shade, body)
    picture = ImageChops.add(picture, tinted(lit, (200, 225, 255), 0.9))
    picture = ImageChops.subtract(picture, tinted(shade, (120, 120, 90), 0.8))
    return picture, box, body


def chat_line(picture):
    draw = ImageDraw.Draw(picture)
    # The field sits slightly sunk into the page, as the game draws its input line.
    draw.rectangle((STRIP_LEFT - 1, STRIP_TOP - 1, STRIP_RIGHT + 1, STRIP_BOTTOM + 1), fill=(120, 92, 58))
    draw.line((STRIP_LEFT, STRIP_BOTTOM + 1, STRIP_RIGHT + 1, STRIP_BOTTOM + 1), fill=(226, 200, 160))
    draw.line((STRIP_RIGHT + 1, STRIP_TOP, STRIP_RIGHT + 1, STRIP_BOTTOM + 1), fill=(226, 200, 160))
    draw.rectangle((STRIP_LEFT, STRIP_TOP, STRIP_RIGHT, STRIP_BOTTOM), fill=STRIP_COLOUR)

    left, right, top, bottom = ARROW_LEFT, ARROW_RIGHT, STRIP_TOP, STRIP_BOTTOM
    draw.rectangle((left, top, right, bottom), fill=(64, 64, 64))
    draw.rectangle((left, top, right - 1, bottom - 1), fill=(255, 255, 255))
    draw.rectangle((left + 1, top + 1, right - 1, bottom - 1), fill=(128, 128, 128))
    draw.rectangle((left + 1, top + 1, right - 2, bottom - 2), fill=(212, 208, 200))
    cx, cy = (left + right) // 2, (top + bottom) // 2 - 1
    for row in range(4):
        draw.line((cx - 3 + row, cy + row, cx + 3 - row, cy + row), fill=(0, 0, 0))


def ornament(picture):
    draw = ImageDraw.Draw(picture)
    gold, bronze, shadow = (200, 164, 96), (150, 116, 62), (74, 56, 30)
    y = STRIP_BOTTOM + 6
    left, right = STRIP_LEFT + 10, STRIP_RIGHT - 10
    mid = (STRIP_LEFT + STRIP_RIGHT) // 2
    draw.line((left + 3, y, right - 3, y), fill=bronze)
    draw.line((left + 3, y + 1, right - 3, y + 1), fill=shadow)
    # Brighter near the middle, as if the line caught the light of the title.
    for x in range(mid - 90, mid + 91):
        f = 1.0 - abs(x - mid) / 90
        colour = tuple(round(b + (g - b) * f) for b, g in zip(bronze, gold))
        draw.point((x, y), fill=colour)
    for cx, inward in [(left, 1), (right, -1)]:
        draw.polygon([(cx, y - 3), (cx + 3, y), (cx, y + 3), (cx - 3, y)], fill=gold)
        draw.point((cx, y), fill=(255, 230, 170))
        draw.point((cx - 6 * inward, y), fill=bronze)
        draw.point((cx - 8 * inward, y), fill=shadow)
        draw.line((cx + 7 * inward, y - 2, cx + 7 * inward, y + 2), fill=bronze)
    draw.polygon([(mid, y - 3), (mid + 5, y), (mid, y + 3), (mid - 5, y)], fill=gold)
    draw.point((mid, y), fill=(255, 230, 170))
    for side in (-1, 1):
        draw.point((mid + 9 * side, y - 1), fill=gold)
        draw.point((mid + 9 * side, y + 1), fill=gold)
        draw.point((mid + 12 * side, y), fill=gold)


def title():
    picture, box, body = lettering(TITLE_SIZE)
    width = box[2] - box[0]
    # The light strikes the top of the capital; a smaller glint answers it on the last letter.
    sx, sy = topmost(body, box[0], box[0] + width * 0.2)
    picture = ImageChops.screen(picture, lens_flare(TITLE_SIZE, (sx + 4, sy + 6)))
    tx, ty = topmost(body, box[0] + width * 0.9, box[2])
    picture = ImageChops.screen(picture, sparkle(TITLE_SIZE, (tx, ty + 3), 28))
    # Nothing of the glow may reach the strip and its border: the window's own controls sit there.
    ImageDraw.Draw(picture).rectangle((0, STRIP_TOP - 6, TITLE_SIZE[0], TITLE_SIZE[1]), fill=(0, 0, 0))
    chat_line(picture)
    ornament(picture)
    picture.save(HERE / "title.bmp")


def icon_picture():
    size, margin, scale = 32, 1, 8
    font = ImageFont.truetype(SCRIPT_FONT, 40 * scale)
    stroke = scale // 2
    probe = ImageDraw.Draw(Image.new("L", (1, 1)))
    left, top, right, bottom = probe.textbbox((0, 0), "Sk", font=font, stroke_width=stroke)
    big = Image.new("L", (right - left, bottom - top), 0)
    ImageDraw.Draw(big).text((-left, -top), "Sk", font=font, fill=255, stroke_width=stroke, stroke_fill=255)
    inner = size - 2 * margin
    factor = min(inner / big.width, inner / big.height)
    fitted = big.resize((max(1, round(big.width * factor)), max(1, round(big.height * factor))), Image.LANCZOS)
    coverage = Image.new("L", (size, size), 0)
    coverage.paste(fitted, ((size - fitted.width) // 2, (size - fitted.height) // 2))
    # A 16-colour icon has only on/off transparency; letters must be solid where they are at least half covered.
    opaque = coverage.point(lambda v: 255 if v >= 110 else 0)
    rgba = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    rgba.paste(Image.new("RGBA", (size, size), NAVY + (255,)), (0, 0), opaque)
    return rgba


def write_ico(rgba, path):
    """A single 32 x 32 image with a 16-colour palette and an AND mask, as 4-bit icons are stored."""
    width, height = rgba.size
    index = {colour: i for i, colour in enumerate(ICON_PALETTE)}
    xor_stride = ((width * 4 + 31) // 32) * 4
    and_stride = ((width + 31) // 32) * 4
    xor_rows, and_rows = [], []
    for y in reversed(range(height)):
        xor_row, and_row = bytearray(xor_stride), bytearray(and_stride)
        for x in range(width):
            r, g, b, a = rgba.getpixel((x, y))
            value = index[(r, g, b)] if a else 0
            xor_row[x // 2] |= value << (4 if x % 2 == 0 else 0)
            if not a:
                and_row[x // 8] |= 0x80 >> (x % 8)
        xor_rows.append(bytes(xor_row))
        and_rows.append(bytes(and_row))
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in ICON_PALETTE)
    pixels = b"".join(xor_rows) + b"".join(and_rows)
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 4, 0, len(pixels), 0, 0, 16, 0)
    image = header + palette + pixels
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", width, height, 16, 0, 1, 4, len(image), 22)
    path.write_bytes(directory + image)


def icon():
    rgba = icon_picture()
    rgba.save(HERE / "skrivolant.png")
    write_ico(rgba, HERE / "skrivolant.ico")


# The packages' icons: the window icon's letters, smooth, at the sizes menus, docks, app grids and Explorer draw,
# with a light edge so that the navy letters still read on a dark panel. The window keeps its 16-colour icon.
EDGE_COLOUR = (236, 242, 255)
HICOLOR_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
ICO_SIZES = (16, 32, 48, 256)
SVG_SIZE = 256
ICONS = HERE / "icons"


def edge_width(size):
    # A share of the size; below one pixel the edge would only blur the letters' outline instead of lining them.
    return max(1.0, size / 28)


def letter_weight(size):
    # Thin strokes of the script fall below a pixel at the small sizes and fade; there they are drawn bolder.
    return 0.5 if size <= 24 else 0.3 if size <= 48 else 0.0


def icon_margin(size):
    # The small sizes need every pixel for the letters; the edge itself keeps them off the neighbours.
    return 0 if size < 32 else size / 32


def desktop_icon(size):
    """Navy letters on their light edge, as RGBA, fitted and centred like the window icon's."""
    scale = 8
    big, weight = size * scale, round(letter_weight(size) * scale)
    stroke = weight + round(edge_width(size) * scale)
    inner = big - 2 * icon_margin(size) * scale - 2 * stroke
    probe = ImageDraw.Draw(Image.new("L", (1, 1)))
    reference = 1000
    left, top, right, bottom = probe.textbbox((0, 0), "Sk", font=ImageFont.truetype(SCRIPT_FONT, reference))
    font = ImageFont.truetype(SCRIPT_FONT, int(reference * min(inner / (right - left), inner / (bottom - top))))
    left, top, right, bottom = probe.textbbox((0, 0), "Sk", font=font)
    origin = ((big - (right - left)) / 2 - left, (big - (bottom - top)) / 2 - top)
    body, rim = Image.new("L", (big, big), 0), Image.new("L", (big, big), 0)
    ImageDraw.Draw(body).text(origin, "Sk", font=font, fill=255, stroke_width=weight, stroke_fill=255)
    ImageDraw.Draw(rim).text(origin, "Sk", font=font, fill=255, stroke_width=stroke, stroke_fill=255)
    # Averaged down with the colours weighted by coverage, so the seam between letter and edge stays clean.
    colour = Image.composite(Image.new("RGB", (big, big), NAVY), Image.new("RGB", (big, big), EDGE_COLOUR), body)
    colour = Image.composite(colour, Image.new("RGB", (big, big), "black"), rim).reduce(scale)
    alpha = rim.reduce(scale)
    result = Image.new("RGBA", (size, size))
    for y in range(size):
        for x in range(size):
            a = alpha.getpixel((x, y))
            rgb = colour.getpixel((x, y))
            result.putpixel((x, y), tuple(min(255, round(c * 255 / a)) for c in rgb) + (a,) if a else (0, 0, 0, 0))
    return result


def desktop_svg():
    """The same letters as outlines, so that the scalable icon needs no font."""
    font = TTFont(SCRIPT_FONT)
    glyphs, cmap = font.getGlyphSet(), font.getBestCmap()
    # Without kerning: the pair has none, and the raster icons are laid out the same way.
    placed, x = [], 0
    for char in "Sk":
        name = cmap[ord(char)]
        placed.append((name, x))
        x += font["hmtx"][name][0]
    bounds = BoundsPen(glyphs)
    for name, dx in placed:
        glyphs[name].draw(TransformPen(bounds, (1, 0, 0, 1, dx, 0)))
    x0, y0, x1, y1 = bounds.bounds
    edge = edge_width(SVG_SIZE)
    inner = SVG_SIZE - 2 * icon_margin(SVG_SIZE) - 2 * edge
    k = min(inner / (x1 - x0), inner / (y1 - y0))
    # Font units point up; the picture's y points down.
    ox, oy = (SVG_SIZE - (x1 - x0) * k) / 2 - x0 * k, (SVG_SIZE + (y1 - y0) * k) / 2 + y0 * k
    path = SVGPathPen(glyphs, ntos=lambda v: f"{v:.2f}".rstrip("0").rstrip("."))
    for name, dx in placed:
        glyphs[name].draw(TransformPen(path, (k, 0, 0, -k, ox + dx * k, oy)))
    d = path.getCommands()
    hex_colour = lambda c: "#%02x%02x%02x" % c
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{SVG_SIZE}" height="{SVG_SIZE}" '
            f'viewBox="0 0 {SVG_SIZE} {SVG_SIZE}">\n'
            f'  <path d="{d}" fill="{hex_colour(EDGE_COLOUR)}" stroke="{hex_colour(EDGE_COLOUR)}" '
            f'stroke-width="{2 * edge:.2f}" stroke-linejoin="round"/>\n'
            f'  <path d="{d}" fill="{hex_colour(NAVY)}"/>\n'
            f'</svg>\n')


def bmp_icon_entry(rgba):
    """A 32-bit image with alpha and the AND mask older Windows versions draw with."""
    width, height = rgba.size
    and_stride = ((width + 31) // 32) * 4
    colour_rows, mask_rows = [], []
    for y in reversed(range(height)):
        row, mask = bytearray(), bytearray(and_stride)
        for x in range(width):
            r, g, b, a = rgba.getpixel((x, y))
            row += bytes((b, g, r, a))
            if not a:
                mask[x // 8] |= 0x80 >> (x % 8)
        colour_rows.append(bytes(row))
        mask_rows.append(bytes(mask))
    pixels = b"".join(colour_rows) + b"".join(mask_rows)
    return struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, len(pixels), 0, 0, 0, 0) + pixels


def write_desktop_ico(images, path):
    """Several sizes in one .ico; the largest as PNG, as Windows stores 256 x 256 icons."""
    entries = []
    for rgba in images:
        if rgba.width >= 256:
            png = io.BytesIO()
            rgba.save(png, "PNG")
            entries.append((rgba.width, png.getvalue()))
        else:
            entries.append((rgba.width, bmp_icon_entry(rgba)))
    directory = struct.pack("<HHH", 0, 1, len(entries))
    offset = len(directory) + 16 * len(entries)
    for size, data in entries:
        side = size % 256  # 0 stands for 256
        directory += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    path.write_bytes(directory + b"".join(data for _, data in entries))


def installer_picture(icon):
    """The installer's welcome and finish pages' side picture, 164 x 314 as those pages draw it: the icon on a
    deep blue that darkens downwards, as the title picture's night sky."""
    size = (164, 314)
    picture = vertical_gradient(size, [(0.0, (24, 40, 120)), (1.0, (4, 8, 40))])
    picture.paste(icon, ((size[0] - icon.width) // 2, 48), icon)
    return picture


def desktop_icons():
    images = {size: desktop_icon(size) for size in sorted(set(HICOLOR_SIZES) | set(ICO_SIZES))}
    for size in HICOLOR_SIZES:
        folder = ICONS / "hicolor" / f"{size}x{size}" / "apps"
        folder.mkdir(parents=True, exist_ok=True)
        images[size].save(folder / "skrivolant.png")
    scalable = ICONS / "hicolor" / "scalable" / "apps"
    scalable.mkdir(parents=True, exist_ok=True)
    (scalable / "skrivolant.svg").write_text(desktop_svg())
    write_desktop_ico([images[size] for size in ICO_SIZES], ICONS / "skrivolant.ico")
    installer_picture(images[128]).save(ICONS / "installer.bmp")


if __name__ == "__main__":
    title()
    icon()
    desktop_icons()
