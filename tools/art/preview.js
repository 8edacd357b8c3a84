#!/usr/bin/env node
// Renders .bin screens to PNG with the VGA 8x16 font and the CGA palette.
// Usage: node preview.js [--scale N] [--rows FIRST-LAST] [--blink-off] [--out DIR] FILE.bin... (writes FILE.png beside each, or into DIR)
'use strict';
const fs = require('fs');
const zlib = require('zlib');
const { PNG } = require('pngjs');
const { CP437, Screen, COLS, ROWS } = require('./lib');

const FONT = '/usr/share/consolefonts/default8x16.psf.gz';
const PALETTE = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
  0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF];

// PSF1 font: 4-byte header, glyphs of 16 bytes, then a Unicode table mapping glyphs to characters.
function loadFont() {
  const f = zlib.gunzipSync(fs.readFileSync(FONT));
  if (f[0] !== 0x36 || f[1] !== 0x04) throw new Error(FONT + ': not a PSF1 font');
  const count = (f[2] & 1) ? 512 : 256, height = f[3];
  const glyphs = [];
  for (let g = 0; g < count; g++) glyphs.push(f.subarray(4 + g * height, 4 + (g + 1) * height));
  const byChar = new Map();
  if (f[2] & 2) {
    let p = 4 + count * height;
    for (let g = 0; g < count && p < f.length; g++) {
      while (p + 1 < f.length) {
        const u = f.readUInt16LE(p); p += 2;
        if (u === 0xFFFF) break;
        if (u === 0xFFFE) continue;
        if (!byChar.has(u)) byChar.set(u, g);
      }
    }
  }
  const blank = Buffer.alloc(height);
  return CP437.map((c, i) => {
    const g = byChar.has(c.codePointAt(0)) ? byChar.get(c.codePointAt(0)) : (byChar.size ? null : i);
    return g === null ? blank : glyphs[g];
  });
}

function render(screen, scale, blinkOn, first = 1, last = ROWS) {
  const font = loadFont();
  const png = new PNG({ width: COLS * 8 * scale, height: (last - first + 1) * 16 * scale });
  for (let row = first - 1; row < last; row++) for (let col = 0; col < COLS; col++) {
    const i = row * COLS + col, a = screen.attr[i];
    const glyph = font[screen.ch[i]];
    const fg = PALETTE[a & 15], bg = PALETTE[(a >> 4) & 7];
    const hide = (a & 0x80) && !blinkOn;
    for (let y = 0; y < 16; y++) for (let x = 0; x < 8; x++) {
      // Line-drawing characters 0xC0-0xDF repeat their eighth column into the ninth on VGA; 8 wide here.
      const on = !hide && (glyph[y] & (0x80 >> x));
      const c = on ? fg : bg;
      for (let sy = 0; sy < scale; sy++) for (let sx = 0; sx < scale; sx++) {
        const px = (((row - first + 1) * 16 + y) * scale + sy) * png.width + (col * 8 + x) * scale + sx;
        png.data[px * 4] = c >> 16; png.data[px * 4 + 1] = (c >> 8) & 255;
        png.data[px * 4 + 2] = c & 255; png.data[px * 4 + 3] = 255;
      }
    }
  }
  return PNG.sync.write(png);
}

function main(argv) {
  let scale = 1, blinkOn = true, first = 1, last = ROWS, outDir = null;
  const files = [];
  for (let k = 0; k < argv.length; k++) {
    if (argv[k] === '--scale') scale = Number(argv[++k]);
    else if (argv[k] === '--blink-off') blinkOn = false;
    else if (argv[k] === '--out') outDir = argv[++k];
    else if (argv[k] === '--rows') [first, last] = argv[++k].split('-').map(Number);
    else if (argv[k] === '--help') { console.log('usage: node preview.js [--scale N] [--rows FIRST-LAST] [--blink-off] [--out DIR] FILE.bin...'); return; }
    else files.push(argv[k]);
  }
  for (const f of files) {
    let out = f.replace(/\.bin$/i, '') + '.png';
    if (outDir) { fs.mkdirSync(outDir, { recursive: true }); out = require('path').join(outDir, require('path').basename(out)); }
    fs.writeFileSync(out, render(Screen.load(f), scale, blinkOn, first, last));
    console.log('wrote ' + out);
  }
}

if (require.main === module) {
  try { main(process.argv.slice(2)); } catch (e) { console.error('preview: ' + e.message); process.exit(1); }
}
module.exports = { render };
