// Shaping in the module against the real roller: session.again() and session.choose()
// give the line quendrel-roll --again / --choose gives for the same seed and steps, and
// the result's own faces given to --dice give it again; what does not fit is refused
// with a code; quendrel.odds() is --odds --json. Run by `make test` (node --test).
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { join } from "node:path";
import { test } from "node:test";
import { roller, web, selections } from "./paths.mjs";

const { load, QuendrelError } = await import(join(web, "quendrel.node.mjs"));
const quendrel = await load();

function selectionArgs({ setting, street, light }) {
  return ["--setting", setting, "--street", street, "--light", light];
}

// The roller's JSON lines for these arguments, and its status.
function roll(args) {
  const run = spawnSync(roller, [...args, "--json"], { encoding: "utf8" });
  assert.equal(run.error, undefined, `cannot run ${roller}: build it with make build`);
  return { lines: run.stdout.split("\n").filter((line) => line !== ""), status: run.status };
}

// The line an encounter's own faces give as a script: its line without the keys that
// place it in a run.
function unplaced(encounter) {
  const { seed, n, reshapes, ...rest } = encounter;
  return JSON.stringify(rest);
}

function replays(encounter, args) {
  const dice = encounter.draws.map(([, face]) => face).join(",");
  const replay = roll([...args, "--dice", dice]);
  assert.equal(replay.status, 0, `--dice ${dice}`);
  assert.deepEqual(replay.lines, [unplaced(encounter)], `the faces of ${dice}`);
}

test("again and choose give the roller's shaped line, and the result's faces replay it", () => {
  for (const selection of selections) {
    for (const seed of [1, 29]) {
      const session = quendrel.session({ seed });
      const e = session.roll(selection);
      const args = selectionArgs(selection);
      // Each draw rolled again, and the last one set to its first face, then that
      // result's first draw rolled again: each step to what the one before gave.
      for (let index = 0; index < e.draws.length; ++index) {
        const steps = [["--again", String(index + 1)]];
        const fresh = quendrel.session({ seed });
        let shaped;
        try {
          shaped = fresh.again(fresh.roll(selection), index);
        } catch (error) {
          assert.equal(error.code, "decides-nothing", error.message);
          assert.equal(roll(["--seed", String(seed), ...args, ...steps.flat()]).status, 4);
          continue;
        }
        const expected = roll(["--seed", String(seed), ...args, ...steps.flat()]);
        assert.deepEqual([JSON.stringify(shaped)], expected.lines, steps.flat().join(" "));
        assert.equal(shaped.reshapes, 1);
        replays(shaped, args);
      }
      const last = e.draws.length - 1;
      const chained = quendrel.session({ seed });
      const chosen = chained.choose(chained.roll(selection), last, 1);
      const again = chained.again(chosen, 0);
      const steps = ["--choose", `${last + 1}=1`, "--again", "1"];
      const expected = roll(["--seed", String(seed), ...args, ...steps]);
      assert.deepEqual([JSON.stringify(again)], expected.lines);
      replays(chosen, args);
      replays(again, args);
    }
  }
});

test("shaping leaves the session's rolls and count as they were", () => {
  const selection = { setting: "merchant", street: "lesser", light: "evening" };
  const expected = roll(["--seed", "8", "--count", "3", ...selectionArgs(selection)]).lines;
  const session = quendrel.session({ seed: 8 });
  const rolled = [];
  for (let i = 0; i < 3; ++i) {
    const e = session.roll(selection);
    rolled.push(JSON.stringify(e));
    let shaped = e;
    for (let j = 0; j < 4; ++j) {
      try {
        shaped = session.again(shaped, j % shaped.draws.length);
      } catch (error) {
        assert.equal(error.code, "decides-nothing");
      }
      shaped = session.choose(shaped, 0, 1 + j);
    }
  }
  assert.deepEqual(rolled, expected);
  assert.equal(session.count, 3);
});

test("a kind asked for, a townsperson's heading too, is kept for the shaping", () => {
  for (const kind of ["aristocrat", "Townsperson: Peasant", "townsperson-hag"]) {
    const args = ["--kind", kind, "--setting", "poor"];
    const e = quendrel.session({ seed: 4 }).roll({ kind, setting: "poor" });
    assert.deepEqual([JSON.stringify(e)], roll(["--seed", "4", ...args]).lines);
    let shapedOnce = false;
    for (let index = 0; index < e.draws.length; ++index) {
      const session = quendrel.session({ seed: 4 });
      const expected = roll(["--seed", "4", ...args, "--again", String(index + 1)]);
      let shaped;
      try {
        shaped = session.again(session.roll({ kind, setting: "poor" }), index);
      } catch (error) {
        assert.equal(error.code, "decides-nothing", error.message);
        assert.equal(expected.status, 4, `${kind}, draw ${index}`);
        continue;
      }
      assert.deepEqual([JSON.stringify(shaped)], expected.lines, `${kind}, draw ${index}`);
      assert.equal(shaped.kind, e.kind);
      // The heading after the roll: the same townsperson, whatever the d100.
      const heading = e.lines[0].replace(/^[0-9]+/, "");
      if (kind !== "aristocrat") assert.equal(shaped.lines[0].replace(/^[0-9]+/, ""), heading);
      replays(shaped, args);
      shapedOnce = true;
    }
    assert.ok(shapedOnce, kind);
  }
});

test("a dice script's encounter is reshaped by its place in the run", () => {
  const session = quendrel.session({ dice: [100, 45, 6, 2, 10, 8] });
  session.roll();
  const drunk = session.roll();
  const shaped = session.choose(drunk, 1, 12);
  assert.equal(shaped.reshapes, 2);
  assert.equal("seed" in shaped, false);
  assert.equal(shaped.lines[0], "45 Townsperson: Hag");
  replays(shaped, []);
  session.finish();
});

test("what does not fit is refused with a code, and the session goes on", () => {
  const session = quendrel.session({ seed: 77 });
  const e = session.roll();
  assert.equal(e.draws.length, 6);
  const places = "it has 6 draws, at 0 to 5";
  const d4 = "encounter.draws[1] (group size) is a d4: its faces are 1 to 4";
  const given = "again(): an encounter to shape is one that roll(), again() or choose() gave";
  const other = {
    ...e,
    draws: [
      [100, 24],
      [6, 2],
    ],
    what: ["location table", "x"],
  };
  const cases = [
    [() => session.again(e, 6), "bad-draw", `encounter.draws has no place 6; ${places}`],
    [() => session.again(e, -1), "bad-draw", `encounter.draws has no place -1; ${places}`],
    [() => session.again(e, 1.5), "bad-draw", `encounter.draws has no place 1.5; ${places}`],
    [() => session.again(e, "1"), "bad-draw", `encounter.draws has no place "1"; ${places}`],
    [() => session.choose(e, 1, 5), "bad-face", `${d4}, not 5`],
    [() => session.choose(e, 1, 0), "bad-face", `${d4}, not 0`],
    [() => session.choose(e, 1), "bad-face", `${d4}, not undefined`],
    [() => session.choose(e, 1, "2"), "bad-face", `${d4}, not "2"`],
    [() => session.again(null, 0), "bad-encounter", `${given}: not null`],
    [() => session.again(e.lines, 0), "bad-encounter", `${given}: not an array`],
    [
      () => session.again({ ...e, draw: e.draws }, 0),
      "bad-encounter",
      `${given}: it has no "draw" (did you mean "draws"?)`,
    ],
    [
      () => session.again(Object.create(e), 0),
      "bad-encounter",
      `${given}: its draws, what and lines are arrays`,
    ],
    [
      () => session.again({ ...e, draws: [[100, 24], [4]], what: ["a", "b"] }, 0),
      "bad-encounter",
      `${given}: each of its draws is [sides, face], two whole numbers`,
    ],
    [
      () => session.choose({ ...e, setting: "castle" }, 0, 1),
      "bad-setting",
      "--setting must be one of town, poor, merchant, wealthy or 0-3, not 'castle'",
    ],
    [
      () => session.again({ ...e, what: [] }, 0),
      "bad-encounter",
      `${given}: it has a name in what for each of its draws, and at least one draw`,
    ],
    [
      () => session.again(other, 1),
      "bad-encounter",
      "the encounter's draws are not the dice its selections roll: draw 2 is a d4, where the " +
        "encounter has [6,2]",
    ],
  ];
  for (const [call, code, message] of cases) {
    assert.throws(call, (error) => error instanceof QuendrelError && error.code === code, message);
    assert.throws(call, { message }, message);
  }
  // The watch in the town by day, 14 then 9: its second die is drawn and never read.
  const watch = quendrel.session({ dice: "14,9,1,3,2" });
  assert.throws(() => watch.again(watch.roll({ setting: "town" }), 1), {
    code: "decides-nothing",
    message:
      "encounter.draws[1] (watch situation), a d20, decides nothing in this encounter: no face " +
      "of it changes the lines",
  });
  const townWatch = () => quendrel.session({ dice: "14,9,1,3,2" });
  const watched = townWatch();
  assert.throws(() => watched.again(watched.roll({ setting: "town" }), 1), {
    draw: 2,
    die: 20,
    face: 9,
  });
  assert.throws(() => session.choose(e, 1, 5), { draw: 2, die: 4, face: 5 });
  // A reshaped encounter keeps the seed of the one it reshapes: a session of another seed,
  // or of none, refuses it rather than label it with its own.
  const seven = quendrel.session({ seed: 7 }).roll();
  for (const other of [quendrel.session({ seed: 99 }), quendrel.session({ dice: [1] })]) {
    assert.throws(() => other.again(seven, 0), { code: "other-seed", value: 7 });
  }
  assert.throws(
    () => quendrel.session({ seed: 7 }).again(townWatch().roll({ setting: "town" }), 0),
    { code: "other-seed", value: undefined },
  );
  const reshaped = quendrel.session({ seed: 7 }).again(seven, 0);
  assert.deepEqual([reshaped.seed, reshaped.n, reshaped.reshapes], [7, 1, 1]);
  assert.throws(() => session.again(e, 9), { code: "bad-draw", value: 9 });
  assert.throws(() => session.choose(e, 1, 7), { code: "bad-face", value: 7 });
  const freed = quendrel.session({ seed: 77 });
  const kept = freed.roll();
  freed.free();
  assert.throws(() => freed.again(kept, 0), { code: "freed" });
  assert.throws(() => freed.choose(kept, 0, 1), { code: "freed" });
  assert.deepEqual(
    [JSON.stringify(session.roll())],
    roll(["--seed", "77", "--count", "2"]).lines.slice(1),
    "the session rolls on",
  );
});

test("faces() gives each face with the lines choose() then gives, alike faces together", () => {
  for (const selection of selections) {
    for (const seed of [3, 41]) {
      const e = quendrel.session({ seed }).roll(selection);
      for (let index = 0; index < e.draws.length; ++index) {
        const [sides, shown] = e.draws[index];
        const session = quendrel.session({ seed });
        const outcomes = session.faces(session.roll(selection), index);
        const where = `seed ${seed}, ${JSON.stringify(selection)}, draw ${index}`;
        // Every face once, each group ascending, the groups in the order of their first face.
        assert.deepEqual(
          outcomes.flatMap(({ faces }) => faces),
          Array.from({ length: sides }, (_, i) => i + 1).filter((f) =>
            outcomes.some(({ faces }) => faces.includes(f)),
          ),
          where,
        );
        assert.equal(outcomes.flatMap(({ faces }) => faces).length, sides, where);
        const nothing = outcomes.filter((outcome) => outcome.changesNothing);
        assert.equal(nothing.length, 1, where);
        assert.ok(nothing[0].faces.includes(shown), where);
        const seen = new Set();
        for (const { faces, changesNothing, changed, lineCount } of outcomes) {
          const expected = [...e.lines.slice(0, lineCount)];
          while (expected.length < lineCount) expected.push(undefined);
          for (const { at, text } of changed) expected[at] = text;
          assert.equal(changesNothing, changed.length === 0 && lineCount === e.lines.length);
          // Each face as a session of the seed would choose it next, after faces().
          for (const face of faces) {
            const fresh = quendrel.session({ seed });
            const rolled = fresh.roll(selection);
            fresh.faces(rolled, index);
            const chosen = fresh.choose(rolled, index, face);
            assert.deepEqual(chosen.lines, expected, `${where}, face ${face}`);
            assert.deepEqual(chosen.draws[index], [sides, face]);
          }
          const key = JSON.stringify([changed, lineCount]);
          assert.ok(!seen.has(key), `${where}: two groups read alike`);
          seen.add(key);
        }
      }
    }
  }
});

test("faces() refuses what again() and choose() refuse, with their codes", () => {
  const session = quendrel.session({ seed: 77 });
  const e = session.roll();
  const given = "faces(): an encounter to shape is one that roll(), again() or choose() gave";
  const cases = [
    [
      () => session.faces(e, 6),
      "bad-draw",
      "encounter.draws has no place 6; it has 6 draws, at 0 to 5",
    ],
    [
      () => session.faces(e),
      "bad-draw",
      "encounter.draws has no place undefined; it has 6 draws, at 0 to 5",
    ],
    [() => session.faces(null, 0), "bad-encounter", `${given}: not null`],
    [
      () => session.faces({ ...e, what: [] }, 0),
      "bad-encounter",
      `${given}: it has a name in what for each of its draws, and at least one draw`,
    ],
    [() => quendrel.session({ seed: 8 }).faces(e, 0), "other-seed", undefined],
  ];
  for (const [call, code, message] of cases) {
    assert.throws(call, (error) => error instanceof QuendrelError && error.code === code, code);
    if (message !== undefined) assert.throws(call, { message });
  }
  const other = {
    ...e,
    draws: [
      [100, 24],
      [6, 2],
    ],
    what: ["location table", "x"],
  };
  assert.throws(() => session.faces(other, 1), { code: "bad-encounter" });
  const freed = quendrel.session({ seed: 77 });
  const kept = freed.roll();
  freed.free();
  assert.throws(() => freed.faces(kept, 0), { code: "freed" });
  // A kind asked for stays asked for, and a dice script's encounter is shaped by its place.
  const asked = quendrel.session({ seed: 4 });
  const aristocrat = asked.roll({ kind: "aristocrat", setting: "poor" });
  for (const { faces, changed } of asked.faces(aristocrat, aristocrat.draws.length - 1)) {
    const chosen = quendrel.session({ seed: 4 });
    const shaped = chosen.choose(
      chosen.roll({ kind: "aristocrat", setting: "poor" }),
      aristocrat.draws.length - 1,
      faces[0],
    );
    for (const { at, text } of changed) assert.equal(shaped.lines[at], text);
    assert.equal(shaped.kind, aristocrat.kind);
  }
  const script = quendrel.session({ dice: [100, 45, 6, 2, 10, 8] });
  script.roll();
  const drunk = script.roll();
  const hag = script.faces(drunk, 1).find(({ faces }) => faces.includes(12));
  assert.equal(hag.changed[0].text, "45 Townsperson: Hag");
  assert.deepEqual(
    [JSON.stringify(session.roll())],
    roll(["--seed", "77", "--count", "2"]).lines.slice(1),
    "the session rolls on",
  );
});

test("odds() is the roller's --odds --json for every selection", () => {
  for (const selection of selections) {
    const args = ["--odds", "--json", ...selectionArgs(selection)];
    const run = spawnSync(roller, args, { encoding: "utf8" });
    assert.equal(JSON.stringify(quendrel.odds(selection)) + "\n", run.stdout);
  }
  assert.equal(quendrel.odds().table, "PoorMainDay");
  const wealthy = quendrel.odds({ setting: 3, street: "Lesser", light: "2" });
  assert.equal(wealthy.table, "WealthyLesserNight");
  // Its selection is checked as roll()'s is; a kind in it changes nothing.
  assert.deepEqual(
    quendrel.odds({ setting: "town", kind: "aristocrat" }),
    quendrel.odds({ setting: "town" }),
  );
  const refusals = [
    [
      { light: "dusk" },
      "bad-light",
      "--light must be one of day, evening, night or 0-2, not 'dusk'",
    ],
    ["poor", "bad-argument", 'odds() takes an object such as { setting: "poor" }, not "poor"'],
    [
      { settting: "town" },
      "bad-argument",
      'odds() takes no "settting": did you mean "setting"? It takes setting, street, light, kind',
    ],
    [{ setting: true }, "bad-argument", "odds(): setting is a name or an index, not true"],
    [{ kind: 5 }, "bad-argument", "odds(): kind is a name, not 5"],
  ];
  for (const [selection, code, message] of refusals) {
    assert.throws(() => quendrel.odds(selection), { name: "QuendrelError", code, message });
  }
  // Only its own properties are read.
  const inherited = Object.create({ setting: "wealthy" });
  assert.equal(quendrel.odds(inherited).table, "PoorMainDay");
});
