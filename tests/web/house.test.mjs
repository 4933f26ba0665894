// House tables in the module against the real roller: the same file and seed give the
// same JSON lines as quendrel-roll --tables, a house table is a kind, shaping and the
// odds work with the tables, and a file with problems is refused with each problem's
// line and column while the tables in use roll on. Run by `make test` (node --test).
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";
import { roller, root, web, selections } from "./paths.mjs";

const { load, QuendrelError } = await import(join(web, "quendrel.node.mjs"));
const quendrel = await load();

const file = join(root, "docs/valmarch.tables");
const text = readFileSync(file, "utf8");

function selectionArgs({ setting, street, light }) {
  return ["--setting", setting, "--street", street, "--light", light];
}

function roll(args) {
  const run = spawnSync(roller, ["--tables", file, ...args, "--json"], { encoding: "utf8" });
  assert.equal(run.error, undefined, `cannot run ${roller}: build it with make build`);
  assert.equal(run.status, 0, `${args.join(" ")}: ${run.stderr}`);
  return run.stdout.split("\n").filter((line) => line !== "");
}

const night = { setting: "poor", street: "lesser", light: "night" };

test("the same file and seed give the roller's lines, by roll(), line() and lines()", () => {
  const tables = quendrel.tables(text);
  let houseLines = 0;
  for (const selection of selections) {
    const args = ["--seed", "11", "--count", "60", ...selectionArgs(selection)];
    const expected = roll(args);
    const objects = quendrel.session({ seed: 11, tables });
    const got = Array.from({ length: 60 }, () => JSON.stringify(objects.roll(selection)));
    assert.deepEqual(got, expected, args.join(" "));
    const strings = quendrel.session({ seed: 11, tables });
    assert.deepEqual([strings.line(selection), ...strings.lines(59, selection)], expected);
    houseLines += expected.filter((line) => line.includes(`"tables":"${tables.digest}"`)).length;
  }
  assert.ok(houseLines > 0, "some encounters are the house tables'");
  tables.free();
});

// Lines beyond ASCII (accents, a dash, a character beyond U+FFFF) and a quote the line
// escapes: the module reads such lines its slower way, and they must still be the roller's.
test("lines beyond ASCII are the roller's, by roll(), line() and lines()", () => {
  const utf8 = [
    "table Café: d4",
    '1     Ærin\'s café — "open" all night, {d4} tables taken.',
    "2     A busker plays: ♪ la-la 🎻 for {d6} coppers.",
    "3-4   Señora Núñez sells crêpes.",
    "place Poor Quarter, Lesser Street, Night",
    "1-100 Café",
    "",
  ].join("\n");
  const dir = mkdtempSync(join(tmpdir(), "quendrel-house-"));
  try {
    const path = join(dir, "utf8.tables");
    writeFileSync(path, utf8);
    const run = spawnSync(
      roller,
      ["--tables", path, "--seed", "4", "--count", "40", ...selectionArgs(night), "--json"],
      { encoding: "utf8" },
    );
    assert.equal(run.status, 0, run.stderr);
    const expected = run.stdout.split("\n").filter((line) => line !== "");
    assert.ok(
      expected.some((line) => line.includes("🎻")) && expected.some((l) => l.includes("é")),
    );
    const tables = quendrel.tables(utf8);
    const objects = quendrel.session({ seed: 4, tables });
    const got = Array.from({ length: 40 }, () => JSON.stringify(objects.roll(night)));
    assert.deepEqual(got, expected);
    const strings = quendrel.session({ seed: 4, tables });
    assert.deepEqual([strings.line(night), ...strings.lines(39, night)], expected);
    tables.free();
  } finally {
    rmSync(dir, { recursive: true });
  }
});

test("a house table is a kind; its draws given as dice roll it again", () => {
  const tables = quendrel.tables(text);
  for (const kind of ["Thieves' Guild", "thieves-guild"]) {
    const expected = roll(["--seed", "3", "--count", "5", "--kind", kind, ...selectionArgs(night)]);
    const session = quendrel.session({ seed: 3, tables });
    const got = Array.from({ length: 5 }, () => session.roll({ ...night, kind }));
    assert.deepEqual(
      got.map((e) => JSON.stringify(e)),
      expected,
    );
    const dice = got[4].draws.map(([, face]) => face);
    const { seed, n, ...rest } = got[4];
    const replay = quendrel.session({ dice, tables }).roll({ ...night, kind });
    assert.equal(JSON.stringify(replay), JSON.stringify(rest));
    assert.deepEqual(roll(["--dice", dice.join(","), "--kind", kind, ...selectionArgs(night)]), [
      JSON.stringify(rest),
    ]);
  }
  // Without the tables the name is no kind, and on a street they do not reach it is
  // not there.
  const plain = quendrel.session({ seed: 3 });
  assert.throws(() => plain.roll({ ...night, kind: "Thieves' Guild" }), { code: "bad-kind" });
  const session = quendrel.session({ seed: 3, tables });
  assert.throws(() => session.roll({ setting: "wealthy", kind: "Thieves' Guild" }), {
    code: "kind-not-here",
  });
});

test("again and choose on a house draw give the roller's shaped line", () => {
  const tables = quendrel.tables(text);
  const kind = "Thieves' Guild";
  const args = ["--seed", "8", "--kind", kind, ...selectionArgs(night)];
  const first = quendrel.session({ seed: 8, tables }).roll({ ...night, kind });
  // The row die of the house table, and each draw after it.
  const row = first.what.indexOf(kind);
  assert.ok(row >= 0);
  for (let index = row; index < first.draws.length; ++index) {
    const session = quendrel.session({ seed: 8, tables });
    const shaped = session.again(session.roll({ ...night, kind }), index);
    assert.deepEqual([JSON.stringify(shaped)], roll([...args, "--again", String(index + 1)]));
  }
  for (let face = 1; face <= 6; ++face) {
    const session = quendrel.session({ seed: 8, tables });
    const chosen = session.choose(session.roll({ ...night, kind }), row, face);
    assert.deepEqual([JSON.stringify(chosen)], roll([...args, "--choose", `${row + 1}=${face}`]));
  }
  // A house encounter is shaped only by a session with the same tables.
  const other = quendrel.tables(text.replace("half its worth", "a third of its worth"));
  assert.notEqual(other.digest, tables.digest);
  for (const session of [
    quendrel.session({ seed: 8, tables: other }),
    quendrel.session({ seed: 8 }),
  ]) {
    assert.throws(() => session.again(first, row), { code: "other-tables", value: tables.digest });
  }
});

test("the odds show the placed tables as the roller's --odds does", () => {
  const tables = quendrel.tables(text);
  for (const selection of [
    night,
    { setting: "town", street: "main", light: "night" },
    { setting: "wealthy" },
  ]) {
    const args = ["--odds", ...selectionArgs({ ...quendrel.defaults, ...selection })];
    assert.deepEqual([JSON.stringify(tables.odds(selection))], roll(args));
  }
  assert.ok(tables.odds(night).rows.some((row) => row.kind === "Thieves' Guild" && row.house));
  assert.deepEqual(tables.names, [
    "Thieves' Guild",
    "Stolen goods",
    "Temple of the Tide",
    "Temple quarrel",
    "River folk",
  ]);
  assert.equal(tables.text, text.replace(/\r\n/g, "\n"));
  // The digest is the one the roller's lines carry.
  assert.ok(
    roll(["--seed", "1", "--kind", "Thieves' Guild", ...selectionArgs(night)])[0].includes(
      tables.digest,
    ),
  );
});

test("a file with problems is refused with each one by line, and the tables in use roll on", () => {
  const tables = quendrel.tables(text);
  const session = quendrel.session({ seed: 2, tables });
  const before = session.roll({ ...night, kind: "Thieves' Guild" });
  const bad = [
    "table Alley: d6",
    "1-3 A rat.",
    "5-6 A cat and [Stoln goods].",
    "",
    "table Stolen goods: d4",
    "1-4 a coin",
    "",
    "place Poor Quarter, Nowhere Street, Night",
    "91-95 Alley",
  ].join("\n");
  let error;
  assert.throws(
    () => quendrel.tables(bad),
    (thrown) => (error = thrown) instanceof QuendrelError && thrown.code === "bad-tables",
  );
  assert.equal(error.value, bad);
  assert.ok(error.problems.length >= 3, JSON.stringify(error.problems));
  for (const problem of error.problems) {
    assert.deepEqual(Object.keys(problem), ["line", "column", "code", "message"]);
    assert.ok(Number.isInteger(problem.line) && Number.isInteger(problem.column));
  }
  const lines = error.problems.map((p) => p.line);
  assert.deepEqual(
    lines,
    [...lines].sort((a, b) => a - b),
    "in the order of their lines",
  );
  assert.ok(lines.includes(3) && lines.includes(8), JSON.stringify(error.problems));
  assert.match(
    error.problems.find((p) => p.line === 3 && /Stoln/.test(p.message)).message,
    /Stolen goods/,
  );
  assert.match(error.message, /^the house tables have \d+ problems; line \d+, column \d+: /);

  // The roller says the same problems of the same file.
  const dir = mkdtempSync(join(tmpdir(), "quendrel-house-"));
  try {
    writeFileSync(join(dir, "bad.tables"), bad);
    const run = spawnSync(roller, ["--tables", join(dir, "bad.tables")], { encoding: "utf8" });
    assert.equal(run.status, 2);
    for (const p of error.problems) assert.ok(run.stderr.includes(p.message), p.message);
  } finally {
    rmSync(dir, { recursive: true });
  }

  const next = session.roll({ ...night, kind: "Thieves' Guild" });
  assert.equal(next.tables, tables.digest);
  assert.equal(next.n, before.n + 1);
});

test("tables() and session({ tables }) refuse what is not theirs", () => {
  for (const value of [undefined, 5, null, { text: "" }]) {
    assert.throws(() => quendrel.tables(value), { code: "bad-argument" });
  }
  assert.throws(() => quendrel.session({ seed: 1, tables: { digest: "x" } }), {
    code: "bad-argument",
  });
  const tables = quendrel.tables(text);
  // A session holds the set it was given: the set may be freed after.
  const session = quendrel.session({ seed: 1, tables });
  tables.free();
  tables.free();
  assert.equal(session.roll({ ...night, kind: "Thieves' Guild" }).kind, "Thieves' Guild");
  assert.throws(() => quendrel.session({ seed: 1, tables }), { code: "freed" });
  assert.throws(() => tables.odds(night), { code: "freed" });
  // No tables is the built-in session.
  assert.equal(
    JSON.stringify(quendrel.session({ seed: 4, tables: null }).roll()),
    JSON.stringify(quendrel.session({ seed: 4 }).roll()),
  );
});
