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
const { load } = await import(join(web, "quendrel.mjs"));
const quendrel = await load();

function native() {
  const start = process.hrtime.bigint();
  const run = spawnSync(roller, ["--seed", "12", "--count", String(count), "--setting", "wealthy",
    "--street", "lesser", "--light", "night", "--json"], { stdio: ["ignore", openSync("/dev/null", "w"), "inherit"] });
  if (run.status !== 0) throw new Error("the roller failed");
  return Number(process.hrtime.bigint() - start) / 1e3 / count;
}

function module(write) {
  const session = quendrel.session({ seed: 12 });
  let bytes = 0;
  const start = process.hrtime.bigint();
  for (let i = 0; i < count; ++i) {
    const e = session.roll(selection);
    if (write) bytes += JSON.stringify(e).length;
  }
  const time = Number(process.hrtime.bigint() - start) / 1e3 / count;
  return bytes >= 0 ? time : 0;
}

const best = (f) => Math.min(...Array.from({ length: rounds }, f));
module(false); // warm up the JIT
const n = best(native);
const m = best(() => module(false));
const j = best(() => module(true));
const f = (us) => `${us.toFixed(3)} µs`;
console.log(`seeded run of ${count} encounters (wealthy lesser night, seed 12), best of ${rounds}:`);
console.log(`  native quendrel-roll --json   ${f(n)} per encounter (${Math.round(1e6 / n)}/s)`);
console.log(`  module session.roll()         ${f(m)} per encounter (${Math.round(1e6 / m)}/s), ${(m / n).toFixed(2)}x native`);
console.log(`  module roll + JSON.stringify  ${f(j)} per encounter (${Math.round(1e6 / j)}/s), ${(j / n).toFixed(2)}x native`);
