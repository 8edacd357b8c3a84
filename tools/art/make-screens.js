#!/usr/bin/env node
// Writes the five built-in screens as 80x25 .bin cell files into content/art/.
// Usage: node make-screens.js [OUTDIR]   (default ../../content/art)
'use strict';
const path = require('path');
const fs = require('fs');

const SCREENS = {
  'BACKGRND.bin': './background',
  'VIEWER.bin': './viewer',
  'ANSI_AD1.bin': './ad1',
  'ANSI_AD2.bin': './ad2',
  'ANSI_AD3.bin': './ad3',
};

function main(argv) {
  if (argv[0] === '--help') { console.log('usage: node make-screens.js [OUTDIR]'); return; }
  const out = argv[0] || path.join(__dirname, '..', '..', 'content', 'art');
  fs.mkdirSync(out, { recursive: true });
  for (const [file, module] of Object.entries(SCREENS)) {
    require(module)().save(path.join(out, file));
    console.log('wrote ' + path.join(out, file));
  }
}

try { main(process.argv.slice(2)); } catch (e) { console.error('make-screens: ' + e.message); process.exit(1); }
