// The site that make web publishes, and the two servers that serve it: the
// project's own (make serve) and Debian's nginx with platform/web/nginx.conf.
//
// Environment: VESK_SITE (the built site, make web).
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

import { HASHED_NAME, serve } from '../../scripts/static-server.mjs';
import { serveWithNginx } from './nginx.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.env.VESK_SITE || path.join(here, '../../build-web'));

const filesOf = (dir) => fs.readdirSync(dir, { recursive: true }).filter((f) => fs.statSync(path.join(dir, f)).isFile()).sort();
const unpublished = (file) => /\.(gz|br)$/.test(file);

test('the site holds only what is published, each hashed name true to its bytes', () => {
  const files = filesOf(site);
  assert.ok(files.includes('index.html') && files.includes('sw.js'), files.join(' '));
  for (const file of files) {
    assert.ok(!file.split(path.sep).some((part) => part.startsWith('.')), `${file}: a dot file`);
    assert.ok(!/CMake|cmake|\.ninja|stage/.test(file), `${file}: part of a build tree`);
    if (unpublished(file)) continue;
    if (file === 'index.html' || file === 'sw.js') continue;
    const match = /\.([0-9a-f]{10})\.[^./]+$/.exec(file);
    assert.ok(match, `${file}: no content hash in its name`);
    const bytes = fs.readFileSync(path.join(site, file));
    assert.equal(crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 10), match[1], `${file}: the hash`);
  }
  // Every file that index.html and the service worker name is there; the worker caches every published file.
  const page = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  const named = [...page.matchAll(/(?:href|src|content)="([^"#:]+\.[0-9a-f]{10}\.[^"]+)"/g)].map((m) => m[1]);
  const table = JSON.parse(/<script type="application\/json" id="site-files">(.*?)<\/script>/.exec(page)[1]);
  named.push(table.wasm, ...Object.values(table.issue), ...Object.values(table.later));
  for (const file of named) assert.ok(files.includes(file), `index.html names ${file}, which is not there`);
  const worker = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
  const cached = JSON.parse(/const FILES = (\[.*?\]);/.exec(worker)[1]);
  assert.deepEqual(cached.filter((f) => f !== './').sort(),
                   files.filter((f) => !unpublished(f) && f !== 'index.html' && f !== 'sw.js').sort());
});

test('the page tells what it is when shared: description, Open Graph and Twitter tags, favicon', () => {
  const page = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  const issue = fs.readFileSync(path.join(process.env.VESK_BUILD || path.join(here, '../../build'), 'web_inputs/issue.txt'), 'utf8');
  const info = /^info:\s*(.+?)\s*$/m.exec(issue)[1];
  const title = /<title>([^<]+)<\/title>/.exec(page)[1];
  const meta = (attribute, name) => new RegExp(`<meta ${attribute}="${name}" content="([^"]*)">`).exec(page)?.[1];
  assert.equal(meta('name', 'description'), info.replace(/&/g, '&amp;'));
  assert.equal(meta('property', 'og:title'), title);
  assert.equal(meta('property', 'og:description'), meta('name', 'description'));
  assert.equal(meta('name', 'twitter:card'), 'summary_large_image');
  for (const image of [meta('property', 'og:image'), meta('name', 'twitter:image')]) {
    const bytes = fs.readFileSync(path.join(site, image));
    assert.equal(bytes.toString('latin1', 1, 4), 'PNG', `${image} is a PNG`);
    assert.deepEqual([bytes.readUInt32BE(16), bytes.readUInt32BE(20)], [640, 480], 'the title picture at 4:3');
  }
  const icon = /<link rel="icon" type="image\/png" sizes="32x32" href="([^"]+)">/.exec(page)[1];
  assert.ok(fs.existsSync(path.join(site, icon)), icon);
});

test('each .gz and .br holds the file beside it', () => {
  const files = filesOf(site);
  let compressed = 0;
  for (const file of files.filter(unpublished)) {
    const original = fs.readFileSync(path.join(site, file.slice(0, -3)));
    const packed = fs.readFileSync(path.join(site, file));
    const unpacked = file.endsWith('.gz') ? zlib.gunzipSync(packed) : zlib.brotliDecompressSync(packed);
    assert.ok(unpacked.equals(original), `${file} is not its file`);
    assert.ok(packed.length < original.length, `${file} is not smaller`);
    ++compressed;
  }
  for (const file of ['index.html', 'sw.js'])
    for (const suffix of ['.gz', '.br']) assert.ok(files.includes(file + suffix), `no ${file}${suffix}`);
  assert.ok(compressed > 0);
});

// A small site for the servers' rules: a hashed script with both encodings,
// a directory, a dot file, and symbolic links in and out of the site.
let fixture, outside, servers = [];
const script = 'console.log("the script");\n'.repeat(40);
before(async () => {
  fixture = fs.mkdtempSync(path.join(os.tmpdir(), 'vesk-site-'));
  outside = fs.mkdtempSync(path.join(os.tmpdir(), 'vesk-outside-'));
  fs.writeFileSync(path.join(outside, 'secret.txt'), 'not to be served\n');
  fs.writeFileSync(path.join(fixture, 'index.html'), '<!doctype html><title>fixture</title>\n');
  fs.writeFileSync(path.join(fixture, 'page.0123456789.js'), script);
  fs.writeFileSync(path.join(fixture, 'page.0123456789.js.gz'), zlib.gzipSync(script));
  fs.writeFileSync(path.join(fixture, 'page.0123456789.js.br'), zlib.brotliCompressSync(script));
  fs.mkdirSync(path.join(fixture, 'issue'));
  fs.writeFileSync(path.join(fixture, 'issue/index.html'), 'the issue\n');
  fs.writeFileSync(path.join(fixture, '.hidden'), 'a dot file\n');
  fs.symlinkSync(path.join(outside, 'secret.txt'), path.join(fixture, 'secret.txt'));
  fs.symlinkSync(outside, path.join(fixture, 'out'));
  servers = [['make serve', await serve(fixture)], ['nginx', await serveWithNginx(fixture)]];
});

after(async () => {
  for (const [, server] of servers) await server.close();
  for (const dir of [fixture, outside]) if (dir) fs.rmSync(dir, { recursive: true, force: true });
});

const request = (server, file, options = {}) => fetch(new URL(file, server.url), { redirect: 'manual', ...options });
// Node's fetch takes the encoded body apart itself: the body as sent is its length on the wire.
const lengthOf = (response) => Number(response.headers.get('content-length'));

test('both servers: encodings, validators, caching, redirects, ranges, methods, links', async (t) => {
  const plain = Buffer.from(script);
  for (const [name, server] of servers) {
    await t.test(name, async () => {
      const cases = [
        ['br', 'br', fs.statSync(path.join(fixture, 'page.0123456789.js.br')).size],
        ['gzip', 'gzip', fs.statSync(path.join(fixture, 'page.0123456789.js.gz')).size],
        ['identity', null, plain.length],
      ];
      for (const [accept, encoding, length] of cases) {
        if (name === 'nginx' && accept === 'br') continue;  // Debian's nginx has no brotli module
        const response = await request(server, 'page.0123456789.js', { headers: { 'accept-encoding': accept } });
        assert.equal(response.status, 200, accept);
        assert.equal(response.headers.get('content-encoding'), encoding, accept);
        assert.equal(lengthOf(response), length, accept);
        assert.equal(await response.text(), script, `${accept}: the body`);
        assert.match(response.headers.get('cache-control'), /max-age=31536000/, 'a hashed name is kept');
        assert.match(response.headers.get('content-type'), /javascript/);
        assert.match(response.headers.get('vary') || '', /Accept-Encoding/i);
      }

      const first = await request(server, 'index.html', { headers: { 'accept-encoding': 'identity' } });
      assert.equal(first.headers.get('cache-control'), 'no-cache', 'index.html is revalidated');
      const etag = first.headers.get('etag'), modified = first.headers.get('last-modified');
      assert.ok(etag && modified, 'validators');
      await first.arrayBuffer();
      for (const headers of [{ 'if-none-match': etag }, { 'if-modified-since': modified }]) {
        const again = await request(server, 'index.html', { headers: { 'accept-encoding': 'identity', ...headers } });
        assert.equal(again.status, 304, JSON.stringify(headers));
      }

      const head = await request(server, 'page.0123456789.js', { method: 'HEAD', headers: { 'accept-encoding': 'identity' } });
      assert.equal(head.status, 200);
      assert.equal(lengthOf(head), plain.length, 'HEAD gives the length');
      assert.equal((await head.arrayBuffer()).byteLength, 0, 'and no body');

      const part = await request(server, 'page.0123456789.js', { headers: { range: 'bytes=10-29', 'accept-encoding': 'identity' } });
      assert.equal(part.status, 206);
      assert.equal(part.headers.get('content-range'), `bytes 10-29/${plain.length}`);
      assert.equal(await part.text(), script.slice(10, 30));
      const beyond = await request(server, 'page.0123456789.js', { headers: { range: `bytes=${plain.length + 5}-`, 'accept-encoding': 'identity' } });
      assert.equal(beyond.status, 416);

      const directory = await request(server, 'issue');
      assert.equal(directory.status, 301);
      assert.equal(new URL(directory.headers.get('location'), server.url).pathname, '/issue/');
      assert.equal(await (await request(server, 'issue/')).text(), 'the issue\n');

      for (const method of ['POST', 'PUT', 'DELETE'])
        assert.equal((await request(server, 'index.html', { method })).status, 405, method);
      for (const file of ['secret.txt', 'out/secret.txt', '.hidden', '%2e%2e/' + path.basename(outside) + '/secret.txt'])
        assert.ok([403, 404, 400].includes((await request(server, file)).status), `${file} is not served`);
    });
  }
});

test('the built site is served with the types a browser needs', async () => {
  const page = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  const table = JSON.parse(/id="site-files">(.*?)<\/script>/.exec(page)[1]);
  const manifest = /rel="manifest" href="([^"]+)"/.exec(page)[1];
  const nginx = await serveWithNginx(site);
  const own = await serve(site);
  try {
    for (const server of [own, nginx])
      for (const [file, type] of [[table.wasm, 'application/wasm'], [manifest, 'application/manifest+json'], ['', 'text/html']]) {
        const response = await request(server, file);
        assert.equal(response.status, 200, file);
        assert.ok(response.headers.get('content-type').startsWith(type), `${file}: ${response.headers.get('content-type')}`);
        await response.arrayBuffer();
      }
  } finally {
    await nginx.close();
    await own.close();
  }
});
