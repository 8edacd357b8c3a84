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

function jaggedBand(s) {
  const rnd = sequence(7);
  for (let c = 1; c <= 80; c++) {
    const r = rnd();
    if (r < 0.45) s.put(c, 1, '█', 0x08);
    else if (r < 0.7) s.put(c, 1, '▀', 0x08);
    else if (r < 0.85) s.put(c, 1, '▀', 0x87 & 0x7F);
    else s.put(c, 1, '█', 0x07);
  }
}

function stars(s, list) {
  for (const [col, row, ch, attr] of list) s.put(col, row, ch, attr);
}

function skyline(s) {
  // Buildings back to front: [first column, width, top row, attribute of the outline].
  const far = [[2, 6, 19, 0x08], [11, 5, 18, 0x08], [20, 7, 19, 0x08], [31, 4, 18, 0x08], [40, 6, 19, 0x08],
    [50, 5, 18, 0x08], [58, 7, 19, 0x08], [67, 5, 18, 0x08]];
  const near = [[5, 7, 20, 0x07], [14, 5, 21, 0x0F], [23, 6, 20, 0x07], [34, 8, 21, 0x07], [45, 5, 20, 0x0F],
    [54, 6, 21, 0x07], [62, 6, 20, 0x07], [70, 5, 21, 0x0F]];
  const rnd = sequence(11);
  for (const [x, w, top, attr] of [...far, ...near]) {
    for (let r = top; r <= 23; r++) for (let c = x; c < x + w; c++) {
      let ch = ' ';
      if (r === top) ch = c === x ? '┌' : c === x + w - 1 ? '┐' : '─';
      else if (c === x || c === x + w - 1) ch = '│';
      else if ((c - x) % 2 === 1 && rnd() < 0.45) ch = '∙';
      const a = ch === '∙' ? (attr === 0x08 ? 0x08 : rnd() < 0.2 ? 0x04 : 0x07) : attr;
      s.put(c, r, ch, ch === ' ' ? 0x0F : a);
    }
    if (w >= 6) { s.put(x + (w >> 1), top - 1, '│', attr); s.put(x + (w >> 1), top - 2, '∙', 0x0C); }
  }
}

function bolt(s) {
  // The bolt's spine in half-cell pixels, with its thickness at each point.
  const spine = [[40, 0, 2.2], [30, 14, 2.0], [37, 14, 1.9], [25, 30, 1.6], [30, 30, 1.5], [21, 45, 0.9]];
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
    for (const c of insideCells(mask)) s.put(col + c.col, row0 + c.row, ' ', 0x0F);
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
  bolt(s);
  logo(s, 'QUORREL', 4, 5, [1, 1, 1, 1, 1, 1, 0]);
  s.text(3, 14, 'Quorrel', 0x0B);
  s.text(3, 15, 'SysOp ', 0x03); s.text(9, 15, 'Brackish', 0x0B);
  s.text(3, 16, '(303) 555-0176', 0x03);
  s.text(32, 14, 'Courier HQ for Velto ∙ Vesk News Courier Home', 0x03);
  s.text(32, 15, 'Vesk News Art Distribution Site ∙ CirrusNet', 0x03);
  s.text(32, 16, '14,400 bps Minimum ∙ Private System', 0x03);
  s.text(76, 23, 'pyr!', 0x08);
  return s;
};
