// The page's checks of a link and what it says of one, as pure functions, on the module's
// own items and errors: each refusal in the page's words, never the roller's.
import assert from "node:assert/strict";
import { join } from "node:path";
import { test } from "node:test";
import { web } from "./paths.mjs";
import { diceProblem, isSeed, linkOf, quoted, readLink } from "../../web/site/links.js";

const { load } = await import(join(web, "quendrel.node.mjs"));
const quendrel = await load();
const read = (fragment) => readLink(fragment, quendrel.items, quendrel.defaults);

test("a link gives its selection and its seed or dice, the rest from the first selection", () => {
  assert.deepEqual(read("seed=5"), {
    selection: { setting: "poor", street: "main", light: "day" },
    seed: "5",
  });
  assert.deepEqual(read("setting=Town&light=2&dice=45,6,2"), {
    selection: { setting: "town", street: "main", light: "night" },
    dice: "45,6,2",
  });
  assert.deepEqual(read(`seed=${Number.MAX_SAFE_INTEGER}`).seed, String(Number.MAX_SAFE_INTEGER));
});

test("a house encounter's link names its tables' digest, and reads back with it", () => {
  const tables = quendrel.tables("table Alley: d2\n1-2 A rat.\nplace Town, Day\n1-100 Alley\n");
  const encounter = quendrel.session({ seed: 1, tables }).roll({ setting: "town" });
  const link = linkOf(encounter, "https://example.org/q/");
  assert.ok(link.endsWith(`&tables=${tables.digest}`), link);
  const read_ = read(new URL(link).hash.slice(1));
  assert.deepEqual(read_, {
    selection: { setting: "town", street: "main", light: "day" },
    dice: encounter.draws.map(([, face]) => face).join(","),
    tables: tables.digest,
  });
  const replay = quendrel.session({ dice: read_.dice, tables }).roll(read_.selection);
  assert.deepEqual(replay.lines, encounter.lines);
});

test("what is wrong with a link is said in the page's terms", () => {
  const cases = [
    ["sede=5", "This link has a part Quendrel does not know: “sede”."],
    ["seed=5&seed=6", "This link gives the seed twice."],
    ["seed=5&dice=1", "This link gives both a seed and dice; a link gives one or the other."],
    ["setting=town", "This link gives neither a seed nor dice, so it names no encounter."],
    [
      "setting=castle&seed=1",
      "This link names a setting Quendrel does not know: “castle”. Settings: Town, Poor " +
        "Quarter, Merchant Quarter, Wealthy Quarter.",
    ],
    [
      `seed=${2 ** 53}`,
      `This link's seed must be a whole number from 0 to ${Number.MAX_SAFE_INTEGER}, not ` +
        `“${2 ** 53}”.`,
    ],
    ["seed=-1", "This link's seed must be a whole number from 0 to 9007199254740991, not “-1”."],
    ["dice=45,x", "This link's dice must be whole numbers separated by commas; “x” is not one."],
    ["dice=45,,6", "This link's dice must be whole numbers separated by commas; “” is not one."],
    ["seed=5&tables=" + "a".repeat(64), "This link names house tables but no dice;"],
    ["dice=1&tables=abc", "This link's house tables are named by a digest of 64 hex digits"],
  ];
  for (const [fragment, problem] of cases) {
    assert.ok(
      read(fragment).problem?.startsWith(problem),
      `${fragment}: ${read(fragment).problem}`,
    );
  }
  assert.equal(isSeed("007"), true);
  assert.equal(isSeed("1e3"), false);
});

test("dice that do not give an encounter are said by the module's code, not its message", () => {
  const problemOf = (dice) => {
    try {
      const session = quendrel.session({ dice });
      session.roll();
      session.finish();
    } catch (error) {
      return diceProblem(error);
    }
  };
  assert.equal(
    problemOf("45,6,9"),
    "This link's dice do not fit their encounter: die 3 is a d2, but the link gives it 9.",
  );
  assert.equal(
    problemOf("45"),
    "This link's dice run out before their encounter is whole: die 2, a d20, has no face.",
  );
  assert.equal(
    problemOf("45,6,1,3,5,6,7"),
    "This link has 2 dice more than its encounter uses; the encounter they give is shown.",
  );
  assert.equal(
    problemOf("99999999999999999999"),
    "This link's dice are no faces of any die; a face is a whole number from 1.",
  );
  // The message of a fault the page has no words for is quoted, never taken apart.
  assert.equal(
    diceProblem({ code: "internal", message: "x\u202Ey" }),
    "This link's dice do not give an encounter: “xU+202Ey”",
  );
});

test("a link reopens exactly its encounter's dice", () => {
  const encounter = quendrel.session({ seed: 4 }).roll({ setting: "town" });
  const link = linkOf(encounter, "https://example.org/q/");
  const faces = encounter.draws.map(([, face]) => face).join(",");
  assert.equal(link, `https://example.org/q/#setting=town&street=main&light=day&dice=${faces}`);
  assert.deepEqual(read(new URL(link).hash.slice(1)).dice, faces);
  assert.equal(linkOf({ ...encounter, draws: [[6, "2"]] }, "x"), null);
  assert.equal(quoted("a".repeat(50), 4), "“aaaa…”");
});
