// The main background: a map of the contiguous United States (rows 3-18, columns 3-78)
// with "Vesk" across it in blue, and "Newsletter" in grey block letters (rows 19-23, columns 10-69).
'use strict';
const { Screen, cp437 } = require('./lib');
const { projectInto, rasterise } = require('./map');

const MAP = { col: 3, row: 3, cols: 76, rows: 16 };    // cells
const PX = 8;                                          // a half cell is an 8x8 square of screen pixels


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

// The Great Lakes, simplified, as rings of [longitude, latitude]; they are cut out of the land.
const LAKES = [
  [[-92.1, 46.7], [-90.4, 47.1], [-88.4, 48.3], [-86.5, 48.8], [-84.9, 47.9], [-84.5, 46.5], [-86.6, 46.4],
    [-88.4, 46.9], [-90.5, 46.6]],
  [[-87.8, 41.6], [-87.0, 41.7], [-86.2, 42.5], [-86.4, 44.0], [-85.3, 45.3], [-85.0, 46.0], [-86.3, 45.9],
    [-87.2, 45.5], [-87.9, 44.3], [-87.8, 42.5]],
  [[-84.7, 45.9], [-83.0, 46.1], [-81.7, 45.3], [-80.2, 45.0], [-81.7, 44.8], [-81.7, 43.3], [-82.4, 43.0],
    [-83.4, 43.9], [-83.3, 44.9], [-84.6, 45.6]],
  [[-83.5, 41.6], [-81.6, 41.5], [-79.8, 42.2], [-78.9, 42.8], [-80.5, 42.6], [-82.5, 42.1]],
  [[-79.8, 43.2], [-77.5, 43.2], [-76.2, 43.5], [-76.3, 44.2], [-77.5, 43.9], [-79.3, 43.6]],
];

// Share of each half-cell pixel that the rings cover, from a fill at PX x PX points a pixel.
function coverage(rings, w, h) {
  const W = w * PX, fine = rasterise(rings, W, h * PX), share = new Float32Array(w * h);
  for (let y = 0; y < h; y++) for (let x = 0; x < w; x++) {
    let n = 0;
    for (let fy = 0; fy < PX; fy++) for (let fx = 0; fx < PX; fx++) n += fine[(y * PX + fy) * W + x * PX + fx];
    share[y * w + x] = n / (PX * PX);
  }
  return share;
}

// One step of a 4-neighbour dilation (grow) or erosion (shrink); the picture's edge counts as land.
function morph(m, w, h, grow) {
  const at = (x, y) => m[Math.min(h - 1, Math.max(0, y)) * w + Math.min(w - 1, Math.max(0, x))];
  const out = new Uint8Array(w * h);
  for (let y = 0; y < h; y++) for (let x = 0; x < w; x++) {
    const n = [at(x, y), at(x - 1, y), at(x + 1, y), at(x, y - 1), at(x, y + 1)];
    out[y * w + x] = (grow ? n.some(Boolean) : n.every(Boolean)) ? 1 : 0;
  }
  return out;
}

// The land at half-cell resolution: the outline filled, its one-pixel notches and specks closed (the
// shoreline of the lakes and the sounds would read as noise at this size), then the lakes cut out whole.
function landPixels() {
  const w = MAP.cols, h = MAP.rows * 2;
  const projected = projectInto('geoAlbers', [0, 0, w * PX, h * PX]);
  const outline = coverage(projected.rings, w, h);
  const lakes = coverage(LAKES.map((r) => [...r, r[0]].map(projected.point)), w, h);
  let land = new Uint8Array(w * h);
  for (let k = 0; k < w * h; k++) land[k] = outline[k] >= 0.5 ? 1 : 0;
  land = morph(morph(land, w, h, true), w, h, false);
  const lake = new Uint8Array(w * h);
  for (let k = 0; k < w * h; k++) if (lakes[k] >= 0.4) { land[k] = 0; lake[k] = 1; }
  return { w, h, land, lake, point: (lonLat) => projected.point(lonLat).map((v) => v / PX) };
}

// The letters' pixels, and the box around each letter.
function letterPixels(w, h) {
  const mask = new Uint8Array(w * h), boxes = [];
  const word = [['V', 0], ['e', 4], ['s', 4], ['k', 0]];
  const top = 12, gap = 2;
  let x = 14;
  for (const [ch, dy] of word) {
    const rows = VESK[ch];
    rows.forEach((r, yy) => Array.from(r).forEach((c, xx) => {
      if (c === '#') mask[(top + dy + yy) * w + x + xx] = 1;
    }));
    boxes.push([x, top + dy, x + rows[0].length - 1, top + dy + rows.length - 1]);
    x += rows[0].length + gap;
  }
  return { mask, boxes };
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


// "NEWSLETTER" in block letters six half rows (three rows) high, lit from above. The upright strokes are
// two columns wide, as heavy as the logo above them; the two Ts share their bar.
const BLOCK = {
  N: ['##...##', '###..##', '####.##', '##.####', '##..###', '##...##'],
  E: ['####', '##..', '###.', '##..', '##..', '####'],
  W: ['##....##', '##....##', '##.##.##', '##.##.##', '########', '.##..##.'],
  S: ['.####', '##...', '.###.', '...##', '...##', '####.'],
  L: ['##..', '##..', '##..', '##..', '##..', '####'],
  TT: ['###########', '..##...##..', '..##...##..', '..##...##..', '..##...##..', '..##...##..'],
  R: ['####.', '##.##', '####.', '##.##', '##.##', '##.##'],
};
const NEWS = { row: 19, col: 10, cols: 60, rows: 5 };

function drawNewsletter(s) {
  const word = ['N', 'E', 'W', 'S', 'L', 'E', 'TT', 'E', 'R'], gap = 1;
  const width = word.reduce((n, c) => n + BLOCK[c][0].length, 0) + gap * (word.length - 1);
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

// The colours of the map's half-cell pixels. The letters stand out of the map: the land along their top
// and left edges catches the light, the land below and right of them lies in their shadow.
const BLACK = 0, GREEN = 1, LGREEN = 2, BLUE = 3, SHADOW = 4;
const FG = { [GREEN]: 0x02, [LGREEN]: 0x0A };

// Inside a letter's box (its counters and notches) the land stays plain green.
function mapColours(land, lake, letters, w, h) {
  const at = (m, x, y) => (x < 0 || y < 0 || x >= w || y >= h) ? 0 : m[y * w + x];
  const sea = (x, y) => !at(land, x, y) && !at(lake, x, y);
  const boxed = (x, y) => letters.boxes.some(([x0, y0, x1, y1]) => x >= x0 && x <= x1 && y >= y0 && y <= y1);
  return (x, y) => {
    if (at(letters.mask, x, y)) return BLUE;
    if (!at(land, x, y)) return BLACK;
    if (boxed(x, y)) return GREEN;
    if (at(letters.mask, x - 1, y - 1) || at(letters.mask, x - 1, y) || at(letters.mask, x, y - 1)) return SHADOW;
    // Land lit from the north-west: a light green rim where the coast faces the light (not on the lakes).
    return (sea(x - 1, y) || sea(x, y - 1)) ? LGREEN : GREEN;
  };
}

// The character and attribute for a cell of two pixels (top, bottom).
function cellOf(top, bottom) {
  if (top === BLUE || bottom === BLUE) {
    const other = top === BLUE ? bottom : top;
    // The letter and what lies next to it: a shadow there shows as plain green.
    if (other === BLUE || other === BLACK) return [' ', 0x19];
    const fg = FG[other === SHADOW ? GREEN : other];
    return [top === BLUE ? '▄' : '▀', 0x10 | fg];
  }
  if (top === SHADOW || bottom === SHADOW) {
    // Shade in the green: dense where half the cell is shadow, sparse where all of it is.
    const other = top === SHADOW ? bottom : top;
    if (other === BLACK) return [top === SHADOW ? '▀' : '▄', 0x02];
    return [other === SHADOW ? '▒' : '▓', 0x02];
  }
  if (top === bottom) return top === BLACK ? [' ', 0x02] : ['█', FG[top]];
  if (top === BLACK) return ['▄', FG[bottom]];
  if (bottom === BLACK) return ['▀', FG[top]];
  return top === LGREEN ? ['▀', 0x2A] : ['▄', 0x2A];
}

module.exports = function background() {
  const s = new Screen();
  const { w, h, land, lake, point } = landPixels();
  const letters = letterPixels(w, h);
  const ridges = RIDGES.map((r) => r.map(point));
  const colour = mapColours(land, lake, letters, w, h);
  const at = (m, x, y) => (x < 0 || y < 0 || x >= w || y >= h) ? 0 : m[y * w + x];
  for (let row = 0; row < MAP.rows; row++) for (let col = 0; col < MAP.cols; col++) {
    const y = 2 * row, top = colour(col, y), bottom = colour(col, y + 1);
    let cell = cellOf(top, bottom);
    if (top === BLUE && bottom === BLUE) {
      // The letters' own light: a light blue top edge and left edge, and the green of the land
      // thrown back onto their lower edge.
      if (!at(letters.mask, col, y - 1)) cell = ['▀', 0x19];
      else if (!at(letters.mask, col, y + 2)) cell = ['▄', 0x1A];
      else if (!at(letters.mask, col - 1, y) && !at(letters.mask, col - 1, y + 1)) cell = ['▌', 0x19];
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
