// The Ember Reach board's ad, rows 1-23: the board's name in light red on purple with yellow edges,
// a light blue bar with the new-user password blinking, the board's details, a starship over stars.
'use strict';
const { Screen } = require('./lib');
const { Pixels } = require('./canvas');

// Block letters eight rows high: '#' a whole cell, 'n' its lower half, 'u' its upper half.
const LETTERS = {
  E: ['######', '##....', '##....', '#####.', '##....', '##....', '##....', '######'],
  M: ['##....##', '###..###', '########', '##.##.##', '##....##', '##....##', '##....##', '##....##'],
  B: ['#####.', '##..##', '##..##', '#####.', '##..##', '##..##', '##..##', '#####.'],
  R: ['#####.', '##..##', '##..##', '#####.', '####..', '##.##.', '##..##', '##..##'],
  A: ['.####.', '##..##', '##..##', '######', '##..##', '##..##', '##..##', '##..##'],
  C: ['.#####', '##....', '##....', '##....', '##....', '##....', '##....', '.#####'],
  H: ['##..##', '##..##', '##..##', '######', '##..##', '##..##', '##..##', '##..##'],
  ' ': ['..', '..', '..', '..', '..', '..', '..', '..'],
};
const TEXTURE = ['█', '▓', '▓', '▒', '▒', '░', '░', '░'];

function nameLogo(s, text, col0, row0) {
  let col = col0;
  for (const ch of text) {
    const m = LETTERS[ch];
    const at = (x, y) => y >= 0 && y < m.length && x >= 0 && x < m[0].length ? m[y][x] : '.';
    for (let y = 0; y < m.length; y++) for (let x = 0; x < m[0].length; x++) {
      const c = m[y][x], above = at(x, y - 1);
      let cell = null;
      if (c === 'n') cell = ['▄', 0x0E];
      else if (c === 'u') cell = ['▀', 0x0C];
      else if (c === '#') {
        if (above === '.' || above === 'u') cell = ['▀', 0x5E];
        else cell = [TEXTURE[y], 0x5C];
      }
      if (cell) s.put(col + x, row0 + y, ...cell);
    }
    col += m[0].length + 1;
  }
  return col - 1;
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
  s.text(from + 1, row, ' New User Pass:', 0x1B);
  s.text(from + 16, row, ' KINDLING ', 0x83);        // the ten blinking cells, centred on the screen
  s.text(from + 26, row, ' log on as NEW ', 0x1B);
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
const SHIP_AT = { x: 34, y: 22 };

function starship(s) {
  const p = new Pixels();
  if (SHIP.some((r) => r.length !== SHIP[0].length)) throw new Error('ANSI_AD3: ship rows differ in length');
  p.art(SHIP_AT.x, SHIP_AT.y, SHIP, { d: 8, g: 7, W: 15, k: 0, R: 12, b: 9 });
  p.toScreen(s, (c, r) => { throw new Error(`ANSI_AD3: two light colours in the cell at row ${r}, column ${c}`); });
  // The belly of the hull in shade.
  for (const [row, ch] of [[17, '░'], [18, '▒']]) for (let col = SHIP_AT.x + 1; col <= 80; col++) {
    const v = s.get(col, row);
    if (v.ch === 32 && v.attr === 0x70) s.put(col, row, ch, 0x78);
  }
  // Exhaust: from the engines leftwards, light blue through blue into purple, thinning out.
  const trail = [['█', 0x09], ['▓', 0x19], ['▒', 0x19], ['░', 0x19], [' ', 0x10], ['░', 0x15], ['▒', 0x15],
    ['▓', 0x15], [' ', 0x50], ['▓', 0x05], ['▒', 0x05], ['░', 0x05]];
  const rows = [[15, 31, 0], [16, 27, 2], [14, 12, 5], [17, 10, 6]];   // row, length, start of the fade
  for (const [row, len, lead] of rows) for (let k = 0; k < len; k++) {
    const step = Math.min(trail.length - 1, lead + Math.floor(k * (trail.length - lead) / len));
    s.put(SHIP_AT.x - k, row, ...trail[step]);
  }
}

module.exports = function ad3() {
  const s = new Screen();
  const stars = [[3, 2, '∙', 0x07], [2, 4, '*', 0x0F], [33, 1, '∙', 0x08], [47, 2, '∙', 0x0F], [61, 1, '+', 0x07],
    [78, 3, '∙', 0x07], [2, 7, '*', 0x08], [79, 8, '∙', 0x0F], [40, 8, '∙', 0x07],
    [5, 12, '∙', 0x07], [19, 11, '*', 0x0F], [31, 13, '∙', 0x08], [52, 11, '∙', 0x07], [66, 12, '+', 0x0F],
    [77, 14, '∙', 0x08], [9, 19, '∙', 0x0F], [26, 20, '∙', 0x07], [46, 19, '*', 0x07], [58, 20, '∙', 0x08],
    [72, 19, '∙', 0x0F], [35, 18, '∙', 0x08], [79, 17, '*', 0x07]];
  for (const [c, r, ch, a] of stars) s.put(c, r, ch, a);
  nameLogo(s, 'EMBER REACH', 4, 1);
  passwordBar(s, 9);
  const info = [['(612) 555-0143', 0x0C], [' ∙ ', 0x05], ['24 Hours', 0x0F], [' ∙ ', 0x05], ['2400-14400 bps', 0x0F],
    [' ∙ ', 0x05], ['Shareware', 0x07], [' ∙ ', 0x05], ['ANSi/VGA Art', 0x07], [' ∙ ', 0x05], ['Nets', 0x07]];
  const width = info.reduce((n, [t]) => n + [...t].length, 0);
  let col = 1 + Math.floor((80 - width) / 2);
  for (const [t, a] of info) { s.text(col, 10, t, a); col += [...t].length; }
  starship(s);
  s.text(2, 22, 'SysOp ', 0x05); s.text(8, 22, 'Cinder', 0x0D);
  s.text(2, 23, 'Co-SysOp ', 0x05); s.text(11, 23, 'Wraith', 0x0D);
  s.text(76, 23, 'pyr!', 0x08);
  return s;
};
