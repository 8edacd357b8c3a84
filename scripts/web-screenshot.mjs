// Takes docs/screenshots/web.png: the browser edition in Chromium, the Articles
// menu open. Usage: node scripts/web-screenshot.mjs [SITE [OUTPUT]]
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { launchChromium } from './chromium.mjs';
import { serve } from './static-server.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const site = path.resolve(process.argv[2] || path.join(root, 'build-web'));
const output = path.resolve(process.argv[3] || path.join(root, 'docs/screenshots/web.png'));
const { chromium } = createRequire(path.join(root, 'tests/web/package.json'))('playwright-core');

const server = await serve(site);
const browser = await launchChromium(chromium);
try {
  const page = await browser.newPage({ viewport: { width: 800, height: 480 } });
  await page.goto(server.url);
  const waits = () => page.evaluate(() => Number(document.getElementById('screen').dataset.waits || 0));
  const press = async (key) => {
    const before = await waits();
    await page.keyboard.press(key);
    await page.waitForFunction((b) => Number(document.getElementById('screen').dataset.waits) > b, before);
  };
  await page.waitForFunction(() => document.getElementById('screen').dataset.waits === '1');
  for (const key of ['x', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'Enter', 'ArrowDown']) await press(key);
  await page.screenshot({ path: output });
  console.log(path.relative(root, output));
} finally {
  await browser.close();
  await server.close();
}
