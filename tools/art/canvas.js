// A picture at half-cell resolution (80x50 square pixels) that becomes half-block cells.
'use strict';
const { COLS, ROWS } = require('./lib');

// The darker colour the light colours fall back to when two light colours share a cell.
const DARKER = [0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7];

class Pixels {
  constructor() {
    this.w = COLS; this.h = ROWS * 2;
    this.c = new Int8Array(this.w * this.h).fill(-1);   // -1: nothing drawn
  }
  get(x, y) { return (x < 0 || y < 0 || x >= this.w || y >= this.h) ? -1 : this.c[y * this.w + x]; }
  set(x, y, colour) { if (x >= 0 && y >= 0 && x < this.w && y < this.h) this.c[y * this.w + x] = colour; }
  // Draws rows of characters; palette maps a character to a colour, others are left alone.
  art(x0, y0, rows, palette) {
    rows.forEach((r, y) => Array.from(r).forEach((ch, x) => {
      if (ch in palette) this.set(x0 + x, y0 + y, palette[ch]);
    }));
  }
  // Puts every cell that has a drawn pixel onto the screen (rows 1-25, columns 1-80).
  toScreen(screen, warn) {
    for (let row = 0; row < ROWS; row++) for (let col = 0; col < COLS; col++) {
      let t = this.get(col, 2 * row), b = this.get(col, 2 * row + 1);
      if (t < 0 && b < 0) continue;
      if (t < 0) t = 0;
      if (b < 0) b = 0;
      screen.put(col + 1, row + 1, ...halfBlock(t, b, () => warn && warn(col + 1, row + 1)));
    }
  }
}

function halfBlock(top, bottom, conflict) {
  if (top === bottom) return top === 0 ? [' ', 0x0F] : top < 8 ? [' ', top << 4] : ['█', top];
  if (bottom < 8) return ['▀', bottom << 4 | top];
  if (top < 8) return ['▄', top << 4 | bottom];
  conflict();
  return ['▀', DARKER[bottom] << 4 | top];
}

module.exports = { Pixels, halfBlock };
