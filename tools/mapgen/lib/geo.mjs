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
  return pts.filter((_, i) => keep[i]);
}

// Simplifies one topology arc. A closed arc (an island drawn as one arc) is split
// at its farthest point so that it keeps at least a triangle.
export function simplifyArc(pts, tol) {
  if (pts.length <= 2) return pts.slice();
  const tol2 = tol * tol;
  const first = pts[0], last = pts[pts.length - 1];
  if (first[0] === last[0] && first[1] === last[1]) {
    let far = 1, farD = -1;
    for (let i = 1; i < pts.length - 1; i++) {
      const d = (pts[i][0] - first[0]) ** 2 + (pts[i][1] - first[1]) ** 2;
      if (d > farD) { farD = d; far = i; }
    }
    const a = dpOpen(pts.slice(0, far + 1), tol2);
    const b = dpOpen(pts.slice(far), tol2);
    return a.concat(b.slice(1));
  }
  return dpOpen(pts, tol2);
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
