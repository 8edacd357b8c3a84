// VESK.001, the title picture: the contiguous United States in green on a blue ground, a grey
// numeral 1 with "Issue" inside it, "VESK" in red and "NEWSLETTER" in spaced capitals.
import { createRequire } from 'node:module';
import { geoAlbers, geoPath } from 'd3-geo';
import * as topojson from 'topojson-client';
import { LOGICAL_HEIGHT, WIDTH, vgaCanvas, shadedText, tinyMark, sparkle } from './lib/vga.mjs';

const require = createRequire(import.meta.url);
const states = require('us-atlas/states-10m.json');

// Alaska, Hawaii and the territories are not part of the contiguous United States.
const NOT_CONTIGUOUS = new Set(['02', '15', '60', '66', '69', '72', '78']);

// The registers the title picture reserves, as DAC values (0..63).
export const TITLE_RESERVES = (() => {
  const reserves = [[0, [0, 0, 0]], [1, [63, 63, 63]]];
  for (let i = 0; i < 11; ++i) {
    const grey = Math.round(23 - (18 * i) / 10); // 23 down to 5
    reserves.push([244 + i, [grey, grey, grey]]);
  }
  reserves.push([255, [63, 63, 63]]);
  return reserves;
})();

function contiguousUs() {
  const geometries = states.objects.states.geometries.filter((g) => !NOT_CONTIGUOUS.has(g.id));
  const outline = topojson.merge(states, geometries);
  const borders = topojson.mesh(states, { type: 'GeometryCollection', geometries }, (a, b) => a !== b);
  return { outline, borders };
}

function background(ctx) {
  // Dark at the edges, brighter blue towards the middle.
  ctx.save();
  ctx.fillStyle = '#000008';
  ctx.fillRect(0, 0, WIDTH, LOGICAL_HEIGHT);
  ctx.translate(WIDTH / 2, LOGICAL_HEIGHT / 2);
  ctx.scale(1.45, 1);
  const glow = ctx.createRadialGradient(0, 0, 0, 0, 0, 140);
  glow.addColorStop(0, '#3a64f0');
  glow.addColorStop(0.35, '#2444c8');
  glow.addColorStop(0.7, '#10227a');
  glow.addColorStop(1, '#02051c');
  ctx.fillStyle = glow;
  ctx.fillRect(-WIDTH, -LOGICAL_HEIGHT, 2 * WIDTH, 2 * LOGICAL_HEIGHT);
  ctx.restore();
}

function map(ctx) {
  const { outline, borders } = contiguousUs();
  const projection = geoAlbers().fitExtent([[6, 26], [314, 226]], outline);
  const path = geoPath(projection, ctx);
  const trace = (shape) => { ctx.beginPath(); path(shape); };

  // Drop shadow on the blue.
  ctx.save();
  ctx.translate(5, 5);
  trace(outline);
  ctx.fillStyle = 'rgba(0, 0, 16, 0.65)';
  ctx.fill();
  ctx.restore();

  // Green land, lit from the top left.
  trace(outline);
  const land = ctx.createLinearGradient(40, 30, 280, 230);
  land.addColorStop(0, '#4cd650');
  land.addColorStop(0.5, '#22a030');
  land.addColorStop(1, '#0c6418');
  ctx.fillStyle = land;
  ctx.fill();

  ctx.save();
  trace(outline);
  ctx.clip();
  // A broad sheen.
  const sheen = ctx.createRadialGradient(110, 80, 5, 110, 80, 120);
  sheen.addColorStop(0, 'rgba(200, 255, 190, 0.45)');
  sheen.addColorStop(1, 'rgba(200, 255, 190, 0)');
  ctx.fillStyle = sheen;
  ctx.fillRect(0, 0, WIDTH, LOGICAL_HEIGHT);
  // State lines, faint.
  trace(borders);
  ctx.strokeStyle = 'rgba(0, 60, 10, 0.45)';
  ctx.lineWidth = 0.7;
  ctx.stroke();
  // Bevel: light along the top-left coasts, dark along the bottom-right ones.
  ctx.lineJoin = 'round';
  ctx.save();
  ctx.translate(1.6, 1.6);
  trace(outline);
  ctx.strokeStyle = 'rgba(190, 255, 170, 0.95)';
  ctx.lineWidth = 2.2;
  ctx.stroke();
  ctx.restore();
  ctx.save();
  ctx.translate(-1.6, -1.6);
  trace(outline);
  ctx.strokeStyle = 'rgba(0, 50, 8, 0.8)';
  ctx.lineWidth = 2.2;
  ctx.stroke();
  ctx.restore();
  ctx.restore();

  // Dark green outline.
  trace(outline);
  ctx.strokeStyle = '#023a08';
  ctx.lineWidth = 1.3;
  ctx.lineJoin = 'round';
  ctx.stroke();
}

// The numeral's outline, in 320x240 units: stem, flag and a flared foot.
const ONE = [[47, 24], [84, 24], [84, 202], [104, 208], [104, 226], [24, 226], [24, 208], [47, 202], [47, 64],
  [16, 80], [16, 64], [47, 24]];
const STEM = { left: 47, right: 84, top: 64, bottom: 202 };

function numeral(ctx) {
  const trace = (dx = 0, dy = 0) => {
    ctx.beginPath();
    ONE.forEach(([x, y], i) => (i ? ctx.lineTo(x + dx, y + dy) : ctx.moveTo(x + dx, y + dy)));
    ctx.closePath();
  };
  ctx.save();
  ctx.lineJoin = 'miter';
  // Shadow on the map.
  trace(6, 5);
  ctx.fillStyle = 'rgba(0, 0, 0, 0.7)';
  ctx.fill();
  // Grey metal, light at the top, a bright band across the middle.
  trace();
  const grey = ctx.createLinearGradient(0, 24, 0, 226);
  grey.addColorStop(0, '#d6d6d6');
  grey.addColorStop(0.4, '#9c9c9c');
  grey.addColorStop(0.52, '#5c5c5c');
  grey.addColorStop(0.56, '#b8b8b8');
  grey.addColorStop(1, '#3a3a3a');
  ctx.fillStyle = grey;
  ctx.fill();
  // Bevel.
  ctx.save();
  trace();
  ctx.clip();
  trace(2, 2);
  ctx.strokeStyle = 'rgba(255, 255, 255, 0.95)';
  ctx.lineWidth = 2.5;
  ctx.stroke();
  trace(-2, -2);
  ctx.strokeStyle = 'rgba(20, 20, 20, 0.9)';
  ctx.lineWidth = 2.5;
  ctx.stroke();
  ctx.restore();
  trace();
  ctx.strokeStyle = '#101010';
  ctx.lineWidth = 1.2;
  ctx.stroke();
  ctx.restore();

  // "Issue", written downwards in red inside the stem.
  ctx.save();
  ctx.translate((STEM.left + STEM.right) / 2 + 1, (STEM.top + STEM.bottom) / 2);
  ctx.rotate(Math.PI / 2);
  ctx.font = 'bold 31px "DejaVu Sans Bold"';
  ctx.textAlign = 'center';
  ctx.textBaseline = 'middle';
  ctx.lineJoin = 'round';
  ctx.fillStyle = 'rgba(0, 0, 0, 0.5)';
  ctx.fillText('Issue', 2, -2);
  const red = ctx.createLinearGradient(0, 12, 0, -12);
  red.addColorStop(0, '#8a0000');
  red.addColorStop(1, '#ff4a30');
  ctx.strokeStyle = '#2a0000';
  ctx.lineWidth = 2;
  ctx.strokeText('Issue', 0, 0);
  ctx.fillStyle = red;
  ctx.fillText('Issue', 0, 0);
  ctx.restore();
}

function title(ctx) {
  const font = 'bold 66px "DejaVu Sans Bold"';
  ctx.font = font;
  ctx.letterSpacing = '2px';
  const width = ctx.measureText('VESK').width;
  const x = 110 + (WIDTH - 110 - width) / 2, baseline = 136;
  ctx.letterSpacing = '0px';
  const red = ctx.createLinearGradient(0, baseline - 52, 0, baseline);
  red.addColorStop(0, '#3c0000');
  red.addColorStop(0.5, '#a00c04');
  red.addColorStop(1, '#ff3a1c');
  shadedText(ctx, 'VESK', x, baseline, {
    font, fill: red, outline: '#180000', outlineWidth: 2.5, shadow: 'rgba(0,0,0,0.75)', shadowOffset: [5, 5],
    letterSpacing: 2,
  });
  // A thin light edge along the tops of the letters.
  ctx.save();
  ctx.font = font;
  ctx.letterSpacing = '2px';
  ctx.strokeStyle = 'rgba(255, 170, 150, 0.55)';
  ctx.lineWidth = 0.8;
  ctx.beginPath();
  ctx.rect(0, 0, WIDTH, baseline - 40);
  ctx.clip();
  ctx.strokeText('VESK', x - 0.5, baseline - 0.5);
  ctx.restore();

  // NEWSLETTER, spaced capitals, each letter its own colour.
  const colours = ['#ffe030', '#ff8c1a', '#ff40c0', '#40e0ff', '#70ff40', '#b070ff', '#ff5060', '#40ffb0',
    '#ffffa0', '#60a0ff'];
  const letters = 'NEWSLETTER';
  const small = 'bold 15px "DejaVu Sans Bold"';
  ctx.font = small;
  const spacing = 6;
  const widths = [...letters].map((l) => ctx.measureText(l).width);
  const total = widths.reduce((a, b) => a + b, 0) + spacing * (letters.length - 1);
  let lx = 110 + (WIDTH - 110 - total) / 2;
  const ly = 164;
  [...letters].forEach((letter, i) => {
    shadedText(ctx, letter, lx, ly, {
      font: small, fill: colours[i], outline: '#000010', outlineWidth: 2, shadow: 'rgba(0,0,0,0.7)', shadowOffset: [2, 2],
    });
    lx += widths[i] + spacing;
  });
}

export function drawTitle() {
  const { canvas, ctx } = vgaCanvas();
  background(ctx);
  map(ctx);
  numeral(ctx);
  title(ctx);
  sparkle(ctx, 50, 27, 10);
  sparkle(ctx, 292, 88, 7);
  // The artist's mark.
  tinyMark(canvas, 'lmn', 306, 193, '#a0c8ff', '#000010');
  return canvas;
}

export function reserveFileText() {
  let text = '# Registers the title picture reserves, as DAC values (0..63): REG=R,G,B\n';
  text += '# Written by tools/pictures-gen; black, white, the grey ramp from 23 down to 5, white.\n';
  for (const [reg, [r, g, b]] of TITLE_RESERVES) text += `${reg}=${r},${g},${b}\n`;
  return text;
}
