// make preview's server: the site as make serve serves it (scripts/static-server.mjs), with the page
// told to load again whenever EVENTS_FILE changes. The file holds the address of what changed
// (#/articles/3, #/ads/1, #/pictures/2, or nothing for the whole issue), which the page opens.
// Usage: node scripts/preview-server.mjs DIRECTORY PORT EVENTS_FILE
import fs from 'node:fs';
import path from 'node:path';
import { serve } from './static-server.mjs';

const [root = 'build-web', port = '8080', eventsFile = path.join(root, '.preview')] = process.argv.slice(2);
const clients = new Set();

// The page's own script, added to index.html: on an event, the address of the change, loaded afresh.
const reloader = `<script>
new EventSource('/__preview/events').onmessage = (e) => {
  const address = e.data || location.hash;
  history.replaceState(null, '', location.pathname + location.search + address);
  location.reload();
};
</script>`;

function before(request, response) {
  const { pathname } = new URL(request.url, 'http://localhost');
  if (pathname === '/__preview/events') {
    response.writeHead(200, { 'content-type': 'text/event-stream', 'cache-control': 'no-store', connection: 'keep-alive' });
    response.write(': the page loads again when the issue is built again\n\n');
    clients.add(response);
    request.on('close', () => clients.delete(response));
    return true;
  }
  if (pathname === '/' || pathname === '/index.html') {
    const page = fs.readFileSync(path.join(root, 'index.html'), 'utf8');
    const body = page.includes('</body>') ? page.replace('</body>', `${reloader}\n</body>`) : page + reloader;
    response.writeHead(200, { 'content-type': 'text/html; charset=utf-8', 'cache-control': 'no-store' });
    response.end(request.method === 'HEAD' ? undefined : body);
    return true;
  }
  return false;
}

let last = fs.existsSync(eventsFile) ? fs.statSync(eventsFile).mtimeMs : 0;
fs.watchFile(eventsFile, { interval: 250 }, (stat) => {
  if (!stat.mtimeMs || stat.mtimeMs === last) return;
  last = stat.mtimeMs;
  const address = fs.readFileSync(eventsFile, 'utf8').trim();
  for (const client of clients) client.write(`data: ${address}\n\n`);
});

const { url } = await serve(root, Number(port), { before });
console.log(`Preview of ${root} at ${url}: it loads again on every change (Ctrl-C ends)`);
