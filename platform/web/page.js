// The page of the browser edition: the VGA's screen on a canvas, the keys, the
// wheel and the touch keys, and the runs of the magazine, each in a fresh
// module (createVesk1, from vesk1.js). The module calls Module.page.
'use strict';

(() => {
  const TEXT_WIDTH = 720, TEXT_HEIGHT = 400;   // 80x25 cells of 9x16 pixels
  const VGA_WIDTH = 320, VGA_HEIGHT = 200;     // mode 13h, shown at 4:3
  const CELL_WIDTH = 9, CELL_HEIGHT = 16;
  const REFRESH_HZ = 70;                       // the VGA's frame rate in both modes
  const RETRACE_MS = 1000 / REFRESH_HZ;
  const FILL = 0.9;                            // whole steps that fill less of the window give way to one smooth step
  const BLINK_MS = 16 * 1000 / REFRESH_HZ;     // blinking characters: 16 frames on, 16 off
  const CURSOR_MS = 8 * 1000 / REFRESH_HZ;     // the cursor: 8 frames on, 8 off
  const WHEEL_LINE_PX = 40;                    // wheel travel that scrolls one line
  const WHEEL_PAGE_LINES = 19;                 // the article viewer's page
  // The published names of the module's files (index.html, made by scripts/web-site.mjs).
  const SITE_FILES = JSON.parse(document.getElementById('site-files').textContent);

  const canvas = document.getElementById('screen');
  const frame = document.getElementById('frame');
  const mirror = window.VeskMirror.create({
    canvas, layer: document.getElementById('text'), structure: document.getElementById('structure'),
    live: document.getElementById('announce'),
  });
  const places = window.VeskPlaces.create({
    send: (key) => sendKey(key, 0),
    articleLine: () => (module ? module._vesk_article_line() : -1),
  });
  const reducedMotion = window.matchMedia ? window.matchMedia('(prefers-reduced-motion: reduce)') : { matches: false };
  const context = canvas.getContext('2d', { alpha: false });
  const endedLine = document.getElementById('ended');
  const bar = document.getElementById('bar');
  const crispButton = document.getElementById('crisp');
  const fullButton = document.getElementById('full');
  const againButton = document.getElementById('again');
  const touchKeys = document.getElementById('touch-keys');

  function offscreen(width, height) {
    const c = document.createElement('canvas');
    c.width = width;
    c.height = height;
    return c;
  }

  // What the screen shows, drawn onto the canvas at the current scale.
  const screen = {
    mode: 'text',
    glyphsOn: offscreen(TEXT_WIDTH, TEXT_HEIGHT),
    glyphsOff: offscreen(TEXT_WIDTH, TEXT_HEIGHT),
    picture: offscreen(VGA_WIDTH, VGA_HEIGHT),
    blinking: false,
    cursor: null,
    timer: 0,

    text(onImage, offImage, blinking, cursor) {
      this.mode = 'text';
      this.glyphsOn.getContext('2d').putImageData(onImage, 0, 0);
      if (blinking) this.glyphsOff.getContext('2d').putImageData(offImage, 0, 0);
      this.blinking = blinking;
      this.cursor = cursor.first >= 0 ? cursor : null;
      this.draw();
    },

    blankText() {
      const c = this.glyphsOn.getContext('2d');
      c.fillStyle = '#000';
      c.fillRect(0, 0, TEXT_WIDTH, TEXT_HEIGHT);
      this.mode = 'text';
      this.blinking = false;
      this.cursor = null;
      this.draw();
    },

    showPicture(image) {
      this.mode = 'picture';
      this.picture.getContext('2d').putImageData(image, 0, 0);
      this.draw();
    },

    draw() {
      const width = canvas.width, height = canvas.height;
      context.imageSmoothingEnabled = false;
      context.fillStyle = '#000';
      context.fillRect(0, 0, width, height);
      const now = performance.now();
      if (this.mode === 'picture') {
        const pictureWidth = Math.round(height * 4 / 3);
        context.drawImage(this.picture, Math.round((width - pictureWidth) / 2), 0, pictureWidth, height);
      } else {
        // Without motion, blinking cells and the cursor are shown steady.
        const steady = reducedMotion.matches;
        const glyphsShown = !this.blinking || steady || Math.floor(now / BLINK_MS) % 2 === 0;
        context.drawImage(glyphsShown ? this.glyphsOn : this.glyphsOff, 0, 0, width, height);
        if (this.cursor && (steady || Math.floor(now / CURSOR_MS) % 2 === 0)) this.drawCursor(width / TEXT_WIDTH, height / TEXT_HEIGHT);
      }
      this.scheduleBlink(now);
    },

    drawCursor(sx, sy) {
      const { col, row, first, last, rgb } = this.cursor;
      const x = Math.round((col - 1) * CELL_WIDTH * sx), y = Math.round(((row - 1) * CELL_HEIGHT + first) * sy);
      context.fillStyle = '#' + rgb.toString(16).padStart(6, '0');
      context.fillRect(x, y, Math.round(col * CELL_WIDTH * sx) - x,
                       Math.round(((row - 1) * CELL_HEIGHT + last + 1) * sy) - y);
    },

    // Timers only while something on the screen blinks.
    scheduleBlink(now) {
      clearTimeout(this.timer);
      this.timer = 0;
      if (this.mode !== 'text' || (!this.blinking && !this.cursor) || reducedMotion.matches) return;
      const period = this.cursor ? CURSOR_MS : BLINK_MS;
      const next = (Math.floor(now / period) + 1) * period;
      this.timer = setTimeout(() => this.draw(), next - now + 1);
    },

    // The largest whole step of device pixels that fits the window, so that every
    // pixel of the screen is the same square of them; where that leaves much of
    // the window unused (or even 1 does not fit), one smooth step to fill its
    // width or height, unless the reader chose sharp pixels. Never larger than
    // the window at any device pixel ratio.
    layout() {
      const reserved = bar.offsetHeight + 8 +
                       (document.body.classList.contains('touch') ? touchKeys.offsetHeight + 12 : 0);
      const ratio = window.devicePixelRatio || 1;
      const width = document.documentElement.clientWidth || window.innerWidth;
      const fit = Math.max(Math.min(width / TEXT_WIDTH, (window.innerHeight - reserved) / TEXT_HEIGHT), 0.05);
      const whole = Math.floor(fit * ratio + 1e-9);
      const sharp = whole >= 1 && (view.crisp || whole / (fit * ratio) >= FILL - 1e-9);
      const scale = sharp ? whole : fit * ratio;  // device pixels a pixel of the screen
      canvas.width = Math.max(1, Math.floor(TEXT_WIDTH * scale + 1e-6));
      canvas.height = Math.max(1, Math.floor(TEXT_HEIGHT * scale + 1e-6));
      canvas.style.width = `${canvas.width / ratio}px`;
      canvas.style.height = `${canvas.height / ratio}px`;
      canvas.dataset.fit = sharp ? 'whole' : 'smooth';
      mirror.fit();
      this.draw();
    },
  };

  // The reader's choice of view, kept for the next visit: sharp pixels (whole steps only) or filling the window.
  const view = {
    crisp: false,
    load() {
      try {
        this.crisp = localStorage.getItem('vesk-view') === 'crisp';
      } catch {
        // no storage: the default
      }
      crispButton.setAttribute('aria-pressed', String(this.crisp));
    },
    toggle() {
      this.crisp = !this.crisp;
      try {
        localStorage.setItem('vesk-view', this.crisp ? 'crisp' : 'fill');
      } catch {
        // kept for this visit only
      }
      crispButton.setAttribute('aria-pressed', String(this.crisp));
      screen.layout();
    },
  };
  view.load();

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen().catch(() => {});
  }
  if (!document.documentElement.requestFullscreen) fullButton.hidden = true;

  // The VGA's vertical retrace, 70 times a second whatever the display's rate;
  // none in a hidden tab, where nothing is shown.
  let retraceDue = 0;
  function nextRetrace() {
    return new Promise((resolve) => {
      const wait = () => {
        const now = performance.now();
        retraceDue = Math.max(retraceDue + RETRACE_MS, now);
        setTimeout(resolve, retraceDue - now);
      };
      if (!document.hidden) {
        wait();
        return;
      }
      document.addEventListener('visibilitychange', function shown() {
        if (document.hidden) return;
        document.removeEventListener('visibilitychange', shown);
        retraceDue = 0;
        wait();
      });
    });
  }

  // The issue's files, fetched once: the title picture while the module loads,
  // the articles and the menus' pictures once the first screen is shown; keys
  // typed before they are in wait for them. Each run gets its own copy in
  // /issue of its in-memory file system, where it renames them.
  const fetchFiles = (table) => Promise.all(Object.entries(table).map(async ([name, url]) => {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
    return [name, new Uint8Array(await response.arrayBuffer())];
  }));
  const issueFiles = fetchFiles(SITE_FILES.issue);
  let laterFiles = null, laterIn = false;
  const laterLoaded = new Map();

  // After the first screen: the rest of the issue, and the service worker that keeps the site offline.
  function afterFirstScreen() {
    if (laterFiles) return;
    laterFiles = fetchFiles(SITE_FILES.later).then((files) => {
      for (const [name, bytes] of files) {
        laterLoaded.set(name, bytes);
        if (module) module.FS.writeFile(`/issue/${name}`, bytes);
      }
    }, (error) => console.error(`The issue's files could not be loaded: ${error.message}`))
      .finally(() => {
        laterIn = true;
        wakeReader();
      });
    if ('serviceWorker' in navigator && location.protocol !== 'file:')
      navigator.serviceWorker.register('sw.js').catch(() => {});  // without it the page still works online
  }

  let module = null;       // the run in progress
  let state = 'loading';   // loading, running, ended
  let inputWaiters = [];
  let waits = 0;
  let audio = null;
  let firstText = true, firstPicture = true;

  function image(pointer, width, height) {
    const bytes = module.HEAPU8.slice(pointer, pointer + width * height * 4);
    return new ImageData(new Uint8ClampedArray(bytes.buffer), width, height);
  }

  function mark(name) {
    if (performance.mark) performance.mark(name);
  }

  // The calls of the module (platform/web/page_calls.cpp).
  const page = {
    showText(on, off, blinking, cursor, text, cells) {
      screen.text(image(on, TEXT_WIDTH, TEXT_HEIGHT), blinking ? image(off, TEXT_WIDTH, TEXT_HEIGHT) : null,
                  blinking, cursor);
      canvas.dataset.mode = 'text';
      const caption = places.observe(mirror.text(text, cells), 'text');
      if (caption) mirror.announce(caption);
      if (firstText) {
        mark('vesk-first-text');
        firstText = false;
        setTimeout(afterFirstScreen, 0);
      }
    },
    showPicture(rgba, drawn) {
      if (canvas.dataset.mode !== 'picture') {
        mirror.picture();
        const caption = places.observe(null, 'picture');
        if (caption) mirror.announce(`Picture: ${caption}`);
      }
      screen.showPicture(image(rgba, VGA_WIDTH, VGA_HEIGHT));
      canvas.dataset.frames = String(Number(canvas.dataset.frames || 0) + 1);
      canvas.dataset.mode = 'picture';
      if (drawn && firstPicture) {
        mark('vesk-first-picture');
        firstPicture = false;
        setTimeout(afterFirstScreen, 0);
      }
    },
    showBlankText() {
      screen.blankText();
      canvas.dataset.mode = 'text';
    },
    nextInput() {
      return new Promise((resolve) => inputWaiters.push(resolve));
    },
    nextFrame: nextRetrace,
    reducedMotion() {
      return reducedMotion.matches;
    },
    setWaiting(waiting) {
      canvas.setAttribute('aria-busy', String(!waiting));
      if (waiting) {
        canvas.dataset.waits = String(++waits);
        places.waiting();
      }
    },
    beep() {
      try {
        audio = audio || new AudioContext();
        const tone = audio.createOscillator(), gain = audio.createGain();
        tone.type = 'square';
        tone.frequency.value = 896;  // the BIOS bell
        gain.gain.value = 0.05;
        tone.connect(gain).connect(audio.destination);
        tone.start();
        tone.stop(audio.currentTime + 0.12);
      } catch (e) {
        // No sound: the beep is left out.
      }
    },
    ended(status, problem) {
      if (problem) console.error(`The magazine stopped: ${problem}`);
      state = 'ended';
      module = null;
      canvas.setAttribute('aria-busy', 'false');
      canvas.dataset.status = String(status);
      endedLine.hidden = false;
      screen.layout();
    },
  };

  // A key for the program: true when it gave PC key bytes (the page keeps it from the browser).
  function sendKey(key, modifiers) {
    if (state !== 'running' || !module) return false;
    // Called directly: while the program waits, ccall would hand back a promise.
    const size = module.lengthBytesUTF8(key) + 1, text = module._malloc(size);
    if (!text) return false;
    module.stringToUTF8(key, text, size);
    const count = module._vesk_key(text, modifiers);
    module._free(text);
    if (count === 0) return false;
    wakeReader();
    return true;
  }

  // The program reads the keys typed, once the whole issue is in.
  function wakeReader() {
    if (!laterIn) return;
    const waiters = inputWaiters;
    inputWaiters = [];
    for (const resolve of waiters) resolve();
  }

  let runs = 0;
  function start() {
    if (state === 'running') return;
    // Read again: from the start, not at the place the last run left.
    if (runs++ > 0 && location.hash) history.replaceState(null, '', location.pathname + location.search);
    state = 'loading';
    endedLine.hidden = true;
    inputWaiters = [];
    delete canvas.dataset.status;
    screen.layout();
    // The object handed to the factory is the module itself; main starts right
    // after onRuntimeInitialized, before the factory's promise settles.
    const instance = {
      page,
      printErr: (text) => console.error(text),
      locateFile: (name) => (name.endsWith('.wasm') ? SITE_FILES.wasm : name),
      preRun: [() => {
        instance.addRunDependency('issue');
        issueFiles.then((files) => {
          instance.FS.mkdir('/issue');
          for (const [name, bytes] of [...files, ...laterLoaded]) instance.FS.writeFile(`/issue/${name}`, bytes);
          instance.removeRunDependency('issue');
        }, (error) => {
          console.error(`The issue's files could not be loaded: ${error.message}`);
          page.ended(1, '');
        });
      }],
      onRuntimeInitialized() {
        module = instance;
        state = 'running';
        places.start(JSON.parse(instance.UTF8ToString(instance._vesk_contents())));
      },
    };
    createVesk1(instance).catch((error) => {
      console.error(`The magazine could not be loaded: ${error}`);
      page.ended(1, '');
    });
  }

  window.addEventListener('keydown', (event) => {
    if (state === 'ended') {
      if (event.key === 'Enter' && !event.repeat) {
        event.preventDefault();
        start();
      }
      return;
    }
    if (event.isComposing) return;
    const modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) | (event.metaKey ? 8 : 0);
    if (sendKey(event.key, modifiers)) event.preventDefault();
  });

  // The wheel scrolls like the arrow keys.
  let wheelTravel = 0;
  frame.addEventListener('wheel', (event) => {
    event.preventDefault();
    const unit = event.deltaMode === 1 ? WHEEL_LINE_PX : event.deltaMode === 2 ? WHEEL_LINE_PX * WHEEL_PAGE_LINES : 1;
    wheelTravel += event.deltaY * unit;
    while (Math.abs(wheelTravel) >= WHEEL_LINE_PX) {
      const down = wheelTravel > 0;
      wheelTravel -= down ? WHEEL_LINE_PX : -WHEEL_LINE_PX;
      sendKey(down ? 'ArrowDown' : 'ArrowUp', 0);
    }
  }, { passive: false });

  // The touch keys, shown once the screen is touched or where the pointer is coarse.
  function showTouchKeys() {
    if (document.body.classList.contains('touch')) return;
    document.body.classList.add('touch');
    screen.layout();
  }
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) showTouchKeys();
  window.addEventListener('touchstart', showTouchKeys, { passive: true });
  touchKeys.addEventListener('pointerdown', (event) => {
    const button = event.target.closest('button');
    if (!button) return;
    event.preventDefault();
    if (state === 'ended' && button.dataset.key === 'Enter') start();
    else sendKey(button.dataset.key, 0);
  });

  againButton.addEventListener('click', start);
  crispButton.addEventListener('click', () => view.toggle());
  fullButton.addEventListener('click', toggleFullScreen);
  frame.addEventListener('dblclick', toggleFullScreen);
  if (reducedMotion.addEventListener) reducedMotion.addEventListener('change', () => screen.draw());
  window.addEventListener('resize', () => screen.layout());
  start();
})();
