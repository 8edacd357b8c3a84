// VESK.003, the logo of QTR (a VGA art and demo group): chrome letters over a grid floor, ringed
// by a glowing outline whose colours run through a cycle range of registers.
import { createCanvas } from '@napi-rs/canvas';
import { HEIGHT, LOGICAL_HEIGHT, WIDTH, vgaCanvas, shadedText, random, writeIndexedPng } from './lib/vga.mjs';

// Registers 232..255 hold the glow; png2pic is run with --cycle 232:24 --cycle-map VESK.003.cycle.png.
export const CYCLE_FIRST = 232;
export const CYCLE_REGISTERS = 24;
const HORIZON = 158;

// One bright crest in the range: a silver glow that brightens and fades. The colours are greys, so a
// range rotated by a byte (not a whole register) still looks like the same glow, not a tinted one.
export function cycleColours() {
  const colours = [];
  for (let k = 0; k < CYCLE_REGISTERS; ++k) {
    const wave = 0.5 + 0.5 * Math.cos((2 * Math.PI * k) / CYCLE_REGISTERS);
    const v = 0.18 + 0.82 * Math.pow(wave, 2.2);
    const grey = Math.round(255 * v);
    colours.push([grey, grey, grey]);
  }
  return colours;
}

function backdrop(ctx) {
  const sky = ctx.createLinearGradient(0, 0, 0, HORIZON);
  sky.addColorStop(0, '#000000');
  sky.addColorStop(0.6, '#0c0422');
  sky.addColorStop(1, '#3a0a4a');
  ctx.fillStyle = sky;
  ctx.fillRect(0, 0, WIDTH, HORIZON);
  const rnd = random(23);
  for (let i = 0; i < 90; ++i) {
    const x = Math.round(rnd() * WIDTH), y = Math.round(rnd() * (HORIZON - 20));
    const b = Math.round(90 + rnd() * 165);
    ctx.fillStyle = `rgb(${b}, ${b}, ${Math.min(255, b + 30)})`;
    ctx.fillRect(x, y, 1, 1.2);
  }
  // Floor: a glowing horizon and a grid running to it.
  const floor = ctx.createLinearGradient(0, HORIZON, 0, LOGICAL_HEIGHT);
  floor.addColorStop(0, '#5a1070');
  floor.addColorStop(0.25, '#1a0430');
  floor.addColorStop(1, '#05000c');
  ctx.fillStyle = floor;
  ctx.fillRect(0, HORIZON, WIDTH, LOGICAL_HEIGHT - HORIZON);
  ctx.save();
  ctx.beginPath();
  ctx.rect(0, HORIZON, WIDTH, LOGICAL_HEIGHT - HORIZON);
  ctx.clip();
  ctx.lineWidth = 1;
  for (let i = -16; i <= 16; ++i) {
    ctx.beginPath();
    ctx.moveTo(WIDTH / 2 + i * 6, HORIZON);
    ctx.lineTo(WIDTH / 2 + i * 60, LOGICAL_HEIGHT);
    ctx.strokeStyle = 'rgba(255, 80, 220, 0.55)';
    ctx.stroke();
  }
  for (let j = 1; j < 12; ++j) {
    const y = HORIZON + (LOGICAL_HEIGHT - HORIZON) * Math.pow(j / 11, 2.2);
    ctx.beginPath();
    ctx.moveTo(0, y);
    ctx.lineTo(WIDTH, y);
    ctx.strokeStyle = `rgba(255, 80, 220, ${0.25 + 0.5 * (j / 11)})`;
    ctx.stroke();
  }
  ctx.restore();
  const haze = ctx.createLinearGradient(0, HORIZON - 12, 0, HORIZON + 10);
  haze.addColorStop(0, 'rgba(255, 120, 255, 0)');
  haze.addColorStop(0.55, 'rgba(255, 160, 255, 0.55)');
  haze.addColorStop(1, 'rgba(255, 120, 255, 0)');
  ctx.fillStyle = haze;
  ctx.fillRect(0, HORIZON - 12, WIDTH, 22);
}

const LETTERS = { text: 'QTR', font: 'bold 118px "DejaVu Sans Bold"', baseline: 136, skew: -0.22 };

// Places the logo's letters on a context: centred, leaning forwards.
function letterTransform(ctx) {
  ctx.font = LETTERS.font;
  ctx.letterSpacing = '4px';
  const width = ctx.measureText(LETTERS.text).width;
  ctx.translate(WIDTH / 2, LETTERS.baseline);
  ctx.transform(1, 0, LETTERS.skew, 1, 0, 0);
  ctx.textAlign = 'left';
  return -width / 2 - 4;
}

// Which pixels of the 320x200 frame are the glow: a ring around the letters.
function glowRing() {
  const canvas = createCanvas(WIDTH, HEIGHT);
  const ctx = canvas.getContext('2d');
  ctx.scale(1, HEIGHT / LOGICAL_HEIGHT);
  const x = letterTransform(ctx);
  ctx.lineJoin = 'round';
  ctx.lineWidth = 11;
  ctx.strokeStyle = '#fff';
  ctx.strokeText(LETTERS.text, x, 0);
  ctx.globalCompositeOperation = 'destination-out';
  ctx.fillStyle = '#fff';
  ctx.fillText(LETTERS.text, x, 0);
  const alpha = ctx.getImageData(0, 0, WIDTH, HEIGHT).data;
  const ring = new Uint8Array(WIDTH * HEIGHT);
  for (let i = 0; i < ring.length; ++i) ring[i] = alpha[4 * i + 3] > 110 ? 1 : 0;
  return ring;
}

function chrome(ctx) {
  ctx.save();
  const x = letterTransform(ctx);
  ctx.lineJoin = 'round';
  const top = -86;
  const g = ctx.createLinearGradient(0, top, 0, 0);
  g.addColorStop(0, '#101c5a');
  g.addColorStop(0.3, '#7c9cf0');
  g.addColorStop(0.49, '#f4f8ff');
  g.addColorStop(0.5, '#ffffff');
  g.addColorStop(0.52, '#3a2010');
  g.addColorStop(0.7, '#a86030');
  g.addColorStop(1, '#ffe0a0');
  ctx.fillStyle = g;
  ctx.fillText(LETTERS.text, x, 0);
  // Bevel: light upper-left edges, dark lower-right ones, then the outline.
  ctx.save();
  ctx.beginPath();
  ctx.rect(-WIDTH, -LOGICAL_HEIGHT, 2 * WIDTH, 2 * LOGICAL_HEIGHT);
  ctx.clip();
  ctx.strokeStyle = 'rgba(255, 255, 255, 0.7)';
  ctx.lineWidth = 1.2;
  ctx.strokeText(LETTERS.text, x - 1, -1);
  ctx.restore();
  ctx.strokeStyle = '#000000';
  ctx.lineWidth = 1.6;
  ctx.strokeText(LETTERS.text, x, 0);
  ctx.restore();
}

function glint(ctx, x, y, r) {
  const g = ctx.createRadialGradient(x, y, 0, x, y, r);
  g.addColorStop(0, 'rgba(255,255,255,1)');
  g.addColorStop(0.3, 'rgba(220,240,255,0.6)');
  g.addColorStop(1, 'rgba(220,240,255,0)');
  ctx.fillStyle = g;
  ctx.fillRect(x - r, y - 0.8, 2 * r, 1.6);
  ctx.fillRect(x - 0.8, y - r, 1.6, 2 * r);
}

export function drawLogo(cycleMapPath) {
  const { canvas, ctx } = vgaCanvas();
  backdrop(ctx);
  // Shadow of the ring and letters on the sky.
  const ring = glowRing();
  const colours = cycleColours();
  const indexOf = (x, y) => Math.floor((x + 2 * y) / 5) % CYCLE_REGISTERS;

  const image = ctx.getImageData(0, 0, WIDTH, HEIGHT);
  for (let y = 0; y < HEIGHT; ++y)
    for (let x = 0; x < WIDTH; ++x) {
      const i = y * WIDTH + x;
      if (!ring[i]) continue;
      const [r, g, b] = colours[indexOf(x, y)];
      image.data.set([r, g, b, 255], 4 * i);
    }
  ctx.putImageData(image, 0, 0);
  chrome(ctx);
  glint(ctx, 84, 62, 10);
  glint(ctx, 232, 98, 7);

  const tagline = 'V G A   A R T   \u00b7   D E M O S   \u00b7   M U S I C';
  const font = 'bold 9px "DejaVu Sans Bold"';
  ctx.font = font;
  shadedText(ctx, tagline, (WIDTH - ctx.measureText(tagline).width) / 2, 180, {
    font, fill: '#ffb0ff', shadow: 'rgba(0,0,0,0.9)', shadowOffset: [1, 1],
  });
  const plug = 'AMBERDRIFT - the new demo - out now';
  const plugFont = 'bold 10px "DejaVu Sans Bold"';
  ctx.font = plugFont;
  shadedText(ctx, plug, (WIDTH - ctx.measureText(plug).width) / 2, 222, {
    font: plugFont, fill: '#ffc040', outline: '#200010', outlineWidth: 2, shadow: 'rgba(0,0,0,0.9)', shadowOffset: [1, 1],
  });

  // The side file: ring pixels carry their register, the rest index 0 (the picture's own colours).
  const indices = new Uint8Array(WIDTH * HEIGHT);
  const palette = Array.from({ length: 256 }, () => [0, 0, 0]);
  colours.forEach((c, k) => { palette[CYCLE_FIRST + k] = c; });
  for (let y = 0; y < HEIGHT; ++y)
    for (let x = 0; x < WIDTH; ++x)
      if (ring[y * WIDTH + x]) indices[y * WIDTH + x] = CYCLE_FIRST + indexOf(x, y);
  writeIndexedPng(cycleMapPath, WIDTH, HEIGHT, indices, palette);
  return canvas;
}
