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
const KINDS = { piece: 0, border: 1, connection: 2 };

export function mapBinary(meta, objects) {
  const parts = [];
  const u8 = (v) => { const b = Buffer.alloc(1); b.writeUInt8(v); parts.push(b); };
  const u32 = (v) => { const b = Buffer.alloc(4); b.writeUInt32LE(v); parts.push(b); };
  const f32s = (vs) => { const b = Buffer.alloc(4 * vs.length); vs.forEach((v, i) => b.writeFloatLE(v, 4 * i)); parts.push(b); };
  parts.push(Buffer.from('GRAFTMAP', 'ascii'));
  u32(1);
  u32(meta.format);
  f32s([meta.unitsPerDegree, meta.landTop, meta.landBottom, meta.stripHeight, ...meta.bounds.min, ...meta.bounds.max]);
  u32(objects.length);
  for (const o of objects) {
    if (!(o.kind in KINDS)) throw new Error(`${o.name}: no binary kind for ${o.kind}`);
    u8(KINDS[o.kind]);
    const name = Buffer.from(o.name, 'ascii');
    if (name.length > 255) throw new Error(`${o.name}: name too long`);
    u8(name.length);
    parts.push(name);
    const vertexCount = o.mesh.vertices.length / 3;
    const wide = vertexCount > 65536;
    u8(wide ? 4 : 2);
    f32s([...o.position, ...o.rotation, ...o.scale]);
    u32(vertexCount);
    u32(o.mesh.indices.length);
    f32s(o.mesh.vertices);
    const ib = Buffer.alloc((wide ? 4 : 2) * o.mesh.indices.length);
    o.mesh.indices.forEach((v, i) => (wide ? ib.writeUInt32LE(v, 4 * i) : ib.writeUInt16LE(v, 2 * i)));
    parts.push(ib);
  }
  return Buffer.concat(parts);
}
