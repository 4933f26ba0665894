// The module's rolls in Node against the native roller's, on the same seeded run. Not a
// test: it prints the figures for docs/web.md. The roller compared with is the Release
// one that `make bench` builds (the bench preset), as the Debian package ships it: the
// RelWithDebInfo one of `make build` is some 1.4x slower, which flatters the module.
// Usage (make web-bench runs it through module_browser_bench.py, which adds chromium's
// figures beside these):
//   QUENDREL_ROLL=build-bench/cli/quendrel-roll QUENDREL_WEB=build-web node bench/web/module_bench.mjs
// With --json it prints {native, node: [[way, µs], ...]} instead.
import { spawnSync } from "node:child_process";
import { openSync } from "node:fs";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

import { SEED, SELECTION, measure } from "./module_loops.mjs";

const root = resolve(new URL("../..", import.meta.url).pathname);
const roller = resolve(root, process.env.QUENDREL_ROLL ?? "build-bench/cli/quendrel-roll");
const web = resolve(root, process.env.QUENDREL_WEB ?? "build-web");
const count = Number(process.env.COUNT ?? 300000);
const rounds = Number(process.env.ROUNDS ?? 5);
const { load } = await import(pathToFileURL(join(web, "quendrel.node.mjs")));
const quendrel = await load();

// Microseconds an encounter of quendrel-roll --json on the same run, written to
// /dev/null, best of `rounds`.
function native() {
  const args = ["--seed", String(SEED), "--count", String(count), "--json"];
  for (const [key, value] of Object.entries(SELECTION)) args.push(`--${key}`, value);
  let best = Infinity;
  for (let round = 0; round < rounds; ++round) {
    const start = process.hrtime.bigint();
    const stdio = ["ignore", openSync("/dev/null", "w"), "inherit"];
    const run = spawnSync(roller, args, { stdio });
    if (run.status !== 0) throw new Error("the roller failed");
    best = Math.min(best, Number(process.hrtime.bigint() - start) / 1e3 / count);
  }
  return best;
}

// The native run before the module's and after it, so that a busy moment of the machine
// does not set the figure every ratio is taken against.
const before = native();
const figures = measure(quendrel, () => performance.now(), { count, rounds });
const nativeTime = Math.min(before, native());
if (process.argv.includes("--json")) {
  console.log(JSON.stringify({ native: nativeTime, node: figures }));
} else {
  const f = (us) => `${us.toFixed(3)} µs`;
  const { setting, street, light } = SELECTION;
  console.log(
    `seeded run of ${count} encounters (${setting} ${street} ${light}, seed ${SEED}), ` +
      `best of ${rounds}, in Node:`,
  );
  console.log(
    `  ${"native Release quendrel-roll --json".padEnd(28)}${f(nativeTime)} per encounter`,
  );
  for (const [name, time] of figures) {
    const times = (time / nativeTime).toFixed(2);
    console.log(`  ${name.padEnd(28)}${f(time)} per encounter, ${times}x native`);
  }
}
