// Writes assets/countrydata/<formatname>.json, one definition per country, from
// table.mjs, the name pools of names.mjs and the generated map (run
// generate.mjs first): neighbours come from assets/map/neighbours.json, and the
// leader, HQ and building spots are picked inland on each country's main piece.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { COUNTRIES, CONTINENTS } from './table.mjs';
import { namePools } from './names.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const mapDir = path.resolve(here, '../../assets/map');
const outDir = path.resolve(here, '../../assets/countrydata');
const world = JSON.parse(fs.readFileSync(path.join(mapDir, 'world.json'), 'utf8'));
const { neighbours } = JSON.parse(fs.readFileSync(path.join(mapDir, 'neighbours.json'), 'utf8'));

const BUILDING_SPOTS = 4;
const round4 = (v) => Math.round(v * 1e4) / 1e4;

function piecesOf(f) {
  const re = new RegExp(`^${f}(-[0-9]+)?$`);
  return world.objects.filter((o) => o.kind === 'piece' && re.test(o.name));
}

// The outline of a piece: edges of its top triangles (y = 0) used only once.
function outline(o) {
  const V = o.mesh.vertices, I = o.mesh.indices;
  const count = new Map();
  const wp = (i) => [V[i * 3] + o.position[0], V[i * 3 + 2] + o.position[2]];
  for (let t = 0; t < I.length; t += 3) {
    const tri = [I[t], I[t + 1], I[t + 2]];
    if (tri.some((i) => V[i * 3 + 1] !== 0)) continue;
    for (let e = 0; e < 3; e++) {
      const a = wp(tri[e]), b = wp(tri[(e + 1) % 3]);
      const k = [a, b].map((p) => p.join(',')).sort().join('|');
      const prev = count.get(k);
      count.set(k, prev ? { n: prev.n + 1, a, b } : { n: 1, a, b });
    }
  }
  return [...count.values()].filter((e) => e.n === 1).map((e) => [e.a, e.b]);
}

function inside(p, edges) {
  let c = false;
  for (const [a, b] of edges) {
    if ((a[1] > p[1]) !== (b[1] > p[1]) && p[0] < ((b[0] - a[0]) * (p[1] - a[1])) / (b[1] - a[1]) + a[0]) c = !c;
  }
  return c;
}
function clearance(p, edges) {
  let best = Infinity;
  for (const [a, b] of edges) {
    const dx = b[0] - a[0], dz = b[1] - a[1];
    const l2 = dx * dx + dz * dz;
    let t = l2 ? ((p[0] - a[0]) * dx + (p[1] - a[1]) * dz) / l2 : 0;
    t = Math.max(0, Math.min(1, t));
    best = Math.min(best, Math.hypot(p[0] - (a[0] + t * dx), p[1] - (a[1] + t * dz)));
  }
  return best;
}

function spotsFor(f) {
  const pieces = piecesOf(f);
  const main = pieces.find((o) => o.name === f);
  let x0 = Infinity, z0 = Infinity, x1 = -Infinity, z1 = -Infinity;
  for (const o of pieces) {
    const V = o.mesh.vertices;
    for (let i = 0; i < V.length; i += 3) {
      x0 = Math.min(x0, V[i] + o.position[0]); x1 = Math.max(x1, V[i] + o.position[0]);
      z0 = Math.min(z0, V[i + 2] + o.position[2]); z1 = Math.max(z1, V[i + 2] + o.position[2]);
    }
  }
  const edges = outline(main);
  const toFraction = (p) => ({ x: round4((p[0] - x0) / (x1 - x0)), y: round4((p[1] - z0) / (z1 - z0)) });
  const fromFraction = (q) => [x0 + q.x * (x1 - x0), z0 + q.y * (z1 - z0)];
  // A spot is good when its rounded fraction still lands well inside the main piece.
  const good = (p, margin) => { const q = fromFraction(toFraction(p)); return inside(q, edges) && clearance(q, edges) >= margin; };

  let mx0 = Infinity, mz0 = Infinity, mx1 = -Infinity, mz1 = -Infinity;
  for (const [a] of edges) { mx0 = Math.min(mx0, a[0]); mx1 = Math.max(mx1, a[0]); mz0 = Math.min(mz0, a[1]); mz1 = Math.max(mz1, a[1]); }
  const step = Math.max(mx1 - mx0, mz1 - mz0) / 40;
  const cands = [];
  for (let x = mx0 + step / 2; x < mx1; x += step) for (let z = mz0 + step / 2; z < mz1; z += step) {
    const p = [x, z];
    if (inside(p, edges)) cands.push({ p, c: clearance(p, edges) });
  }
  const pivot = [main.position[0], main.position[2]];
  const best = Math.max(clearance(pivot, edges), ...cands.map((c) => c.c));
  const margin = Math.min(0.45 * best, 0.4);
  if (!good(pivot, Math.min(margin, 0.5 * clearance(pivot, edges)))) throw new Error(`${f}: the main pivot is not a usable leader spot`);
  const usable = cands.filter((c) => c.c >= margin && good(c.p, margin * 0.9));
  const chosen = [pivot];
  const picks = [];
  while (picks.length < 1 + BUILDING_SPOTS && usable.length) {
    let bi = -1, bd = -1;
    usable.forEach((c, i) => {
      const d = Math.min(...chosen.map((q) => Math.hypot(q[0] - c.p[0], q[1] - c.p[1])));
      if (d > bd) { bd = d; bi = i; }
    });
    const [c] = usable.splice(bi, 1);
    chosen.push(c.p); picks.push(c.p);
  }
  if (picks.length < 3) throw new Error(`${f}: only ${picks.length} inland spots`);
  let size = 0;
  for (const o of pieces) {
    const V = o.mesh.vertices;
    let a = Infinity, b = Infinity, c = -Infinity, d = -Infinity;
    for (let i = 0; i < V.length; i += 3) { a = Math.min(a, V[i]); c = Math.max(c, V[i]); b = Math.min(b, V[i + 2]); d = Math.max(d, V[i + 2]); }
    size += (c - a) * (d - b);
  }
  return {
    leader: toFraction(pivot),
    hq: toFraction(picks[0]),
    buildings: picks.slice(1).map(toFraction),
    size,
  };
}

fs.mkdirSync(outDir, { recursive: true });
for (const file of fs.readdirSync(outDir)) if (file.endsWith('.json')) fs.unlinkSync(path.join(outDir, file));
const sizes = [];
for (const c of COUNTRIES) {
  if (!neighbours[c.f]) throw new Error(`${c.f} is not on the map; run generate.mjs`);
  const s = spotsFor(c.f);
  sizes.push([c.f, s.size, c.lv]);
  const pools = namePools(c.culture);
  const def = {
    name: c.name,
    description: c.desc,
    formatName: c.f,
    militaryLevel: c.lv[2],
    economyLevel: c.lv[1],
    developmentLevel: c.lv[0],
    bonusPayment: c.bonus,
    worldLeaderPosition: s.leader,
    headquarterPosition: s.hq,
    buildingPositions: s.buildings,
    firstnameMale: pools.firstnameMale,
    firstnameMaleEvil: pools.firstnameMaleEvil,
    firstnameFemale: pools.firstnameFemale,
    firstnameFemaleEvil: pools.firstnameFemaleEvil,
    lastname: pools.lastname,
    lastnameEvil: pools.lastnameEvil,
    startPopulationMillions: Math.max(1, Math.round(c.pop)),
    ethnicities: c.eth,
    continent: CONTINENTS.indexOf(c.cont),
    neighbours: neighbours[c.f],
  };
  if (def.continent < 0) throw new Error(`${c.f}: unknown continent ${c.cont}`);
  fs.writeFileSync(path.join(outDir, `${c.f.toLowerCase()}.json`), JSON.stringify(def, null, 2) + '\n');
}
sizes.sort((a, b) => a[1] - b[1]);
const smallest = new Set(sizes.slice(0, 15).map((s) => s[0]));
const poorOutside = sizes.filter((s) => !smallest.has(s[0]) && s[2][0] < 5 && s[2][1] < 5).map((s) => s[0]);
console.log(`${COUNTRIES.length} definitions written`);
console.log(`15 smallest: ${[...smallest].join(' ')}`);
console.log(`poor countries outside them: ${poorOutside.length}`);
