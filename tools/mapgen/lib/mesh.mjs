// Mesh builders. Every mesh is { vertices: [x,y,z,...], indices: [...] } in the
// object's local space. Triangles are wound so that the right-handed cross
// product (v1 - v0) x (v2 - v0) points out of the solid (up for land tops and
// ribbons); a renderer that wants the other convention flips its front face.
import earcut from 'earcut';

function triNormal(V, a, b, c) {
  const ax = V[a * 3], ay = V[a * 3 + 1], az = V[a * 3 + 2];
  const ux = V[b * 3] - ax, uy = V[b * 3 + 1] - ay, uz = V[b * 3 + 2] - az;
  const vx = V[c * 3] - ax, vy = V[c * 3 + 1] - ay, vz = V[c * 3 + 2] - az;
  return [uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx];
}

// Adds triangle (a, b, c), flipped when its normal faces away from `out`.
function pushOriented(I, V, a, b, c, out) {
  const n = triNormal(V, a, b, c);
  if (n[0] * out[0] + n[1] * out[1] + n[2] * out[2] < 0) I.push(a, c, b); else I.push(a, b, c);
}

// A land piece: the polygon's top at y = 0 and walls down to -depth. `polygon` is
// [outer, holes...] of [x, z] points in world units; `pivot` [x, z] becomes the
// local origin. There is no bottom face: the map is only ever seen from above.
// `walled`, when given, says per ring and per segment (point i to i + 1) whether
// that stretch gets a wall: a border shared with a neighbour needs none, since the
// neighbour's top covers it from every camera that looks down on the map.
export function extrudePiece(polygon, pivot, depth, walled = null) {
  const V = [], I = [];
  const flat = [], holes = [];
  for (let r = 0; r < polygon.length; r++) {
    if (r > 0) holes.push(flat.length / 2);
    for (const p of polygon[r]) flat.push(p[0], p[1]);
  }
  const tris = earcut(flat, holes.length ? holes : null, 2);
  const nTop = flat.length / 2;
  for (let i = 0; i < nTop; i++) V.push(flat[2 * i] - pivot[0], 0, flat[2 * i + 1] - pivot[1]);
  for (let t = 0; t < tris.length; t += 3) pushOriented(I, V, tris[t], tris[t + 1], tris[t + 2], [0, 1, 0]);

  polygon.forEach((ring, r) => {
    const n = ring.length;
    const wall = (i) => !walled || walled[r][i];
    // A top and a bottom vertex per point that a wall touches, made when first needed.
    const at = new Map();
    const pair = (i) => {
      if (!at.has(i)) {
        at.set(i, V.length / 3);
        const p = ring[i];
        V.push(p[0] - pivot[0], 0, p[1] - pivot[1]);
        V.push(p[0] - pivot[0], -depth, p[1] - pivot[1]);
      }
      return at.get(i);
    };
    // Land lies on the left of every ring (outer counter-clockwise, holes
    // clockwise, in the x-z plane with z up), so the outward side is the right.
    for (let i = 0; i < n; i++) {
      if (!wall(i)) continue;
      const j = (i + 1) % n;
      const dx = ring[j][0] - ring[i][0], dz = ring[j][1] - ring[i][1];
      const out = [dz, 0, -dx];
      const ti = pair(i), bi = ti + 1, tj = pair(j), bj = tj + 1;
      pushOriented(I, V, ti, tj, bj, out);
      pushOriented(I, V, ti, bj, bi, out);
    }
  });
  return { vertices: V, indices: I };
}

// A flat ribbon along a polyline of [x, z] points at height y, relative to
// `origin` [x, z]. side 'center' straddles the line; side 'left' lies entirely
// on the left of the direction of travel (inside the land for our rings).
export function appendRibbon(mesh, line, origin, width, y, side, closed) {
  const V = mesh.vertices, I = mesh.indices;
  const n = line.length;
  if (n < 2) return;
  const base = V.length / 3;
  const segNormal = (i) => {
    const a = line[i], b = line[(i + 1) % n];
    const dx = b[0] - a[0], dz = b[1] - a[1];
    const l = Math.hypot(dx, dz) || 1;
    return [-dz / l, dx / l]; // left normal in the x-z plane (z up)
  };
  for (let i = 0; i < n; i++) {
    let nrm;
    const hasPrev = closed || i > 0, hasNext = closed || i < n - 1;
    if (hasPrev && hasNext) {
      const a = segNormal((i - 1 + n) % n), b = segNormal(i % n);
      let mx = a[0] + b[0], mz = a[1] + b[1];
      const ml = Math.hypot(mx, mz);
      if (ml < 1e-6) { nrm = b; } else {
        mx /= ml; mz /= ml;
        const cos = mx * b[0] + mz * b[1];
        const k = 1 / Math.max(cos, 0.5); // miter, limited to twice the width
        nrm = [mx * k, mz * k];
      }
    } else {
      nrm = segNormal(i < n - 1 ? i : i - 1);
    }
    const p = line[i];
    const inner = side === 'left' ? 0 : -width / 2;
    const outer = side === 'left' ? width : width / 2;
    V.push(p[0] + nrm[0] * inner - origin[0], y, p[1] + nrm[1] * inner - origin[1]);
    V.push(p[0] + nrm[0] * outer - origin[0], y, p[1] + nrm[1] * outer - origin[1]);
  }
  const segs = closed ? n : n - 1;
  for (let i = 0; i < segs; i++) {
    const a = base + 2 * i, b = a + 1, c = base + 2 * ((i + 1) % n), d = c + 1;
    pushOriented(I, V, a, c, d, [0, 1, 0]);
    pushOriented(I, V, a, d, b, [0, 1, 0]);
  }
}

// A pipe: a round tube that arches from local x = -length/2 to +length/2, standing
// on local y = 0 at both ends, its cross-section in the local y-z plane. Its
// height grows along local y, the axis that collapses when the pipe is hidden.
export function pipeMesh(length, archHeight, radius, sides, segments) {
  const V = [], I = [];
  const centre = [];
  for (let s = 0; s <= segments; s++) {
    const t = s / segments;
    centre.push([-length / 2 + t * length, radius + archHeight * Math.sin(Math.PI * t)]);
  }
  for (let s = 0; s <= segments; s++) {
    const a = centre[Math.max(0, s - 1)], b = centre[Math.min(segments, s + 1)];
    const tx = b[0] - a[0], ty = b[1] - a[1];
    const tl = Math.hypot(tx, ty) || 1;
    const nx = -ty / tl, ny = tx / tl; // in-plane normal of the centre line
    for (let k = 0; k < sides; k++) {
      const ang = (2 * Math.PI * k) / sides;
      const c = Math.cos(ang), sn = Math.sin(ang);
      V.push(centre[s][0] + nx * c * radius, centre[s][1] + ny * c * radius, sn * radius);
    }
  }
  for (let s = 0; s < segments; s++) {
    for (let k = 0; k < sides; k++) {
      const k2 = (k + 1) % sides;
      const a = s * sides + k, b = s * sides + k2, c = (s + 1) * sides + k, d = (s + 1) * sides + k2;
      // Outward: from the centre line towards the vertex.
      const mid = [(V[a * 3] + V[d * 3]) / 2, (V[a * 3 + 1] + V[d * 3 + 1]) / 2, (V[a * 3 + 2] + V[d * 3 + 2]) / 2];
      const cl = centre[s], cr = centre[s + 1];
      const out = [mid[0] - (cl[0] + cr[0]) / 2, mid[1] - (cl[1] + cr[1]) / 2, mid[2]];
      pushOriented(I, V, a, c, d, out);
      pushOriented(I, V, a, d, b, out);
    }
  }
  // Flatten the ends onto the ground so the pipe stands on y = 0.
  for (let i = 0; i < V.length; i += 3) if (V[i + 1] < 0) V[i + 1] = 0;
  return { vertices: V, indices: I };
}

export function roundMesh(mesh, digits = 3) {
  const f = 10 ** digits;
  return {
    vertices: mesh.vertices.map((v) => { const r = Math.round(v * f) / f; return r === 0 ? 0 : r; }),
    indices: mesh.indices,
  };
}
