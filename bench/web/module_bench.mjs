// The module's rolls in Node against the native roller's, on the same seeded run. Not a
// test: it prints the figures for docs/web.md. Usage (make web-bench):
//   QUENDREL_ROLL=build/cli/quendrel-roll QUENDREL_WEB=build-web node bench/web/module_bench.mjs
import { spawnSync } from "node:child_process";
import { openSync } from "node:fs";
import { join, resolve } from "node:path";

const root = resolve(new URL("../..", import.meta.url).pathname);
const roller = resolve(root, process.env.QUENDREL_ROLL ?? "build/cli/quendrel-roll");
const web = resolve(root, process.env.QUENDREL_WEB ?? "build-web");
const count = Number(process.env.COUNT ?? 300000);
const rounds = 5;
const selection = { setting: "wealthy", street: "lesser", light: "night" };
const { load } = await import(join(web, "quendrel.node.mjs"));
const quendrel = await load();

function native() {
  const start = process.hrtime.bigint();
  const run = spawnSync(roller, ["--seed", "12", "--count", String(count), "--setting", "wealthy",
    "--street", "lesser", "--light", "night", "--json"], { stdio: ["ignore", openSync("/dev/null", "w"), "inherit"] });
  if (run.status !== 0) throw new Error("the roller failed");
  return Number(process.hrtime.bigint() - start) / 1e3 / count;
}

// Microseconds per encounter of `each(session)` over a seeded run; what it returns is
// summed, so that nothing it builds can be left out by the JIT.
function module(each) {
  const session = quendrel.session({ seed: 12 });
  let bytes = 0;
  const start = process.hrtime.bigint();
  for (let i = 0; i < count; ++i) bytes += each(session);
  const time = Number(process.hrtime.bigint() - start) / 1e3 / count;
  return bytes >= 0 ? time : 0;
}
const ways = [
  ["module session.line()        ", (s) => s.line(selection).length],
  ["module session.roll()        ", (s) => s.roll(selection).lines.length],
  ["module roll + JSON.stringify ", (s) => JSON.stringify(s.roll(selection)).length],
];

const best = (f) => Math.min(...Array.from({ length: rounds }, f));
for (const [, each] of ways) module(each); // warm up the JIT
const n = best(native);
const f = (us) => `${us.toFixed(3)} µs`;
console.log(`seeded run of ${count} encounters (wealthy lesser night, seed 12), best of ${rounds}:`);
console.log(`  native quendrel-roll --json   ${f(n)} per encounter (${Math.round(1e6 / n)}/s)`);
for (const [name, each] of ways) {
  const m = best(() => module(each));
  console.log(`  ${name}${f(m)} per encounter (${Math.round(1e6 / m)}/s), ${(m / n).toFixed(2)}x native`);
}
