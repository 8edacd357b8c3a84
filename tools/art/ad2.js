// The Velto group's logo, rows 4-20: blue bands with dithered ends framing "VELTO"
// in huge light grey block letters with white highlights and dark grey shadows.
'use strict';
const { Screen } = require('./lib');
const { Pixels } = require('./canvas');

// Letters at cell resolution: '#' a whole cell, 'u' its upper half, 'n' its lower half.
const LETTERS = {
  V: [
    '####.....####',
    '####.....####',
    '.####...####.',
    '.####...####.',
    '..####.####..',
    '..####.####..',
    '...#######...',
    '...#######...',
    '....#####....',
    '....#####....',
    '.....###.....',
  ],
  E: [
    '###########',
    '###########',
    '####.......',
    '####.......',
    '#########..',
    '#########..',
    '####.......',
    '####.......',
    '####.......',
    '###########',
    '###########',
  ],
  L: [
    '####......',
    '####......',
    '####......',
    '####......',
    '####......',
    '####......',
    '####......',
    '####......',
    '####......',
    '##########',
    '##########',
  ],
  T: [
    '############',
    '############',
    '....####....',
    '....####....',
    '....####....',
    '....####....',
    '....####....',
    '....####....',
    '....####....',
    '....####....',
    '....####....',
  ],
  O: [
    '.n#########n.',
    '#############',
    '####.....####',
    '####.....####',
    '####.....####',
    '####.....####',
    '####.....####',
    '####.....####',
    '####.....####',
    '#############',
    '.u#########u.',
  ],
};

const BLACK = 0, BLUE = 1, LGREY = 7, DGREY = 8, LBLUE = 9, WHITE = 15;

function letterMask(p, word, col0, row0, gap) {
  const mask = new Uint8Array(p.w * p.h);
  let col = col0;
  for (const ch of word) {
    LETTERS[ch].forEach((r, y) => Array.from(r).forEach((c, x) => {
      const px = col + x, py = 2 * (row0 + y);
      if (c === '#' || c === 'u') mask[py * p.w + px] = 1;
      if (c === '#' || c === 'n') mask[(py + 1) * p.w + px] = 1;
    }));
    col += LETTERS[ch][0].length + gap;
  }
  return mask;
}

module.exports = function ad2() {
  const s = new Screen();
  const p = new Pixels();
  // Bands: rows 4-6 and 18-20 (pixel rows 6-11 and 34-39), light blue along their outer edges.
  for (let x = 0; x < 80; x++) {
    for (let y = 6; y <= 11; y++) p.set(x, y, y === 6 ? LBLUE : BLUE);
    for (let y = 34; y <= 39; y++) p.set(x, y, y === 39 ? LBLUE : BLUE);
  }
  // Letters: rows 7-17.
  const word = 'VELTO', gap = 3;
  const width = Array.from(word).reduce((n, c) => n + LETTERS[c][0].length, 0) + gap * (word.length - 1);
  const mask = letterMask(p, word, Math.floor((80 - width) / 2), 6, gap);
  const m = (x, y) => (x < 0 || y < 0 || x >= p.w || y >= p.h) ? 0 : mask[y * p.w + x];
  for (let y = 12; y < 36; y++) for (let x = 0; x < 80; x++) {
    if (m(x, y)) p.set(x, y, !m(x, y - 1) || !m(x - 1, y) ? WHITE : LGREY);
    else if (m(x - 1, y - 1) || m(x - 1, y) || m(x, y - 1)) p.set(x, y, DGREY);
  }
  // A shadow pixel that would share its cell with a highlight is left black.
  for (let y = 12; y < 36; y++) for (let x = 0; x < 80; x++) {
    if (p.get(x, y) === DGREY && p.get(x, y ^ 1) === WHITE) p.set(x, y, BLACK);
  }
  p.toScreen(s, (c, r) => { throw new Error(`ANSI_AD2: two light colours in the cell at row ${r}, column ${c}`); });
  // The lower half of the letters in shade: light grey stippled with dark grey, darker towards the foot.
  const SHADE = { 15: '░', 16: '░', 17: '▒' };
  for (const [row, ch] of Object.entries(SHADE)) for (let col = 1; col <= 80; col++) {
    const v = s.get(col, Number(row));
    if (v.ch === 32 && v.attr === 0x70) s.put(col, Number(row), ch, 0x78);
  }
  // Dithered band ends: each row dissolves into black over six cells, the outer rows further in.
  const ends = { 4: 12, 5: 9, 6: 6, 18: 6, 19: 9, 20: 12 };
  for (const [key, len] of Object.entries(ends)) {
    const row = Number(key);
    for (let k = 0; k < len; k++) {
      const j = len - 1 - k;                        // cells from the solid band
      const shade = j < 2 ? '▓' : j < 4 ? '▒' : j < 6 ? '░' : ' ';
      for (const col of [1 + k, 80 - k]) {
        if (shade === ' ') s.put(col, row, ' ', 0x0F);
        else s.put(col, row, shade, 0x01);
      }
    }
  }
  s.text(60, 20, 'pyr!/vsk', 0x1F);
  return s;
};
