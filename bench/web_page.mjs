// The browser edition's budgets, measured in Chromium on the page that make web
// built: what the page downloads (all of it, and compressed before the first
// picture), how soon the intro picture is on the canvas after navigation, the
// CPU the page takes while it waits for a key (a static page is the floor the
// browser itself costs), and, with the display's frame rate unlimited, that the
// fade and the glow keep the VGA's 70 Hz.
// Usage: node bench/web_page.mjs [SITE]   (default build-web)
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { launchChromium } from '../scripts/chromium.mjs';
import { serve } from '../scripts/static-server.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const site = path.resolve(process.argv[2] || path.join(root, 'build-web'));
const { chromium } = createRequire(path.join(root, 'tests/web/package.json'))('playwright-core');

const LOADS = 7;
const IDLE_SECONDS = 3;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function waitForKeyWait(page, before) {
  await page.waitForFunction((before) => {
    const canvas = document.getElementById('screen');
    return Number(canvas.dataset.waits || 0) > before && canvas.getAttribute('aria-busy') === 'false';
  }, before, { timeout: 10000 });
}

// One cold load: bytes downloaded, and the first picture's time after navigation.
async function load(browser, url) {
  const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
  const page = await context.newPage();
  const sizes = [];
  page.on('requestfinished', (request) => sizes.push(request.sizes().then((s) => s.responseBodySize)));
  await page.goto(url);
  await waitForKeyWait(page, 0);
  const { firstPicture, before } = await page.evaluate(() => {
    const at = performance.getEntriesByName('vesk-first-picture')[0]?.startTime;
    const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
    return { firstPicture: at, before: entries.filter((e) => e.responseEnd <= at).reduce((sum, e) => sum + e.encodedBodySize, 0) };
  });
  const bytes = (await Promise.all(sizes)).reduce((sum, size) => sum + size, 0);
  return { context, page, bytes, firstPicture, before };
}

// Main-thread busy time of the page over a few seconds, in ms a second.
async function idleCpu(page) {
  await page.waitForTimeout(1000);  // what the last key or the load set going has settled
  const session = await page.context().newCDPSession(page);
  await session.send('Performance.enable');
  const busy = async () => (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const start = await busy();
  await page.waitForTimeout(IDLE_SECONDS * 1000);
  return ((await busy()) - start) * 1000 / IDLE_SECONDS;
}

// The fade of the intro picture (key to text screen) in seconds, and the glow of
// the third picture in colour steps a second, with no limit to the frame rate.
async function clock(url) {
  const browser = await launchChromium(chromium, ['--disable-frame-rate-limit', '--disable-gpu-vsync']);
  try {
    const page = await (await browser.newContext({ viewport: { width: 800, height: 600 } })).newPage();
    await page.goto(url);
    await waitForKeyWait(page, 0);
    await page.evaluate(() => {
      window.keyAt = 0;
      window.addEventListener('keydown', () => { window.keyAt = window.keyAt || performance.now(); });
    });
    let waits = await page.evaluate(() => Number(document.getElementById('screen').dataset.waits));
    await page.keyboard.press('x');
    await page.waitForFunction(() => document.getElementById('screen').dataset.mode === 'text');
    const fade = await page.evaluate(() => (performance.now() - window.keyAt) / 1000);
    await waitForKeyWait(page, waits);
    // The Ads menu's last item: the QTR logo, whose colours move.
    for (const key of ['ArrowLeft', 'ArrowLeft', 'Enter', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown']) {
      waits = await page.evaluate(() => Number(document.getElementById('screen').dataset.waits));
      await page.keyboard.press(key);
      await waitForKeyWait(page, waits);
    }
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('screen').dataset.mode === 'picture');
    await page.waitForTimeout(500);
    // The frames the picture program has shown, one a load of its colours.
    const glow = await page.evaluate(async () => {
      const frames = () => Number(document.getElementById('screen').dataset.frames);
      const [first, started] = [frames(), performance.now()];
      await new Promise((resolve) => setTimeout(resolve, 2000));
      return (frames() - first) / ((performance.now() - started) / 1000);
    });
    return { fade, glow };
  } finally {
    await browser.close();
  }
}

async function main() {
  if (!fs.existsSync(path.join(site, 'index.html'))) throw new Error(`no ${site}/index.html: run make web`);
  const server = await serve(site);
  const staticDir = fs.mkdtempSync(path.join(os.tmpdir(), 'vesk-static-'));
  fs.writeFileSync(path.join(staticDir, 'index.html'), '<!doctype html><link rel="icon" href="data:,"><canvas id="screen" width="720" height="400"></canvas>');
  const staticServer = await serve(staticDir);
  const browser = await launchChromium(chromium);
  try {
    const loads = [];
    for (let i = 0; i < LOADS; ++i) {
      const run = await load(browser, server.url);
      loads.push(run);
      if (i < LOADS - 1) await run.context.close();
    }
    const { page } = loads.at(-1);
    const cpuIntro = await idleCpu(page);  // the intro picture, waiting for a key
    let waits = await page.evaluate(() => Number(document.getElementById('screen').dataset.waits));
    await page.keyboard.press('x');
    await waitForKeyWait(page, waits);
    const cpuMenu = await idleCpu(page);  // the main menu bar
    waits = await page.evaluate(() => Number(document.getElementById('screen').dataset.waits));
    await page.keyboard.press('Enter');
    await waitForKeyWait(page, waits);
    waits = await page.evaluate(() => Number(document.getElementById('screen').dataset.waits));
    await page.keyboard.press('Enter');
    await waitForKeyWait(page, waits);
    const cpuArticle = await idleCpu(page);  // an article

    const staticContext = await browser.newContext();
    const staticPage = await staticContext.newPage();
    await staticPage.goto(staticServer.url);
    const cpuStatic = await idleCpu(staticPage);

    const { fade, glow } = await clock(server.url);
    const weight = median(loads.map((l) => l.bytes));
    const before = median(loads.map((l) => l.before));
    const fadeWanted = 64 / 70;
    const first = loads.map((l) => l.firstPicture);
    const rows = [
      ['page weight (bytes as sent, every file)', weight.toLocaleString('en'), '<= 1,048,576', weight <= 1048576],
      ['sent before the first picture (bytes, compressed)', before.toLocaleString('en'), '<= 163,840', before <= 163840],
      ['fade of the intro, frame rate unlimited (s)', fade.toFixed(3), `${fadeWanted.toFixed(3)} +- 15%`,
       Math.abs(fade - fadeWanted) <= 0.15 * fadeWanted],
      ['glow, frame rate unlimited (colour steps/s)', glow.toFixed(1), '70 +- 15%', Math.abs(glow - 70) <= 0.15 * 70],
      [`first picture after navigation (ms, median of ${LOADS})`, median(first).toFixed(0), '<= 500', median(first) <= 500],
      ['first picture, slowest load (ms)', Math.max(...first).toFixed(0), '<= 500', Math.max(...first) <= 500],
      ['CPU waiting at the intro picture (ms/s)', cpuIntro.toFixed(2), `~ static page ${cpuStatic.toFixed(2)}`, cpuIntro <= cpuStatic + 1],
      ['CPU waiting at the menu bar (ms/s)', cpuMenu.toFixed(2), `~ static page ${cpuStatic.toFixed(2)}`, cpuMenu <= cpuStatic + 1],
      ['CPU waiting in an article (ms/s)', cpuArticle.toFixed(2), `~ static page ${cpuStatic.toFixed(2)}`, cpuArticle <= cpuStatic + 1],
    ];
    // Into the figures table that make bench ends with (bench/bench_table.h's form).
    const table = process.env.VESK_BENCH_TABLE;
    if (table) {
      const line = ([name, value, budget, ok]) => [`page: ${name}`, '-', budget, String(value), ok ? 'met' : 'NOT MET'].join('\t');
      fs.appendFileSync(table, rows.map(line).join('\n') + '\n');
    }
    const width = Math.max(...rows.map((r) => r[0].length));
    console.log(`${'figure'.padEnd(width)}  ${'measured'.padStart(10)}  ${'budget / peer'.padEnd(24)}  verdict`);
    for (const [name, value, budget, ok] of rows)
      console.log(`${name.padEnd(width)}  ${String(value).padStart(10)}  ${budget.padEnd(24)}  ${ok ? 'ok' : 'OVER'}`);
    for (const file of fs.readdirSync(site, { recursive: true }).filter((f) => !/\.(gz|br)$/.test(f)).sort()) {
      const stat = fs.statSync(path.join(site, file));
      if (!stat.isFile()) continue;
      const packed = (suffix) => (fs.existsSync(path.join(site, file + suffix)) ? fs.statSync(path.join(site, file + suffix)).size.toLocaleString('en') : '-');
      console.log(`  ${file.padEnd(34)} ${stat.size.toLocaleString('en').padStart(10)} bytes, gzip ${packed('.gz').padStart(8)}, brotli ${packed('.br').padStart(8)}`);
    }
  } finally {
    await browser.close();
    await server.close();
    await staticServer.close();
    fs.rmSync(staticDir, { recursive: true, force: true });
  }
}

await main();
