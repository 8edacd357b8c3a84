// Outlined letters in single-line box-drawing characters.
// A letter is a mask of squares whose corners are cell centres; its outline runs through the cells.
'use strict';

const BOX = { // up, right, down, left
  '0110': '┌', '0011': '┐', '1100': '└', '1001': '┘', '0101': '─', '1010': '│',
  '1110': '├', '1011': '┤', '0111': '┬', '1101': '┴', '1111': '┼',
};

// Returns cells {col,row,ch,lit} (relative to the letter's top left) for a mask of '#' squares.
function outlineCells(mask) {
  const h = mask.length, w = mask[0].length;
  const sq = (x, y) => x >= 0 && y >= 0 && x < w && y < h && mask[y][x] === '#';
  const cells = [];
  for (let y = 0; y <= h; y++) for (let x = 0; x <= w; x++) {
    // Edges from this vertex; each lies between two squares and is drawn where exactly one is filled.
    const up = sq(x - 1, y - 1) !== sq(x, y - 1);
    const down = sq(x - 1, y) !== sq(x, y);
    const left = sq(x - 1, y - 1) !== sq(x - 1, y);
    const right = sq(x, y - 1) !== sq(x, y);
    const key = [up, right, down, left].map(Number).join('');
    if (!BOX[key]) continue;
    // Lit: the edge has its filled square below it or to its right (a top or a left edge).
    const lit = (right && sq(x, y)) || (left && sq(x - 1, y)) || (down && sq(x, y)) || (up && sq(x, y - 1));
    cells.push({ col: x, row: y, ch: BOX[key], lit });
  }
  return cells;
}

// Cells strictly inside the letter (the centre lies inside filled squares) that the outline does not use.
function insideCells(mask) {
  const h = mask.length, w = mask[0].length, out = [];
  const sq = (x, y) => x >= 0 && y >= 0 && x < w && y < h && mask[y][x] === '#';
  for (let y = 1; y < h; y++) for (let x = 1; x < w; x++) {
    if (sq(x - 1, y - 1) && sq(x, y - 1) && sq(x - 1, y) && sq(x, y)) out.push({ col: x, row: y });
  }
  return out;
}

module.exports = { outlineCells, insideCells };
