// The text screen as real text in the page: a transparent copy of its 25 rows
// over the canvas (selectable, copyable, found by find-in-page), the menus and
// the exit box as what they are for screen readers, and a polite, throttled
// live region that says what changed. VeskMirror.read tells what a screen is
// from its text and colours; page.js and places.js use that too.
'use strict';

window.VeskMirror = (() => {
  const COLS = 80, ROWS = 25;
  const BLUE = 1, GREY = 7;
  const ANNOUNCE_MS = 500;  // at most one announcement this often; the last one wins
  const background = (attribute) => (attribute >> 4) & 7;

  // What a text screen is: the exit box, a section menu (with the menu bar), an
  // article, the menu bar, or another screen (an ad).
  function read(text, cells) {
    const rows = text.split('\n').map((row) => Array.from(row));
    const at = (row, col) => (rows[row] && rows[row][col]) || ' ';
    const attribute = (row, col) => cells[(row * COLS + col) * 2 + 1];
    const slice = (row, from, to = COLS) => (rows[row] || []).slice(from, to).join('');
    const screen = { kind: 'other', rows: rows.map((r) => r.join('')) };

    // The menu bar: the first row on grey, the chosen section on blue.
    const bar = rows[0] && [...Array(COLS).keys()].every((col) => [GREY, BLUE].includes(background(attribute(0, col))));
    if (bar) {
      const captions = slice(0, 0).split(/\s{2,}/).map((c) => c.trim()).filter(Boolean);
      const start = [...Array(COLS).keys()].find((col) => background(attribute(0, col)) === BLUE && at(0, col) !== ' ');
      const chosen = start === undefined ? '' : slice(0, start).split(/\s{2,}/)[0].trim();
      screen.bar = { captions, chosen: captions.indexOf(chosen), info: slice(24, 0).trim() };
      screen.kind = 'bar';
    }
    // A section menu: a double box on grey from the second row, the chosen item on blue.
    const left = rows[1] ? rows[1].indexOf('╔') : -1;
    if (screen.bar && left >= 0 && at(1, left + 1) === '═' && background(attribute(1, left)) === GREY) {
      const items = [];
      let chosen = -1;
      for (let row = 2; row < ROWS && at(row, left) === '║'; ++row) {
        if (background(attribute(row, left + 1)) === BLUE) chosen = items.length;
        items.push(slice(row, left + 1, left + 37).replace(/■/g, '').trim());
      }
      while (items.length && !items.at(-1)) items.pop();
      screen.menu = { items, chosen };
      screen.kind = 'menu';
    }
    // The exit box: a single box on blue, all of it, with its question.
    for (let row = 0; row < ROWS && !screen.dialog; ++row) {
      for (let col = rows[row].indexOf('┌'); col >= 0; col = rows[row].indexOf('┌', col + 1)) {
        const right = rows[row].indexOf('┐', col);
        if (right < col + 10 || slice(row, col + 1, right) !== '─'.repeat(right - col - 1)) continue;
        let bottom = row + 1;
        while (bottom < ROWS && at(bottom, col) === '│' && at(bottom, right) === '│') ++bottom;
        if (bottom === row + 1 || at(bottom, col) !== '└') continue;
        let blue = true;
        for (let r = row; r <= bottom; ++r)
          for (let c = col; c <= right; ++c) blue = blue && background(attribute(r, c)) === BLUE;
        const lines = [];
        for (let r = row + 1; r < bottom; ++r) {
          const line = slice(r, col + 1, right).trim();
          if (line) lines.push(line);
        }
        if (blue && lines.length) {
          screen.dialog = lines;
          screen.kind = 'exit';
          break;
        }
      }
    }
    // An article: its header (title, author, date) and the position bar, then its lines.
    if (screen.kind === 'other' && slice(1, 50, 52) === '0%' && slice(1, 74, 78) === '100%') {
      screen.kind = 'article';
      screen.article = {
        title: slice(1, 10, 50).trim(), author: slice(2, 10, 50).trim(), date: slice(3, 10, 50).trim(),
        lines: screen.rows.slice(5).map((r) => r.trimEnd()),
      };
    }
    return screen;
  }

  const element = (tag, attributes, text) => {
    const e = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes)) e.setAttribute(name, value);
    if (text !== undefined) e.textContent = text;
    return e;
  };

  // The mirror in the page: `layer` over the canvas, `structure` and `live` hidden from sight.
  function create({ canvas, layer, structure, live }) {
    const rows = [];
    for (let row = 0; row < ROWS; ++row) rows.push(layer.appendChild(element('div', { class: 'row' })));
    const measure = document.createElement('canvas').getContext('2d');
    let announced = '', pending = '', timer = 0, shown = '';

    function say(message) {
      pending = message;
      if (timer || pending === announced) return;
      live.textContent = announced = pending;
      timer = setTimeout(() => {
        timer = 0;
        if (pending !== announced) say(pending);
      }, ANNOUNCE_MS);
    }

    // The rows at the canvas's size: each character over its cell.
    function fit() {
      const width = canvas.getBoundingClientRect().width, height = canvas.getBoundingClientRect().height;
      const rowHeight = height / ROWS, cellWidth = width / COLS;
      const size = Math.max(1, rowHeight * 0.8);
      measure.font = `${size}px monospace`;
      const glyph = measure.measureText('M').width || size * 0.6;
      layer.style.font = `${size}px/${rowHeight}px monospace`;
      layer.style.letterSpacing = `${cellWidth - glyph}px`;
    }

    function structureOf(screen) {
      const parts = [];
      if (screen.bar) {
        const bar = element('div', { role: 'menubar', 'aria-label': 'Sections' });
        screen.bar.captions.forEach((caption, i) =>
          bar.appendChild(element('div', { role: 'menuitem', ...(i === screen.bar.chosen ? { 'aria-current': 'true' } : {}) }, caption)));
        parts.push(bar);
        if (screen.bar.info) parts.push(element('p', {}, screen.bar.info));
      }
      if (screen.menu) {
        const menu = element('div', { role: 'menu', 'aria-label': screen.bar.captions[screen.bar.chosen] || 'Menu' });
        screen.menu.items.forEach((item, i) =>
          menu.appendChild(element('div', { role: 'menuitem', ...(i === screen.menu.chosen ? { 'aria-current': 'true' } : {}) }, item)));
        parts.push(menu);
      }
      if (screen.dialog) parts.push(element('div', { role: 'alertdialog', 'aria-label': screen.dialog[0] }, screen.dialog.join(' ')));
      return parts;
    }

    function summary(screen) {
      const chosenOf = (list, i) => `${list[i]}, ${i + 1} of ${list.length}`;
      if (screen.kind === 'exit') return `Dialog: ${screen.dialog.join(' ')}`;
      if (screen.kind === 'menu' && screen.menu.chosen >= 0)
        return `${screen.bar.captions[screen.bar.chosen]} menu: ${chosenOf(screen.menu.items, screen.menu.chosen)}`;
      if (screen.kind === 'bar' && screen.bar.chosen >= 0)
        return `Menu bar: ${chosenOf(screen.bar.captions, screen.bar.chosen)}. ${screen.bar.info}`;
      if (screen.kind === 'article') return `Article: ${screen.article.title}. ${screen.article.author}, ${screen.article.date}`;
      return '';
    }

    return {
      fit,
      // A text screen: the rows, what it is, and what to say.
      text(text, cells) {
        const screen = read(text, cells);
        screen.rows.forEach((row, i) => {
          if (rows[i].textContent !== row) rows[i].textContent = row;
        });
        // Menus and the exit box are read from the structure; other screens from their rows.
        layer.setAttribute('aria-hidden', String(['bar', 'menu', 'exit'].includes(screen.kind)));
        const parts = structureOf(screen);
        const key = JSON.stringify([screen.bar, screen.menu, screen.dialog]);
        if (key !== shown) {
          structure.replaceChildren(...parts);
          shown = key;
        }
        const message = summary(screen);
        if (message) say(message);
        return screen;
      },
      // What a screen without menus is, told as it opens.
      announce(message) {
        say(message);
      },
      picture() {
        for (const row of rows) row.textContent = '';
        layer.setAttribute('aria-hidden', 'true');
        structure.replaceChildren();
        shown = '';
        say('Picture');
      },
    };
  }

  return { read, create };
})();
