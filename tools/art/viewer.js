// The article viewer's frame, rows 1-5: a light grey panel in a dark grey border,
// with the labels, the empty position gauge and the key help at their fixed places.
'use strict';
const { Screen } = require('./lib');

module.exports = function viewer() {
  const s = new Screen();
  const BORDER = 0x78, LABEL = 0x70, KEY = 0x7F, GAUGE = 0x03;
  s.put(1, 1, '█', 0x08);
  for (let c = 2; c <= 79; c++) s.put(c, 1, '▀', BORDER);
  s.put(80, 1, '█', BORDER);
  for (let r = 2; r <= 4; r++) {
    s.put(1, r, '█', BORDER);
    for (let c = 2; c <= 79; c++) s.put(c, r, ' ', LABEL);
    s.put(80, r, '█', BORDER);
  }
  s.text(3, 2, 'Title :', LABEL);
  s.text(51, 2, '0%', LABEL);
  for (let c = 54; c <= 73; c++) s.put(c, 2, '█', GAUGE);
  s.text(75, 2, '100%', LABEL);
  s.text(3, 3, 'Author:', LABEL);
  s.text(3, 4, 'Date  :', LABEL);
  s.put(34, 4, 0x18, KEY);
  s.text(35, 4, '/', LABEL);
  s.put(36, 4, 0x19, KEY);
  s.put(37, 4, ' ', KEY);
  s.text(38, 4, '- Scroll Up/Down', LABEL);
  s.text(56, 4, 'ESC ', KEY);
  s.text(60, 4, '- Quit to Main Menu', LABEL);
  s.put(1, 5, '█', BORDER);
  for (let c = 2; c <= 79; c++) s.put(c, 5, '▄', BORDER);
  s.put(80, 5, '█', BORDER);
  return s;
};
