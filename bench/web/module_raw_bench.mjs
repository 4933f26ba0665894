// The module's calls into wasm alone, without the JavaScript around them: a roll and its
// JSON line (quendrel_roll), 64 lines in one call (quendrel_roll_lines) and a roll and
// its record (quendrel_roll_record), on the seeded run of module_loops.mjs. Each build
// given is the emscripten link of a `make web` (its cmake/ folder, whose quendrel.mjs
// exports the glue's createEngine), so that two builds can take turns in one process.
// Not a test: it prints the figures for docs/web.md.
// Usage: node bench/web/module_raw_bench.mjs [build-web/cmake ...]
import { readFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

import { SEED, SELECTION } from "./module_loops.mjs";

const root = resolve(new URL("../..", import.meta.url).pathname);
const builds = process.argv.slice(2);
if (builds.length === 0) builds.push("build-web/cmake");
const count = Number(process.env.COUNT ?? 200000);
const rounds = Number(process.env.ROUNDS ?? 7);

// The engine of a build, instantiated from its wasm, with the indexes of the selection.
async function engineOf(folder) {
  const dir = resolve(root, folder);
  const { default: createEngine } = await import(pathToFileURL(join(dir, "quendrel.mjs")));
  const wasm = readFileSync(join(dir, "quendrel.wasm"));
  const engine = await createEngine({
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(wasm, imports).then(({ instance, module }) =>
        receive(instance, module),
      );
      return {};
    },
  });
  // The items as quendrel_items lists them: a line a selection, the item it starts on,
  // then each item's name and caption, separated by tabs.
  const at = engine._quendrel_items();
  const list = new TextDecoder().decode(
    engine.HEAPU8.subarray(at, at + engine._quendrel_items_length()),
  );
  const index = list.split("\n").map((line, group) => {
    const names = line.split("\t").filter((_, i) => i % 2 === 1);
    return names.indexOf(Object.values(SELECTION)[group]);
  });
  return { engine, index };
}

function seeded(engine) {
  const text = new TextEncoder().encode(String(SEED));
  const at = engine._malloc(text.length);
  engine.HEAPU8.set(text, at);
  const session = engine._quendrel_seeded(at, text.length);
  engine._free(at);
  return session;
}

const WAYS = [
  ["a roll and its line", (e, s, [a, b, c]) => e._quendrel_roll(s, a, b, c, 0, -1), 1],
  ["64 lines, a line", (e, s, [a, b, c]) => e._quendrel_roll_lines(s, 64, a, b, c, 0, -1), 64],
  ["a roll and its record", (e, s, [a, b, c]) => e._quendrel_roll_record(s, a, b, c, 0, -1), 1],
];

const engines = [];
for (const folder of builds) engines.push(await engineOf(folder));
const best = engines.map(() => WAYS.map(() => Infinity));
// Round after round, every build and way in turn, so that a busy moment falls on all.
for (let round = 0; round <= rounds; ++round) {
  engines.forEach(({ engine, index }, b) => {
    WAYS.forEach(([, call, per], w) => {
      const session = seeded(engine);
      const start = performance.now();
      for (let i = 0; i < count; i += per) call(engine, session, index);
      const time = ((performance.now() - start) * 1e3) / count;
      engine._quendrel_free(session);
      if (round > 0) best[b][w] = Math.min(best[b][w], time); // the first warms up
    });
  });
}
const { setting, street, light } = SELECTION;
console.log(
  `seeded run of ${count} encounters (${setting} ${street} ${light}, seed ${SEED}), ` +
    `raw calls into wasm, best of ${rounds}, µs an encounter:`,
);
builds.forEach((folder, b) => {
  const figures = WAYS.map(([name], w) => `${name} ${best[b][w].toFixed(3)}`);
  console.log(`  ${folder}: ${figures.join(", ")}`);
});
