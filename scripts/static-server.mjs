// A static file server for the browser edition, on the loopback address only.
// It serves a site as a CDN would: the .br or .gz file beside a file when the
// browser accepts it, validators (ETag, Last-Modified), long caching for the
// content-hashed names and revalidation for the rest, /dir to /dir/, HEAD and
// single ranges; nothing outside the site, no dot files, no listings.
// As a command: node scripts/static-server.mjs [DIRECTORY [PORT]] (default build-web, 8080).
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
};

// A content-hashed name (page.0123456789.js): the same name is always the same bytes.
export const HASHED_NAME = /\.[0-9a-f]{10}\.[^./]+$/;
const encodings = [['br', '.br'], ['gzip', '.gz']];

// The encodings the request accepts (q > 0), from Accept-Encoding.
function accepted(header = '') {
  const names = new Set();
  for (const part of header.split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) names.add(name);
  }
  return names;
}

// The one range of a Range header over `size` bytes: [first, last], 'bad' when
// it cannot be met, null when there is none or it is not one this server serves.
function range(header, size) {
  const match = /^bytes=(\d*)-(\d*)$/.exec(header || '');
  if (!match || (match[1] === '' && match[2] === '')) return null;
  let first, last;
  if (match[1] === '') {
    first = Math.max(0, size - Number(match[2]));
    last = size - 1;
  } else {
    first = Number(match[1]);
    last = match[2] === '' ? size - 1 : Math.min(Number(match[2]), size - 1);
  }
  return first > last || first >= size ? 'bad' : [first, last];
}

// The file the request names, inside the site once symbolic links are resolved:
// { file, stat } or { redirect } or { status }.
function resolve(base, pathname) {
  if (pathname.includes('\0')) return { status: 400 };
  const parts = pathname.split('/').filter(Boolean);
  if (parts.some((part) => part.startsWith('.'))) return { status: 404 };
  let file = path.join(base, ...parts);
  let real;
  try {
    real = fs.realpathSync(file);
  } catch {
    return { status: 404 };
  }
  if (real !== base && !real.startsWith(base + path.sep)) return { status: 404 };
  let stat = fs.statSync(real);
  if (stat.isDirectory()) {
    if (!pathname.endsWith('/')) return { redirect: `${pathname}/` };
    file = path.join(real, 'index.html');
    try {
      real = fs.realpathSync(file);
      stat = fs.statSync(real);
    } catch {
      return { status: 404 };
    }
    if (!real.startsWith(base + path.sep)) return { status: 404 };
  }
  return stat.isFile() ? { file: real, stat } : { status: 404 };
}

// The representation to send: the file itself or the compressed one beside it.
function representation(base, file, stat, acceptEncoding) {
  const wanted = accepted(acceptEncoding);
  for (const [name, suffix] of encodings) {
    if (!wanted.has(name)) continue;
    try {
      const real = fs.realpathSync(file + suffix);
      const encodedStat = fs.statSync(real);
      if (real.startsWith(base + path.sep) && encodedStat.isFile()) return { file: real, stat: encodedStat, encoding: name };
    } catch {
      // not there
    }
  }
  return { file, stat, encoding: null };
}

function handle(base, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { allow: 'GET, HEAD', 'content-length': 0 }).end();
    return;
  }
  let url;
  try {
    url = new URL(request.url, 'http://localhost');
    url.decoded = decodeURIComponent(url.pathname);
  } catch {
    response.writeHead(400, { 'content-length': 0 }).end();
    return;
  }
  const found = resolve(base, url.decoded);
  if (found.redirect) {
    response.writeHead(301, { location: url.pathname + '/' + url.search, 'content-length': 0 }).end();
    return;
  }
  if (found.status) {
    const body = found.status === 404 ? 'not found\n' : 'bad request\n';
    response.writeHead(found.status, { 'content-type': 'text/plain', 'content-length': body.length });
    response.end(request.method === 'HEAD' ? undefined : body);
    return;
  }
  const sent = representation(base, found.file, found.stat, request.headers['accept-encoding']);
  const { size, mtime } = sent.stat;
  const etag = `"${size.toString(16)}-${Math.floor(mtime.getTime()).toString(16)}${sent.encoding ? `-${sent.encoding}` : ''}"`;
  const headers = {
    'content-type': types[path.extname(found.file)] || 'application/octet-stream',
    'cache-control': HASHED_NAME.test(found.file) ? 'public, max-age=31536000, immutable' : 'no-cache',
    'last-modified': mtime.toUTCString(),
    etag,
    vary: 'Accept-Encoding',
    'accept-ranges': 'bytes',
  };
  if (sent.encoding) headers['content-encoding'] = sent.encoding;

  const match = request.headers['if-none-match'];
  const since = Date.parse(request.headers['if-modified-since'] || '');
  const unchanged = match !== undefined
    ? match.split(',').some((tag) => tag.trim().replace(/^W\//, '') === etag || tag.trim() === '*')
    : !Number.isNaN(since) && Math.floor(mtime.getTime() / 1000) <= Math.floor(since / 1000);
  if (unchanged) {
    delete headers['content-type'];
    response.writeHead(304, headers).end();
    return;
  }

  const ifRange = request.headers['if-range'];
  const wanted = ifRange === undefined || ifRange === etag ? range(request.headers.range, size) : null;
  if (wanted === 'bad') {
    response.writeHead(416, { 'content-range': `bytes */${size}`, 'content-length': 0 }).end();
    return;
  }
  let status = 200, first = 0, last = size - 1;
  if (wanted) {
    [first, last] = wanted;
    status = 206;
    headers['content-range'] = `bytes ${first}-${last}/${size}`;
  }
  headers['content-length'] = size === 0 ? 0 : last - first + 1;
  response.writeHead(status, headers);
  if (request.method === 'HEAD' || size === 0) {
    response.end();
    return;
  }
  fs.createReadStream(sent.file, { start: first, end: last })
    .on('error', () => response.destroy())
    .pipe(response);
}

// Serves the files under `root`. Resolves to { server, url, close() } once it listens.
// `options.before(request, response)` may answer a request first (true when it did).
export function serve(root, port = 0, options = {}) {
  const base = fs.realpathSync(path.resolve(root));
  const server = http.createServer((request, response) => {
    try {
      if (options.before?.(request, response)) return;
      handle(base, request, response);
    } catch {
      if (!response.headersSent) response.writeHead(500, { 'content-length': 0 });
      response.end();
    }
  });
  return new Promise((resolvePromise, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const url = `http://127.0.0.1:${server.address().port}/`;
      resolvePromise({ server, url, close: () => new Promise((done) => { server.closeAllConnections?.(); server.close(done); }) });
    });
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const root = process.argv[2] || 'build-web';
  const port = Number(process.argv[3] || 8080);
  if (!fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`static-server: no ${path.join(root, 'index.html')}: run make web first`);
    process.exit(1);
  }
  const { url } = await serve(root, port);
  console.log(`Serving ${root} at ${url} (Ctrl-C ends)`);
}
