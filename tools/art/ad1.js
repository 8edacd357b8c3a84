// The Quorrel board's ad, rows 1-23: a jagged grey band with stars, the board's name in outlined
// letters, a lightning bolt from the top edge to the bottom row, the board's details, a skyline.
'use strict';
const { Screen } = require('./lib');
const { Pixels } = require('./canvas');
const { outlineCells, insideCells } = require('./outline');

const LETTERS = {
  Q: ['########.', '########.', '##....##.', '##....##.', '##..####.', '#########', '########.'],
  U: ['##....##', '##....##', '##....##', '##....##', '##....##', '########', '########'],
  O: ['########', '########', '##....##', '##....##', '##....##', '########', '########'],
  R: ['#######.', '########', '##....##', '########', '#######.', '##..###.', '##...###'],
  E: ['########', '########', '##......', '######..', '##......', '########', '########'],
  L: ['##......', '##......', '##......', '##......', '##......', '########', '########'],
};

const CYAN = 3, LCYAN = 11;

// A fixed sequence of numbers in [0, 1), so that the picture comes out the same every time.
function sequence(seed) {
  let v = seed >>> 0;
  return () => { v = (Math.imul(v, 1664525) + 1013904223) >>> 0; return v / 4294967296; };
}

// Row 1: a ragged edge of dark grey cloud, lit here and there in light grey.
function jaggedBand(s) {
  const rnd = sequence(5);
  // Teeth of one or two full cells between stretches of half cells, with shaded flanks.
  let c = 1;
  while (c <= 80) {
    const flat = 1 + Math.floor(rnd() * 4), tooth = 1 + Math.floor(rnd() * 2), lit = rnd() < 0.35;
    for (let k = 0; k < flat && c <= 80; k++) s.put(c++, 1, '▀', lit && k > 0 ? 0x07 : 0x08);
    if (c <= 80) s.put(c++, 1, rnd() < 0.5 ? '▓' : '▒', 0x08);
    for (let k = 0; k < tooth && c <= 80; k++) s.put(c++, 1, '█', 0x08);
    if (c <= 80 && rnd() < 0.6) s.put(c++, 1, '▒', 0x08);
  }
}

function stars(s, list) {
  for (const [col, row, ch, attr] of list) s.put(col, row, ch, attr);
}

// Rows 18-23: line-drawn buildings in three rows, the far ones dark grey and tallest with beacons on their
// masts above them (row 17), then light grey, then the near ones in light grey and white.
function skyline(s) {
  // [first column, width, top row, outline attribute, antenna]
  const far = [[1, 6, 19], [6, 5, 18], [12, 7, 19], [21, 5, 18], [29, 6, 19], [36, 5, 18], [42, 8, 19],
    [52, 5, 18], [58, 7, 19], [66, 5, 18], [72, 5, 19], [76, 5, 18]].map((b) => [...b, 0x08, b[2] === 18]);
  const mid = [[9, 5, 20], [33, 6, 20], [49, 5, 20], [68, 6, 20]].map((b) => [...b, 0x07, false]);
  const near = [[3, 7, 21], [11, 6, 21], [19, 5, 22], [27, 8, 21], [37, 6, 21], [45, 7, 22], [54, 6, 21],
    [62, 8, 21], [71, 5, 22]].map((b, k) => [...b, k % 3 === 1 ? 0x0F : 0x07, false]);
  const rnd = sequence(11);
  for (const [x, w, top, attr, antenna] of [...far, ...mid, ...near]) {
    for (let r = top; r <= 23; r++) for (let c = x; c < x + w && c <= 80; c++) {
      let ch = ' ', a = 0x0F;
      if (r === top) { ch = c === x ? '┌' : c === x + w - 1 ? '┐' : '─'; a = attr; }
      else if (c === x || c === x + w - 1) { ch = '│'; a = attr; }
      else if ((c - x) % 2 === 0 && c < x + w - 1) {
        const v = rnd();
        if (attr === 0x08) { ch = v < 0.5 ? '·' : ' '; a = 0x08; }
        else if (v < 0.08) { ch = '∙'; a = 0x04; }
        else if (v < 0.7) { ch = '∙'; a = v < 0.35 ? 0x07 : 0x08; }
      }
      s.put(c, r, ch, a);
    }
    if (antenna) { const c = x + (w >> 1); s.put(c, top, '┴', attr); s.put(c, top - 1, '∙', 0x0C); }
  }
}

// The bolt: four strokes at 45 degrees joined by short flat jogs, tapering as it falls from the cloud to
// a roof. In half-cell pixels, so that its edges step by half cells; lit on the left, cyan on the right.
// A stroke: first pixel row, last pixel row, the column of its left edge on the first row, its widths
// on the first and the last row. It moves one column left each pixel row.
const STROKES = [[0, 6, 46, 4, 4], [8, 24, 43, 3, 3], [26, 38, 29, 3, 2], [40, 45, 23, 2, 1]];
// A jog: its pixel row, first and last column (two rows, light over cyan).
const JOGS = [[6, 40, 45], [24, 27, 31], [38, 17, 24]];

// Draws the bolt except on rows first-last, where it passes behind the logo.
function bolt(s, first, last) {
  const p = new Pixels();
  for (const [y0, y1, x0, w0, w1] of STROKES) for (let y = y0; y <= y1; y++) {
    const x = x0 - (y - y0), w = Math.round(w0 + (w1 - w0) * (y - y0) / Math.max(1, y1 - y0));
    for (let k = 0; k < w; k++) p.set(x + k, y, k === w - 1 && w > 1 ? CYAN : LCYAN);
  }
  for (const [y, a, b] of JOGS) for (let x = a; x <= b; x++) { p.set(x, y, LCYAN); p.set(x, y + 1, CYAN); }
  for (let y = 2 * (first - 1); y < 2 * last; y++) for (let x = 0; x < p.w; x++) p.set(x, y, -1);
  p.toScreen(s);
}

function logo(s, word, col0, row0, gaps) {
  let col = col0;
  [...word].forEach((ch, k) => {
    const mask = LETTERS[ch];
    for (const c of insideCells(mask)) s.put(col + c.col, row0 + c.row, '░', 0x07);
    for (const c of outlineCells(mask)) s.put(col + c.col, row0 + c.row, c.ch, c.lit ? 0x0F : 0x07);
    col += mask[0].length + 1 + gaps[k];
  });
}

module.exports = function ad1() {
  const s = new Screen();
  jaggedBand(s);
  stars(s, [[6, 3, '∙', 0x07], [17, 2, '*', 0x0F], [29, 4, '∙', 0x08], [55, 2, '∙', 0x07], [63, 4, '+', 0x0B],
    [72, 2, '*', 0x07], [77, 4, '∙', 0x0F], [49, 3, '∙', 0x08], [11, 13, '∙', 0x08], [68, 13, '∙', 0x07],
    [44, 17, '∙', 0x08], [3, 17, '∙', 0x07]]);
  skyline(s);
  // The bolt strikes behind the logo.
  bolt(s, 5, 12);
  logo(s, 'QUORREL', 4, 5, [1, 1, 1, 1, 1, 1, 0]);
  s.text(3, 14, 'Quorrel', 0x0B);
  s.text(3, 15, 'SysOp ', 0x03); s.text(9, 15, 'Brackish', 0x0B);
  s.text(3, 16, '(303) 555-0176', 0x03);
  s.text(34, 14, 'Courier HQ for Velto ∙ Vesk News Courier Home', 0x03);
  s.text(34, 15, 'Vesk News Art Distribution Site ∙ CirrusNet', 0x03);
  s.text(34, 16, '14,400 bps Minimum ∙ Private System', 0x03);
  s.text(76, 23, '-pyr!', 0x08);
  return s;
};
