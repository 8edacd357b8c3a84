// The Ember Reach board's ad, rows 1-23: the board's name in light red on purple with yellow edges,
// a light blue bar with the new-user password blinking, the board's details, a starship over stars.
'use strict';
const { Screen } = require('./lib');
const { Pixels, halfBlock } = require('./canvas');

// Block letters at half-cell resolution, seven pixels high: '#' is part of the letter.
const LETTERS = {
  E: ['##########', '##########', '###.......', '########..', '###.......', '##########', '##########'],
  M: ['###......###', '####....####', '#####..#####', '###.####.###', '###..##..###', '###......###', '###......###'],
  B: ['#########.', '##########', '###....###', '#########.', '###....###', '##########', '#########.'],
  R: ['#########.', '##########', '###....###', '#########.', '###..####.', '###...####', '###....###'],
  A: ['..######..', '.########.', '###....###', '##########', '###....###', '###....###', '###....###'],
  C: ['.#########', '##########', '###.......', '###.......', '###.......', '##########', '.#########'],
  H: ['###....###', '###....###', '###....###', '##########', '###....###', '###....###', '###....###'],
};
const GAP = 2;                                          // columns between letters
const LIGHT_RED = 12, YELLOW = 14;

function wordWidth(word) { return [...word].reduce((n, ch) => n + LETTERS[ch][0].length + GAP, -GAP); }

// Marks a word's pixels (0-based x, y) in `ink` with the pixel row the word starts at.
function inkWord(ink, word, x0, y0) {
  let x = x0;
  for (const ch of word) {
    const m = LETTERS[ch];
    if (!m || m.some((r) => r.length !== m[0].length)) throw new Error(`ANSI_AD3: letter ${ch} is not drawn`);
    m.forEach((r, y) => [...r].forEach((c, dx) => { if (c === '#') ink.set(`${x + dx},${y0 + y}`, y0); }));
    x += m[0].length + GAP;
  }
}

// The board's name on rows 2-8, below a row of sky: "EMBER" over "REACH", set off to the right. Lit from
// above: each stroke's top edge is yellow, the light red body on purple darkens downwards.
const WORDS = [['EMBER', 2], ['REACH', 9]];                // each word's first pixel row

function nameLogo(s) {
  const ink = new Map();
  const first = 2, last = 79;                             // first and last column of the logo
  inkWord(ink, WORDS[0][0], first - 1, WORDS[0][1]);
  inkWord(ink, WORDS[1][0], last - wordWidth(WORDS[1][0]), WORDS[1][1]);
  const top = (x, y) => ink.get(`${x},${y}`);
  // Lit: nothing of the same word above it in its column.
  const lit = (x, y) => { for (let k = top(x, y); k < y; k++) if (top(x, k) === top(x, y)) return false; return true; };
  const colour = (x, y) => top(x, y) === undefined ? 0 : lit(x, y) ? YELLOW : LIGHT_RED;
  for (let row = 2; row <= 8; row++) for (let col = 1; col <= 80; col++) {
    const x = col - 1, t = colour(x, 2 * row - 2), b = colour(x, 2 * row - 1);
    if (!t && !b) continue;
    const depth = (y) => y - top(x, y);
    let cell;
    if (t === LIGHT_RED && b === LIGHT_RED) {
      // The body by its depth in the word: solid, then shaded into the purple.
      const d = depth(2 * row - 1);
      cell = [d < 3 ? '█' : d < 5 ? '▓' : '▒', 0x5C];
    } else if (t === YELLOW && b === LIGHT_RED) cell = ['▀', 0x5E];   // the edge over the body's purple
    else if (t === LIGHT_RED && b === YELLOW) cell = ['▄', 0x5E];     // the foot of EMBER on the edge of REACH
    else if (t === LIGHT_RED && !b) cell = ['▀', depth(2 * row - 2) >= 4 ? 0x05 : 0x0C];
    else cell = halfBlock(t, b, () => { throw new Error(`ANSI_AD3: no cell for row ${row} column ${col}`); });
    s.put(col, row, ...cell);
  }
}

// Row 9: a light blue bar, darkest at the screen edges, with the new-user password blinking in its middle.
function passwordBar(s, row) {
  const ramp = ['░', '░', '▒', '▒', '▓', '▓', '█'];
  const from = 20, to = 61;
  for (let c = 1; c <= 80; c++) {
    if (c >= from && c <= to) continue;
    const d = c < from ? c - 1 : 80 - c;            // distance from the nearer screen edge
    s.put(c, row, ramp[Math.min(Math.floor(d / 3), ramp.length - 1)], 0x09);
  }
  s.put(from, row, '▐', 0x09);
  s.text(from + 1, row, ' New User Pass:', 0x17);
  s.text(from + 16, row, ' KINDLING ', 0x93);        // the ten blinking cells, centred on the screen, on the bar's blue
  s.text(from + 26, row, ' log on as NEW ', 0x17);
  s.put(to, row, '▌', 0x09);
}

// Rows 11-20: a starship heading right, its engines trailing blue and purple exhaust to the left.
const SHIP = [
  '..R..........................................',
  '..gd.........................................',
  '..ggd........................................',
  '..gggd.......................................',
  '..ggggd......................................',
  'ddggggggddddddd..............................',
  'ggWWWWWWWWWWWWWggggddddd.....................',
  'bggggggggggggggggggggggggddddd......ddd......',
  'bggkgkgkgggggggggggggggggggggggddddgWWgdd....',
  'bgdddggggggggggggggggggggggggggggggggggggggdd',
  'bggggggggggggggggggggggggggggggggggggggddd...',
  'bggddddddddddggggggggggggggggggggdddddd......',
  'ddd.......ddggggggggggggddddddddd............',
  '..........ddgggggggddd.......................',
  '...........ddgggdd...........................',
  '............ddd..............................',
];
const SHIP_AT = { x: 34, y: 24 };                       // rows 13-20

function starship(s) {
  const p = new Pixels();
  if (SHIP.some((r) => r.length !== SHIP[0].length)) throw new Error('ANSI_AD3: ship rows differ in length');
  p.art(SHIP_AT.x, SHIP_AT.y, SHIP, { d: 8, g: 7, W: 15, k: 0, R: 12, b: 9 });
  p.toScreen(s, (c, r) => { throw new Error(`ANSI_AD3: two light colours in the cell at row ${r}, column ${c}`); });
  const row0 = SHIP_AT.y / 2 + 1;                       // the screen row of the ship's first pixel row
  // The belly of the hull in shade.
  for (const [row, ch] of [[row0 + 5, '░'], [row0 + 6, '▒']]) for (let col = SHIP_AT.x + 1; col <= 80; col++) {
    const v = s.get(col, row);
    if (v.ch === 32 && v.attr === 0x70) s.put(col, row, ch, 0x78);
  }
  // Exhaust: from the engines leftwards, light blue through blue into purple, thinning out.
  const trail = [['█', 0x09], ['▓', 0x19], ['▒', 0x19], ['░', 0x19], [' ', 0x10], ['░', 0x15], ['▒', 0x15],
    ['▓', 0x15], [' ', 0x50], ['▓', 0x05], ['▒', 0x05], ['░', 0x05]];
  const rows = [[3, 31, 0], [4, 27, 2], [2, 12, 5], [5, 10, 6]].map(([r, ...rest]) => [row0 + r, ...rest]);
  // Row, length, start of the fade.
  for (const [row, len, lead] of rows) for (let k = 0; k < len; k++) {
    const step = Math.min(trail.length - 1, lead + Math.floor(k * (trail.length - lead) / len));
    s.put(SHIP_AT.x - k, row, ...trail[step]);
  }
}

module.exports = function ad3() {
  const s = new Screen();
  nameLogo(s);
  // The stars around the logo go only where it leaves the sky black.
  const logoStars = [[70, 1, '∙', 0x07], [65, 2, '*', 0x0F], [79, 2, '+', 0x07], [76, 3, '∙', 0x0F], [68, 4, '∙', 0x08],
    [3, 6, '*', 0x0F], [15, 7, '+', 0x07], [2, 8, '∙', 0x08], [19, 8, '∙', 0x0F], [8, 1, '∙', 0x08], [31, 1, '*', 0x07],
    [47, 1, '∙', 0x0F], [58, 1, '∙', 0x08]];
  for (const [c, r, ch, a] of logoStars) {
    const v = s.get(c, r);
    if (v.ch !== 32 || v.attr !== 0x0F) throw new Error(`ANSI_AD3: the star at row ${r}, column ${c} is on the logo`);
    s.put(c, r, ch, a);
  }
  const stars = [[5, 12, '∙', 0x07], [19, 11, '*', 0x0F], [31, 13, '∙', 0x08], [52, 11, '∙', 0x07], [66, 12, '+', 0x0F],
    [77, 14, '∙', 0x08], [9, 19, '∙', 0x0F], [26, 20, '∙', 0x07], [46, 19, '*', 0x07], [58, 20, '∙', 0x08],
    [72, 19, '∙', 0x0F], [35, 18, '∙', 0x08], [79, 17, '*', 0x07], [14, 21, '∙', 0x07], [41, 21, '+', 0x08],
    [63, 21, '∙', 0x0F], [29, 22, '∙', 0x08], [53, 23, '∙', 0x07], [70, 22, '*', 0x08]];
  for (const [c, r, ch, a] of stars) s.put(c, r, ch, a);
  passwordBar(s, 9);
  const info = [['(612) 555-0143', 0x0C], [' ∙ ', 0x05], ['24 Hours', 0x0F], [' ∙ ', 0x05], ['2400-14400 bps', 0x0F],
    [' ∙ ', 0x05], ['Shareware', 0x07], [' ∙ ', 0x05], ['ANSi/VGA Art', 0x07], [' ∙ ', 0x05], ['Nets', 0x07]];
  const width = info.reduce((n, [t]) => n + [...t].length, 0);
  let col = 1 + Math.floor((80 - width) / 2);
  for (const [t, a] of info) { s.text(col, 10, t, a); col += [...t].length; }
  starship(s);
  s.text(2, 22, 'SysOp ', 0x05); s.text(8, 22, 'Cinder', 0x0D);
  s.text(2, 23, 'Co-SysOp ', 0x05); s.text(11, 23, 'Wraith', 0x0D);
  s.text(73, 23, "pyr!'94", 0x08);
  return s;
};
