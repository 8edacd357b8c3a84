// Decoder of the crunched screen format, for cross-checks against screens/*.cpp.
'use strict';
const { Screen } = require('./lib');

function uncrunch(bytes) {
  const s = new Screen();
  let attr = 0, rowStart = 0, pos = 0;
  const put = (ch) => { if (pos < 2000) { s.ch[pos] = ch; s.attr[pos] = attr; } pos++; };
  for (let k = 0; k < bytes.length;) {
    const b = bytes[k++];
    if (b >= 32) put(b);
    else if (b < 16) attr = (attr & 0xF0) | b;
    else if (b < 24) attr = (attr & 0x8F) | ((b - 16) << 4);
    else if (b === 24) { rowStart += 80; pos = rowStart; }
    else if (b === 25) { const n = bytes[k++]; for (let i = 0; i <= n; i++) put(32); }
    else if (b === 26) { const n = bytes[k++], c = bytes[k++]; for (let i = 0; i <= n; i++) put(c); }
    else if (b === 27) attr ^= 0x80;
  }
  return s;
}

// Reads the byte array of a screens/*.cpp module (without its trailing zero byte).
function bytesOfCpp(text) {
  const body = text.slice(text.indexOf('{') + 1, text.indexOf('};'));
  const bytes = (body.match(/0x[0-9A-Fa-f]{2}/g) || []).map((h) => parseInt(h, 16));
  return bytes.slice(0, -1);
}

module.exports = { uncrunch, bytesOfCpp };
