// Rasterises the contiguous United States (us-atlas, U.S. Census Bureau outlines) onto a pixel grid.
'use strict';
const topojson = require('topojson-client');
const d3 = require('d3-geo');
const atlas = require('us-atlas/states-10m.json');

// Alaska, Hawaii and the territories are left out.
const LEFT_OUT = new Set(['02', '15', '60', '66', '69', '72', '78']);

function contiguousStates() {
  const geoms = atlas.objects.states.geometries.filter((g) => !LEFT_OUT.has(g.id));
  return topojson.merge(atlas, geoms);
}

// Projects the outline into the box [x0,y0]-[x1,y1] (pixels), each axis scaled on its own.
// Returns the outline's rings and a function that places any [longitude, latitude] the same way.
function projectInto(projectionName, box) {
  const land = contiguousStates();
  const projection = d3[projectionName]();
  if (projectionName === 'geoAlbers') projection.parallels([29.5, 45.5]).rotate([96, 0]).center([0, 38]);
  projection.fitSize([1000, 1000], land);
  const rings = [];
  for (const poly of land.coordinates) for (const ring of poly) rings.push(ring.map((p) => projection(p)));
  let minX = Infinity, minY = Infinity, maxX = -Infinity, maxY = -Infinity;
  for (const r of rings) for (const [x, y] of r) {
    minX = Math.min(minX, x); maxX = Math.max(maxX, x); minY = Math.min(minY, y); maxY = Math.max(maxY, y);
  }
  const [x0, y0, x1, y1] = box;
  const sx = (x1 - x0) / (maxX - minX), sy = (y1 - y0) / (maxY - minY);
  const place = ([x, y]) => [x0 + (x - minX) * sx, y0 + (y - minY) * sy];
  return { rings: rings.map((r) => r.map(place)), point: (lonLat) => place(projection(lonLat)) };
}

function projectedRings(projectionName, box) { return projectInto(projectionName, box).rings; }

// Even-odd scanline fill at pixel centres; returns a Uint8Array of width*height (1 = land).
function rasterise(rings, width, height) {
  const mask = new Uint8Array(width * height);
  for (let py = 0; py < height; py++) {
    const y = py + 0.5, xs = [];
    for (const r of rings) for (let k = 0; k < r.length - 1; k++) {
      const [ax, ay] = r[k], [bx, by] = r[k + 1];
      if ((ay <= y) !== (by <= y)) xs.push(ax + (y - ay) / (by - ay) * (bx - ax));
    }
    xs.sort((a, b) => a - b);
    for (let k = 0; k + 1 < xs.length; k += 2) {
      const from = Math.max(0, Math.ceil(xs[k] - 0.5)), to = Math.min(width - 1, Math.floor(xs[k + 1] - 0.5));
      for (let px = from; px <= to; px++) mask[py * width + px] = 1;
    }
  }
  return mask;
}

module.exports = { contiguousStates, projectInto, projectedRings, rasterise };
