// Planar geometry helpers for the map generator. Points are [x, y] arrays in
// whatever plane the caller works in (degrees before projection, map units after).

export function signedArea(ring) {
  // Shoelace over an open or closed ring; positive when counter-clockwise
  // in a plane whose second axis points up.
  let a = 0;
  const n = ring.length;
  for (let i = 0, j = n - 1; i < n; j = i++) a += (ring[j][0] * ring[i][1]) - (ring[i][0] * ring[j][1]);
  return a / 2;
}

function perpDist2(p, a, b) {
  const dx = b[0] - a[0], dy = b[1] - a[1];
  const len2 = dx * dx + dy * dy;
  if (len2 === 0) return (p[0] - a[0]) ** 2 + (p[1] - a[1]) ** 2;
  let t = ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / len2;
  t = Math.max(0, Math.min(1, t));
  const qx = a[0] + t * dx, qy = a[1] + t * dy;
  return (p[0] - qx) ** 2 + (p[1] - qy) ** 2;
}

function dpOpen(pts, tol2) {
  return dpKeep(pts, tol2).reduce((out, k, i) => (k ? (out.push(pts[i]), out) : out), []);
}

function dpKeep(pts, tol2) {
  // Iterative Douglas-Peucker keeping both end points.
  const keep = new Uint8Array(pts.length);
  keep[0] = 1; keep[pts.length - 1] = 1;
  const stack = [[0, pts.length - 1]];
  while (stack.length) {
    const [s, e] = stack.pop();
    let best = -1, bestD = tol2;
    for (let i = s + 1; i < e; i++) {
      const d = perpDist2(pts[i], pts[s], pts[e]);
      if (d > bestD) { bestD = d; best = i; }
    }
    if (best >= 0) { keep[best] = 1; stack.push([s, best], [best, e]); }
  }
  return keep;
}

// Simplifies one topology arc: the indices of the points it keeps, in order. A closed
// arc (an island drawn as one arc) is split at its farthest point so that it keeps at
// least a triangle.
export function simplifyArcIndices(pts, tol) {
  if (pts.length <= 2) return pts.map((_, i) => i);
  const tol2 = tol * tol;
  const first = pts[0], last = pts[pts.length - 1];
  const kept = (keep, from) => [...keep].flatMap((k, i) => (k ? [from + i] : []));
  if (first[0] === last[0] && first[1] === last[1]) {
    let far = 1, farD = -1;
    for (let i = 1; i < pts.length - 1; i++) {
      const d = (pts[i][0] - first[0]) ** 2 + (pts[i][1] - first[1]) ** 2;
      if (d > farD) { farD = d; far = i; }
    }
    const a = kept(dpKeep(pts.slice(0, far + 1), tol2), 0);
    const b = kept(dpKeep(pts.slice(far), tol2), far);
    return a.concat(b.slice(1));
  }
  return kept(dpKeep(pts, tol2), 0);
}

export function simplifyArc(pts, tol) {
  return simplifyArcIndices(pts, tol).map((i) => pts[i]);
}

// Puts back, between kept points k and k + 1 of an arc, the source point farthest from
// their chord; false when nothing lies between them.
export function refineSpan(pts, kept, k) {
  const s = kept[k], e = kept[k + 1];
  if (e - s < 2) return false;
  let best = s + 1, bestD = -1;
  for (let i = s + 1; i < e; i++) {
    const d = perpDist2(pts[i], pts[s], pts[e]);
    if (d > bestD) { bestD = d; best = i; }
  }
  kept.splice(k + 1, 0, best);
  return true;
}

export function pointInRing(p, ring) {
  let inside = false;
  for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) {
    const xi = ring[i][0], yi = ring[i][1], xj = ring[j][0], yj = ring[j][1];
    if (((yi > p[1]) !== (yj > p[1])) && (p[0] < (xj - xi) * (p[1] - yi) / (yj - yi) + xi)) inside = !inside;
  }
  return inside;
}

// polygon = [outerRing, hole, hole...]
export function pointInPolygon(p, polygon) {
  if (!pointInRing(p, polygon[0])) return false;
  for (let h = 1; h < polygon.length; h++) if (pointInRing(p, polygon[h])) return false;
  return true;
}

export function distToPolygonEdges(p, polygon) {
  let best = Infinity;
  for (const ring of polygon) {
    for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) {
      const d = perpDist2(p, ring[j], ring[i]);
      if (d < best) best = d;
    }
  }
  return Math.sqrt(best);
}

export function bboxOf(rings) {
  let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
  for (const r of rings) for (const p of r) {
    if (p[0] < x0) x0 = p[0]; if (p[0] > x1) x1 = p[0];
    if (p[1] < y0) y0 = p[1]; if (p[1] > y1) y1 = p[1];
  }
  return [x0, y0, x1, y1];
}

// Inland points of a polygon: a grid of candidates with their clearance (distance
// to the nearest edge), inside points only, best first.
export function inlandCandidates(polygon, cells = 48) {
  const [x0, y0, x1, y1] = bboxOf([polygon[0]]);
  const step = Math.max(x1 - x0, y1 - y0) / cells;
  const out = [];
  for (let x = x0 + step / 2; x < x1; x += step) {
    for (let y = y0 + step / 2; y < y1; y += step) {
      const p = [x, y];
      if (!pointInPolygon(p, polygon)) continue;
      out.push({ p, clearance: distToPolygonEdges(p, polygon) });
    }
  }
  out.sort((a, b) => b.clearance - a.clearance);
  return { candidates: out, step };
}

// Approximates the pole of inaccessibility: the best grid point, refined by a
// finer local search around it.
export function poleOfInaccessibility(polygon) {
  const { candidates, step } = inlandCandidates(polygon, 40);
  if (!candidates.length) {
    // Degenerate sliver: fall back to the first vertex nudged to the centroid.
    const r = polygon[0];
    let sx = 0, sy = 0; for (const p of r) { sx += p[0]; sy += p[1]; }
    return { p: [sx / r.length, sy / r.length], clearance: 0 };
  }
  let best = candidates[0];
  let s = step;
  for (let iter = 0; iter < 6; iter++) {
    s /= 2;
    const c = best.p;
    for (let dx = -2; dx <= 2; dx++) for (let dy = -2; dy <= 2; dy++) {
      const p = [c[0] + dx * s, c[1] + dy * s];
      if (!pointInPolygon(p, polygon)) continue;
      const cl = distToPolygonEdges(p, polygon);
      if (cl > best.clearance) best = { p, clearance: cl };
    }
  }
  return best;
}

// Whether segments ab and cd meet anywhere but at an end point they share.
function segmentsMeet(a, b, c, d) {
  const same = (p, q) => p[0] === q[0] && p[1] === q[1];
  const shared = same(a, c) || same(a, d) || same(b, c) || same(b, d);
  const orient = (p, q, r) => Math.sign((q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]));
  const o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
  if (o1 * o2 < 0 && o3 * o4 < 0) return true;
  if (shared) return false;
  const onSeg = (p, q, r) => Math.min(p[0], q[0]) <= r[0] && r[0] <= Math.max(p[0], q[0]) &&
    Math.min(p[1], q[1]) <= r[1] && r[1] <= Math.max(p[1], q[1]);
  return (o1 === 0 && onSeg(a, b, c)) || (o2 === 0 && onSeg(a, b, d)) ||
    (o3 === 0 && onSeg(c, d, a)) || (o4 === 0 && onSeg(c, d, b));
}

// The segments of polylines that cross or touch another, or their own line, other than
// where consecutive segments or shared end points meet, as line -> segment indices. Simplifying arcs one by one
// can make a narrow inlet or spit cross a neighbouring stretch of outline; earcut then
// triangulates a ring that is no longer simple.
export function crossingLines(lines, cell = 1) {
  const grid = new Map();
  const segs = [];
  lines.forEach((pts, l) => {
    for (let i = 0; i + 1 < pts.length; i++) {
      const a = pts[i], b = pts[i + 1];
      const s = segs.length;
      segs.push([l, i, a, b]);
      const x0 = Math.floor(Math.min(a[0], b[0]) / cell), x1 = Math.floor(Math.max(a[0], b[0]) / cell);
      const y0 = Math.floor(Math.min(a[1], b[1]) / cell), y1 = Math.floor(Math.max(a[1], b[1]) / cell);
      for (let x = x0; x <= x1; x++) for (let y = y0; y <= y1; y++) {
        const k = `${x},${y}`;
        if (!grid.has(k)) grid.set(k, []);
        grid.get(k).push(s);
      }
    }
  });
  const bad = new Map();  // line -> the indices of its segments that meet another
  const mark = (l, i) => { if (!bad.has(l)) bad.set(l, new Set()); bad.get(l).add(i); };
  const seen = new Set();
  for (const list of grid.values()) {
    for (let p = 0; p < list.length; p++) for (let q = p + 1; q < list.length; q++) {
      const [la, ia, a, b] = segs[list[p]], [lc, ic, c, d] = segs[list[q]];
      if (la === lc && Math.abs(ia - ic) <= 1) continue;  // neighbours along one line
      const k = list[p] < list[q] ? `${list[p]}|${list[q]}` : `${list[q]}|${list[p]}`;
      if (seen.has(k)) continue;
      seen.add(k);
      if (segmentsMeet(a, b, c, d)) { mark(la, ia); mark(lc, ic); }
    }
  }
  return bad;
}
