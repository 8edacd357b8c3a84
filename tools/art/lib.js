// Shared helpers for the screen generators: CP437, the 80x25 cell buffer, .bin files.
'use strict';
const fs = require('fs');

// CP437 byte -> Unicode character (0x00-0x1F as the usual glyphs).
const CP437 = Array.from(
  '\u0000☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼' +
  ' !"#$%&\'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~⌂' +
  'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»' +
  '░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀' +
  'αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0');
if (CP437.length !== 256) throw new Error('CP437 table has ' + CP437.length + ' entries');
const FROM_UNICODE = new Map(CP437.map((c, i) => [c, i]));

function cp437(ch) {
  const b = FROM_UNICODE.get(ch);
  if (b === undefined) throw new Error('no CP437 byte for ' + JSON.stringify(ch));
  return b;
}

const COLS = 80, ROWS = 25;
const CLEAR_ATTR = 0x0F;

class Screen {
  constructor() {
    this.ch = new Uint8Array(COLS * ROWS).fill(32);
    this.attr = new Uint8Array(COLS * ROWS).fill(CLEAR_ATTR);
  }
  // Columns and rows count from 1, as on the screen.
  put(col, row, ch, attr) {
    if (col < 1 || col > COLS || row < 1 || row > ROWS) return;
    const i = (row - 1) * COLS + (col - 1);
    this.ch[i] = typeof ch === 'number' ? ch : cp437(ch);
    this.attr[i] = attr;
  }
  get(col, row) {
    const i = (row - 1) * COLS + (col - 1);
    return { ch: this.ch[i], attr: this.attr[i] };
  }
  // Writes a string of Unicode characters (CP437 repertoire) in one attribute.
  text(col, row, s, attr) {
    Array.from(s).forEach((c, k) => this.put(col + k, row, c, attr));
  }
  toBuffer() {
    const b = Buffer.alloc(COLS * ROWS * 2);
    for (let i = 0; i < COLS * ROWS; i++) { b[2 * i] = this.ch[i]; b[2 * i + 1] = this.attr[i]; }
    return b;
  }
  static fromBuffer(b) {
    if (b.length !== COLS * ROWS * 2) throw new Error('a screen file holds 4000 bytes, this one ' + b.length);
    const s = new Screen();
    for (let i = 0; i < COLS * ROWS; i++) { s.ch[i] = b[2 * i]; s.attr[i] = b[2 * i + 1]; }
    return s;
  }
  save(path) { fs.writeFileSync(path, this.toBuffer()); }
  static load(path) { return Screen.fromBuffer(fs.readFileSync(path)); }
}

module.exports = { CP437, cp437, Screen, COLS, ROWS, CLEAR_ATTR };
