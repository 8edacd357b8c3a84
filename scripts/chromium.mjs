// Debian's Chromium under Playwright, headless, with nothing fetched in the
// background. Its sandbox cannot start as root, so root runs it without.
import fs from 'node:fs';
import path from 'node:path';

export function chromiumPath() {
  for (const dir of (process.env.PATH || '').split(path.delimiter))
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  return null;
}

// `args`: more switches (--disable-frame-rate-limit for the clock's figures).
export function launchChromium(chromium, args = []) {
  const executablePath = chromiumPath();
  if (!executablePath) throw new Error('no chromium on PATH (the Debian package chromium)');
  const asRoot = process.getuid?.() === 0;
  return chromium.launch({
    executablePath,
    headless: true,
    chromiumSandbox: !asRoot,  // Playwright adds --no-sandbox when this is false
    args: ['--disable-gpu', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--no-first-run', ...args],
  });
}
