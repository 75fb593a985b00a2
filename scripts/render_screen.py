"""Renders tmux captures (capture-pane -p -e: text with SGR colour sequences) as one PNG,
the screens side by side, each cell in a monospace font.

Usage: render_screen.py OUT.png FONT.ttf CAPTURE...
"""
import re
import sys

from PIL import Image, ImageDraw, ImageFont

# The sixteen text colours as a VGA card shows them, in ANSI order.
PALETTE = [
    (0, 0, 0), (170, 0, 0), (0, 170, 0), (170, 85, 0),
    (0, 0, 170), (170, 0, 170), (0, 170, 170), (170, 170, 170),
    (85, 85, 85), (255, 85, 85), (85, 255, 85), (255, 255, 85),
    (85, 85, 255), (255, 85, 255), (85, 255, 255), (255, 255, 255),
]
DEFAULT_FG = PALETTE[7]
DEFAULT_BG = PALETTE[0]
COLS, ROWS = 80, 25
FONT_SIZE = 16
GAP = 24
SGR = re.compile(r"\x1b\[([0-9;]*)m")


def colour256(n):
    if n < 16:
        return PALETTE[n]
    if n < 232:
        n -= 16
        steps = [0, 95, 135, 175, 215, 255]
        return (steps[n // 36], steps[n // 6 % 6], steps[n % 6])
    level = 8 + 10 * (n - 232)
    return (level, level, level)


class Pen:
    def __init__(self):
        self.fg, self.bg, self.bold, self.reverse = None, None, False, False

    def apply(self, params):
        codes = [int(p) if p else 0 for p in params.split(";")] if params else [0]
        i = 0
        while i < len(codes):
            c = codes[i]
            if c == 0:
                self.__init__()
            elif c == 1:
                self.bold = True
            elif c == 22:
                self.bold = False
            elif c == 7:
                self.reverse = True
            elif c == 27:
                self.reverse = False
            elif 30 <= c <= 37:
                self.fg = PALETTE[c - 30]
            elif 90 <= c <= 97:
                self.fg = PALETTE[c - 90 + 8]
            elif 40 <= c <= 47:
                self.bg = PALETTE[c - 40]
            elif 100 <= c <= 107:
                self.bg = PALETTE[c - 100 + 8]
            elif c == 39:
                self.fg = None
            elif c == 49:
                self.bg = None
            elif c in (38, 48) and i + 1 < len(codes):
                if codes[i + 1] == 5 and i + 2 < len(codes):
                    value = colour256(codes[i + 2])
                    i += 2
                elif codes[i + 1] == 2 and i + 4 < len(codes):
                    value = tuple(codes[i + 2:i + 5])
                    i += 4
                else:
                    value = None
                if c == 38:
                    self.fg = value
                else:
                    self.bg = value
            i += 1

    def colours(self):
        fg = self.fg or DEFAULT_FG
        # An 8-colour bold foreground shows bright, as on the text screen.
        if self.bold and fg in PALETTE[:8]:
            fg = PALETTE[PALETTE.index(fg) + 8]
        bg = self.bg or DEFAULT_BG
        return (bg, fg) if self.reverse else (fg, bg)


def cells(capture):
    """Rows of (character, foreground, background), COLS by ROWS, blanks where the capture
    ends a row early. The pen goes on from one row to the next, as tmux writes it."""
    pen = Pen()
    rows = []
    for line in capture.split("\n")[:ROWS]:
        row = []
        pos = 0
        for match in SGR.finditer(line):
            row.extend((ch,) + pen.colours() for ch in line[pos:match.start()])
            pen.apply(match.group(1))
            pos = match.end()
        row.extend((ch,) + pen.colours() for ch in line[pos:])
        blank = (" ",) + Pen().colours()
        rows.append((row + [blank] * COLS)[:COLS])
    while len(rows) < ROWS:
        rows.append([(" ",) + Pen().colours()] * COLS)
    return rows


def render(captures, font_path):
    font = ImageFont.truetype(font_path, FONT_SIZE)
    left, top, right, bottom = font.getbbox("█")
    cell_w = round(font.getlength("M"))
    cell_h = bottom - top
    width = len(captures) * COLS * cell_w + (len(captures) - 1) * GAP
    image = Image.new("RGB", (width, ROWS * cell_h), (255, 255, 255))
    draw = ImageDraw.Draw(image)
    for index, capture in enumerate(captures):
        x0 = index * (COLS * cell_w + GAP)
        for r, row in enumerate(cells(capture)):
            for c, (ch, fg, bg) in enumerate(row):
                x, y = x0 + c * cell_w, r * cell_h
                draw.rectangle([x, y, x + cell_w - 1, y + cell_h - 1], fill=bg)
                if ch != " ":
                    draw.text((x, y - top), ch, font=font, fill=fg)
    return image


def main():
    out, font_path, *paths = sys.argv[1:]
    captures = [open(p, encoding="utf-8").read() for p in paths]
    render(captures, font_path).save(out, optimize=True)


if __name__ == "__main__":
    main()
