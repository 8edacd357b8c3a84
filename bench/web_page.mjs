// The browser edition's budgets, measured in Chromium on the page that make web
// built: what the page downloads, how soon the intro picture is on the canvas
// after navigation, and the CPU the page takes while it waits for a key (a
// static page is the floor the browser itself costs).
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
  const firstPicture = await page.evaluate(() => performance.getEntriesByName('vesk-first-picture')[0]?.startTime);
  const bytes = (await Promise.all(sizes)).reduce((sum, size) => sum + size, 0);
  return { context, page, bytes, firstPicture };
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

    const weight = median(loads.map((l) => l.bytes));
    const first = loads.map((l) => l.firstPicture);
    const rows = [
      ['page weight (bytes, uncompressed)', weight.toLocaleString('en'), '<= 1,048,576', weight <= 1048576],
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
    for (const file of fs.readdirSync(site, { recursive: true }).filter((f) => !f.startsWith('.')).sort()) {
      const stat = fs.statSync(path.join(site, file));
      if (stat.isFile()) console.log(`  ${file.padEnd(18)} ${stat.size.toLocaleString('en').padStart(10)} bytes`);
    }
  } finally {
    await browser.close();
    await server.close();
    await staticServer.close();
    fs.rmSync(staticDir, { recursive: true, force: true });
  }
}

await main();
