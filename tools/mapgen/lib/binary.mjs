// The map's compact form, world.bin, written beside world.json with the same content:
// the game reads it with a few copies instead of parsing three megabytes of numbers.
// Little-endian throughout:
//   "GRAFTMAP", u32 layout version (1), u32 meta.format,
//   f32 unitsPerDegree, landTop, landBottom, stripHeight, bounds min xyz, bounds max xyz,
//   u32 object count, then per object:
//     u8 kind (0 piece, 1 border, 2 connection), u8 name length, the name (ASCII),
//     u8 index width in bytes (2 or 4),
//     f32 position xyz, rotation xyzw, scale xyz,
//     u32 vertex count, u32 index count, f32 x y z per vertex, the indices.
//
// The objects' coarser levels, which only drawing needs, go in world-levels.bin beside it,
// so that a game that draws nothing never reads them:
//   "GRAFTLVL", u32 layout version (1), u32 object count (world.bin's), then per object in
//   world.bin's order: u8 name length, the name, u8 level count, then per level, finest
//   first: f32 error, u8 index width, u32 vertex count, u32 index count, the vertices, the
//   indices.
const KINDS = { piece: 0, border: 1, connection: 2 };

function writer() {
  const parts = [];
  const w = {
    parts,
    u8: (v) => { const b = Buffer.alloc(1); b.writeUInt8(v); parts.push(b); },
    u32: (v) => { const b = Buffer.alloc(4); b.writeUInt32LE(v); parts.push(b); },
    f32s: (vs) => { const b = Buffer.alloc(4 * vs.length); vs.forEach((v, i) => b.writeFloatLE(v, 4 * i)); parts.push(b); },
    name: (o) => {
      const name = Buffer.from(o.name, 'ascii');
      if (name.length > 255) throw new Error(`${o.name}: name too long`);
      w.u8(name.length);
      parts.push(name);
    },
    wide: (mesh) => mesh.vertices.length / 3 > 65536,
    // Vertex and index counts, the vertices, the indices.
    mesh: (mesh) => {
      w.u32(mesh.vertices.length / 3);
      w.u32(mesh.indices.length);
      w.f32s(mesh.vertices);
      const wide = w.wide(mesh);
      const ib = Buffer.alloc((wide ? 4 : 2) * mesh.indices.length);
      mesh.indices.forEach((v, i) => (wide ? ib.writeUInt32LE(v, 4 * i) : ib.writeUInt16LE(v, 2 * i)));
      parts.push(ib);
    },
  };
  return w;
}

export function mapBinary(meta, objects) {
  const w = writer();
  const { parts, u8, u32, f32s } = w;
  parts.push(Buffer.from('GRAFTMAP', 'ascii'));
  u32(1);
  u32(meta.format);
  f32s([meta.unitsPerDegree, meta.landTop, meta.landBottom, meta.stripHeight, ...meta.bounds.min, ...meta.bounds.max]);
  u32(objects.length);
  for (const o of objects) {
    if (!(o.kind in KINDS)) throw new Error(`${o.name}: no binary kind for ${o.kind}`);
    u8(KINDS[o.kind]);
    w.name(o);
    u8(w.wide(o.mesh) ? 4 : 2);
    f32s([...o.position, ...o.rotation, ...o.scale]);
    w.mesh(o.mesh);
  }
  return Buffer.concat(parts);
}

export function mapLevelsBinary(objects) {
  const w = writer();
  w.parts.push(Buffer.from('GRAFTLVL', 'ascii'));
  w.u32(1);
  w.u32(objects.length);
  for (const o of objects) {
    w.name(o);
    const levels = o.levels ?? [];
    if (levels.length > 255) throw new Error(`${o.name}: too many levels`);
    w.u8(levels.length);
    for (const l of levels) {
      w.f32s([l.error]);
      w.u8(w.wide(l.mesh) ? 4 : 2);
      w.mesh(l.mesh);
    }
  }
  return Buffer.concat(w.parts);
}
