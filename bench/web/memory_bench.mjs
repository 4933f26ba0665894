// The module's memory over many sessions and many rolls, and the cost of a roll on a long
// dice script against a short one. Not a test: it prints the figures for docs/web.md.
// Usage (make web-bench): QUENDREL_WEB=build-web node bench/web/memory_bench.mjs
import { join, resolve } from "node:path";

const root = resolve(new URL("../..", import.meta.url).pathname);
const web = resolve(root, process.env.QUENDREL_WEB ?? "build-web");
const { load } = await import(join(web, "quendrel.node.mjs"));
const MiB = 1024 * 1024;
const mib = (bytes) => `${(bytes / MiB).toFixed(0)} MiB`;

// Each figure on a module of its own, loaded fresh: its memory starts as the wasm's.
async function memoryAfter(each, count) {
  const quendrel = await load();
  const start = quendrel.memoryBytes;
  for (let i = 0; i < count; ++i) each(quendrel, i);
  return [start, quendrel.memoryBytes];
}

const sessions = 100000;
const [fresh, dropped] = await memoryAfter((q, i) => q.session({ seed: i }).line(), sessions);
const [, freed] = await memoryAfter((q, i) => {
  const session = q.session({ seed: i });
  session.line();
  session.free();
}, sessions);
console.log(
  `wasm memory of a fresh module: ${mib(fresh)}; after ${sessions} sessions made, ` +
    "rolled once each, in one synchronous loop:",
);
console.log(`  dropped without free()  ${mib(dropped)}`);
console.log(`  each freed              ${mib(freed)}`);

const rolls = 1000000;
{
  const quendrel = await load();
  const session = quendrel.session({ seed: 12 });
  for (let i = 0; i < 1000; ++i) session.line();
  const before = quendrel.memoryBytes;
  const start = process.hrtime.bigint();
  for (let i = 0; i < rolls; ++i) session.line({ setting: i % 4, street: i % 2, light: i % 3 });
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  console.log(
    `${rolls} rolls of one session over every selection: ${mib(before)} before, ` +
      `${mib(quendrel.memoryBytes)} after (${seconds.toFixed(1)} s)`,
  );
}

// A face of 1 fits every die, so a script of ones gives an encounter on every roll; the
// short script holds just the rolls timed, the long one 10^7 faces.
async function perRoll(faces, count) {
  const quendrel = await load();
  const session = quendrel.session({ dice: new Array(faces).fill(1) });
  session.line();
  const start = process.hrtime.bigint();
  for (let i = 0; i < count; ++i) session.line();
  const us = Number(process.hrtime.bigint() - start) / 1e3 / count;
  session.free();
  return us;
}
const timed = 200;
const perEncounter = (await load()).session({ dice: new Array(100).fill(1) }).roll().draws.length;
const short = await perRoll((timed + 1) * perEncounter, timed);
const long = await perRoll(10_000_000, timed);
console.log(`a roll of a dice script of ones (${timed} rolls, ${perEncounter} faces each):`);
console.log(`  script of ${(timed + 1) * perEncounter} faces   ${short.toFixed(2)} µs a roll`);
console.log(
  `  script of 10^7 faces  ${long.toFixed(2)} µs a roll ` + `(${(long / short).toFixed(1)}x)`,
);
