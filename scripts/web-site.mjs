// Makes the site of the browser edition from what the Emscripten build staged:
// every file but index.html and sw.js under a content-hashed name, the icons,
// the preview image and the manifest made from the title picture and the
// issue, the service worker's list of files, and a .gz and a .br beside each
// file that they make smaller by 5% or more. SITE is replaced whole and holds nothing else.
//
// Usage: node scripts/web-site.mjs STAGE SITE ISSUE_TXT
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { readPng, writePng } from './png.mjs';

const [stage, site, issueTxt] = process.argv.slice(2);
if (!stage || !site || !issueTxt) {
  console.error('usage: node scripts/web-site.mjs STAGE SITE ISSUE_TXT');
  process.exit(2);
}

const THEME = '#000000';
// The issue's files as the module's file system holds them: the title picture
// before the first screen, the articles and the menus' pictures after it.
const ISSUE_FILES = ['VESK.001'];
const LATER_FILES = ['VESK1.DAT', 'VESK.002', 'VESK.003'];

const out = `${site}.new`;
fs.rmSync(out, { recursive: true, force: true });
fs.mkdirSync(out, { recursive: true });

const hash = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 10);
const names = {};  // the staged name: the published one
function publish(name, bytes) {
  const ext = path.extname(name);
  const hashed = `${name.slice(0, name.length - ext.length)}.${hash(bytes)}${ext}`;
  fs.mkdirSync(path.dirname(path.join(out, hashed)), { recursive: true });
  fs.writeFileSync(path.join(out, hashed), bytes);
  names[name] = hashed;
  return hashed;
}
const staged = (name) => fs.readFileSync(path.join(stage, name));

const SCRIPTS = ['vesk1.js', 'mirror.js', 'places.js', 'page.js'];
for (const name of ['vesk1.wasm', ...SCRIPTS]) publish(name, staged(name));
for (const name of [...ISSUE_FILES, ...LATER_FILES]) publish(`issue/${name}`, staged(`issue/${name}`));

// The title picture (320x200, shown at 4:3) on a black square for the icons,
// and at 4:3 for the preview image.
const title = readPng(path.join(stage, 'title.png'));
function picture(width, height, pictureWidth, pictureHeight) {
  const rgb = Buffer.alloc(width * height * 3);
  const left = Math.floor((width - pictureWidth) / 2), top = Math.floor((height - pictureHeight) / 2);
  for (let y = 0; y < pictureHeight; ++y)
    for (let x = 0; x < pictureWidth; ++x) {
      const from = (Math.floor(y * title.height / pictureHeight) * title.width + Math.floor(x * title.width / pictureWidth)) * 3;
      title.rgb.copy(rgb, ((top + y) * width + left + x) * 3, from, from + 3);
    }
  return { width, height, rgb };
}
const temporary = path.join(out, '.png');
function image(name, pixels) {
  writePng(temporary, pixels);
  const bytes = fs.readFileSync(temporary);
  fs.rmSync(temporary);
  return publish(name, bytes);
}
const icons = [32, 192, 512].map((size) => ({
  size, src: image(`icons/icon-${size}.png`, picture(size, size, size, Math.round(size * 3 / 4))),
}));
const preview = image('preview.png', picture(640, 480, 640, 480));

// The issue's name is the page's title; its description the first section's info line.
const template = fs.readFileSync(path.join(stage, 'index.html'), 'utf8');
const escapeHtml = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
const unescapeHtml = (text) => text.replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"').replace(/&amp;/g, '&');
const name = unescapeHtml((/<title>([^<]*)<\/title>/.exec(template) || [])[1] || 'Vesk');
const info = /^info:\s*(.*)$/m.exec(fs.readFileSync(issueTxt, 'utf8'));
const description = info ? info[1].trim() : name;

const manifest = publish('manifest.webmanifest', Buffer.from(JSON.stringify({
  name, short_name: name.length > 12 ? name.replace(/^About\s+/, '').slice(0, 12) : name, description,
  start_url: './', scope: './', display: 'standalone', background_color: THEME, theme_color: THEME,
  icons: icons.filter((i) => i.size >= 192).map((i) => ({ src: i.src, sizes: `${i.size}x${i.size}`, type: 'image/png', purpose: 'any' })),
}, null, 2) + '\n'));

const files = {
  wasm: names['vesk1.wasm'],
  issue: Object.fromEntries(ISSUE_FILES.map((f) => [f, names[`issue/${f}`]])),
  later: Object.fromEntries(LATER_FILES.map((f) => [f, names[`issue/${f}`]])),
};
const preloads = [
  `<link rel="preload" href="${names['vesk1.wasm']}" as="fetch" type="application/wasm" crossorigin>`,
  ...ISSUE_FILES.map((f) => `<link rel="preload" href="${names[`issue/${f}`]}" as="fetch" crossorigin>`),
].join('\n');
const head = [
  `<meta name="description" content="${escapeHtml(description)}">`,
  '<meta name="theme-color" content="#000000">',
  `<meta property="og:type" content="website">`,
  `<meta property="og:title" content="${escapeHtml(name)}">`,
  `<meta property="og:description" content="${escapeHtml(description)}">`,
  `<meta property="og:image" content="${preview}">`,
  '<meta property="og:image:width" content="640">',
  '<meta property="og:image:height" content="480">',
  '<meta name="twitter:card" content="summary_large_image">',
  `<meta name="twitter:title" content="${escapeHtml(name)}">`,
  `<meta name="twitter:description" content="${escapeHtml(description)}">`,
  `<meta name="twitter:image" content="${preview}">`,
  `<link rel="icon" type="image/png" sizes="32x32" href="${icons[0].src}">`,
  `<link rel="icon" type="image/png" sizes="192x192" href="${icons[1].src}">`,
  `<link rel="apple-touch-icon" href="${icons[1].src}">`,
  `<link rel="manifest" href="${manifest}">`,
  preloads,
].join('\n');
let page = template
  .replace('<!-- site head -->', head)
  .replace('<!-- site files -->', `<script type="application/json" id="site-files">${JSON.stringify(files)}</script>`);
for (const script of SCRIPTS) page = page.replace(`src="${script}"`, `src="${names[script]}"`);
if (page.includes('<!-- site ') || SCRIPTS.some((script) => !page.includes(names[script])))
  throw new Error('index.html: the head, the file table or a script was not placed');
fs.writeFileSync(path.join(out, 'index.html'), page);

// The service worker: one cache a build, named by what the build holds.
const cached = ['./', ...Object.values(names)].sort();
const build = hash(Buffer.from(page + cached.join('\n')));
const worker = fs.readFileSync(path.join(stage, 'sw.js'), 'utf8')
  .replace("'@CACHE@'", JSON.stringify(`vesk-${build}`))
  .replace("['@FILES@']", JSON.stringify(cached));
if (worker.includes('@CACHE@') || worker.includes('@FILES@')) throw new Error('sw.js: its cache name or files not placed');
fs.writeFileSync(path.join(out, 'sw.js'), worker);

// A .gz and a .br beside every file they make smaller by 5% or more.
for (const file of fs.readdirSync(out, { recursive: true }).map((f) => path.join(out, f))) {
  if (!fs.statSync(file).isFile()) continue;
  const bytes = fs.readFileSync(file);
  const gzip = zlib.gzipSync(bytes, { level: 9 });
  const worth = (size) => size < bytes.length * 0.95;
  if (worth(gzip.length)) fs.writeFileSync(`${file}.gz`, gzip);
  execFileSync('brotli', ['--quality=11', '--force', '--keep', `--output=${file}.br`, file]);
  if (!worth(fs.statSync(`${file}.br`).size)) fs.rmSync(`${file}.br`);
}

// The old site goes only when it was one of these.
if (fs.existsSync(site)) {
  const entries = fs.readdirSync(site);
  if (entries.length && !entries.includes('index.html') && !entries.includes('sw.js'))
    throw new Error(`${site} holds files of something else: not replaced (the new site is in ${out})`);
  fs.rmSync(site, { recursive: true, force: true });
}
fs.renameSync(out, site);
