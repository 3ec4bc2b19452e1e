"""What the browser tests know of the window, written out here apart from the program: where its
colours are, how a step highlight looks, and the cipher worked out independently."""
import re

import cdp

# (what, colour, x, y) in the window's own pixels: one point inside each coloured control.
COLOURS = [
    ('window background', 'C0C0FF', 4, 276),
    ('title line', 'FFC080', 91, 3),
    ('input caption', 'FFC080', 11, 35),
    ('output caption', 'FF00FF', 11, 67),
    ('column number', '8080FF', 43, 123),
    ('row number', '8080FF', 19, 147),
    ('square cell', 'FF8000', 43, 147),
    ('last square cell', 'FF8000', 139, 243),
    ('frame inside, right of the cells', 'C0C0FF', 161, 184),
    ('letter header', '8080FF', 179, 107),
    ('code header', '8080FF', 235, 107),
    ('pair header', 'FF00FF', 291, 107),
    ('cipher header', 'FF00FF', 347, 107),
    ('encrypt button', '00FF00', 413, 125),
    ('clear button', 'FF0000', 413, 237),
    ('window corner, below the explanation', 'C0C0FF', 500, 420),
]

INPUT_BOX = (300, 45)
OUTPUT_BOX = (300, 77)
CLEAR_BUTTON = (450, 248)
LIST_LEFTS = (176, 232, 288, 344)
SQUARE = (40, 144, 120, 120)  # the cells, as x, y, width, height

# The page's Qt container: the element Qt gave a shadow root to hold the window's canvas. Its place
# and size on the page, in CSS pixels.
FIND_WINDOW = """(() => {
  for (const e of document.querySelectorAll('body *'))
    if (e.shadowRoot && getComputedStyle(e).display !== 'none') {
      const r = e.getBoundingClientRect();
      return [r.left, r.top, r.width, r.height];
    }
  return null;
})()"""


SIZE = (504, 424)  # the window's own size, in its own pixels


class Window:
    """The window inside a page: turns the window's pixels into page and device pixels. The page
    shows the window scaled (zoom) to fit the viewport; scale is the device pixel ratio."""

    def __init__(self, browser, scale=1.0):
        self.browser, self.scale = browser, scale
        self.left, self.top, self.width, self.height = browser.evaluate(FIND_WINDOW)
        self.zoom = self.width / SIZE[0]

    def page_point(self, x, y):
        return self.left + x * self.zoom, self.top + y * self.zoom

    def device(self, x, y):
        px, py = self.page_point(x, y)
        return int(px * self.scale), int(py * self.scale)

    def tap(self, x, y):
        """A tap of one finger at a point of the window."""
        self.browser.tap(*self.page_point(x, y))

    def pixel(self, image, x, y):
        return image.pixel(*self.device(x, y))

    def click(self, x, y, **how):
        self.browser.mouse(*self.page_point(x, y), **how)

    def painted(self, image):
        """True once every coloured control shows its colour: the first complete frame."""
        return all(self.pixel(image, x, y) == colour for _, colour, x, y in COLOURS) and all(
            self.cell_has_letter(image, i) for i in range(25))

    def cell_has_letter(self, image, i):
        # Frame at (8, 96), cells at (32, 48) inside it on a 24-pixel grid, 20 pixels wide.
        x0, y0 = 8 + 32 + 24 * (i % 5), 96 + 48 + 24 * (i // 5)
        return any(self.pixel(image, x0 + dx, y0 + dy) != 'FF8000' for dx in range(5, 16) for dy in range(4, 17))

    def highlighted_rows(self, image, left):
        """The rows (window y) of a step list that are not the list's white, right of any text."""
        return [y for y in range(130, 263) if self.pixel(image, left + 40, y) != 'FFFFFF']

    def lists_show(self, image):
        """'none' when no list highlights a row, 'same' when all four highlight the same rows."""
        first = self.highlighted_rows(image, LIST_LEFTS[0])
        if any(self.highlighted_rows(image, left) != first for left in LIST_LEFTS[1:]):
            return 'different'
        return 'same' if first else 'none'

    def box_is_empty(self, image, box):
        """No text in a box: its inside is white right of where a text cursor may blink."""
        y = OUTPUT_BOX[1] if box == OUTPUT_BOX else INPUT_BOX[1]
        return all(self.pixel(image, x, dy) == 'FFFFFF' for x in range(170, 490, 2) for dy in range(y - 8, y + 9, 2))

    def square_pixels(self, image):
        x, y, w, h = SQUARE
        (left, top), right = self.device(x, y), self.device(x + w, y + h)
        return image.crop(left, top, right[0] - left, right[1] - top)


def open_window(browser, scale):
    """The window once it is complete (or, after a minute, as it is, for the checks to report):
    found again at each look, since the page may move its container as the status line goes."""
    cdp.wait_until(lambda: browser.evaluate(FIND_WINDOW), 60, what='the container')

    def complete():
        window = Window(browser, scale)
        return window if window.painted(browser.screenshot()) else None
    try:
        return cdp.wait_until(complete, 60, 0.2, 'the first complete frame')
    except TimeoutError:
        return Window(browser, scale)


def placed(browser, window, scale):
    """The window centred in the viewport at whole device pixels, whole with the page's link
    under it, nearly as large as fits (whole device pixels may cost a few steps), never more than
    twice its size."""
    width, height, below = browser.evaluate(
        "[document.documentElement.clientWidth, document.documentElement.clientHeight,"
        " document.querySelector('footer').offsetHeight]")
    # The page's layout holds 64ths of a CSS pixel: a size is the next 64th above whole device pixels.
    whole = lambda v: abs(v * scale - round(v * scale)) <= scale / 64 + 0.001  # noqa: E731
    fit = min(2, (width - 16) / 504, (height - 16 - below) / 424)
    step = next(n for n in range(1, 65) if abs(n * scale - round(n * scale)) < 1e-4)
    return {
        'whole device pixels': all(map(whole, (window.left, window.top, window.width, window.height))),
        'in proportion': abs(window.width / window.height - 504 / 424) < 0.01,
        'fits': window.left >= 0 and window.left + window.width <= width and window.top + window.height + below <= height,
        'largest': 0.85 * fit <= window.zoom <= fit + 1e-6,
        # Placed at a whole CSS pixel that is a whole device pixel, the nearest to the centre.
        'centred': abs(window.left - (width - window.left - window.width)) <= 2 * step + 0.02,
    }


ALL_PLACED = {'whole device pixels': True, 'in proportion': True, 'fits': True, 'largest': True, 'centred': True}


# A cell's description says where it stands, with its letter or (the letter its text) without.
CELL_DESCRIPTION = re.compile(r'(?:буква ([A-Z]), )?ред ([1-5]), колона ([1-5]), код \d\d')


def square_from_tree(nodes):
    """The square's 25 letters by rows as a screen reader reads them from the cells' descriptions;
    None while the tree does not carry all of them."""
    cells = {}
    for node in nodes:
        match = CELL_DESCRIPTION.fullmatch((node.get('description') or {}).get('value') or '')
        if match and not node.get('ignored'):
            cells[(int(match.group(2)), int(match.group(3)))] = match.group(1) or (
                node.get('name') or {}).get('value')
    return ''.join(cells[(r, c)] for r in range(1, 6) for c in range(1, 6)) if len(cells) == 25 else None


# The descriptions the page gives screen readers (aria-description), in its DOM and Qt's shadow
# roots: for a browser whose accessibility tree the tests cannot read directly.
ARIA_DESCRIPTIONS = """(() => {
  const found = [];
  const walk = root => {
    for (const e of root.querySelectorAll('*')) {
      if (e.hasAttribute('aria-description'))
        found.push([e.getAttribute('aria-description'), e.textContent.trim()]);
      if (e.shadowRoot) walk(e.shadowRoot);
    }
  };
  walk(document);
  return found;
})()"""


def square_from_descriptions(descriptions):
    return square_from_tree([{'description': {'value': d}, 'name': {'value': text}} for d, text in descriptions])


def bifid(square, text):
    """The Bifid ciphertext of a normalised text over a square given as 25 letters by rows."""
    where = {letter: divmod(i, 5) for i, letter in enumerate(square)}
    digits = [where[c][0] for c in text] + [where[c][1] for c in text]
    return ''.join(square[5 * digits[2 * k] + digits[2 * k + 1]] for k in range(len(text)))


assert bifid('EHZPFQLICOGNDWRVSUTXYMABK', 'RODINA') == 'NNRKDI'  # the explanation's own example
