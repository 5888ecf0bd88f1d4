// Generates assets/map/world.json and assets/map/neighbours.json from the
// Natural Earth country outlines of the world-atlas package (1:50m TopoJSON).
// See README.md for the coordinate system and the object naming.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { COUNTRIES, PIECE_OVERRIDES, DROPPED_FEATURES, SEA_LINKS } from './table.mjs';
import { signedArea, simplifyArcIndices, refineSpan, crossingLines, poleOfInaccessibility, pointInRing } from './lib/geo.mjs';
import { extrudePiece, appendRibbon, pipeMesh, roundMesh } from './lib/mesh.mjs';
import { mapBinary, mapLevelsBinary } from './lib/binary.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const outDir = path.resolve(here, '../../assets/map');

// ---- Tuning
const UNITS_PER_DEGREE = 0.28;      // world about 100 units wide
const SIMPLIFY_DEGREES = 0.05;      // Douglas-Peucker tolerance on the outlines
// The game camera at its closest zoom (its tuning in src/session/MapScene.h): so high over
// the land, its vertical view so wide, looking so far down, on a screen 720 lines tall. The
// outline tolerance must stay within MAX_OUTLINE_PIXELS of that screen's middle: the
// coastline then reads as it does today at the closest zoom, and finer outlines would only
// add points. A content test holds the written tolerance to the game's own tuning.
const CLOSEST_VIEW = { height: 4.0, fieldOfViewDegrees: 55, pitchDegrees: 72, lines: 720 };
const MAX_OUTLINE_PIXELS = 2.5;
const MIN_PIECE_DEG2 = 0.4;         // islands smaller than this are left off
const LAND_DEPTH = 0.15;            // slab thickness below the land top (y = 0)
const STRIP_Y = 0.01;               // border strips float just above the land top
const COAST_WIDTH = 0.035;          // outer strip, lying inside the coast
const SHARED_WIDTH = 0.04;          // shared strip, centred on the border
const PIPE_RADIUS = 0.045;
const PIPE_SIDES = 8;
// Coarser levels of every piece and strip for farther views, each the same topology-preserving
// simplification at a larger tolerance (degrees), so neighbours still share their borders at
// every level: the renderer draws the coarsest whose error the camera's height allows (the
// game's levelPixels). Each level's error is written with it, in map units.
const LEVEL_DEGREES = [0.08, 0.13, 0.19];
// The pipes' coarser level: fewer sides round the tube and fewer segments along its arch.
const PIPE_LEVEL = { sides: 6, segmentLength: 1.0, minSegments: 6, maxSegments: 12 };
const SEA_LINK_MAX = 9;             // longest automatic sea link, coast to coast, in units

const K = UNITS_PER_DEGREE;
const deg = Math.PI / 180;
// Ground units under one pixel in the middle of the screen, across the view.
const PIXEL_AT_CLOSEST = (CLOSEST_VIEW.height / Math.sin(CLOSEST_VIEW.pitchDegrees * deg)) *
  2 * Math.tan((CLOSEST_VIEW.fieldOfViewDegrees / 2) * deg) / CLOSEST_VIEW.lines;
const OUTLINE_TOLERANCE = SIMPLIFY_DEGREES * K;  // in map units
if (OUTLINE_TOLERANCE > MAX_OUTLINE_PIXELS * PIXEL_AT_CLOSEST) {
  throw new Error(`outline tolerance ${OUTLINE_TOLERANCE} units is more than ${MAX_OUTLINE_PIXELS} pixels at the closest zoom`);
}
const r3 = (v) => { const r = Math.round(v * 1000) / 1000; return r === 0 ? 0 : r; };

// ---- Load and decode the topology
const topoPath = path.resolve(here, 'node_modules/world-atlas/countries-50m.json');
const topo = JSON.parse(fs.readFileSync(topoPath, 'utf8'));
const tf = topo.transform;
const arcs = topo.arcs.map((arc) => {
  let x = 0, y = 0;
  const pts = arc.map(([dx, dy]) => { x += dx; y += dy; return [x * tf.scale[0] + tf.translate[0], y * tf.scale[1] + tf.translate[1]]; });
  // Unwrap across the antimeridian so that an arc is continuous in longitude.
  for (let i = 1; i < pts.length; i++) {
    while (pts[i][0] - pts[i - 1][0] > 180) pts[i][0] -= 360;
    while (pts[i][0] - pts[i - 1][0] < -180) pts[i][0] += 360;
  }
  return pts;
});
// Every arc simplified at one tolerance. Where a simplified segment crosses another (or its
// own arc), the source point farthest from it is put back, until no outline crosses: the
// source's outlines are simple, and so are ours.
function simplifyAll(degrees) {
  const keptOf = arcs.map((a) => simplifyArcIndices(a, degrees));
  const out = arcs.map((a, i) => keptOf[i].map((k) => a[k]));
  for (let bad = crossingLines(out); bad.size; bad = crossingLines(out)) {
    // A crossing is mended when either side gets a point back.
    let refined = false;
    for (const [i, segments] of bad) {
      // From the last segment back, so that earlier indices stay valid.
      for (const k of [...segments].sort((a, b) => b - a)) refined = refineSpan(arcs[i], keptOf[i], k) || refined;
      out[i] = keptOf[i].map((k) => arcs[i][k]);
    }
    if (!refined) throw new Error(`arcs ${[...bad.keys()]} cross even where nothing was simplified away`);
  }
  return out;
}
const simple = simplifyAll(SIMPLIFY_DEGREES);
const levelArcs = LEVEL_DEGREES.map((d) => simplifyAll(d));
const onAntimeridian = (p) => Math.abs(((p[0] + 540) % 360) - 180) > 179.99;

// Directed arc: index i forward, ~i backward, from one set of simplified arcs.
const arcPointsIn = (set, d) => (d >= 0 ? set[d] : set[~d].slice().reverse());
const arcPoints = (d) => arcPointsIn(simple, d);
const arcId = (d) => (d >= 0 ? d : ~d);
const key = (p) => `${p[0].toFixed(6)},${p[1].toFixed(6)}`;

// ---- Feature to country assignment
const byFeature = new Map();
for (const c of COUNTRIES) for (const f of c.features) {
  if (byFeature.has(f)) throw new Error(`feature ${f} listed twice`);
  byFeature.set(f, c.f);
}
const dropped = new Set(DROPPED_FEATURES);

function ringCoords(ringArcs) {
  // Joins directed arcs into one ring, shifting each arc by whole turns so it
  // continues where the previous one ended.
  const out = [];
  for (const d of ringArcs) {
    let pts = arcPoints(d);
    if (out.length) {
      const last = out[out.length - 1];
      const shift = Math.round((last[0] - pts[0][0]) / 360) * 360;
      if (shift) pts = pts.map((p) => [p[0] + shift, p[1]]);
      pts = pts.slice(1);
    }
    for (const p of pts) out.push(p);
  }
  return out;
}

function centre(ring) {
  let sx = 0, sy = 0;
  for (const p of ring) { sx += p[0]; sy += p[1]; }
  return [sx / ring.length, sy / ring.length];
}

// Polygons (as rings of directed arcs) per country.
const polysOf = new Map(COUNTRIES.map((c) => [c.f, []]));
const unassigned = [];
for (const g of topo.objects.countries.geometries) {
  const name = g.properties.name;
  if (dropped.has(name)) continue;
  const target = byFeature.get(name);
  if (!target) { unassigned.push(name); continue; }
  const polys = g.type === 'Polygon' ? [g.arcs] : g.type === 'MultiPolygon' ? g.arcs : [];
  for (const poly of polys) {
    const c = centre(ringCoords(poly[0]));
    const lon = ((c[0] + 540) % 360) - 180;
    let to = target;
    for (const o of PIECE_OVERRIDES) {
      if (o.feature === name && lon >= o.box[0] && lon <= o.box[2] && c[1] >= o.box[1] && c[1] <= o.box[3]) to = o.to;
    }
    if (to) polysOf.get(to).push(poly);
  }
}
if (unassigned.length) throw new Error(`features without a country: ${unassigned.join(', ')}`);

// ---- Merge the polygons of each country: arcs used twice inside a country are
// internal and go; the rest chain into rings. Exterior rings are clockwise in
// longitude/latitude in the source, holes counter-clockwise.
function mergeCountry(polys) {
  const count = new Map();
  const directed = [];
  for (const poly of polys) for (const ring of poly) for (const d of ring) {
    count.set(arcId(d), (count.get(arcId(d)) || 0) + 1);
    directed.push(d);
  }
  const kept = directed.filter((d) => count.get(arcId(d)) === 1);
  const startAt = new Map();
  for (const d of kept) {
    const k = key(wrapPoint(arcPoints(d)[0]));
    if (!startAt.has(k)) startAt.set(k, []);
    startAt.get(k).push(d);
  }
  const used = new Set();
  const rings = [];
  for (const d0 of kept) {
    if (used.has(d0)) continue;
    const ring = [];
    let d = d0;
    const startKey = key(wrapPoint(arcPoints(d0)[0]));
    for (let guard = 0; guard < 100000; guard++) {
      used.add(d); ring.push(d);
      const pts = arcPoints(d);
      const endKey = key(wrapPoint(pts[pts.length - 1]));
      if (endKey === startKey) break;
      const next = (startAt.get(endKey) || []).find((e) => !used.has(e));
      if (next === undefined) throw new Error(`a merged ring does not close at ${endKey}`);
      d = next;
    }
    rings.push(ring);
  }
  return rings;
}
function wrapPoint(p) { return [((p[0] + 540) % 360) - 180, p[1]]; }

// ---- Build every country's polygons in map units with per-segment classes.
// A ring is { pts: [[x, z]...], lonlat: [...], segArc: [directed arc per segment], ra: its
// directed arcs, shift: the whole turns it was moved by, levels: the ring at each level }.
// The ring of directed arcs `ra` from one set of simplified arcs, in degrees.
function ringFrom(ra, set) {
  // Per point, remember which directed arc the segment from it belongs to.
  const pts = [], seg = [];
  for (const d of ra) {
    let ap = arcPointsIn(set, d);
    if (pts.length) {
      const last = pts[pts.length - 1];
      const shift = Math.round((last[0] - ap[0][0]) / 360) * 360;
      if (shift) ap = ap.map((p) => [p[0] + shift, p[1]]);
      ap = ap.slice(1);
    } else {
      ap = ap.slice();
    }
    for (const p of ap) { pts.push(p); seg.push(d); }
  }
  // Closed: drop the repeated last point. seg[i] is the arc of the segment
  // that ends at point i; shift so seg[i] is the arc of segment i -> i+1.
  pts.pop();
  const segArc = seg.slice(1);
  return { lonlat: pts, segArc, ra, shift: 0 };
}
// To map units, exterior counter-clockwise in (x, z) with z north: reverses the ring
// (source exteriors are clockwise) together with its segment list.
function toMapUnits(r) {
  const n = r.lonlat.length;
  const ll = r.lonlat.slice().reverse();
  // Segment i of the reversed ring runs from old point n-1-i to n-2-i,
  // which is old segment n-2-i (mod n).
  const sa = [];
  for (let i = 0; i < n; i++) sa.push(r.segArc[((n - 2 - i) % n + n) % n]);
  r.lonlat = ll; r.segArc = sa;
  r.pts = ll.map((q) => [q[0] * K, q[1] * K]);
}
// A finished ring at a coarser set of arcs, or null where it would no longer be a ring
// turning the same way (a speck simplified to a line).
function ringAt(r, set) {
  const x = ringFrom(r.ra, set);
  if (x.lonlat.length < 3) return null;
  if (r.shift) x.lonlat = x.lonlat.map((p) => [p[0] + r.shift, p[1]]);
  toMapUnits(x);
  return Math.sign(signedArea(x.pts)) === Math.sign(signedArea(r.pts)) ? x : null;
}
const countries = new Map();
for (const c of COUNTRIES) {
  const ringArcs = mergeCountry(polysOf.get(c.f));
  const rings = ringArcs.map((ra) => ringFrom(ra, simple)).filter((r) => r.lonlat.length >= 3);
  const exteriors = rings.filter((r) => signedArea(r.lonlat) < 0);
  const holes = rings.filter((r) => signedArea(r.lonlat) >= 0);
  // Reference longitude: the largest exterior ring's centre, brought into range.
  exteriors.sort((a, b) => Math.abs(signedArea(b.lonlat)) - Math.abs(signedArea(a.lonlat)));
  if (!exteriors.length) throw new Error(`${c.f} has no land`);
  const refLon = (() => { const cc = centre(exteriors[0].lonlat); return cc[0] - Math.round(cc[0] / 360) * 360; })();
  const shiftRing = (r) => {
    const cc = centre(r.lonlat);
    const s = Math.round((refLon - cc[0]) / 360) * 360;
    r.shift = s;
    if (s) r.lonlat = r.lonlat.map((p) => [p[0] + s, p[1]]);
  };
  exteriors.forEach(shiftRing); holes.forEach(shiftRing);
  const polygons = exteriors.map((e) => ({ outer: e, holes: [] }));
  for (const h of holes) {
    const host = polygons.find((p) => pointInRing(h.lonlat[0], p.outer.lonlat));
    if (host) host.holes.push(h);
  }
  const area = (p) => Math.abs(signedArea(p.outer.lonlat)) - p.holes.reduce((s, h) => s + Math.abs(signedArea(h.lonlat)), 0);
  polygons.sort((a, b) => area(b) - area(a));
  const keptPolys = polygons.filter((p, i) => i === 0 || area(p) >= MIN_PIECE_DEG2);
  for (const p of keptPolys) {
    for (const r of [p.outer, ...p.holes]) {
      toMapUnits(r);
      // Each level's ring; one that would vanish keeps the finer level's.
      let finer = r;
      r.levels = levelArcs.map((set) => (finer = ringAt(r, set) ?? finer));
    }
  }
  countries.set(c.f, { spec: c, polys: keptPolys });
}

// ---- Arc usage across countries -> shared borders and land neighbours.
const arcUsers = new Map();
for (const [f, c] of countries) for (const p of c.polys) for (const r of [p.outer, ...p.holes]) {
  for (const d of r.segArc) {
    const id = arcId(d);
    if (!arcUsers.has(id)) arcUsers.set(id, new Set());
    arcUsers.get(id).add(f);
  }
}
const land = new Set();
const pairKey = (a, b) => (a < b ? `${a}|${b}` : `${b}|${a}`);
for (const users of arcUsers.values()) {
  if (users.size === 2) { const [a, b] = [...users]; land.add(pairKey(a, b)); }
  if (users.size > 2) throw new Error('arc with more than two countries');
}

// ---- Pieces
// A piece's mesh from its rings (outer first), relative to its pivot. Walls only where no
// neighbour's land lies beyond the outline, and on the last stretch of a shared border
// before the coast, which the sea can see past its end.
function pieceMesh(rings, pivot) {
  const walled = rings.map((r) => {
    const open = r.segArc.map((d) => arcUsers.get(arcId(d)).size < 2);
    const n = open.length;
    return open.map((o, i) => o || open[(i + 1) % n] || open[(i + n - 1) % n]);
  });
  return roundMesh(extrudePiece(rings.map((r) => r.pts), pivot, LAND_DEPTH, walled));
}
const levelError = (degrees) => Math.round(degrees * K * 1e4) / 1e4;
const objects = [];
const pivots = new Map();
let bounds = { min: [Infinity, -LAND_DEPTH, Infinity], max: [-Infinity, 0, -Infinity] };
for (const [f, c] of countries) {
  c.polys.forEach((p, i) => {
    const polygon = [p.outer.pts, ...p.holes.map((h) => h.pts)];
    const pole = poleOfInaccessibility(polygon);
    const pivot = [r3(pole.p[0]), r3(pole.p[1])];
    if (i === 0) pivots.set(f, pivot);
    const mesh = pieceMesh([p.outer, ...p.holes], pivot);
    const levels = LEVEL_DEGREES.map((d, l) => ({ error: levelError(d), mesh: pieceMesh([p.outer, ...p.holes].map((r) => r.levels[l]), pivot) }));
    objects.push({ name: i === 0 ? f : `${f}-${i}`, kind: 'piece', position: [pivot[0], 0, pivot[1]], rotation: [0, 0, 0, 1], scale: [1, 1, 1], mesh, levels });
    for (const q of p.outer.pts) {
      bounds.min[0] = Math.min(bounds.min[0], q[0]); bounds.max[0] = Math.max(bounds.max[0], q[0]);
      bounds.min[2] = Math.min(bounds.min[2], q[1]); bounds.max[2] = Math.max(bounds.max[2], q[1]);
    }
  });
}

// ---- Border strips. The outer strip follows the coast (segments no other
// country shares); a shared strip follows the border with one neighbour and is
// owned by the pair's ordinally smaller format name.
function stripMesh(runs, origin, width, side) {
  const mesh = { vertices: [], indices: [] };
  for (const run of runs) appendRibbon(mesh, run.pts, origin, width, STRIP_Y, side, run.closed);
  return roundMesh(mesh);
}
function stripObject(strip, levels) {
  const { name, runs, width, side } = strip;
  let x0 = Infinity, z0 = Infinity, x1 = -Infinity, z1 = -Infinity;
  for (const run of runs) for (const p of run.pts) { x0 = Math.min(x0, p[0]); x1 = Math.max(x1, p[0]); z0 = Math.min(z0, p[1]); z1 = Math.max(z1, p[1]); }
  const origin = [r3((x0 + x1) / 2), r3((z0 + z1) / 2)];
  return {
    name, kind: 'border', position: [origin[0], 0, origin[1]], rotation: [0, 0, 0, 1], scale: [1, 1, 1],
    mesh: stripMesh(runs, origin, width, side),
    levels: levels.map((l, k) => {
      if (l.name !== name) throw new Error(`${name} has no strip at level ${k}`);
      return { error: levelError(LEVEL_DEGREES[k]), mesh: stripMesh(l.runs, origin, width, side) };
    }),
  };
}
// A country's strips, { name, runs, width, side } each, from its rings as `ringOf` gives them.
function countryStrips(f, c, ringOf) {
  const out = [];
  const coastRuns = [];
  const sharedRuns = new Map();
  for (const p of c.polys) for (const q of [p.outer, ...p.holes]) {
    const r = ringOf(q);
    const n = r.pts.length;
    const cls = r.segArc.map((d, i) => {
      const a = r.lonlat[i], b = r.lonlat[(i + 1) % n];
      if (onAntimeridian(a) && onAntimeridian(b)) return '';
      const users = arcUsers.get(arcId(d));
      const other = [...users].find((u) => u !== f);
      return other ? `=${other}` : 'coast';
    });
    // Start the walk at a class change so runs do not wrap around the start.
    let start = 0;
    for (let i = 0; i < n; i++) if (cls[i] !== cls[(i - 1 + n) % n]) { start = i; break; }
    const uniform = cls.every((x) => x === cls[0]);
    if (uniform) {
      if (cls[0] === 'coast') coastRuns.push({ pts: r.pts, closed: true });
      else if (cls[0].startsWith('=') && f < cls[0].slice(1)) {
        const g = cls[0].slice(1);
        if (!sharedRuns.has(g)) sharedRuns.set(g, []);
        sharedRuns.get(g).push({ pts: r.pts, closed: true });
      }
      continue;
    }
    let i = 0;
    while (i < n) {
      const k0 = (start + i) % n;
      const kind = cls[k0];
      const pts = [r.pts[k0]];
      let j = i;
      while (j < n && cls[(start + j) % n] === kind) { pts.push(r.pts[(start + j + 1) % n]); j++; }
      if (kind === 'coast') coastRuns.push({ pts, closed: false });
      else if (kind.startsWith('=') && f < kind.slice(1)) {
        const g = kind.slice(1);
        if (!sharedRuns.has(g)) sharedRuns.set(g, []);
        sharedRuns.get(g).push({ pts, closed: false });
      }
      i = j;
    }
  }
  if (coastRuns.length) out.push({ name: `${f}-BORDER`, runs: coastRuns, width: COAST_WIDTH, side: 'left' });
  for (const [g, runs] of [...sharedRuns].sort()) out.push({ name: `${f}-BORDER-${g}`, runs, width: SHARED_WIDTH, side: 'center' });
  return out;
}
const stripObjects = [];
for (const [f, c] of countries) {
  const full = countryStrips(f, c, (r) => r);
  const levels = LEVEL_DEGREES.map((_, l) => countryStrips(f, c, (r) => r.levels[l]));
  if (levels.some((strips) => strips.length !== full.length)) throw new Error(`${f} has other strips at a coarser level`);
  full.forEach((strip, k) => stripObjects.push(stripObject(strip, levels.map((strips) => strips[k]))));
}

// ---- Sea links: hand-picked straits, then the nearest country for any country
// without a neighbour, then the shortest links that join the graph into one.
const coastPoints = new Map();
for (const [f, c] of countries) {
  const pts = [];
  for (const p of c.polys) for (const q of p.outer.pts) pts.push(q);
  coastPoints.set(f, pts);
}
const CELL = 1.5;
const grid = new Map();
for (const [f, pts] of coastPoints) for (const p of pts) {
  const k = `${Math.floor(p[0] / CELL)},${Math.floor(p[1] / CELL)}`;
  if (!grid.has(k)) grid.set(k, []);
  grid.get(k).push([p, f]);
}
const coastDist = new Map();
const reach = Math.ceil(SEA_LINK_MAX / CELL);
for (const [f, pts] of coastPoints) {
  for (let s = 0; s < pts.length; s += 2) {
    const p = pts[s];
    const cx = Math.floor(p[0] / CELL), cz = Math.floor(p[1] / CELL);
    for (let dx = -reach; dx <= reach; dx++) for (let dz = -reach; dz <= reach; dz++) {
      const cell = grid.get(`${cx + dx},${cz + dz}`);
      if (!cell) continue;
      for (const [q, g] of cell) {
        if (g <= f) continue;
        const d = Math.hypot(p[0] - q[0], p[1] - q[1]);
        const k = pairKey(f, g);
        if (d <= SEA_LINK_MAX && (!coastDist.has(k) || d < coastDist.get(k))) coastDist.set(k, d);
      }
    }
  }
}
const sea = new Set();
const report = [];
for (const [a, b] of SEA_LINKS) {
  if (!countries.has(a) || !countries.has(b)) throw new Error(`sea link ${a}-${b} names an unknown country`);
  const k = pairKey(a, b);
  if (land.has(k)) { report.push(`sea link ${a}-${b} is already a land border`); continue; }
  sea.add(k);
}
const neighboursOf = (f) => [...land, ...sea].filter((k) => k.split('|').includes(f));
for (const f of countries.keys()) {
  if (neighboursOf(f).length) continue;
  let best = null;
  for (const [k, d] of coastDist) if (k.split('|').includes(f) && (!best || d < best[1])) best = [k, d];
  if (!best) throw new Error(`${f} has no country within ${SEA_LINK_MAX} units`);
  sea.add(best[0]); report.push(`auto sea link ${best[0]} (${best[1].toFixed(2)})`);
}
for (;;) {
  const comp = new Map();
  const names = [...countries.keys()];
  let id = 0;
  for (const n of names) {
    if (comp.has(n)) continue;
    const stack = [n]; comp.set(n, id);
    while (stack.length) {
      const x = stack.pop();
      for (const k of neighboursOf(x)) { const y = k.split('|').find((z) => z !== x) ?? x; if (!comp.has(y)) { comp.set(y, id); stack.push(y); } }
    }
    id++;
  }
  if (id === 1) break;
  let best = null;
  for (const [k, d] of coastDist) { const [a, b] = k.split('|'); if (comp.get(a) !== comp.get(b) && (!best || d < best[1])) best = [k, d]; }
  if (!best) throw new Error('the neighbour graph cannot be connected');
  sea.add(best[0]); report.push(`joining sea link ${best[0]} (${best[1].toFixed(2)})`);
}

// ---- Pipes: one per neighbour pair, owned like the shared strips. It runs from
// the owner's main pivot to the other's; its local x is the length, pointing at
// the other country, local y is up (its height, collapsed when hidden), and its
// pivot is the midpoint at ground height.
const pipeObjects = [];
const allPairs = [...new Set([...land, ...sea])].sort();
for (const k of allPairs) {
  const [a, b] = k.split('|');
  const pa = pivots.get(a), pb = pivots.get(b);
  const dx = pb[0] - pa[0], dz = pb[1] - pa[1];
  const len = Math.hypot(dx, dz);
  const theta = Math.atan2(-dz, dx); // rotation about +y taking +x onto (dx, 0, dz)
  const arch = Math.min(1.2, Math.max(0.12, 0.06 * len));
  const segments = Math.min(24, Math.max(8, Math.ceil(len / 0.5)));
  const mesh = roundMesh(pipeMesh(len, arch, PIPE_RADIUS, PIPE_SIDES, segments));
  // The level's error: how far its flat sides fall inside the round tube, and its chords
  // inside the arch.
  const fewer = Math.min(PIPE_LEVEL.maxSegments, Math.max(PIPE_LEVEL.minSegments, Math.ceil(len / PIPE_LEVEL.segmentLength)));
  const pipeError = PIPE_RADIUS * (1 - Math.cos(Math.PI / PIPE_LEVEL.sides)) + arch * (Math.PI / fewer) ** 2 / 8;
  const levels = [{ error: Math.round(pipeError * 1e4) / 1e4, mesh: roundMesh(pipeMesh(len, arch, PIPE_RADIUS, PIPE_LEVEL.sides, fewer)) }];
  pipeObjects.push({
    name: `${a}-CONNECTION-${b}`, kind: 'connection',
    position: [r3((pa[0] + pb[0]) / 2), 0, r3((pa[1] + pb[1]) / 2)],
    rotation: [0, Math.round(Math.sin(theta / 2) * 1e6) / 1e6, 0, Math.round(Math.cos(theta / 2) * 1e6) / 1e6],
    scale: [1, 1, 1], mesh, levels,
  });
}

// ---- Write
const ordered = [];
for (const f of [...countries.keys()].sort()) {
  const mine = (o) => o.name === f || o.name.startsWith(`${f}-`);
  ordered.push(...objects.filter(mine), ...stripObjects.filter(mine), ...pipeObjects.filter(mine));
}
const neighbours = {};
for (const f of [...countries.keys()].sort()) {
  neighbours[f] = neighboursOf(f).map((k) => k.split('|').find((x) => x !== f)).sort();
}
const world = {
  meta: {
    format: 1,
    source: 'Natural Earth 1:50m country outlines (public domain), world-atlas 2.0.2',
    unitsPerDegree: UNITS_PER_DEGREE,
    axes: 'x east, y up, z north; x = longitude * unitsPerDegree, z = latitude * unitsPerDegree',
    landTop: 0,
    landBottom: -LAND_DEPTH,
    stripHeight: STRIP_Y,
    outlineTolerance: r3(OUTLINE_TOLERANCE),
    bounds: { min: bounds.min.map(r3), max: bounds.max.map(r3) },
  },
  objects: ordered,
};
fs.mkdirSync(outDir, { recursive: true });
const fmtObj = (o) => JSON.stringify(o);
const text = `{"meta":${JSON.stringify(world.meta, null, 2)},\n"objects":[\n${ordered.map(fmtObj).join(',\n')}\n]}\n`;
fs.writeFileSync(path.join(outDir, 'world.json'), text);
const binary = mapBinary(world.meta, ordered);
fs.writeFileSync(path.join(outDir, 'world.bin'), binary);
const levelsBinary = mapLevelsBinary(ordered);
fs.writeFileSync(path.join(outDir, 'world-levels.bin'), levelsBinary);
fs.writeFileSync(path.join(outDir, 'neighbours.json'), JSON.stringify({
  neighbours,
  landBorders: [...land].sort().map((k) => k.split('|')),
  seaLinks: [...sea].sort().map((k) => k.split('|')),
}, null, 2) + '\n');
for (const line of report) console.log(line);
const nPieces = objects.length;
console.log(`${countries.size} countries, ${nPieces} pieces, ${stripObjects.length} strips, ${pipeObjects.length} pipes; world.json ${(text.length / 1e6).toFixed(2)} MB, world.bin ${(binary.length / 1e6).toFixed(2)} MB, world-levels.bin ${(levelsBinary.length / 1e6).toFixed(2)} MB`);
console.log(`outlines within ${OUTLINE_TOLERANCE.toFixed(4)} units of the source: ${(OUTLINE_TOLERANCE / PIXEL_AT_CLOSEST).toFixed(2)} pixels at the closest zoom`);
console.log(`bounds x ${world.meta.bounds.min[0]}..${world.meta.bounds.max[0]}, z ${world.meta.bounds.min[2]}..${world.meta.bounds.max[2]}`);
