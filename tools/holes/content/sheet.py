"""A contact sheet of the shapes."""
from .shapes import HEIGHT, WIDTH

COLUMNS = 7
CELL_WIDTH, CELL_HEIGHT = 1040, 600
SCALE = 0.27


def cell(number, shape):
    row, column = divmod(number, COLUMNS)
    yield f'<g transform="translate({column * CELL_WIDTH + CELL_WIDTH / 2} {row * CELL_HEIGHT - 20})">'
    yield '<rect x="-512" y="30" width="1024" height="584" rx="20" fill="#58a838"/>'
    yield f'<text x="-495" y="85" font-size="52" fill="white">{shape.name} {len(shape.cards)}</text>'
    for card, over in zip(shape.cards, shape.over):
        yield (f'<rect x="{-WIDTH / 2}" y="{-HEIGHT / 2}" width="{WIDTH}" height="{HEIGHT}" rx="10" stroke="#14204a" '
               f'stroke-width="5" fill="{"#4f74dc" if over else "white"}" '
               f'transform="translate({card.x} {card.y}) rotate({card.turn})"/>')
    yield "</g>"


def draw(shapes):
    width, height = COLUMNS * CELL_WIDTH, -(-len(shapes) // COLUMNS) * CELL_HEIGHT
    body = "\n".join(part for number, shape in enumerate(shapes.values()) for part in cell(number, shape))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width * SCALE:.0f}" height="{height * SCALE:.0f}" '
            f'viewBox="0 0 {width} {height}" font-family="sans-serif">\n{body}\n</svg>\n')
