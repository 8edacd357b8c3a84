// The main background: a map of the contiguous United States (rows 3-18, columns 3-78)
// with "Vesk" across it in blue, and "Newsletter" in grey block letters (rows 19-23, columns 10-69).
'use strict';
const { Screen, cp437 } = require('./lib');
const { projectInto, rasterise } = require('./map');

const MAP = { col: 3, row: 3, cols: 76, rows: 16 };    // cells
const PX = 8;                                          // a half cell is an 8x8 square of screen pixels

// Colours of the picture's half-cell pixels.
const BLACK = 0, GREEN = 1, LGREEN = 2, BLUE = 3;

// "Vesk" at half-cell resolution: one character per column and half row.
const VESK = {
  V: [
    '#####...#####',
    '#####...#####',
    '.####...####.',
    '.#####.#####.',
    '..####.####..',
    '..####.####..',
    '..#########..',
    '...#######...',
    '...#######...',
    '....#####....',
    '....#####....',
    '.....###.....',
    '.....###.....',
    '......#......',
  ],
  e: [
    '..#######..',
    '.#########.',
    '####...####',
    '####...####',
    '###########',
    '####.......',
    '####.......',
    '####...####',
    '.#########.',
    '..#######..',
  ],
  s: [
    '..#######.',
    '.#########',
    '####....##',
    '####......',
    '.########.',
    '..########',
    '......####',
    '##....####',
    '#########.',
    '.#######..',
  ],
  k: [
    '####.......',
    '####.......',
    '####.......',
    '####.......',
    '####...####',
    '####..####.',
    '####.####..',
    '########...',
    '########...',
    '####.####..',
    '####..####.',
    '####...####',
    '####...####',
    '####...####',
  ],
};

function landPixels() {
  const W = MAP.cols * PX, H = MAP.rows * 2 * PX;
  const projected = projectInto('geoAlbers', [0, 0, W, H]);
  const fine = rasterise(projected.rings, W, H);
  const w = MAP.cols, h = MAP.rows * 2, land = new Uint8Array(w * h);
  // Share of land in the left and the right half of each half-cell pixel.
  const left = new Float32Array(w * h), right = new Float32Array(w * h);
  for (let y = 0; y < h; y++) for (let x = 0; x < w; x++) {
    let l = 0, r = 0;
    for (let fy = 0; fy < PX; fy++) for (let fx = 0; fx < PX; fx++) {
      const v = fine[(y * PX + fy) * W + x * PX + fx];
      if (fx < PX / 2) l += v; else r += v;
    }
    left[y * w + x] = l / (PX * PX / 2);
    right[y * w + x] = r / (PX * PX / 2);
    land[y * w + x] = l + r >= (PX * PX) / 2 ? 1 : 0;
  }
  return { w, h, land, left, right, point: (lonLat) => projected.point(lonLat).map((v) => v / PX) };
}

function letterPixels(w, h) {
  const mask = new Uint8Array(w * h);
  const word = [['V', 0], ['e', 4], ['s', 4], ['k', 0]];
  const top = 12, gap = 2;
  let x = 14;
  for (const [ch, dy] of word) {
    const rows = VESK[ch];
    rows.forEach((r, yy) => Array.from(r).forEach((c, xx) => {
      if (c === '#') mask[(top + dy + yy) * w + x + xx] = 1;
    }));
    x += rows[0].length + gap;
  }
  return mask;
}

// Mountain ranges as lines of [longitude, latitude]: the Cascades and the Sierra Nevada,
// the Rocky Mountains, the Appalachians.
const RIDGES = [
  [[-121.5, 49], [-121.7, 46], [-122, 42.5], [-121, 40], [-119.5, 38], [-118.3, 36.3]],
  [[-114.5, 49], [-113, 47], [-111, 45], [-110.5, 43.5], [-107, 41.5], [-105.7, 40], [-106, 38],
    [-105.7, 36], [-105.8, 34]],
  [[-85.5, 34], [-83.5, 35.5], [-81, 37], [-79, 38.8], [-77.5, 40.3], [-75, 41.5], [-74, 42.5],
    [-73, 44], [-71.5, 44.3], [-69.5, 45.3]],
];

function distanceToLine(px, py, line) {
  let best = Infinity;
  for (let k = 0; k + 1 < line.length; k++) {
    const [ax, ay] = line[k], [bx, by] = line[k + 1];
    const dx = bx - ax, dy = by - ay;
    const t = Math.max(0, Math.min(1, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)));
    best = Math.min(best, Math.hypot(px - ax - t * dx, py - ay - t * dy));
  }
  return best;
}


// "NEWSLETTER" in block letters six half rows (three rows) high, lit from above.
const BLOCK = {
  N: ['#...#', '##..#', '#.#.#', '#.#.#', '#..##', '#...#'],
  E: ['####', '#...', '###.', '#...', '#...', '####'],
  W: ['#.....#', '#.....#', '#..#..#', '#..#..#', '#.#.#.#', '##...##'],
  S: ['.####', '#....', '.###.', '....#', '....#', '####.'],
  L: ['#...', '#...', '#...', '#...', '#...', '####'],
  T: ['#####', '..#..', '..#..', '..#..', '..#..', '..#..'],
  R: ['####.', '#...#', '####.', '#.#..', '#..#.', '#...#'],
};
const NEWS = { row: 19, col: 10, cols: 60, rows: 5 };

function drawNewsletter(s) {
  const word = 'NEWSLETTER', gap = 1;
  const width = Array.from(word).reduce((n, c) => n + BLOCK[c][0].length, 0) + gap * (word.length - 1);
  const grid = Array.from({ length: 6 }, () => new Uint8Array(NEWS.cols));
  let x = Math.floor((NEWS.cols - width) / 2);
  for (const c of word) {
    BLOCK[c].forEach((r, y) => Array.from(r).forEach((p, k) => { if (p === '#') grid[y][x + k] = 1; }));
    x += BLOCK[c][0].length + gap;
  }
  // Colours of the six pixel rows: white, white, white, light grey, light grey, dark grey.
  const tone = [15, 15, 15, 7, 7, 8];
  for (let r = 0; r < NEWS.rows; r++) for (let c = 0; c < NEWS.cols; c++) s.put(NEWS.col + c, NEWS.row + r, ' ', 0x0F);
  for (let r = 0; r < 3; r++) for (let c = 0; c < NEWS.cols; c++) {
    const t = grid[2 * r][c], b = grid[2 * r + 1][c], tc = tone[2 * r], bc = tone[2 * r + 1];
    let cell = null;
    // Two tones in one cell: the lighter one over a light grey background.
    if (t && b) cell = tc === bc ? ['█', tc] : tc === 7 ? ['▄', 0x70 | bc] : ['▀', 0x70 | tc];
    else if (t && !b) cell = ['▀', tc];
    else if (!t && b) cell = ['▄', bc];
    if (cell) s.put(NEWS.col + c, NEWS.row + 1 + r, ...cell);
  }
  // A faint reflection under the letters, and the artist's mark above the end of the word.
  for (let c = 0; c < NEWS.cols; c++) if (grid[5][c]) s.put(NEWS.col + c, NEWS.row + 4, '░', 0x08);
  s.text(NEWS.col + x - 4 - gap, NEWS.row, 'pyr!', 0x08);
}

module.exports = function background() {
  const s = new Screen();
  const { w, h, land, left, right, point } = landPixels();
  const letters = letterPixels(w, h);
  const ridges = RIDGES.map((r) => r.map(point));
  const at = (m, x, y) => (x < 0 || y < 0 || x >= w || y >= h) ? 0 : m[y * w + x];
  // Land lit from the north-west: a light green rim where the coast faces the light.
  const landColour = (x, y) => {
    if (!at(land, x, y)) return BLACK;
    return (!at(land, x - 1, y) || !at(land, x, y - 1)) ? LGREEN : GREEN;
  };
  // The letters cast a shadow one column right and one half row down.
  const colour = (x, y) => {
    if (at(letters, x, y)) return BLUE;
    if (at(letters, x - 1, y - 1)) return BLACK;
    return landColour(x, y);
  };
  for (let row = 0; row < MAP.rows; row++) for (let col = 0; col < MAP.cols; col++) {
    const y = 2 * row;
    let top = colour(col, y), bottom = colour(col, y + 1);
    // A shadow cannot share a cell with a letter: there the land shows.
    if (top === BLUE && bottom === BLACK) bottom = landColour(col, y + 1);
    if (bottom === BLUE && top === BLACK) top = landColour(col, y);
    let cell = cellOf(top, bottom);
    const shaded = at(letters, col - 1, y - 1) || at(letters, col - 1, y);
    const l = (left[y * w + col] + left[(y + 1) * w + col]) / 2;
    const r = (right[y * w + col] + right[(y + 1) * w + col]) / 2;
    if (top === BLUE && bottom === BLUE) {
      if (!at(letters, col, y - 1)) cell = ['▀', 0x19];
      else if (!at(letters, col - 1, y) && !at(letters, col - 1, y + 1)) cell = ['▌', 0x19];
    } else if (top === bottom && top !== BLUE && !shaded && Math.abs(l - r) >= 0.6) {
      // A coast running up and down the cell: half a cell of land on one side.
      cell = l > r ? ['▌', 0x02] : ['▐', 0x0A];
    } else if (top === GREEN && bottom === GREEN) {
      const d = Math.min(...ridges.map((rg) => distanceToLine(col + 0.5, y + 1, rg)));
      if (d < 0.8) cell = ['▒', 0x2A];
      else if (d < 1.8) cell = ['░', 0x2A];
    }
    s.put(MAP.col + col, MAP.row + row, ...cell);
  }
  drawNewsletter(s);
  return s;
};

// The character and attribute that show two half-cell colours.
function cellOf(top, bottom) {
  const FG = { [GREEN]: 0x2, [LGREEN]: 0xA };
  if (top === bottom) {
    if (top === BLACK) return [' ', 0x02];
    if (top === BLUE) return [' ', 0x19];
    return ['█', FG[top]];
  }
  if (top === BLUE || bottom === BLUE) {
    const other = top === BLUE ? bottom : top;
    if (other === BLACK) return [' ', 0x19];
    return [top === BLUE ? '▄' : '▀', 0x10 | FG[other]];
  }
  if (top === BLACK) return ['▄', FG[bottom]];
  if (bottom === BLACK) return ['▀', FG[top]];
  return top === LGREEN ? ['▀', 0x2A] : ['▄', 0x2A];
}
