// The table of evening cases (tests/evening/cases) through the module, as the GoogleTest
// suite reads it through the library: every case gives the same evening to the page as to
// the window. Each file is handed over as its bytes, as the page reads an import.
import assert from "node:assert/strict";
import { readFileSync, readdirSync } from "node:fs";
import { join, resolve } from "node:path";
import { test } from "node:test";

const here = import.meta.dirname ?? new URL(".", import.meta.url).pathname;
const root = resolve(here, "../..");
const web = resolve(root, process.env.QUENDREL_WEB ?? "build-web");
const { load } = await import(join(web, "quendrel.node.mjs"));
const { read, resume, useModule } = await import(join(root, "web/site/evening.js"));
const quendrel = await load();
useModule(quendrel);
const cases = join(root, "tests/evening/cases");

// The evening as the cases say it (tests/evening/cases_test.cpp says it alike).
function compact(evening) {
  const placed = evening.entries
    .filter((entry) => entry.encounter.tables !== undefined)
    .map((entry) => [entry.number, entry.encounter.tables]);
  const tables =
    placed.length > 0 || evening.tables !== null
      ? { tables: { placed, last: evening.tables?.digest ?? null } }
      : {};
  return {
    entries: evening.entries.map((entry) => [entry.number, entry.notes]),
    facts: evening.facts.map((fact) => [fact.code, fact.line ?? 0]),
    refused: evening.refused,
    ...tables,
    resume: {
      seed: evening.resume.seed,
      count: evening.resume.count,
      facts: evening.resume.facts.map((fact) => fact.code),
    },
  };
}

const files = readdirSync(cases).filter((name) => name.endsWith(".jsonl"));

test("the table of evening cases: each file gives its evening through the module", () => {
  assert.ok(files.length > 0);
  for (const name of files) {
    const bytes = new Uint8Array(readFileSync(join(cases, name)));
    const expected = JSON.parse(readFileSync(join(cases, name.replace(/\.jsonl$/, ".json"))));
    assert.deepEqual(compact(quendrel.evening(bytes)), expected, name);
  }
});

test("the page goes on with each case's session as the module planned it", () => {
  for (const name of files) {
    const { entries } = read(new Uint8Array(readFileSync(join(cases, name))));
    const { resume: plan } = JSON.parse(
      readFileSync(join(cases, name.replace(/\.jsonl$/, ".json"))),
    );
    const resumed = resume(entries, (seed) => quendrel.session({ seed }));
    if (plan.seed === null && plan.facts[0] !== "gap") {
      assert.equal(resumed, null, name);
      continue;
    }
    assert.equal(resumed.count, plan.count, name);
    if (plan.seed !== null) assert.equal(resumed.seed, plan.seed, name);
    else assert.equal(typeof resumed.seed, "number", name); // a new session of its own
  }
});

// A big evening, past where spreading its list into one call throws (about 125,000): it
// reads, and its session goes on.
test("an evening of many encounters reads and resumes", () => {
  const session = quendrel.session({ seed: 3 });
  const lines = [];
  while (lines.length < 130000) lines.push(...session.lines(10000));
  const { entries, problems } = read(lines.join("\n"));
  assert.deepEqual(problems, []);
  assert.equal(entries.length, 130000);
  const resumed = resume(entries, (seed) => quendrel.session({ seed }));
  assert.deepEqual([resumed.seed, resumed.count, resumed.said], [3, 130000, null]);
});
