// An address for every place a reader can be, and a history entry for each
// one opened: #/sections/2 (the menu bar at a section), #/sections/2/3 (its
// menu, the third item chosen), #/articles/10, #/articles/10/25 (from its
// 25th line), #/ads/1, #/pictures/3. The
// place is read from the screen (VeskMirror.read); an address is reached with
// the magazine's own keys, one at a time as the magazine waits for them, as a
// reader would type them.
'use strict';

window.VeskPlaces = (() => {
  const SECTIONS = 6;       // the menu bar's, the last of them Exit
  const MOST_KEYS = 80;     // a way to a place longer than this is given up
  const ITEM_KINDS = { article: 'articles', ad: 'ads', picture: 'pictures' };
  const VIEW_LINES = 19;    // the article viewer's page

  // `send`: types a key for the magazine; `articleLine`: the line the viewer shows at its top, 0 for the first.
  function create({ send, articleLine }) {
    let contents = null;
    let place = { kind: 'start' };  // where the reader is
    let lastMenu = null;              // the section menu seen last, and its chosen item
    let target = null, keysLeft = 0;  // the place being reached, and the keys it may take
    let lastLine = -1;                // the article's line before the last key on the way
    let inFlight = false;             // a key is on its way: the next is sent once the magazine waits again
    let scheduled = false;

    const itemAt = (section, item) => contents?.sections[section - 1]?.items[item - 1];
    const findItem = (kind, number) => {
      for (const [s, section] of (contents?.sections || []).entries())
        for (const [i, item] of section.items.entries())
          if (item.kind === kind && item.number === number) return { section: s + 1, item: i + 1 };
      return null;
    };
    const depth = (p) => ({ start: 0, bar: 1, exit: 1, menu: 2 })[p.kind] ?? 3;

    function addressOf(p) {
      if (p.kind === 'bar') return `#/sections/${p.section}`;
      if (p.kind === 'menu') return `#/sections/${p.section}/${p.item}`;
      if (p.kind === 'article' && p.line > 0) return `#/articles/${p.number}/${p.line + 1}`;
      if (ITEM_KINDS[p.kind]) return `#/${ITEM_KINDS[p.kind]}/${p.number}`;
      return null;
    }

    function parse(hash) {
      const parts = (hash || '').replace(/^#\/?/, '').split('/').filter(Boolean);
      const n = parts.slice(1).map(Number);
      if (!contents || n.some((v) => !Number.isInteger(v) || v < 1)) return null;
      if (parts[0] === 'sections' && n.length === 1 && n[0] <= SECTIONS) return { kind: 'bar', section: n[0] };
      if (parts[0] === 'sections' && n.length === 2 && itemAt(n[0], n[1])) return { kind: 'menu', section: n[0], item: n[1] };
      const kind = Object.keys(ITEM_KINDS).find((k) => ITEM_KINDS[k] === parts[0]);
      if (kind && (n.length === 1 || (kind === 'article' && n.length === 2))) {
        const where = findItem(kind, n[0]);
        if (where) return { kind, number: n[0], ...where, ...(kind === 'article' ? { line: (n[1] || 1) - 1 } : {}) };
      }
      return null;
    }

    // Where a screen puts the reader.
    function placeOf(screen, mode) {
      const sectionOf = (s) => s.bar.chosen + 1;
      if (mode === 'picture') {
        const item = lastMenu && itemAt(lastMenu.section, lastMenu.item);
        return item?.kind === 'picture' ? { kind: 'picture', number: item.number, ...lastMenu } : { kind: 'start' };
      }
      if (screen.kind === 'exit') return { kind: 'exit', section: SECTIONS };
      if (screen.kind === 'menu') return { kind: 'menu', section: sectionOf(screen), item: screen.menu.chosen + 1 };
      if (screen.kind === 'bar') return { kind: 'bar', section: sectionOf(screen) };
      if (screen.kind === 'article') {
        for (const [s, section] of (contents?.sections || []).entries())
          for (const [i, item] of section.items.entries())
            if (item.kind === 'article' && item.caption === screen.article.title)
              return { kind: 'article', number: item.number, section: s + 1, item: i + 1, line: Math.max(0, articleLine()) };
      }
      const item = lastMenu && itemAt(lastMenu.section, lastMenu.item);
      if (item?.kind === 'ad') return { kind: 'ad', number: item.number, ...lastMenu };
      return { kind: place.kind === 'start' ? 'start' : 'other' };
    }

    const same = (a, b) => addressOf(a) !== null && addressOf(a) === addressOf(b);

    // The next key on the way from `from` to `to`, or null where there is none.
    function nextKey(from, to) {
      if (same(from, to)) return null;
      if (from.kind === 'article' && to.kind === 'article' && from.number === to.number) {
        const lines = to.line - from.line;
        if (lines === 0 || from.line === lastLine) return null;  // there, or the viewer goes no further
        lastLine = from.line;
        if (Math.abs(lines) >= VIEW_LINES) return lines > 0 ? 'PageDown' : 'PageUp';
        return lines > 0 ? 'ArrowDown' : 'ArrowUp';
      }
      if (from.kind === 'start' || ITEM_KINDS[from.kind] || from.kind === 'other') return from.kind === 'start' ? 'x' : 'Escape';
      if (from.kind === 'exit') return 'n';
      const section = to.section;
      if (from.kind === 'menu') {
        if (from.section !== section || to.kind === 'bar') return 'Escape';
        const wanted = to.item;
        if (from.item !== wanted) return from.item < wanted ? 'ArrowDown' : 'ArrowUp';
        return to.kind === 'menu' ? null : 'Enter';
      }
      if (from.kind === 'bar') {
        if (from.section !== section) {
          const right = (section - from.section + SECTIONS) % SECTIONS;
          return right <= SECTIONS / 2 ? 'ArrowRight' : 'ArrowLeft';
        }
        return to.kind === 'bar' ? null : 'Enter';
      }
      return null;
    }

    function step() {
      if (!target || inFlight) return;
      const key = keysLeft-- > 0 ? nextKey(place, target) : null;
      if (key === null) {
        target = null;
        record(true);
        return;
      }
      inFlight = true;
      send(key);
    }

    // One key at a time, sent once the magazine is in its wait (not from inside its call).
    function schedule() {
      if (scheduled || !target) return;
      scheduled = true;
      setTimeout(() => {
        scheduled = false;
        step();
      }, 0);
    }

    // The address bar and the history follow the place: a place opened deeper
    // (a menu, an item) is a new entry, a move along the same level replaces it.
    function record(replace) {
      const address = addressOf(place);
      // Where the reader is, once there (for tests and the curious): empty on the way.
      document.documentElement.dataset.place = target ? '' : address || '';
      if (!address || address === location.hash) return;
      const state = { vesk: depth(place) };
      const shown = history.state?.vesk;  // undefined: the page's first place
      if (replace || shown === undefined || depth(place) <= shown) history.replaceState(state, '', address);
      else history.pushState(state, '', address);
    }

    function go(hash) {
      const wanted = parse(hash);
      if (!wanted || same(wanted, place)) return;
      target = wanted;
      keysLeft = MOST_KEYS;
      lastLine = -1;
      document.documentElement.dataset.place = '';
    }

    window.addEventListener('hashchange', () => {
      if (location.hash === addressOf(place)) return;
      go(location.hash);
      schedule();
    });

    return {
      // A new run of the magazine with its content table; the address is reached once it waits.
      start(table) {
        contents = table;
        place = { kind: 'start' };
        lastMenu = null;
        target = null;
        inFlight = false;
        go(location.hash);
      },
      // What the screen shows now; for an ad or a picture, the caption of its item.
      observe(screen, mode) {
        place = placeOf(screen, mode);
        if (place.kind === 'menu') lastMenu = { section: place.section, item: place.item };
        // There: a picture that moves waits for no key, so this is where a way to it ends.
        const arrived = target !== null && same(place, target);
        if (arrived) target = null;
        if (!target) record(arrived);
        return place.kind === 'ad' || place.kind === 'picture' ? itemAt(place.section, place.item)?.caption : undefined;
      },
      // The magazine waits for a key: the next one on the way, once it is in its wait.
      waiting() {
        inFlight = false;
        schedule();
      },
      addressOf: () => addressOf(place),
    };
  }

  return { create };
})();
