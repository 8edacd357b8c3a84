#!/usr/bin/env node
// Checks the screens in content/art against the fixed rows, columns and attributes they must keep.
// Usage: node check.js [DIR]   (default ../../content/art); exit status 1 on any failure.
'use strict';
const fs = require('fs');
const path = require('path');
const { Screen, CLEAR_ATTR } = require('./lib');
const viewer = require('./viewer');

const problems = [];
const fail = (file, msg) => problems.push(`${file}: ${msg}`);
const hex = (v) => '0x' + v.toString(16).toUpperCase().padStart(2, '0');

function each(s, fn) { for (let r = 1; r <= 25; r++) for (let c = 1; c <= 80; c++) fn(c, r, s.get(c, r)); }

function cleared(file, s, inArea) {
  each(s, (c, r, v) => {
    if (inArea(c, r) && (v.ch !== 32 || v.attr !== CLEAR_ATTR)) {
      fail(file, `row ${r} column ${c} must stay cleared, holds ${hex(v.ch)}/${hex(v.attr)}`);
    }
  });
}

function drawnRows(file, s, first, last) {
  for (const r of [first, last]) {
    let any = false;
    for (let c = 1; c <= 80; c++) { const v = s.get(c, r); if (v.ch !== 32 || v.attr !== CLEAR_ATTR) any = true; }
    if (!any) fail(file, `row ${r} should be drawn but is blank`);
  }
}

function attrsIn(file, s, inArea, allowed, what) {
  each(s, (c, r, v) => {
    if (inArea(c, r) && !allowed.includes(v.attr)) fail(file, `row ${r} column ${c}: attribute ${hex(v.attr)} is not one of ${what}`);
  });
}

function blink(file, s, expectRow, expectCount) {
  const cells = [];
  each(s, (c, r, v) => { if (v.attr & 0x80) cells.push([c, r]); });
  if (!expectRow) { if (cells.length) fail(file, `${cells.length} blinking cells, first at row ${cells[0][1]} column ${cells[0][0]}`); return; }
  if (cells.length !== expectCount) fail(file, `${cells.length} blinking cells, ${expectCount} wanted`);
  if (cells.some(([, r]) => r !== expectRow)) fail(file, `a blinking cell outside row ${expectRow}`);
  if (cells.length && cells[cells.length - 1][0] - cells[0][0] + 1 !== cells.length) fail(file, 'the blinking cells are not one run');
}

function main(dir) {
  const load = (f) => {
    const p = path.join(dir, f);
    if (!fs.existsSync(p)) { fail(f, `missing (looked for ${p})`); return null; }
    const size = fs.statSync(p).size;
    if (size !== 4000) { fail(f, `${size} bytes, 4000 wanted`); return null; }
    return Screen.load(p);
  };
  const bg = load('BACKGRND.bin');
  if (bg) {
    const map = (c, r) => r >= 3 && r <= 18 && c >= 3 && c <= 78;
    const news = (c, r) => r >= 19 && r <= 23 && c >= 10 && c <= 69;
    cleared('BACKGRND.bin', bg, (c, r) => !map(c, r) && !news(c, r));
    attrsIn('BACKGRND.bin', bg, map, [0x02, 0x0A, 0x2A, 0x12, 0x19, 0x1A], '0x02 0x0A 0x2A 0x12 0x19 0x1A');
    attrsIn('BACKGRND.bin', bg, news, [0x07, 0x08, 0x0F, 0x78, 0x7F], '0x07 0x08 0x0F 0x78 0x7F');
    drawnRows('BACKGRND.bin', bg, 3, 23);
    blink('BACKGRND.bin', bg, 0);
  }
  const vw = load('VIEWER.bin');
  if (vw) {
    cleared('VIEWER.bin', vw, (c, r) => r >= 6);
    const want = viewer();
    each(vw, (c, r, v) => {
      const w = want.get(c, r);
      if (v.ch !== w.ch || v.attr !== w.attr) fail('VIEWER.bin', `row ${r} column ${c}: ${hex(v.ch)}/${hex(v.attr)}, the frame has ${hex(w.ch)}/${hex(w.attr)}`);
    });
    blink('VIEWER.bin', vw, 0);
  }
  const a1 = load('ANSI_AD1.bin');
  if (a1) { cleared('ANSI_AD1.bin', a1, (c, r) => r >= 24); drawnRows('ANSI_AD1.bin', a1, 1, 23); blink('ANSI_AD1.bin', a1, 0); }
  const a2 = load('ANSI_AD2.bin');
  if (a2) { cleared('ANSI_AD2.bin', a2, (c, r) => r <= 3 || r >= 21); drawnRows('ANSI_AD2.bin', a2, 4, 20); blink('ANSI_AD2.bin', a2, 0); }
  const a3 = load('ANSI_AD3.bin');
  if (a3) { cleared('ANSI_AD3.bin', a3, (c, r) => r >= 24); drawnRows('ANSI_AD3.bin', a3, 1, 23); blink('ANSI_AD3.bin', a3, 9, 10); }
  for (const p of problems) console.error(p);
  console.log(problems.length ? `${problems.length} problems` : 'all five screens keep their fixed rows, cells and attributes');
  process.exit(problems.length ? 1 : 0);
}

if (process.argv[2] === '--help') console.log('usage: node check.js [DIR]');
else main(process.argv[2] || path.join(__dirname, '..', '..', 'content', 'art'));
