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

// Rows 18-23: line-drawn buildings, the far ones dark grey and taller, the near ones light grey and white.
function skyline(s) {
  // [first column, width, top row, outline attribute, antenna]
  const far = [[1, 6, 20], [8, 5, 19], [15, 8, 20], [25, 4, 19], [31, 7, 20], [41, 5, 19], [48, 9, 20],
    [59, 5, 19], [66, 7, 20], [75, 5, 19]].map((b) => [...b, 0x08, b[2] === 19]);
  const near = [[3, 7, 21], [11, 6, 21], [19, 5, 22], [27, 8, 21], [37, 6, 21], [45, 7, 22], [54, 6, 21],
    [62, 8, 21], [71, 5, 22]].map((b, k) => [...b, k % 3 === 1 ? 0x0F : 0x07, false]);
  const rnd = sequence(11);
  for (const [x, w, top, attr, antenna] of [...far, ...near]) {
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

function bolt(s) {
  // The bolt's spine in half-cell pixels, with its thickness at each point.
  const spine = [[44, 0, 1.7], [35, 13, 1.5], [41, 13, 1.4], [25, 27, 1.2], [30, 27, 1.1], [20, 45, 0.6]];
  const p = new Pixels();
  for (let y = 0; y < 46; y++) for (let x = 0; x < 80; x++) {
    for (let k = 0; k + 1 < spine.length; k++) {
      const [ax, ay, ar] = spine[k], [bx, by, br] = spine[k + 1];
      const dx = bx - ax, dy = by - ay;
      const t = Math.max(0, Math.min(1, ((x + 0.5 - ax) * dx + (y + 0.5 - ay) * dy) / (dx * dx + dy * dy)));
      const d = Math.hypot(x + 0.5 - ax - t * dx, y + 0.5 - ay - t * dy), r = ar + (br - ar) * t;
      if (d < r * 0.45) { p.set(x, y, LCYAN); break; }
      if (d < r) p.set(x, y, CYAN);
    }
  }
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
    [44, 17, '∙', 0x08], [8, 17, '∙', 0x07]]);
  skyline(s);
  logo(s, 'QUORREL', 4, 5, [1, 1, 1, 1, 1, 1, 0]);
  bolt(s);
  s.text(3, 14, 'Quorrel', 0x0B);
  s.text(3, 15, 'SysOp ', 0x03); s.text(9, 15, 'Brackish', 0x0B);
  s.text(3, 16, '(303) 555-0176', 0x03);
  s.text(34, 14, 'Courier HQ for Velto ∙ Vesk News Courier Home', 0x03);
  s.text(34, 15, 'Vesk News Art Distribution Site ∙ CirrusNet', 0x03);
  s.text(34, 16, '14,400 bps Minimum ∙ Private System', 0x03);
  s.text(76, 23, 'pyr!', 0x08);
  return s;
};
