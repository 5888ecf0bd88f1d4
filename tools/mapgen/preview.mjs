// Draws assets/map/world.json from above into a PNG (default /tmp/map-preview.png)
// for a quick look at the generated map: pieces in one colour per country, strips
// dark, pipes red, and the police idle spots as white dots.
// Usage: node preview.mjs [out.png] [pixelsPerUnit] [x0 z0 x1 z1]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const world = JSON.parse(fs.readFileSync(path.resolve(here, '../../assets/map/world.json'), 'utf8'));
const out = process.argv[2] || '/tmp/map-preview.png';
const ppu = Number(process.argv[3] || 20);
const b = world.meta.bounds;
const [X0, Z0, X1, Z1] = process.argv.length >= 8 ? process.argv.slice(4, 8).map(Number) : [b.min[0] - 1, b.min[2] - 1, b.max[0] + 1, b.max[2] + 1];
const W = Math.ceil((X1 - X0) * ppu), H = Math.ceil((Z1 - Z0) * ppu);
const img = Buffer.alloc(W * H * 3);
for (let i = 0; i < W * H; i++) { img[i * 3] = 30; img[i * 3 + 1] = 60; img[i * 3 + 2] = 110; }

const hue = (s) => { let h = 2166136261; for (const ch of s) h = Math.imul(h ^ ch.charCodeAt(0), 16777619); return h >>> 0; };
function colourOf(name) {
  const h = hue(name.split('-')[0]);
  return [90 + (h & 127), 90 + ((h >> 8) & 127), 60 + ((h >> 16) & 100)];
}
function tri(ax, az, bx, bz, cx, cz, col) {
  const toPx = (x, z) => [(x - X0) * ppu, (Z1 - z) * ppu];
  const [p, q, r] = [toPx(ax, az), toPx(bx, bz), toPx(cx, cz)];
  const minX = Math.max(0, Math.floor(Math.min(p[0], q[0], r[0]))), maxX = Math.min(W - 1, Math.ceil(Math.max(p[0], q[0], r[0])));
  const minY = Math.max(0, Math.floor(Math.min(p[1], q[1], r[1]))), maxY = Math.min(H - 1, Math.ceil(Math.max(p[1], q[1], r[1])));
  const area = (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]);
  if (area === 0) return;
  for (let y = minY; y <= maxY; y++) for (let x = minX; x <= maxX; x++) {
    const px = x + 0.5, py = y + 0.5;
    const w0 = ((q[0] - px) * (r[1] - py) - (q[1] - py) * (r[0] - px)) / area;
    const w1 = ((r[0] - px) * (p[1] - py) - (r[1] - py) * (p[0] - px)) / area;
    const w2 = 1 - w0 - w1;
    if (w0 < 0 || w1 < 0 || w2 < 0) continue;
    const o = (y * W + x) * 3; img[o] = col[0]; img[o + 1] = col[1]; img[o + 2] = col[2];
  }
}
function draw(o, col, onlyTop) {
  const V = o.mesh.vertices, I = o.mesh.indices;
  const [qx, qy, qz, qw] = o.rotation;
  const rot = (x, y, z) => { // v' = q v q*
    const tx = 2 * (qy * z - qz * y), ty = 2 * (qz * x - qx * z), tz = 2 * (qx * y - qy * x);
    return [x + qw * tx + (qy * tz - qz * ty), y + qw * ty + (qz * tx - qx * tz), z + qw * tz + (qx * ty - qy * tx)];
  };
  for (let t = 0; t < I.length; t += 3) {
    const p = [0, 1, 2].map((k) => { const i = I[t + k]; const w = rot(V[i * 3], V[i * 3 + 1], V[i * 3 + 2]); return [w[0] + o.position[0], w[1] + o.position[1], w[2] + o.position[2]]; });
    if (onlyTop && !(p[0][1] > -1e-6 && p[1][1] > -1e-6 && p[2][1] > -1e-6)) continue;
    tri(p[0][0], p[0][2], p[1][0], p[1][2], p[2][0], p[2][2], col);
  }
}
const pipes = process.env.PIPES === '1';
for (const o of world.objects) if (o.kind === 'piece') draw(o, colourOf(o.name), true);
for (const o of world.objects) if (o.kind === 'border') draw(o, o.name.endsWith('-BORDER') ? [20, 20, 30] : [240, 240, 240], false);
if (pipes) for (const o of world.objects) if (o.kind === 'connection') draw(o, [220, 40, 40], false);
const spots = [[-1.92, 0.78], [-1.82, 0.18], [-1.74, -0.48], [-1.48, -1.02], [-0.98, 0.48], [-0.82, -0.48], [-0.32, 0.92], [-0.18, -1.16], [0.34, 0.9], [0.48, -1.12], [0.86, -0.62], [1.14, 0.64], [1.36, -0.18], [1.62, -0.86], [1.82, 0.28], [1.96, -0.42]];
for (const [x, z] of spots) { const r = 0.05; tri(x - r, z - r, x + r, z - r, x, z + r, [255, 255, 255]); }

// PNG encoding
const raw = Buffer.alloc((W * 3 + 1) * H);
for (let y = 0; y < H; y++) { raw[y * (W * 3 + 1)] = 0; img.copy(raw, y * (W * 3 + 1) + 1, y * W * 3, (y + 1) * W * 3); }
const crcTable = Array.from({ length: 256 }, (_, n) => { let c = n; for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1; return c >>> 0; });
const crc = (buf) => { let c = 0xffffffff; for (const x of buf) c = crcTable[(c ^ x) & 255] ^ (c >>> 8); return (c ^ 0xffffffff) >>> 0; };
const chunk = (type, data) => { const len = Buffer.alloc(4); len.writeUInt32BE(data.length); const td = Buffer.concat([Buffer.from(type), data]); const c = Buffer.alloc(4); c.writeUInt32BE(crc(td)); return Buffer.concat([len, td, c]); };
const ihdr = Buffer.alloc(13); ihdr.writeUInt32BE(W, 0); ihdr.writeUInt32BE(H, 4); ihdr[8] = 8; ihdr[9] = 2; ihdr[10] = 0; ihdr[11] = 0; ihdr[12] = 0;
fs.writeFileSync(out, Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', ihdr), chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]));
console.log(`${out}: ${W}x${H}`);
