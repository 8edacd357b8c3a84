// VESK.002, the loader of Glass Meadow, Vesk's Canadian site: a meadow at dawn under a sky seen
// through a pane of glass, the board's name in glass letters, and its number on a glass plate.
import { LOGICAL_HEIGHT, WIDTH, vgaCanvas, shadedText, tinyMark, random, sparkle } from './lib/vga.mjs';

const HORIZON = 150;

function sky(ctx) {
  const g = ctx.createLinearGradient(0, 0, 0, HORIZON);
  g.addColorStop(0, '#06062a');
  g.addColorStop(0.35, '#23207a');
  g.addColorStop(0.65, '#7a3c9a');
  g.addColorStop(0.85, '#e0708a');
  g.addColorStop(1, '#ffc890');
  ctx.fillStyle = g;
  ctx.fillRect(0, 0, WIDTH, HORIZON + 2);
  // The last stars.
  const rnd = random(7);
  for (let i = 0; i < 70; ++i) {
    const x = rnd() * WIDTH, y = rnd() * 60;
    const a = 0.4 + rnd() * 0.6;
    ctx.fillStyle = `rgba(255, 255, 255, ${a * (1 - y / 70)})`;
    ctx.fillRect(Math.round(x), Math.round(y), 1, 1.2);
  }
  // The sun coming up.
  const sun = ctx.createRadialGradient(46, HORIZON - 26, 2, 46, HORIZON - 26, 80);
  sun.addColorStop(0, 'rgba(255, 250, 220, 1)');
  sun.addColorStop(0.12, 'rgba(255, 230, 150, 0.95)');
  sun.addColorStop(0.4, 'rgba(255, 170, 110, 0.35)');
  sun.addColorStop(1, 'rgba(255, 150, 120, 0)');
  ctx.fillStyle = sun;
  ctx.fillRect(0, 60, WIDTH, HORIZON - 58);
  const disc = ctx.createLinearGradient(0, HORIZON - 38, 0, HORIZON - 14);
  disc.addColorStop(0, '#fff4c0');
  disc.addColorStop(1, '#ffb060');
  ctx.fillStyle = disc;
  ctx.beginPath();
  ctx.arc(46, HORIZON - 26, 12, 0, 2 * Math.PI);
  ctx.fill();
}

function ridge(ctx, seed, base, height, roughness, colours) {
  const rnd = random(seed);
  ctx.beginPath();
  ctx.moveTo(0, HORIZON + 2);
  let y = base - rnd() * height;
  for (let x = 0; x <= WIDTH; x += 4) {
    y += (rnd() - 0.5) * roughness;
    y = Math.min(base, Math.max(base - height, y));
    ctx.lineTo(x, y);
  }
  ctx.lineTo(WIDTH, HORIZON + 2);
  ctx.closePath();
  const g = ctx.createLinearGradient(0, base - height, 0, HORIZON);
  colours.forEach((c, i) => g.addColorStop(i / (colours.length - 1), c));
  ctx.fillStyle = g;
  ctx.fill();
}

function meadow(ctx) {
  // Rolling ground.
  const hills = [
    { y: HORIZON - 4, amp: 5, freq: 0.02, phase: 1, colours: ['#3a7a3a', '#1e5a2a'] },
    { y: HORIZON + 12, amp: 8, freq: 0.016, phase: 3, colours: ['#3c9a3a', '#1a6424'] },
    { y: HORIZON + 34, amp: 10, freq: 0.012, phase: 5, colours: ['#48b040', '#176020'] },
  ];
  for (const h of hills) {
    ctx.beginPath();
    ctx.moveTo(0, LOGICAL_HEIGHT);
    for (let x = 0; x <= WIDTH; x += 2) ctx.lineTo(x, h.y + Math.sin(x * h.freq + h.phase) * h.amp);
    ctx.lineTo(WIDTH, LOGICAL_HEIGHT);
    ctx.closePath();
    const g = ctx.createLinearGradient(0, h.y - h.amp, 0, LOGICAL_HEIGHT);
    g.addColorStop(0, h.colours[0]);
    g.addColorStop(1, h.colours[1]);
    ctx.fillStyle = g;
    ctx.fill();
    // Dawn light along the crest.
    ctx.beginPath();
    for (let x = 0; x <= WIDTH; x += 2) ctx.lineTo(x, h.y + Math.sin(x * h.freq + h.phase) * h.amp + 0.8);
    ctx.strokeStyle = 'rgba(255, 220, 140, 0.45)';
    ctx.lineWidth = 1.2;
    ctx.stroke();
  }
  // Grass blades, longer towards the front.
  const rnd = random(11);
  for (let i = 0; i < 1400; ++i) {
    const x = rnd() * WIDTH;
    const y = HORIZON + 10 + Math.pow(rnd(), 0.7) * (LOGICAL_HEIGHT - HORIZON - 6);
    const depth = (y - HORIZON) / (LOGICAL_HEIGHT - HORIZON);
    const length = 2 + depth * 12 * (0.5 + rnd());
    const lean = (rnd() - 0.4) * length * 0.6;
    const light = 60 + Math.round(rnd() * 120 * (0.4 + depth));
    ctx.strokeStyle = `rgba(${Math.round(light * 0.45)}, ${Math.min(255, light + 40)}, ${Math.round(light * 0.3)}, 0.9)`;
    ctx.lineWidth = 0.6 + depth * 0.8;
    ctx.beginPath();
    ctx.moveTo(x, y);
    ctx.quadraticCurveTo(x + lean * 0.3, y - length * 0.6, x + lean, y - length);
    ctx.stroke();
  }
  // Wild flowers.
  const petals = ['#ffe040', '#ff70b0', '#ffffff', '#b080ff', '#ff6040', '#70c0ff'];
  for (let i = 0; i < 150; ++i) {
    const x = rnd() * WIDTH;
    const y = HORIZON + 14 + Math.pow(rnd(), 0.8) * (LOGICAL_HEIGHT - HORIZON - 14);
    const depth = (y - HORIZON) / (LOGICAL_HEIGHT - HORIZON);
    const r = 0.6 + depth * 1.8;
    ctx.fillStyle = petals[Math.floor(rnd() * petals.length)];
    ctx.beginPath();
    ctx.arc(x, y, r, 0, 2 * Math.PI);
    ctx.fill();
    if (r > 1.4) {
      ctx.fillStyle = '#604010';
      ctx.fillRect(x - 0.5, y - 0.5, 1, 1);
    }
  }
}

// A pane of glass over the whole view: a light sheen across it and reflections in diagonal strips.
function glassPane(ctx) {
  ctx.save();
  const sheen = ctx.createLinearGradient(0, 0, WIDTH, LOGICAL_HEIGHT);
  sheen.addColorStop(0, 'rgba(200, 240, 255, 0.10)');
  sheen.addColorStop(0.5, 'rgba(200, 240, 255, 0.02)');
  sheen.addColorStop(1, 'rgba(200, 240, 255, 0.08)');
  ctx.fillStyle = sheen;
  ctx.fillRect(0, 0, WIDTH, LOGICAL_HEIGHT);
  for (const [x, w, a] of [[18, 26, 0.10], [52, 8, 0.08], [250, 34, 0.07], [292, 6, 0.09]]) {
    ctx.beginPath();
    ctx.moveTo(x, 0);
    ctx.lineTo(x + w, 0);
    ctx.lineTo(x + w - 90, LOGICAL_HEIGHT);
    ctx.lineTo(x - 90, LOGICAL_HEIGHT);
    ctx.closePath();
    ctx.fillStyle = `rgba(220, 250, 255, ${a})`;
    ctx.fill();
  }
  ctx.restore();
}

// Letters of glass: the sky shows through a pale cyan body with a bright upper half and edges.
function glassText(ctx, text, x, baseline, size) {
  const font = `${size}px "DejaVu Serif Bold Italic"`;
  ctx.save();
  ctx.font = font;
  ctx.lineJoin = 'round';
  ctx.fillStyle = 'rgba(0, 0, 30, 0.55)';
  ctx.fillText(text, x + 4, baseline + 4);
  const body = ctx.createLinearGradient(0, baseline - size * 0.75, 0, baseline);
  body.addColorStop(0, 'rgba(230, 255, 255, 0.75)');
  body.addColorStop(0.45, 'rgba(150, 230, 255, 0.55)');
  body.addColorStop(0.5, 'rgba(40, 120, 170, 0.55)');
  body.addColorStop(1, 'rgba(120, 230, 240, 0.7)');
  ctx.fillStyle = body;
  ctx.fillText(text, x, baseline);
  ctx.strokeStyle = 'rgba(0, 40, 70, 0.9)';
  ctx.lineWidth = 2.2;
  ctx.strokeText(text, x + 0.8, baseline + 0.8);
  ctx.strokeStyle = 'rgba(255, 255, 255, 0.95)';
  ctx.lineWidth = 1;
  ctx.strokeText(text, x - 0.4, baseline - 0.4);
  ctx.restore();
}

function plate(ctx, x, y, w, h) {
  ctx.save();
  ctx.beginPath();
  ctx.roundRect(x + 3, y + 3, w, h, 5);
  ctx.fillStyle = 'rgba(0, 0, 0, 0.45)';
  ctx.fill();
  ctx.beginPath();
  ctx.roundRect(x, y, w, h, 5);
  const g = ctx.createLinearGradient(0, y, 0, y + h);
  g.addColorStop(0, 'rgba(20, 50, 90, 0.7)');
  g.addColorStop(1, 'rgba(5, 20, 40, 0.8)');
  ctx.fillStyle = g;
  ctx.fill();
  ctx.strokeStyle = 'rgba(200, 245, 255, 0.9)';
  ctx.lineWidth = 1;
  ctx.stroke();
  ctx.beginPath();
  ctx.roundRect(x + 2, y + 2, w - 4, h - 4, 4);
  ctx.strokeStyle = 'rgba(0, 10, 30, 0.8)';
  ctx.stroke();
  ctx.restore();
}

function lines(ctx) {
  const left = 40, width = 240;
  plate(ctx, left, 156, width, 72);
  const centre = left + width / 2;
  const rows = [
    { text: "VESK CANADIAN SITE  \u00b7  TORONTO, ONTARIO", font: 'bold 9px "DejaVu Sans Bold"', fill: '#ffd070', y: 171 },
    { text: '(416) 555-0128', font: 'bold 21px "DejaVu Sans Mono Bold"', fill: '#ffffff', y: 195 },
    { text: 'SysOp: Larkspur   Co-SysOp: Fennec', font: 'bold 10px "DejaVu Sans Bold"', fill: '#a0f0ff', y: 210 },
    { text: '2 nodes  \u00b7  14,400 bps  \u00b7  VeskNet & CirrusNet', font: '9px "DejaVu Sans"', fill: '#90d090', y: 222 },
  ];
  for (const row of rows) {
    ctx.font = row.font;
    const w = ctx.measureText(row.text).width;
    shadedText(ctx, row.text, centre - w / 2, row.y, {
      font: row.font, fill: row.fill, shadow: 'rgba(0,0,0,0.8)', shadowOffset: [1, 1],
    });
  }
}

export function drawLoader() {
  const { canvas, ctx } = vgaCanvas();
  sky(ctx);
  ridge(ctx, 3, HORIZON - 10, 34, 9, ['#5a4a9a', '#3a3070']);
  ridge(ctx, 5, HORIZON - 2, 22, 7, ['#3a3470', '#262450']);
  meadow(ctx);
  glassPane(ctx);

  glassText(ctx, 'Glass', 26, 60, 44);
  glassText(ctx, 'Meadow', 90, 108, 44);
  sparkle(ctx, 40, 28, 9);
  sparkle(ctx, 262, 78, 7);
  sparkle(ctx, 120, 76, 5);
  const tagline = 'a  V E S K  member board';
  const tagFont = 'bold 8px "DejaVu Sans Bold"';
  ctx.font = tagFont;
  shadedText(ctx, tagline, 296 - ctx.measureText(tagline).width, 126, {
    font: tagFont, fill: '#ffe0b0', shadow: 'rgba(0,0,0,0.85)', shadowOffset: [1, 1],
  });
  lines(ctx);
  tinyMark(canvas, 'lmn', 306, 193, '#c0f0ff', '#001020');
  return canvas;
}
