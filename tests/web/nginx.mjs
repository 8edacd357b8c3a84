// Debian's nginx serving a site for the browser tests: platform/web/nginx.conf
// on a free loopback port, in the foreground, with its logs and temporary
// files in a directory of its own. Resolves to { url, close() }.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const template = path.join(here, '../../platform/web/nginx.conf');

export function nginxPath() {
  for (const candidate of ['/usr/sbin/nginx', ...(process.env.PATH || '').split(path.delimiter).map((d) => path.join(d, 'nginx'))])
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch {
      // not here
    }
  return null;
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer().once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

async function answers(url, deadline) {
  while (Date.now() < deadline) {
    try {
      await fetch(url, { method: 'HEAD' });
      return true;
    } catch {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }
  return false;
}

export async function serveWithNginx(site) {
  const nginx = nginxPath();
  if (!nginx) throw new Error('no nginx (the Debian package nginx, in the [browser] list of scripts/debian-packages)');
  const prefix = fs.mkdtempSync(path.join(os.tmpdir(), 'vesk-nginx-'));
  const port = await freePort();
  const config = fs.readFileSync(template, 'utf8')
    .replaceAll('@PORT@', String(port)).replaceAll('@SITE@', fs.realpathSync(site)).replaceAll('@PREFIX@', prefix);
  fs.writeFileSync(path.join(prefix, 'nginx.conf'), config);
  // One process, so that it needs no user of its own to switch to.
  const child = spawn(nginx, ['-p', prefix, '-c', path.join(prefix, 'nginx.conf'), '-g', 'daemon off; master_process off;'],
                      { stdio: ['ignore', 'ignore', 'pipe'] });
  let errors = '';
  child.stderr.on('data', (data) => { errors += data; });
  const exited = new Promise((resolve) => child.once('exit', resolve));
  const url = `http://127.0.0.1:${port}/`;
  if (!(await answers(url, Date.now() + 10000))) {
    child.kill();
    await exited;
    const log = fs.existsSync(path.join(prefix, 'error.log')) ? fs.readFileSync(path.join(prefix, 'error.log'), 'utf8') : '';
    fs.rmSync(prefix, { recursive: true, force: true });
    throw new Error(`nginx did not start: ${errors}${log}`);
  }
  return {
    url,
    close: async () => {
      child.kill('SIGTERM');
      await exited;
      fs.rmSync(prefix, { recursive: true, force: true });
    },
  };
}
