// Drawing helpers for 320x200 VGA pictures.
//
// Mode 13h shows 320x200 pixels on a 4:3 screen, so each pixel is 1.2 times as tall as it is wide.
// Pictures are laid out in a square-pixel space of 320x240 and squeezed to 200 rows when drawn.
import { createCanvas, GlobalFonts } from '@napi-rs/canvas';
import { deflateSync } from 'node:zlib';
import { writeFileSync, existsSync } from 'node:fs';

export const WIDTH = 320;
export const HEIGHT = 200;
export const LOGICAL_HEIGHT = 240;

// Debian's fonts-dejavu-core (and -extra for the condensed and italic faces).
const FONT_DIR = '/usr/share/fonts/truetype/dejavu';
const FONTS = {
  'DejaVu Sans Bold': 'DejaVuSans-Bold.ttf',
  'DejaVu Sans': 'DejaVuSans.ttf',
  'DejaVu Serif Bold': 'DejaVuSerif-Bold.ttf',
  'DejaVu Serif Bold Italic': 'DejaVuSerif-BoldItalic.ttf',
  'DejaVu Sans Condensed Bold': 'DejaVuSansCondensed-Bold.ttf',
  'DejaVu Sans Mono Bold': 'DejaVuSansMono-Bold.ttf',
};
export function registerFonts() {
  for (const [family, file] of Object.entries(FONTS)) {
    const path = `${FONT_DIR}/${file}`;
    if (!existsSync(path)) throw new Error(`${path}: font missing (apt-get install fonts-dejavu-core fonts-dejavu-extra)`);
    GlobalFonts.registerFromPath(path, family);
  }
}

// A canvas of 320x200 whose context draws in 320x240 units.
export function vgaCanvas() {
  const canvas = createCanvas(WIDTH, HEIGHT);
  const ctx = canvas.getContext('2d');
  ctx.scale(1, HEIGHT / LOGICAL_HEIGHT);
  return { canvas, ctx };
}

// A small deterministic random number generator (mulberry32), so every run draws the same picture.
export function random(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Text drawn with a drop shadow, an outline and a fill (a colour or a gradient).
export function shadedText(ctx, text, x, y, { font, fill, outline = null, outlineWidth = 2, shadow = null,
  shadowOffset = [3, 3], letterSpacing = 0 }) {
  ctx.save();
  ctx.font = font;
  ctx.textBaseline = 'alphabetic';
  ctx.letterSpacing = `${letterSpacing}px`;
  ctx.lineJoin = 'round';
  if (shadow) {
    ctx.fillStyle = shadow;
    ctx.fillText(text, x + shadowOffset[0], y + shadowOffset[1]);
    if (outline) {
      ctx.strokeStyle = shadow;
      ctx.lineWidth = outlineWidth;
      ctx.strokeText(text, x + shadowOffset[0], y + shadowOffset[1]);
    }
  }
  if (outline) {
    ctx.strokeStyle = outline;
    ctx.lineWidth = outlineWidth;
    ctx.strokeText(text, x, y);
  }
  ctx.fillStyle = fill;
  ctx.fillText(text, x, y);
  ctx.restore();
}

// A four-pointed glint of light.
export function sparkle(ctx, x, y, r) {
  ctx.save();
  const g = ctx.createRadialGradient(x, y, 0, x, y, r);
  g.addColorStop(0, 'rgba(255,255,255,1)');
  g.addColorStop(1, 'rgba(255,255,255,0)');
  ctx.fillStyle = g;
  ctx.beginPath();
  ctx.moveTo(x - r, y);
  ctx.lineTo(x - r * 0.15, y - r * 0.15);
  ctx.lineTo(x, y - r);
  ctx.lineTo(x + r * 0.15, y - r * 0.15);
  ctx.lineTo(x + r, y);
  ctx.lineTo(x + r * 0.15, y + r * 0.15);
  ctx.lineTo(x, y + r);
  ctx.lineTo(x - r * 0.15, y + r * 0.15);
  ctx.closePath();
  ctx.fill();
  ctx.restore();
}

// A 3x5 pixel font for the artist's mark, drawn in real pixels (not squeezed).
const TINY = {
  l: ['1.', '1.', '1.', '1.', '.1'],
  m: ['.....', '1111.', '1.1.1', '1.1.1', '1.1.1'],
  n: ['...', '11.', '1.1', '1.1', '1.1'],
  "'": ['1', '1', '.', '.', '.'],
  9: ['111', '1.1', '111', '..1', '111'],
  4: ['1.1', '1.1', '111', '..1', '..1'],
};
// Writes `text` with its top-left pixel at (x, y) of the 320x200 frame; returns the width used.
export function tinyMark(canvas, text, x, y, colour, shadow) {
  const ctx = canvas.getContext('2d');
  ctx.save();
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  let cx = x;
  for (const ch of text) {
    const glyph = TINY[ch];
    if (!glyph) throw new Error(`tiny font has no '${ch}'`);
    for (let gy = 0; gy < glyph.length; ++gy)
      for (let gx = 0; gx < glyph[gy].length; ++gx)
        if (glyph[gy][gx] === '1') {
          if (shadow) {
            ctx.fillStyle = shadow;
            ctx.fillRect(cx + gx + 1, y + gy + 1, 1, 1);
          }
          ctx.fillStyle = colour;
          ctx.fillRect(cx + gx, y + gy, 1, 1);
        }
    cx += glyph[0].length + 1;
  }
  ctx.restore();
  return cx - x;
}

// --- PNG files ---------------------------------------------------------------------------------

const CRC_TABLE = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'ascii');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

// An indexed (palette) PNG: `indices` one byte a pixel, `palette` an array of [r, g, b] (8-bit).
export function writeIndexedPng(path, width, height, indices, palette) {
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8; // bit depth
  ihdr[9] = 3; // colour type: palette
  const plte = Buffer.alloc(palette.length * 3);
  palette.forEach(([r, g, b], i) => { plte[3 * i] = r; plte[3 * i + 1] = g; plte[3 * i + 2] = b; });
  const raw = Buffer.alloc((width + 1) * height);
  for (let y = 0; y < height; ++y) {
    raw[y * (width + 1)] = 0; // filter: none
    for (let x = 0; x < width; ++x) raw[y * (width + 1) + 1 + x] = indices[y * width + x];
  }
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  writeFileSync(path, Buffer.concat([signature, chunk('IHDR', ihdr), chunk('PLTE', plte),
    chunk('IDAT', deflateSync(raw, { level: 9 })), chunk('IEND', Buffer.alloc(0))]));
}

// The canvas as an opaque RGB PNG.
export function writeCanvasPng(path, canvas) {
  writeFileSync(path, canvas.toBuffer('image/png'));
}

