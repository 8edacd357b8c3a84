// The browser edition in Chromium: Playwright drives the built page, and each
// text screen is compared pixel for pixel with what cells2png draws of the same
// state on the headless stand-in PC (the same keys through vesk-snap); the
// pictures are checked by their palette colours.
//
// Environment: VESK_BUILD (the native build: vesk-snap, cells2png, the issue's
// files in web_inputs/issue), VESK_SITE (the built page, make web).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

import { launchChromium } from '../../scripts/chromium.mjs';
import { serve } from '../../scripts/static-server.mjs';
import { readPng } from '../../scripts/png.mjs';
import { serveWithNginx } from './nginx.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const build = path.resolve(process.env.VESK_BUILD || path.join(here, '../../build'));
const site = path.resolve(process.env.VESK_SITE || path.join(here, '../../build-web'));
const issue = path.join(build, 'web_inputs/issue');

const TEXT_WIDTH = 720, TEXT_HEIGHT = 400;
const VGA_WIDTH = 320, VGA_HEIGHT = 200;
const PALETTE_AT = 1546, PIXELS_AT = 2314;
const BLINK_MS = 16 * 1000 / 70;

// The tour of the issue. keys: as the browser types them; browserOnly: keys
// that only the browser's pictures take (the headless PC has none to run).
const tour = [
  { picture: 'VESK.001' },
  { keys: ['x'], browserOnly: true },
  { snap: 'main' },
  ...[1, 2, 3, 4, 5].flatMap((section) => [
    { keys: ['Enter'] }, { snap: `section-${section}` }, { keys: ['Escape', 'ArrowRight'] },
  ]),
  { keys: ['ArrowRight'] },  // from Exit round to About Vesk
  { keys: ['Enter', 'Enter'] }, { snap: 'article' },
  { keys: ['ArrowDown', 'ArrowDown'] }, { snap: 'article-two-lines-down' },
  { keys: ['PageDown'] }, { snap: 'article-page-down' },
  { wheel: 3 }, { snap: 'article-wheel' },
  { keys: ['ArrowUp', 'PageUp'] }, { snap: 'article-back-up' },
  { keys: Array(12).fill('PageDown') }, { snap: 'article-end' },
  { keys: ['Escape', 'ArrowLeft', 'ArrowLeft', 'Enter', 'Enter'] }, { snap: 'ad-1' },
  { keys: ['x', 'Enter', 'ArrowDown', 'ArrowDown', 'Enter'] }, { snap: 'ad-3', blinks: true },
  { keys: ['x', 'Enter', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter'] }, { picture: 'VESK.002' },
  { fade: 'VESK.002', key: 'Enter' }, { snap: 'after-picture' },
  { keys: ['Enter', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter'] }, { glow: 'VESK.003' },
  { keys: ['Escape'], browserOnly: true }, { snap: 'after-glow' },
  { keys: ['ArrowRight', 'Enter'] }, { snap: 'exit-box' },
  { keys: ['n'] }, { snap: 'exit-declined' },
  { keys: ['Enter', 'y'], end: true },
];

const snapKeyNames = {
  ArrowUp: '{up}', ArrowDown: '{down}', ArrowLeft: '{left}', ArrowRight: '{right}',
  PageUp: '{pgup}', PageDown: '{pgdn}', Enter: '{enter}', Escape: '{esc}',
};
const snapKey = (key) => snapKeyNames[key] || (/^Alt\+[a-z]$/.test(key) ? `{alt-${key.at(-1)}}` : key === '{' ? '{{' : key);

let work, server, nginx, browser;
const expected = {};  // snap name: { on, off } RGB images from cells2png

function run(program, args) {
  return execFileSync(program, args, { stdio: ['ignore', 'pipe', 'pipe'] });
}

// The tour on the headless PC: a .bin for each snap, drawn by cells2png.
function renderExpected() {
  let script = '';
  for (const step of tour) {
    if (step.keys && !step.browserOnly) script += step.keys.map(snapKey).join('');
    if (step.wheel) script += '{down}'.repeat(step.wheel);
    if (step.snap) script += `{snap ${path.join(work, `${step.snap}.bin`)}}`;
  }
  run(path.join(build, 'tools/screenshot/vesk-snap'), ['--file', path.join(issue, 'VESK1.DAT'), script]);
  // The screen that yes leaves: blank, white on black.
  fs.writeFileSync(path.join(work, 'blank.bin'), Buffer.alloc(4000, Buffer.from([0x20, 0x0f])));
  const cells2png = path.join(build, 'tools/screenshot/cells2png');
  for (const name of [...tour.filter((s) => s.snap).map((s) => s.snap), 'blank']) {
    const bin = path.join(work, `${name}.bin`);
    run(cells2png, ['-o', path.join(work, `${name}.png`), bin]);
    run(cells2png, ['--blink-off', '-o', path.join(work, `${name}-off.png`), bin]);
    expected[name] = { on: readPng(path.join(work, `${name}.png`)).rgb, off: readPng(path.join(work, `${name}-off.png`)).rgb };
  }
}

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no ${site}/index.html: run make web`);
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'vesk-browser-'));
  renderExpected();
  server = await serve(site);
  nginx = await serveWithNginx(site);
  browser = await launchChromium(chromium);
});

after(async () => {
  await browser?.close();
  await server?.close();
  await nginx?.close();
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

// A page of the edition, with every console error and page error it reports.
async function openPage(options = {}, from = server) {
  const context = await browser.newContext({ viewport: { width: 800, height: 600 }, ...options });
  const page = await context.newPage();
  const errors = [];
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('requestfailed', (request) => errors.push(`${request.url()}: ${request.failure()?.errorText}`));
  await page.goto(from.url);
  return { page, errors, close: () => context.close() };
}

const canvasState = (page) => page.evaluate(() => {
  const canvas = document.getElementById('screen');
  return { waits: Number(canvas.dataset.waits || 0), busy: canvas.getAttribute('aria-busy'), mode: canvas.dataset.mode,
           status: canvas.dataset.status, width: canvas.width, height: canvas.height };
});

// Does `action`, then waits until the program waits for a key again.
async function settle(page, action) {
  const { waits } = await canvasState(page);
  await action();
  await page.waitForFunction((before) => {
    const canvas = document.getElementById('screen');
    return Number(canvas.dataset.waits || 0) > before && canvas.getAttribute('aria-busy') === 'false';
  }, waits, { timeout: 10000 });
}

// Waits until the program waits for a key for the first time.
const waitForWait = (page) => page.waitForFunction(() => {
  const canvas = document.getElementById('screen');
  return Number(canvas.dataset.waits || 0) > 0 && canvas.getAttribute('aria-busy') === 'false';
}, null, { timeout: 10000 });

async function press(page, keys) {
  for (const key of keys) await settle(page, () => page.keyboard.press(key));
}

// The canvas as RGB, 3 bytes a pixel.
async function canvasRgb(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const rgb = new Uint8Array(canvas.width * canvas.height * 3);
    for (let i = 0, j = 0; i < data.length; i += 4, j += 3) rgb[j] = data[i], rgb[j + 1] = data[i + 1], rgb[j + 2] = data[i + 2];
    let text = '';
    for (let i = 0; i < rgb.length; i += 0x8000) text += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

// Where two RGB images of the text screen differ, outside the cells listed in `except` ([col, row], 1-based).
function differences(actual, wanted, scale = 1, except = []) {
  const width = TEXT_WIDTH * scale;
  let count = 0, first = null;
  for (let y = 0; y < TEXT_HEIGHT * scale; ++y)
    for (let x = 0; x < width; ++x) {
      const tx = Math.floor(x / scale), ty = Math.floor(y / scale);
      if (except.some(([col, row]) => Math.floor(tx / 9) === col - 1 && Math.floor(ty / 16) === row - 1)) continue;
      const a = (y * width + x) * 3, w = (ty * TEXT_WIDTH + tx) * 3;
      if (actual[a] !== wanted[w] || actual[a + 1] !== wanted[w + 1] || actual[a + 2] !== wanted[w + 2]) {
        if (!first) first = `first at ${x},${y}: ${actual.subarray(a, a + 3).join('.')} for ${wanted.subarray(w, w + 3).join('.')}`;
        ++count;
      }
    }
  return count ? `${count} pixels differ, ${first}` : '';
}

async function expectScreen(page, name) {
  const state = await canvasState(page);
  assert.equal(state.mode, 'text', `${name}: the text screen`);
  assert.deepEqual([state.width, state.height], [TEXT_WIDTH, TEXT_HEIGHT], `${name}: the canvas at scale 1`);
  const actual = await canvasRgb(page);
  const onDiff = differences(actual, expected[name].on);
  const offDiff = differences(actual, expected[name].off);
  assert.ok(!onDiff || !offDiff, `${name}: the canvas is not cells2png's drawing: ${onDiff}`);
}

// A picture file: its palette and pixels, and the colour of a pixel after `step` steps of the fade.
function pictureFile(name) {
  const bytes = fs.readFileSync(path.join(issue, name));
  const palette = bytes.subarray(PALETTE_AT, PALETTE_AT + 768), pixels = bytes.subarray(PIXELS_AT, PIXELS_AT + 64000);
  const cycleFirst = bytes[3], cycleRegisters = bytes.readUInt16LE(6) / 3;
  const eight = (v) => (v << 2) | (v >> 4);
  const colour = (x, y, step = 0) => {
    const r = pixels[y * VGA_WIDTH + x] * 3;
    return [0, 1, 2].reduce((rgb, k) => (rgb << 8) | eight(Math.max(0, palette[r + k] - step)), 0);
  };
  const cycling = (x, y) => {
    const r = pixels[y * VGA_WIDTH + x];
    return r >= cycleFirst && r < cycleFirst + cycleRegisters;
  };
  return { colour, cycling };
}

// VGA pixels to look at, and the canvas pixel that shows each (the picture at 4:3, full height).
function samplePoints(width, height) {
  const pictureWidth = Math.round(height * 4 / 3), left = Math.round((width - pictureWidth) / 2);
  const points = [];
  for (let y = 3; y < VGA_HEIGHT; y += 13)
    for (let x = 5; x < VGA_WIDTH; x += 17)
      points.push({ x, y, cx: left + Math.floor((x + 0.5) * pictureWidth / VGA_WIDTH), cy: Math.floor((y + 0.5) * height / VGA_HEIGHT) });
  return points;
}

const readPoints = (page, points) => page.evaluate((points) => {
  const canvas = document.getElementById('screen');
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  return points.map(({ cx, cy }) => {
    const i = (cy * canvas.width + cx) * 4;
    return (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
  });
}, points);

// Waits until the canvas shows the picture in its own colours (but the moving ones).
async function expectPicture(page, name) {
  const file = pictureFile(name);
  const { width, height } = await canvasState(page);
  const points = samplePoints(width, height).filter(({ x, y }) => !file.cycling(x, y));
  let wrong = [];
  for (const deadline = Date.now() + 5000; Date.now() < deadline;) {
    if ((await canvasState(page)).mode === 'picture') {
      const seen = await readPoints(page, points);
      wrong = points.filter((p, i) => seen[i] !== file.colour(p.x, p.y));
      if (wrong.length === 0) return;
    }
    await page.waitForTimeout(50);
  }
  assert.fail(`${name}: ${wrong.length} of ${points.length} sampled pixels are not the picture's colours`);
}

// Samples the picture every display frame while a key fades it out: every frame
// is a step of the fade, the steps only go on, and they end on black.
async function expectFade(page, name, key) {
  const file = pictureFile(name);
  const { width, height } = await canvasState(page);
  const points = samplePoints(width, height);
  await page.evaluate((points) => {
    const canvas = document.getElementById('screen');
    const context = canvas.getContext('2d');
    window.fadeSamples = [];
    const take = () => {
      if (canvas.dataset.mode !== 'picture') return;
      const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
      window.fadeSamples.push({ at: performance.now(), seen: points.map(({ cx, cy }) => {
        const i = (cy * canvas.width + cx) * 4;
        return (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
      }) });
      requestAnimationFrame(take);
    };
    requestAnimationFrame(take);
  }, points);
  await settle(page, () => page.keyboard.press(key));
  const samples = await page.evaluate(() => window.fadeSamples);
  // The steps of the fade that each frame can be (the last ones are black alike).
  const ranges = samples.map(({ seen }) => {
    const fits = [];
    for (let step = 0; step <= 64; ++step)
      if (points.every((p, i) => seen[i] === file.colour(p.x, p.y, step))) fits.push(step);
    return fits.length ? [fits[0], fits.at(-1)] : null;
  });
  const shown = ranges.map((r) => (r ? r.join('-') : '?')).join(' ');
  assert.ok(!ranges.includes(null), `${name}: a frame of the fade is no step of it: ${shown}`);
  let step = 0;
  for (const [low, high] of ranges) {
    step = Math.max(step, low);
    assert.ok(step <= high, `${name}: the fade went back: ${shown}`);
  }
  assert.equal(ranges.at(-1)[1], 64, `${name}: the fade ends on black: ${shown}`);
  // On the VGA's clock, not the display's: 64 steps at 70 a second, about 0.91 s
  // from the first step to black (loosely here; make bench holds it to 15%).
  const first = ranges.findIndex(([low]) => low > 0), last = ranges.findIndex(([, high]) => high === 64);
  const rate = (ranges[last][0] - ranges[first][0]) * 1000 / (samples[last].at - samples[first].at);
  assert.ok(rate > 35 && rate < 140, `${name}: ${rate.toFixed(0)} steps a second: ${shown}`);
}

// The colours of the cycle range move, every frame; the others stay.
async function expectGlow(page, name) {
  await expectPicture(page, name);
  const file = pictureFile(name);
  const { width, height } = await canvasState(page);
  const moving = samplePoints(width, height).filter(({ x, y }) => file.cycling(x, y));
  assert.ok(moving.length > 0, `${name}: no sampled pixel in the cycle range`);
  const first = await readPoints(page, moving);
  await page.waitForTimeout(200);
  const later = await readPoints(page, moving);
  assert.notDeepEqual(later, first, `${name}: the cycle range stands still`);
  await expectPicture(page, name);
}

// The blinking cells change at the VGA's rate, between cells2png's two drawings.
async function expectBlink(page, name) {
  const changes = await page.evaluate(async () => {
    const canvas = document.getElementById('screen');
    const context = canvas.getContext('2d');
    const times = [];
    let last = null;
    const started = performance.now();
    while (performance.now() - started < 1500) {
      await new Promise((resolve) => requestAnimationFrame(resolve));
      const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
      let sum = 0;
      for (let i = 0; i < data.length; i += 16) sum = (sum * 31 + data[i] + data[i + 1] + data[i + 2]) >>> 0;
      if (last !== null && sum !== last) times.push(performance.now());
      last = sum;
    }
    return times;
  });
  assert.ok(changes.length >= 4, `${name}: ${changes.length} changes of the blink in 1.5 s`);
  // The median gap, so that one frame the machine was late with does not count.
  const gaps = changes.slice(1).map((t, i) => t - changes[i]).sort((a, b) => a - b);
  const half = gaps[Math.floor(gaps.length / 2)];
  assert.ok(half > BLINK_MS - 60 && half < BLINK_MS + 60,
            `${name}: the blink changed every ${half.toFixed(0)} ms (gaps ${gaps.map((g) => g.toFixed(0)).join(', ')})`);
  const actual = await canvasRgb(page);
  const onDiff = differences(actual, expected[name].on), offDiff = differences(actual, expected[name].off);
  assert.ok(!onDiff || !offDiff, `${name}: ${onDiff}`);
  assert.notDeepEqual(expected[name].on, expected[name].off, `${name}: the screen has blinking cells`);
}

async function expectBlankEnd(page) {
  await page.waitForFunction(() => document.getElementById('screen').dataset.status !== undefined);
  const state = await canvasState(page);
  assert.equal(state.status, '0', 'yes ends the magazine with status 0');
  const problem = differences(await canvasRgb(page), expected.blank.on, 1, [[1, 1]]);  // the cursor blinks at 1, 1
  assert.equal(problem, '', 'the blank screen');
  assert.equal(await page.isVisible('#ended'), true, 'the line that offers the issue again');
}

async function theTour(from) {
  const { page, errors, close } = await openPage({}, from);
  for (const [index, step] of tour.entries()) {
    const where = `step ${index + 1} (${JSON.stringify(step)})`;
    try {
      if (step.picture) await expectPicture(page, step.picture);
      if (step.glow) await expectGlow(page, step.glow);
      if (step.fade) await expectFade(page, step.fade, step.key);
      // The last key before an end or before moving colours leads to no wait for a key.
      if (step.keys && (step.end || tour[index + 1]?.glow)) {
        await press(page, step.keys.slice(0, -1));
        await page.keyboard.press(step.keys.at(-1));
      } else if (step.keys) {
        await press(page, step.keys);
      }
      if (step.end) await expectBlankEnd(page);
      if (step.wheel) {
        await page.mouse.move(360, 200);
        await settle(page, () => page.mouse.wheel(0, step.wheel * 40));
      }
      if (step.snap) step.blinks ? await expectBlink(page, step.snap) : await expectScreen(page, step.snap);
    } catch (error) {
      throw new Error(`${where}: ${error.message}`, { cause: error });
    }
  }
  assert.deepEqual(errors, []);
  await close();
}

test('the tour: the intro, every section menu, an article, ads, pictures, the exit box', () => theTour(server));
test('the tour on the site as nginx serves it', () => theTour(nginx));

test('after the end the issue can be read again', async () => {
  const { page, errors, close } = await openPage();
  await expectPicture(page, 'VESK.001');
  await press(page, ['x', 'ArrowLeft', 'Enter']);
  await page.keyboard.press('y');
  await expectBlankEnd(page);
  await page.keyboard.press('Enter');
  await expectPicture(page, 'VESK.001');
  await press(page, ['x']);
  await expectScreen(page, 'main');
  assert.deepEqual(errors, []);
  await close();
});

test('a larger window scales the screen in whole steps, pixel for pixel', async () => {
  const { page, errors, close } = await openPage({ viewport: { width: 1600, height: 1000 } });
  await expectPicture(page, 'VESK.001');
  await press(page, ['x']);
  const state = await canvasState(page);
  assert.deepEqual([state.width, state.height], [2 * TEXT_WIDTH, 2 * TEXT_HEIGHT]);
  assert.equal(differences(await canvasRgb(page), expected.main.on, 2), '');
  // A window smaller than the screen: all of it, at the screen's proportions.
  await page.setViewportSize({ width: 500, height: 400 });
  const box = await page.locator('#screen').boundingBox();
  assert.ok(box.width <= 500 && box.height <= 400, `the screen fits: ${box.width}x${box.height}`);
  assert.ok(Math.abs(box.width / box.height - 720 / 400) < 0.01);
  assert.deepEqual(errors, []);
  await close();
});

test('on a display of 1.5 device pixels a pixel the screen is scaled in whole device pixels', async () => {
  const { page, errors, close } = await openPage({ viewport: { width: 1000, height: 700 }, deviceScaleFactor: 1.5 });
  await expectPicture(page, 'VESK.001');
  await press(page, ['x']);
  const state = await canvasState(page);
  assert.deepEqual([state.width, state.height], [2 * TEXT_WIDTH, 2 * TEXT_HEIGHT]);
  const box = await page.locator('#screen').boundingBox();
  assert.ok(Math.abs(box.width - 2 * TEXT_WIDTH / 1.5) < 1 && Math.abs(box.height - 2 * TEXT_HEIGHT / 1.5) < 1,
            `the screen's size in the page: ${box.width}x${box.height}`);
  assert.equal(differences(await canvasRgb(page), expected.main.on, 2), '');
  assert.deepEqual(errors, []);
  await close();
});

test('the touch keys reach every screen', async () => {
  const { page, errors, close } = await openPage({ hasTouch: true, viewport: { width: 800, height: 700 } });
  await expectPicture(page, 'VESK.001');
  await page.tap('#frame');
  assert.equal(await page.isVisible('#touch-keys'), true);
  const tap = (label) => settle(page, () => page.tap(`#touch-keys button:text-is("${label}")`));
  await tap('Enter');  // ends the intro
  await expectScreen(page, 'main');
  for (const label of ['→', '→', '→', 'Enter']) await tap(label);
  await expectScreen(page, 'section-4');
  for (const label of ['Esc', '→', '→', 'Enter']) await tap(label);
  await page.tap('#touch-keys button:text-is("Y")');
  await expectBlankEnd(page);
  assert.deepEqual(errors, []);
  await close();
});

test("the browser's keys reach the browser; the magazine's keys reach the magazine", async () => {
  const { page, errors, close } = await openPage();
  await expectPicture(page, 'VESK.001');
  await press(page, ['x']);
  // Whether the page left each key to the browser, seen after the page's own handler.
  await page.evaluate(() => {
    window.keysSeen = [];
    window.addEventListener('keydown', (event) => window.keysSeen.push([event.key, event.defaultPrevented]));
  });
  const browserKeys = ['Control+Equal', 'Control+Minus', 'Control+0', 'F5', 'F11', 'F12', 'Control+r', 'Control+f',
                       'Control+l', 'Alt+ArrowLeft', 'Alt+ArrowRight', 'Alt+d', 'Alt+f', 'Control+Shift+i', 'Shift+Tab'];
  const before = await canvasState(page);
  for (const key of browserKeys) await page.keyboard.press(key);
  await page.waitForTimeout(100);
  const seen = await page.evaluate(() => window.keysSeen.filter(([key]) => !['Control', 'Shift', 'Alt'].includes(key)));
  assert.equal(seen.length, browserKeys.length);
  assert.deepEqual(seen.filter(([, prevented]) => prevented), [], 'keys the page kept from the browser');
  assert.equal((await canvasState(page)).waits, before.waits, 'the magazine read none of them');
  await expectScreen(page, 'main');
  // Tab leaves the screen for the page's buttons.
  await page.focus('#screen');
  await page.keyboard.press('Tab');
  assert.notEqual(await page.evaluate(() => document.activeElement.id), 'screen', 'Tab left the screen');
  // The magazine's keys are the page's: Enter opens the first section's menu.
  await page.evaluate(() => { window.keysSeen = []; });
  await press(page, ['Enter']);
  assert.deepEqual(await page.evaluate(() => window.keysSeen), [['Enter', true]]);
  await expectScreen(page, 'section-1');
  assert.deepEqual(errors, []);
  await close();
});

test('the screen fills phones and laptops, never wider than the window; sharp pixels are one click away', async (t) => {
  const sizes = [[375, 667, 1], [375, 667, 3], [390, 844, 3], [1366, 768, 1], [800, 600, 2]];
  for (const [width, height, scale] of sizes) {
    await t.test(`${width}x${height} at ${scale}`, async () => {
      const { page, errors, close } = await openPage({ viewport: { width, height }, deviceScaleFactor: scale });
      await waitForWait(page);
      await press(page, ['x']);
      const box = await page.locator('#screen').boundingBox();
      const overflow = await page.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.scrollHeight]);
      assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= width + 0.01 && box.y + box.height <= height + 0.01,
                `the screen ${JSON.stringify(box)} in ${width}x${height}`);
      assert.ok(overflow[0] <= width && overflow[1] <= height, `the page scrolls: ${overflow}`);
      assert.ok(box.width >= 0.9 * width || box.height >= 0.9 * height, `${box.width}x${box.height} fills too little`);
      assert.ok(Math.abs(box.width / box.height - TEXT_WIDTH / TEXT_HEIGHT) < 0.01, 'the screen keeps its shape');
      // Sharp pixels: whole steps of device pixels only, kept for the next visit.
      await page.click('#crisp');
      const sharp = await canvasState(page);
      if (width * scale >= TEXT_WIDTH) assert.equal(sharp.width % TEXT_WIDTH, 0, `${sharp.width} is no whole step`);
      await page.reload();
      await waitForWait(page);
      assert.equal(await page.getAttribute('#crisp', 'aria-pressed'), 'true', 'the choice is kept');
      assert.deepEqual([(await canvasState(page)).width, (await canvasState(page)).height], [sharp.width, sharp.height]);
      assert.deepEqual(errors, []);
      await close();
    });
  }
});

test('the screen stays where it is when the magazine ends; the focus shows', async () => {
  const { page, errors, close } = await openPage();
  await expectPicture(page, 'VESK.001');
  await press(page, ['x', 'ArrowLeft', 'Enter']);
  const before = await page.locator('#screen').boundingBox();
  await page.keyboard.press('y');
  await expectBlankEnd(page);
  assert.deepEqual(await page.locator('#screen').boundingBox(), before);
  await page.focus('#screen');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Shift+Tab');
  const outline = await page.evaluate(() => {
    const style = getComputedStyle(document.activeElement);
    return [document.activeElement.id, style.outlineStyle, style.outlineWidth];
  });
  assert.equal(outline[0], 'screen');
  assert.notEqual(outline[1], 'none', `no outline on the focused screen: ${outline}`);
  // Full screen: the button, and a double-click on the screen to leave it.
  await page.click('#full');
  await page.waitForFunction(() => document.fullscreenElement === document.documentElement);
  await page.dblclick('#frame');
  await page.waitForFunction(() => document.fullscreenElement === null);
  assert.deepEqual(errors, []);
  await close();
});

test('with reduced motion the fade is a cut, the glow stands still and blinking cells are steady', async () => {
  const { page, errors, close } = await openPage({ reducedMotion: 'reduce' });
  await expectPicture(page, 'VESK.001');
  await press(page, ['x', 'ArrowLeft', 'ArrowLeft', 'Enter', 'ArrowDown', 'ArrowDown', 'Enter']);
  // The third ad's blinking cells: one drawing for a second and more.
  const drawings = await page.evaluate(async () => {
    const canvas = document.getElementById('screen');
    const seen = new Set();
    for (const started = performance.now(); performance.now() - started < 1200;) {
      await new Promise((resolve) => requestAnimationFrame(resolve));
      seen.add(canvas.toDataURL());
    }
    return seen.size;
  });
  assert.equal(drawings, 1, 'the blinking cells changed');
  await expectScreen(page, 'ad-3');
  // The QTR logo: its colours stay, and a key ends it at once.
  await press(page, ['x', 'Enter', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown']);
  await page.keyboard.press('Enter');
  await expectPicture(page, 'VESK.003');
  const file = pictureFile('VESK.003');
  const { width, height } = await canvasState(page);
  const moving = samplePoints(width, height).filter(({ x, y }) => file.cycling(x, y));
  const first = await readPoints(page, moving);
  await page.waitForTimeout(300);
  assert.deepEqual(await readPoints(page, moving), first, 'the cycle range moved');
  await settle(page, () => page.keyboard.press('Escape'));
  await expectScreen(page, 'after-glow');
  assert.deepEqual(errors, []);
  await close();
});

// The issue's facts: the sections' captions, and each article's title in menu order.
function issueFacts() {
  const table = fs.readFileSync(path.join(build, 'web_inputs/issue.txt'), 'utf8');
  const content = path.dirname(fs.realpathSync(path.join(build, 'web_inputs/issue.txt')));
  const sections = [...table.matchAll(/^section:\s*(.+?)\s*$/gm)].map((m) => m[1]);
  const info = [...table.matchAll(/^info:\s*(.+?)\s*$/gm)].map((m) => m[1]);
  const articles = [...table.matchAll(/^article:\s*(.+?)\s*$/gm)].map((m) => {
    const candidates = [path.join(content, 'articles', `${m[1]}.txt`), path.join(here, '../../content/articles', `${m[1]}.txt`)];
    const file = candidates.find((f) => fs.existsSync(f));
    return file ? /^Title:\s*(.+?)\s*$/m.exec(fs.readFileSync(file, 'utf8'))[1] : null;
  });
  return { sections, info, articles };
}

// The printable ASCII of a snap's rows (cells), for comparing with the page's text.
function snapRows(name) {
  const cells = fs.readFileSync(path.join(work, `${name}.bin`));
  return Array.from({ length: 25 }, (_, row) => {
    let text = '';
    for (let col = 0; col < 80; ++col) {
      const byte = cells[(row * 80 + col) * 2];
      text += byte >= 0x20 && byte < 0x7f ? String.fromCharCode(byte) : ' ';
    }
    return text;
  });
}
const ascii = (text) => Array.from(text, (c) => (c >= ' ' && c <= '~' ? c : ' ')).join('');
const pageRows = (page) => page.$$eval('#text .row', (rows) => rows.map((r) => r.textContent));

test("the screen's text is in the page: read aloud as menus and a dialog, selectable, copyable, found", async () => {
  const facts = issueFacts();
  const { page, errors, close } = await openPage({ permissions: ['clipboard-read', 'clipboard-write'] });
  await expectPicture(page, 'VESK.001');
  await press(page, ['x']);
  let tree = await page.locator('body').ariaSnapshot();
  assert.match(tree, /menubar "Sections"/);
  assert.doesNotMatch(tree, /alertdialog|menu "/, 'the boxes of the background are no dialog and no menu');
  for (const caption of facts.sections) assert.ok(tree.includes(`menuitem "${caption}"`), `${caption} in\n${tree}`);
  await page.waitForFunction(() => document.getElementById('announce').textContent.startsWith('Menu bar'));
  assert.ok((await page.textContent('#announce')).includes(facts.sections[0]));

  await press(page, ['Enter']);
  tree = await page.locator('body').ariaSnapshot();
  assert.ok(tree.includes(`menu "${facts.sections[0]}"`), tree);
  assert.ok(tree.includes(`menuitem "${facts.articles[0]}"`), tree);

  await press(page, ['Enter']);
  await expectScreen(page, 'article');
  assert.deepEqual((await pageRows(page)).map(ascii), snapRows('article'), "the page's rows are the screen's");
  tree = (await page.locator('body').ariaSnapshot()).replace(/\\"/g, '"');
  const line = snapRows('article').slice(5).map((r) => r.trim()).find((r) => /[a-z]{4}/.test(r));
  assert.ok(tree.includes(line.replace(/\s+/g, ' ')), `the article's line "${line}" is not in\n${tree}`);
  await page.waitForFunction(() => document.getElementById('announce').textContent.startsWith('Article: '));
  assert.ok(await page.evaluate((text) => window.find(text), line), 'find-in-page finds the line');

  // A selection of article rows, copied with Ctrl+C.
  await page.evaluate(() => {
    const rows = document.querySelectorAll('#text .row');
    const range = document.createRange();
    range.setStart(rows[5].firstChild, 0);
    range.setEnd(rows[9].firstChild, rows[9].textContent.length);
    getSelection().removeAllRanges();
    getSelection().addRange(range);
  });
  const selected = await page.evaluate(() => getSelection().toString());
  await page.keyboard.press('Control+c');
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  assert.equal(copied, selected);
  const wanted = snapRows('article').slice(5, 10).map((r) => r.trim()).filter(Boolean);
  for (const row of wanted) assert.ok(ascii(copied).includes(row), `the copy holds "${row}": ${copied}`);

  await press(page, ['Escape', 'ArrowLeft', 'Enter']);
  tree = await page.locator('body').ariaSnapshot();
  assert.match(tree, /alertdialog "[^"]+"/, tree);
  assert.deepEqual(errors, []);
  await close();
});

test('places have addresses: a deep link opens its article, a reload keeps the place, Back returns', async () => {
  const facts = issueFacts();
  const number = Math.min(10, facts.articles.length);
  const titleRow = async (page) => (await pageRows(page))[1].slice(10, 50).trim();
  const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  // The page has reached a place: the address it shows, the program waiting for a key.
  const reached = (address) => page.waitForFunction(
    (wanted) => location.hash === wanted && document.documentElement.dataset.place === wanted &&
                document.getElementById('screen').getAttribute('aria-busy') === 'false',
    address, { timeout: 15000 });
  const articleShown = (n) => reached(`#/articles/${n}`);

  await page.goto(`${server.url}#/articles/${number}`);
  await articleShown(number);
  await page.waitForFunction((title) => [...document.querySelectorAll('#text .row')][1].textContent.includes(title),
                             facts.articles[number - 1], { timeout: 15000 });
  assert.equal(await titleRow(page), facts.articles[number - 1]);

  await page.reload();
  await page.waitForFunction((title) => [...document.querySelectorAll('#text .row')][1]?.textContent.includes(title),
                             facts.articles[number - 1], { timeout: 15000 });
  assert.equal(page.url().split('#')[1], `/articles/${number}`);

  // From the menu bar by keys: every place opened is an entry of the history.
  await page.goto(`${server.url}#/sections/1`);
  await reached('#/sections/1');
  await expectScreen(page, 'main');
  await press(page, ['Enter']);
  assert.equal(new URL(page.url()).hash, '#/sections/1/1');
  await press(page, ['Enter']);
  assert.equal(new URL(page.url()).hash, '#/articles/1');
  await expectScreen(page, 'article');
  await page.goBack();
  await reached('#/sections/1/1');
  assert.equal(new URL(page.url()).hash, '#/sections/1/1');
  await expectScreen(page, 'section-1');
  await page.goForward();
  await articleShown(1);
  await page.waitForFunction(() => document.getElementById('text').getAttribute('aria-hidden') === 'false');
  await expectScreen(page, 'article');

  // The line an article shows is part of its address, and a reload opens it there.
  await press(page, ['ArrowDown', 'ArrowDown']);
  await reached('#/articles/1/3');
  await expectScreen(page, 'article-two-lines-down');
  await press(page, ['PageDown']);
  const paged = new URL(page.url()).hash;
  assert.match(paged, /^#\/articles\/1\/\d+$/);
  await page.reload();
  await reached(paged);
  await expectScreen(page, 'article-page-down');

  // An ad screen and a picture by their addresses.
  await page.goto(`${server.url}#/ads/1`);
  await reached('#/ads/1');
  await expectScreen(page, 'ad-1');
  await page.goto(`${server.url}#/pictures/2`);
  await reached('#/pictures/2');
  await expectPicture(page, 'VESK.002');
  // A picture whose colours move waits for no key: it is reached all the same.
  await page.goto(`${server.url}#/pictures/3`);
  // (The program never waits for a key while the colours move.)
  await page.waitForFunction(() => location.hash === '#/pictures/3' && document.documentElement.dataset.place === '#/pictures/3',
                             null, { timeout: 15000 });
  await expectGlow(page, 'VESK.003');
  assert.deepEqual(errors, []);
  await context.close();
});

test('offline after one visit the page loads and reaches an article; the manifest makes it installable', async () => {
  const facts = issueFacts();
  const { page, errors, close } = await openPage();
  await expectPicture(page, 'VESK.001');
  await page.evaluate(() => navigator.serviceWorker.ready);
  const session = await page.context().newCDPSession(page);
  const { errors: manifestErrors, data } = await session.send('Page.getAppManifest');
  assert.deepEqual(manifestErrors, [], 'the manifest parses without errors');
  const manifest = JSON.parse(data);
  assert.equal(manifest.name, await page.title());
  assert.equal(manifest.description, facts.info[0]);
  assert.equal(manifest.display, 'standalone');
  assert.match(manifest.theme_color, /^#0{6}$/);
  for (const size of [192, 512]) {
    const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}`);
    assert.ok(icon, `an icon of ${size}`);
    const bytes = Buffer.from(await (await page.request.get(new URL(icon.src, server.url).href)).body());
    assert.deepEqual([bytes.readUInt32BE(16), bytes.readUInt32BE(20)], [size, size], `${icon.src} is ${size} square`);
  }
  const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
  // A browser context of Playwright's is never one a page installs from; nothing else may stand in the way.
  assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), [], 'installable');
  // Every file in the cache before going offline.
  await page.waitForFunction(async () => (await caches.keys()).length === 1 && navigator.serviceWorker.controller);

  await page.context().setOffline(true);
  errors.length = 0;
  await page.reload();
  await expectPicture(page, 'VESK.001');
  await press(page, ['x', 'Enter', 'Enter']);
  await expectScreen(page, 'article');
  assert.deepEqual(errors, []);
  await close();
});
