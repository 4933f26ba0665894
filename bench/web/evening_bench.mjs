// The evening's reader in the module, and a roll's entry on the page. Not a test: it
// prints the figures for docs/web.md. The evening is a log of seed 11 with notes under
// each encounter, as the window writes it (bench/evening_bench.cpp reads the same natively).
// Usage: QUENDREL_WEB=build-web node bench/web/evening_bench.mjs
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

const root = resolve(new URL("../..", import.meta.url).pathname);
const web = resolve(root, process.env.QUENDREL_WEB ?? "build-web");
const rounds = Number(process.env.ROUNDS ?? 5);
const { load } = await import(pathToFileURL(join(web, "quendrel.node.mjs")));
const quendrel = await load();
const evening = await import(pathToFileURL(join(root, "web/site/evening.js")));
evening.useModule(quendrel);

// `count` encounters of seed 11, each followed by its notes line.
function log(count) {
  const session = quendrel.session({ seed: 11 });
  const parts = [];
  for (let n = 1; n <= count; ++n) {
    parts.push(session.line({ setting: "poor", street: "main", light: "day" }));
    parts.push(JSON.stringify({ notes: "Typed under it.", of: { seed: 11, n } }));
  }
  session.free();
  return new TextEncoder().encode(`${parts.join("\n")}\n`);
}

// The best of `rounds` runs of `run`, in milliseconds.
function best(run) {
  let fastest = Infinity;
  for (let round = 0; round < rounds; ++round) {
    const start = process.hrtime.bigint();
    run();
    fastest = Math.min(fastest, Number(process.hrtime.bigint() - start) / 1e6);
  }
  return fastest;
}

for (const count of [10000, 100000]) {
  const bytes = log(count);
  const lines = 2 * count;
  const read = best(() => quendrel.evening(bytes, { resume: false }));
  const imported = best(() => evening.read(bytes));
  console.log(
    `${count} encounters (${lines} lines, ${(bytes.length / 1e6).toFixed(1)} MB): ` +
      `evening() without resume ${read.toFixed(0)} ms (${((1e3 * read) / lines).toFixed(2)} µs a line), ` +
      `read() ${imported.toFixed(0)} ms`,
  );
}

// A roll's entry: the roll and the entry built from it, as the page's Roll does.
const rolls = 10000;
const session = quendrel.session({ seed: 11 });
const selection = { setting: "poor", street: "main", light: "day" };
const viaRoll = best(() => {
  for (let i = 0; i < rolls; ++i) evening.rolled(session.roll(selection));
});
const viaReader = best(() => {
  for (let i = 0; i < rolls; ++i) new evening.Entry(session.line(selection));
});
console.log(
  `a roll and its entry: ${((1e3 * viaRoll) / rolls).toFixed(2)} µs from roll(), ` +
    `${((1e3 * viaReader) / rolls).toFixed(2)} µs from line() through the reader`,
);
session.free();
