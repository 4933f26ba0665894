// One "again" in the module against one roll, as the native Again/ benchmarks time them:
// the roll is session.roll(), the shaping session.again() on a draw that decides
// something (the common case), each building its encounter object. Not a test: it prints
// the figures for docs/web.md. Usage (make web-bench):
//   QUENDREL_WEB=build-web node bench/web/shaping_bench.mjs
import { join, resolve } from "node:path";

const root = resolve(new URL("../..", import.meta.url).pathname);
const web = resolve(root, process.env.QUENDREL_WEB ?? "build-web");
const count = Number(process.env.COUNT ?? 100000);
const rounds = 5;
const { load } = await import(join(web, "quendrel.node.mjs"));
const quendrel = await load();

for (const selection of [
  { setting: "poor", street: "main", light: "day" },
  { setting: "wealthy", street: "lesser", light: "night" },
]) {
  const session = quendrel.session({ seed: 1 });
  // Encounters with the draws of each that decide something.
  const kept = [];
  while (kept.length < 512) {
    const e = session.roll(selection);
    const deciding = [];
    for (let i = 0; i < e.draws.length; ++i) {
      try {
        session.again(e, i);
        deciding.push(i);
      } catch (error) {
        if (error.code !== "decides-nothing") throw error;
      }
    }
    if (deciding.length > 0) kept.push({ e, deciding });
  }
  const time = (each) => {
    let sum = 0;
    const start = process.hrtime.bigint();
    for (let i = 0; i < count; ++i) sum += each(i);
    const us = Number(process.hrtime.bigint() - start) / 1e3 / count;
    return sum >= 0 ? us : 0;
  };
  const roll = () => session.roll(selection).lines.length;
  const again = (i) => {
    const { e, deciding } = kept[i % kept.length];
    return session.again(e, deciding[Math.floor(i / kept.length) % deciding.length]).lines.length;
  };
  time(roll);
  time(again);
  const best = (each) => Math.min(...Array.from({ length: rounds }, () => time(each)));
  const r = best(roll);
  const a = best(again);
  const name = `${selection.setting} ${selection.street} ${selection.light}`;
  console.log(
    `${name}: roll() ${r.toFixed(2)} µs, again() ${a.toFixed(2)} µs: ${(a / r).toFixed(2)}x, ` +
      `best of ${rounds} runs of ${count}`,
  );
  // faces() on a d20, the face picker's list: a shaping per face in one call.
  const d20s = kept.flatMap(({ e }) =>
    e.draws.flatMap(([sides], i) => (sides === 20 ? [[e, i]] : [])),
  );
  if (d20s.length > 0) {
    const faces = (i) => session.faces(...d20s[i % d20s.length]).length;
    const each = Math.max(1, Math.floor(count / 20));
    const timeFaces = () => {
      let sum = 0;
      const start = process.hrtime.bigint();
      for (let i = 0; i < each; ++i) sum += faces(i);
      const us = Number(process.hrtime.bigint() - start) / 1e3 / each;
      return sum >= 0 ? us : 0;
    };
    timeFaces();
    const f = Math.min(...Array.from({ length: rounds }, timeFaces));
    console.log(
      `${name}: faces() on a d20 ${f.toFixed(2)} µs (${(f / 20).toFixed(2)} µs a face), ` +
        `best of ${rounds} runs of ${each} over ${d20s.length} d20s`,
    );
  }
}
