// The module against the real roller: the same seeds, selections, kinds and dice give
// the same JSON lines byte for byte, and every value the roller refuses is refused with
// its message. Run by `make test` (node --test tests/web/).
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { test } from "node:test";

const root = resolve(import.meta.dirname ?? new URL(".", import.meta.url).pathname, "../..");
const roller = resolve(root, process.env.QUENDREL_ROLL ?? "build/cli/quendrel-roll");
const web = resolve(root, process.env.QUENDREL_WEB ?? "build-web");
const { load, QuendrelError } = await import(join(web, "quendrel.node.mjs"));
const quendrel = await load();

const selections = [];
for (const setting of ["town", "poor", "merchant", "wealthy"]) {
  for (const street of ["main", "lesser"]) {
    for (const light of ["day", "evening", "night"]) selections.push({ setting, street, light });
  }
}
const kinds = ["Already", "Barbarian", "Warrior", "Town", "Slaver", "Magician", "Government",
  "Pilgrim", "Beggar", "Soldier", "Aristocrat", "Slave", "Workgang", "Priest", "Adventurer",
  "Townsperson", "Prostitute", "Assassin", "Major", "Local", "Animal", "Protest", "Circus",
  "Non_human", "God", "No_encounter", "Event", "Special"];

function selectionArgs({ setting, street, light }) {
  return ["--setting", setting, "--street", street, "--light", light];
}

// What the roller prints for these arguments: its JSON lines, and when it fails its
// whole message (all its lines) without the program's name in front and without the
// hint to --help at the end, which mean nothing to a caller of the module.
function roll(args) {
  const run = spawnSync(roller, [...args, "--json"], { encoding: "utf8", maxBuffer: 1 << 28 });
  assert.equal(run.error, undefined, `cannot run ${roller}: build it with make build`);
  const lines = run.stdout.split("\n").filter((line) => line !== "");
  if (run.status === 0) return { lines, message: null };
  const message = run.stderr
    .replace(/\n$/, "")
    .replace(/^quendrel-roll: /, "")
    .replace(/\nRun with --help for the options\.$/, "");
  return { lines, message };
}

// Runs `use` on the module, which pushes what it rolls to `out`, and holds the outcome
// against the roller's for `args`: the same lines, and the same message or none.
function same(args, use) {
  const expected = roll(args);
  const out = [];
  let message = null;
  try {
    use(out);
  } catch (error) {
    assert.ok(error instanceof Error);
    message = error.message;
  }
  assert.deepEqual(out.map((e) => JSON.stringify(e)), expected.lines, `lines of ${args.join(" ")}`);
  assert.equal(message, expected.message, `message of ${args.join(" ")}`);
}

test("a seed and K rolls on a selection give the roller's run", () => {
  for (const selection of selections) {
    for (const seed of [0, 7, 2 ** 53 - 1]) {
      same(["--seed", String(seed), "--count", "30", ...selectionArgs(selection)], (out) => {
        const session = quendrel.session({ seed });
        for (let i = 0; i < 30; ++i) out.push(session.roll(selection));
      });
    }
  }
  // A long run, where the roll state carried between clicks has had every chance to matter.
  same(["--seed", "12", "--count", "5000", "--setting", "wealthy", "--light", "night"], (out) => {
    const session = quendrel.session({ seed: 12 });
    for (let i = 0; i < 5000; ++i) out.push(session.roll({ setting: "Wealthy", light: 2 }));
  });
});

test("every kind on every selection: the roller's encounters, or its message", () => {
  for (const selection of selections) {
    for (const kind of kinds) {
      same(["--seed", "3", "--count", "2", "--kind", kind, ...selectionArgs(selection)], (out) => {
        const session = quendrel.session({ seed: 3 });
        for (let i = 0; i < 2; ++i) out.push(session.roll({ ...selection, kind }));
      });
    }
  }
  // Names as a game master might type them; whatever the roller makes of them.
  for (const kind of ["aristocrat", "NON_HUMAN", "town watch", "Non-human", "nobody", ""]) {
    same(["--seed", "3", "--kind", kind], (out) => {
      out.push(quendrel.session({ seed: 3 }).roll({ kind }));
    });
  }
});

test("line() is the roller's JSON line itself, and one run with roll()", () => {
  for (const selection of [selections[0], selections[13], selections[23]]) {
    const expected = roll(["--seed", "6", "--count", "6", ...selectionArgs(selection)]).lines;
    const session = quendrel.session({ seed: 6 });
    const got = [];
    for (let i = 0; i < 6; ++i) {
      got.push(i % 2 === 0 ? session.line(selection) : JSON.stringify(session.roll(selection)));
    }
    assert.deepEqual(got, expected);
  }
  const kind = ["--seed", "2", "--count", "2", "--kind", "non-human", "--setting", "wealthy"];
  same(kind, (out) => {
    const session = quendrel.session({ seed: 2 });
    for (let i = 0; i < 2; ++i) out.push(JSON.parse(session.line({ kind: "non-human", setting: 3 })));
  });
  // Two encounters' dice and the first die of a third, which runs the script out.
  const faces = quendrel.session({ seed: 4 }).roll().draws.map(([, f]) => f);
  const script = [...faces, ...faces, 45].join(",");
  same(["--dice", script, "--count", "3"], (out) => {
    const session = quendrel.session({ dice: script });
    for (let i = 0; i < 3; ++i) out.push(JSON.parse(session.line()));
  });
  same(["--seed", "1", "--kind", "nobody"], () => quendrel.session({ seed: 1 }).line({ kind: "nobody" }));
});

test("a dice script gives the roller's --dice encounters, across rolls", () => {
  // The dice of seeded encounters, one script for several rolls on one selection.
  for (const selection of [selections[0], selections[9], selections[23]]) {
    const seeded = quendrel.session({ seed: 99 });
    const faces = [];
    for (let i = 0; i < 4; ++i) faces.push(...seeded.roll(selection).draws.map(([, f]) => f));
    for (const dice of [faces, faces.join(",")]) {
      same(["--dice", faces.join(","), "--count", "4", ...selectionArgs(selection)], (out) => {
        const session = quendrel.session({ dice });
        for (let i = 0; i < 4; ++i) out.push(session.roll(selection));
        session.finish();
      });
    }
  }
});

test("each error is the roller's message", () => {
  const cases = [
    [["--setting", "x"], (s) => s.roll({ setting: "x" })],
    [["--street", "7"], (s) => s.roll({ street: 7 })],
    [["--light", "Noon"], (s) => s.roll({ light: "Noon" })],
    [["--setting", "İ"], (s) => s.roll({ setting: "İ" })],
    [["--seed", "1", "--dice", "4"], () => quendrel.session({ seed: 1, dice: [4] })],
    [["--dice", "45,x"], () => quendrel.session({ dice: "45,x" })],
    [["--dice", "45,x"], () => quendrel.session({ dice: [45, "x"] })],
    [["--dice", ","], () => quendrel.session({ dice: "," })],
    [["--dice="], () => quendrel.session({ dice: [] })],
    [["--dice", ""], () => quendrel.session({ dice: "" })],
    [["--dice", "45,1.5"], () => quendrel.session({ dice: [45, 1.5] })],
    [["--dice", "45,99999999999"], () => quendrel.session({ dice: [45, 99999999999] })],
    [["--dice", "45,6,9"], (_, out) => out.push(quendrel.session({ dice: [45, 6, 9] }).roll())],
    [["--dice", "45"], (_, out) => out.push(quendrel.session({ dice: [45] }).roll())],
    [["--dice", "0"], (_, out) => out.push(quendrel.session({ dice: "0" }).roll())],
    [["--dice", "45,6,1,3,5,6"], (_, out) => {
      const s = quendrel.session({ dice: "45,6,1,3,5,6" });
      out.push(s.roll());
      s.finish();
    }],
  ];
  for (const [args, use] of cases) same(args, (out) => use(quendrel.session({ seed: 1 }), out));

  // The module takes the seeds a number holds exactly, and says so of any other, whether
  // the roller refuses it or takes it: one message, naming the module's range.
  const seedMessage = (seed) => `--seed takes a number from 0 to 9007199254740991, not '${seed}'`;
  for (const seed of [-1, 1.5, "abc", "1e3", "", " 5", "+5", "18446744073709551616"]) {
    assert.notEqual(roll(["--seed", String(seed)]).message, null, `the roller refuses '${seed}'`);
    assert.throws(() => quendrel.session({ seed }), { message: seedMessage(seed) });
  }
  for (const seed of [2 ** 53, "9007199254740992", "18446744073709551615"]) {
    assert.equal(roll(["--seed", String(seed)]).message, null, `the roller takes '${seed}'`);
    assert.throws(() => quendrel.session({ seed }), { message: seedMessage(seed) });
  }
});

test("a failed roll leaves the session as it was", () => {
  // Refused selections and kinds draw nothing: the run goes on as the roller's.
  same(["--seed", "8", "--count", "3"], (out) => {
    const session = quendrel.session({ seed: 8 });
    out.push(session.roll());
    assert.throws(() => session.roll({ setting: "moon" }));
    assert.throws(() => session.roll({ setting: "town", kind: "Government", light: "night" }));
    out.push(session.roll(), session.roll());
    assert.equal(session.count, 3);
  });
  // A script that fails part way through an encounter is put back where it stood: the
  // same roll fails the same way again, and the encounter before it stays as it was.
  const first = quendrel.session({ seed: 4 }).roll();
  const faces = first.draws.map(([, f]) => f);
  const session = quendrel.session({ dice: [...faces, 45, 6, 9] });
  assert.deepEqual(session.roll(), JSON.parse(roll(["--dice", faces.join(",")]).lines[0]));
  const message = `draw ${faces.length + 3} is a d2, but the script gives 9`;
  assert.throws(() => session.roll(), { message });
  assert.throws(() => session.roll(), { message });
  assert.equal(session.count, 1);
});

test("an encounter's own dice give it again in a fresh session, as a link needs", () => {
  for (const selection of selections) {
    const seeded = quendrel.session({ seed: 21 });
    for (let i = 0; i < 300; ++i) {
      const e = seeded.roll(selection);
      const again = quendrel.session({ dice: e.draws.map(([, f]) => f) });
      assert.deepEqual(again.roll(selection).lines, e.lines);
      again.finish();
    }
  }
});

test("a session from the clock has a seed that replays it", () => {
  const session = quendrel.session();
  assert.ok(Number.isSafeInteger(session.seed) && session.seed >= 0);
  const e = session.roll();
  assert.equal(e.seed, session.seed);
  assert.equal(e.n, 1);
  assert.deepEqual(quendrel.session({ seed: session.seed }).roll(), e);
});

test("the package installs from its tarball into an empty folder, offline", (t) => {
  const tarball = join(web, `quendrel-${JSON.parse(
    spawnSync("node", ["-p", "JSON.stringify(require(process.argv[1]).version)",
      join(web, "package", "package.json")], { encoding: "utf8" }).stdout)}.tgz`);
  assert.ok(existsSync(tarball), tarball);
  const folder = mkdtempSync(join(tmpdir(), "quendrel-package-"));
  t.after(() => rmSync(folder, { recursive: true, force: true }));
  const install = spawnSync("npm", ["install", "--offline", "--no-audit", "--no-fund", tarball],
    { cwd: folder, encoding: "utf8" });
  assert.equal(install.status, 0, install.stderr);
  assert.ok(existsSync(join(folder, "node_modules", "quendrel", "quendrel.d.ts")));
  writeFileSync(join(folder, "use.mjs"), `import { load } from "quendrel";
const session = (await load()).session({ seed: 5 });
console.log(JSON.stringify(session.roll({ setting: "merchant", street: "lesser" })));\n`);
  const used = spawnSync("node", ["use.mjs"], { cwd: folder, encoding: "utf8" });
  assert.equal(used.status, 0, used.stderr);
  assert.equal(used.stdout, roll(["--seed", "5", "--setting", "merchant", "--street", "lesser"])
    .lines.join("\n") + "\n");
});
