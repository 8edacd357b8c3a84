// Writes the three pictures (and their side files) into content/pictures/.
//   node generate.mjs [OUTPUT_DIR]
import { writeFileSync, mkdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { dirname, join, resolve } from 'node:path';
import { registerFonts, writeCanvasPng } from './lib/vga.mjs';
import { drawTitle, reserveFileText } from './title.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const out = resolve(process.argv[2] ?? join(here, '..', '..', 'content', 'pictures'));
mkdirSync(out, { recursive: true });
registerFonts();

const only = process.env.ONLY;
if (!only || only === '1') {
  writeCanvasPng(join(out, 'VESK.001.png'), drawTitle());
  writeFileSync(join(out, 'VESK.001.reserve'), reserveFileText());
}
if (!only || only === '2') {
  const { drawLoader } = await import('./loader.mjs');
  writeCanvasPng(join(out, 'VESK.002.png'), drawLoader());
}
if (!only || only === '3') {
  const { drawLogo } = await import('./logo.mjs');
  const logo = drawLogo(join(out, 'VESK.003.cycle.png'));
  writeCanvasPng(join(out, 'VESK.003.png'), logo);
}
console.log(`pictures written to ${out}`);
