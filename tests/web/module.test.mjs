// The module against the real roller: the same seeds, selections, kinds and dice give
// the same JSON lines byte for byte, and every value the roller refuses is refused with
// its message. Run by `make test` (node --test tests/web/).
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";
import { setFlagsFromString } from "node:v8";
import { runInNewContext } from "node:vm";
import { brotliDecompressSync, gunzipSync } from "node:zlib";
import { roller, web, selections } from "./paths.mjs";

const { load, QuendrelError } = await import(join(web, "quendrel.node.mjs"));
const quendrel = await load();

// The kinds as the module lists them, which the roller's list is held against below.
const kinds = quendrel.kinds.map(({ name }) => name);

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
// against the roller's for `args`: the same lines, and the same message or none. Gives
// the error thrown, if any.
function same(args, use) {
  const expected = roll(args);
  const out = [];
  let message = null;
  let thrown = null;
  try {
    use(out);
  } catch (error) {
    assert.ok(error instanceof QuendrelError, `${args.join(" ")}: ${error}`);
    message = error.message;
    thrown = error;
  }
  assert.deepEqual(
    out.map((e) => JSON.stringify(e)),
    expected.lines,
    `lines of ${args.join(" ")}`,
  );
  assert.equal(message, expected.message, `message of ${args.join(" ")}`);
  return thrown;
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
    for (let i = 0; i < 2; ++i)
      out.push(JSON.parse(session.line({ kind: "non-human", setting: 3 })));
  });
  // Two encounters' dice and the first die of a third, which runs the script out.
  const faces = quendrel
    .session({ seed: 4 })
    .roll()
    .draws.map(([, f]) => f);
  const script = [...faces, ...faces, 45].join(",");
  same(["--dice", script, "--count", "3"], (out) => {
    const session = quendrel.session({ dice: script });
    for (let i = 0; i < 3; ++i) out.push(JSON.parse(session.line()));
  });
  same(["--seed", "1", "--kind", "nobody"], () =>
    quendrel.session({ seed: 1 }).line({ kind: "nobody" }),
  );
});

test("lines(count) gives the roller's lines, as count calls of line() would", () => {
  // Batches of several sizes, and kinds, in one run with line() and roll().
  for (const selection of [selections[0], selections[10], selections[23]]) {
    const expected = roll(["--seed", "9", "--count", "140", ...selectionArgs(selection)]).lines;
    const session = quendrel.session({ seed: 9 });
    const got = [
      session.line(selection),
      ...session.lines(64, selection),
      JSON.stringify(session.roll(selection)),
      ...session.lines(0, selection),
      ...session.lines(1, selection),
      ...session.lines(73, selection),
    ];
    assert.deepEqual(got, expected);
    assert.equal(session.count, 140);
  }
  same(["--seed", "5", "--count", "20", "--kind", "town watch", "--setting", "poor"], (out) => {
    const session = quendrel.session({ seed: 5 });
    for (const line of session.lines(20, { kind: "town watch", setting: "Poor" })) {
      out.push(JSON.parse(line));
    }
  });

  // A script that runs out part way through a batch: the encounters before it stay
  // rolled, their lines in the error, and the error is the roller's.
  const faces = quendrel
    .session({ seed: 4 })
    .roll()
    .draws.map(([, f]) => f);
  const script = [...faces, ...faces, 45];
  const session = quendrel.session({ dice: script });
  let error;
  same(["--dice", script.join(","), "--count", "5"], (out) => {
    try {
      session.lines(5);
    } catch (thrown) {
      error = thrown;
      out.push(...thrown.lines.map((line) => JSON.parse(line)));
      throw thrown;
    }
  });
  assert.equal(error.code, "dice-run-out");
  assert.equal(session.count, 2);
  // Put back as line() puts a failed roll back: the same batch fails the same way.
  assert.throws(() => session.lines(3), { code: "dice-run-out", lines: [] });

  // Refused before any die: a kind the table lacks, a bad selection, a bad count.
  const seeded = quendrel.session({ seed: 1 });
  assert.throws(() => seeded.lines(4, { setting: "town", light: "night", kind: "Government" }), {
    code: "kind-not-here",
    lines: [],
  });
  assert.throws(() => seeded.lines(4, { setting: "castle" }), { code: "bad-setting" });
  assert.throws(() => seeded.lines(4, { settting: "town" }), { code: "bad-argument" });
  for (const count of [-1, 1.5, "3", 10001, NaN, undefined, null]) {
    assert.throws(
      () => seeded.lines(count),
      (e) =>
        e.code === "bad-argument" &&
        Object.is(e.value, count) &&
        /takes a count of encounters from 0 to 10000/.test(e.message),
      String(count),
    );
  }
  assert.equal(seeded.count, 0);
  assert.deepEqual(seeded.lines(1), roll(["--seed", "1"]).lines);
  seeded.free();
  assert.throws(() => seeded.lines(1), { code: "freed" });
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

test("each error is the roller's message, with a code and the value refused", () => {
  const cases = [
    [["--setting", "x"], (s) => s.roll({ setting: "x" }), "bad-setting", "x"],
    [["--street", "7"], (s) => s.roll({ street: 7 }), "bad-street", 7],
    [["--light", "Noon"], (s) => s.line({ light: "Noon" }), "bad-light", "Noon"],
    [["--setting", "İ"], (s) => s.roll({ setting: "İ" }), "bad-setting", "İ"],
    [["--setting", "1.5"], (s) => s.roll({ setting: 1.5 }), "bad-setting", 1.5],
    [["--kind", "nobody"], (s) => s.roll({ kind: "nobody" }), "bad-kind", "nobody"],
    [["--kind", ""], (s) => s.roll({ kind: "" }), "bad-kind", ""],
    [
      ["--setting", "town", "--light", "night", "--kind", "Government"],
      (s) => s.roll({ setting: "town", light: "night", kind: "Government" }),
      "kind-not-here",
      "Government",
    ],
    [
      ["--seed", "1", "--dice", "4"],
      () => quendrel.session({ seed: 1, dice: [4] }),
      "bad-argument",
      { seed: 1, dice: [4] },
    ],
    [["--dice", "45,x"], () => quendrel.session({ dice: "45,x" }), "bad-face", "x"],
    [["--dice", "45,x"], () => quendrel.session({ dice: [45, "x"] }), "bad-face", "x"],
    [["--dice", ","], () => quendrel.session({ dice: "," }), "bad-face", ""],
    [["--dice="], () => quendrel.session({ dice: [] }), "no-dice", []],
    [["--dice", ""], () => quendrel.session({ dice: "" }), "no-dice", ""],
    [["--dice", "45,1.5"], () => quendrel.session({ dice: [45, 1.5] }), "bad-face", 1.5],
    [
      ["--dice", "45,99999999999"],
      () => quendrel.session({ dice: [45, 99999999999] }),
      "bad-face",
      99999999999,
    ],
    [
      ["--dice", "45,6,9"],
      (_, out) => out.push(quendrel.session({ dice: [45, 6, 9] }).roll()),
      "face-not-on-die",
      9,
    ],
    [
      ["--dice", "45"],
      (_, out) => out.push(quendrel.session({ dice: [45] }).roll()),
      "dice-run-out",
      2,
    ],
    [
      ["--dice", "0"],
      (_, out) => out.push(quendrel.session({ dice: "0" }).roll()),
      "face-not-on-die",
      0,
    ],
    [
      ["--dice", "45,6,1,3,5,6"],
      (_, out) => {
        const s = quendrel.session({ dice: "45,6,1,3,5,6" });
        out.push(s.roll());
        s.finish();
      },
      "faces-left-over",
      1,
    ],
  ];
  for (const [args, use, code, value] of cases) {
    const error = same(args, (out) => use(quendrel.session({ seed: 1 }), out));
    assert.equal(error?.code, code, args.join(" "));
    assert.deepEqual(error.value, value, args.join(" "));
    assert.ok(error instanceof Error && error.name === "QuendrelError");
  }
  // What did not fit a script, as values: the draw (from 1), its die, the face given.
  const details = (dice) => {
    try {
      quendrel.session({ dice }).roll();
    } catch (error) {
      return { code: error.code, draw: error.draw, die: error.die, face: error.face };
    }
  };
  assert.deepEqual(details("45,6,9"), { code: "face-not-on-die", draw: 3, die: 2, face: 9 });
  assert.deepEqual(details("45"), { code: "dice-run-out", draw: 2, die: 20, face: undefined });
  assert.deepEqual(details("0"), { code: "face-not-on-die", draw: 1, die: 100, face: 0 });

  // The module takes the seeds a number holds exactly, and says so of any other, whether
  // the roller refuses it or takes it: one message, naming the module's range.
  const seedMessage = (seed) => `--seed takes a number from 0 to 9007199254740991, not '${seed}'`;
  for (const seed of [-1, 1.5, "abc", "1e3", "", " 5", "+5", "18446744073709551616"]) {
    assert.notEqual(roll(["--seed", String(seed)]).message, null, `the roller refuses '${seed}'`);
    assert.throws(() => quendrel.session({ seed }), {
      message: seedMessage(seed),
      code: "bad-seed",
      value: seed,
    });
  }
  for (const seed of [2 ** 53, "9007199254740992", "18446744073709551615"]) {
    assert.equal(roll(["--seed", String(seed)]).message, null, `the roller takes '${seed}'`);
    assert.throws(() => quendrel.session({ seed }), { message: seedMessage(seed) });
  }
});

test("the items, their captions and the first selection are the engine's", () => {
  assert.deepEqual(quendrel.defaults, { setting: "poor", street: "main", light: "day" });
  assert.deepEqual(quendrel.items.street, [
    { name: "main", caption: "Main Street" },
    { name: "lesser", caption: "Lesser Street" },
  ]);
  assert.deepEqual(
    quendrel.items.setting.map(({ caption }) => caption),
    ["Town", "Poor Quarter", "Merchant Quarter", "Wealthy Quarter"],
  );
  assert.deepEqual(
    quendrel.items.light.map(({ name }) => name),
    quendrel.lights,
  );
  // The first selection is what a roll with none takes, as the roller's.
  assert.deepEqual(
    quendrel.session({ seed: 3 }).roll(),
    quendrel.session({ seed: 3 }).roll(quendrel.defaults),
  );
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
  const tarball = join(
    web,
    `quendrel-${JSON.parse(
      spawnSync(
        "node",
        [
          "-p",
          "JSON.stringify(require(process.argv[1]).version)",
          join(web, "package", "package.json"),
        ],
        { encoding: "utf8" },
      ).stdout,
    )}.tgz`,
  );
  assert.ok(existsSync(tarball), tarball);
  const folder = mkdtempSync(join(tmpdir(), "quendrel-package-"));
  t.after(() => rmSync(folder, { recursive: true, force: true }));
  const install = spawnSync("npm", ["install", "--offline", "--no-audit", "--no-fund", tarball], {
    cwd: folder,
    encoding: "utf8",
  });
  assert.equal(install.status, 0, install.stderr);
  assert.ok(existsSync(join(folder, "node_modules", "quendrel", "quendrel.d.ts")));
  writeFileSync(
    join(folder, "use.mjs"),
    `import { load } from "quendrel";
const session = (await load()).session({ seed: 5 });
console.log(JSON.stringify(session.roll({ setting: "merchant", street: "lesser" })));\n`,
  );
  const used = spawnSync("node", ["use.mjs"], { cwd: folder, encoding: "utf8" });
  assert.equal(used.status, 0, used.stderr);
  assert.equal(
    used.stdout,
    roll(["--seed", "5", "--setting", "merchant", "--street", "lesser"]).lines.join("\n") + "\n",
  );
});

test("the kinds are the roller's, and each answers to every name listed for it", () => {
  // The roller lists its kinds by their headings in the message for a kind it does not
  // know, in the module's order.
  const listed = roll(["--kind", "nobody"])
    .message.split("\n")
    .slice(1)
    .filter((line) => line.startsWith("  "))
    .join(" ")
    .split(",")
    .map((name) => name.trim());
  assert.deepEqual(
    quendrel.kinds.map(({ heading }) => heading),
    listed,
  );
  assert.ok(Object.isFrozen(quendrel.kinds) && Object.isFrozen(quendrel.kinds[0].names));
  for (const { name, heading, names } of quendrel.kinds) {
    assert.equal(names[0], name);
    for (const each of [...names, heading, name.toUpperCase()]) {
      assert.equal(quendrel.session({ seed: 3 }).roll({ kind: each }).kind, name, each);
    }
    // The heading is the one its encounters show after the roll (a townsperson's sort
    // follows it after a colon, and an assassin is now and then a spy).
    const session = quendrel.session({ seed: 17 });
    const headings = new Set();
    for (let i = 0; i < 40; ++i) {
      const e = session.roll({ kind: name });
      headings.add(e.lines[0].slice(String(e.roll).length + 1).split(":")[0]);
    }
    assert.ok(headings.has(heading), `${name}: ${heading} among ${[...headings]}`);
  }
});

test("arguments of the wrong type and keys no call takes are refused, naming them", async () => {
  const s = quendrel.session({ seed: 1 });
  const cases = [
    [() => s.roll("wealthy"), "wealthy", /^roll\(\) takes an object such as .*, not "wealthy"$/],
    [() => s.line("wealthy"), "wealthy", /^line\(\) takes an object/],
    [() => s.lines(2, "wealthy"), "wealthy", /^lines\(\) takes an object/],
    [() => s.lines(2, { kind: 5 }), 5, /^lines\(\): kind is a name, not 5$/],
    [() => s.roll(null), null, /not null$/],
    [() => s.roll([]), [], /not an array$/],
    [() => s.roll(3), 3, /not 3$/],
    [() => s.roll(new Map([["setting", "town"]])), undefined, /not an object$/],
    [() => s.roll(new String("poor")), undefined, /not an object$/],
    [() => s.roll({ settting: "town" }), "settting", /"settting".*did you mean "setting"\?/],
    [() => s.roll({ Light: "day" }), "Light", /did you mean "light"\?/],
    [() => s.roll({ strete: "main" }), "strete", /did you mean "street"\?/],
    [() => s.roll({ setting: true }), true, /setting is a name or an index, not true$/],
    [() => s.roll({ street: null }), null, /street is a name or an index, not null$/],
    [() => s.roll({ kind: 5 }), 5, /kind is a name, not 5$/],
    [() => quendrel.session(5), 5, /^session\(\) takes an object such as \{ seed: 5 \}, not 5$/],
    [() => quendrel.session("5"), "5", /not "5"$/],
    [() => quendrel.session({ sead: 5 }), "sead", /did you mean "seed"\?/],
    [() => quendrel.session({ seed: null }), null, /seed is a number or a text of digits/],
    [() => quendrel.session({ seed: [5] }), [5], /not an array$/],
    [() => quendrel.session({ dice: 45 }), 45, /dice is an array of faces or a list/],
    [() => quendrel.session({ dice: { 0: 45 } }), { 0: 45 }, /not an object$/],
  ];
  for (const [call, value, message] of cases) {
    assert.throws(
      call,
      (error) => {
        assert.ok(error instanceof QuendrelError, String(error));
        assert.equal(error.code, "bad-argument");
        if (value !== undefined) assert.deepEqual(error.value, value);
        assert.match(error.message, message);
        return true;
      },
      String(value),
    );
  }
  // A face missing from an array, or one that is no number, is no face 0.
  for (const [dice, value, message] of [
    // eslint-disable-next-line no-sparse-arrays -- the hole is the case
    [[45, , 6], undefined, /dice\[1\] is empty/],
    [[45, null], null, /dice\[1\] is a face, a whole number, not null$/],
    [[45, 6, true], true, /dice\[2\] is a face/],
    [new Array(3), undefined, /dice\[0\] is empty/],
  ]) {
    assert.throws(() => quendrel.session({ dice }), { code: "bad-face", value, message });
  }
  // A long value is cut short in the message, whole in the error.
  const long = "x".repeat(100000);
  assert.throws(
    () => s.roll(long),
    (error) => error.value === long && error.message.length < 120,
  );
  // The refusals drew nothing: the run goes on as the roller's.
  assert.equal(JSON.stringify(s.roll()), roll(["--seed", "1", "--json"]).lines[0]);

  for (const [options, message] of [
    [5, /^load\(\) takes an object/],
    [
      new URL("file:///quendrel.wasm"),
      /^load\(\) takes an object such as \{ wasmURL \}, not an object$/,
    ],
    [{ wasm: "quendrel.wasm" }, /takes no "wasm": did you mean "wasmURL"\?/],
    [{ wasmURL: 5 }, /wasmURL is a URL or a text, not 5$/],
    [{ wasmModule: new Uint8Array(4) }, /wasmModule is a WebAssembly\.Module, not an object$/],
    [{ wasmBinary: "AGFzbQ==" }, /wasmBinary is an ArrayBuffer or a Uint8Array/],
    [
      { wasmURL: "quendrel.wasm", wasmBinary: new Uint8Array(4) },
      /not both wasmURL and wasmBinary/,
    ],
  ]) {
    await assert.rejects(load(options), { name: "QuendrelError", code: "bad-argument", message });
  }
});

test("only a selection's and an option object's own properties are read", () => {
  const expected = roll(["--seed", "9", "--json"]).lines[0];
  const inherited = ["setting", "street", "light", "kind", "seed", "dice"];
  const values = {
    setting: "town",
    street: "lesser",
    light: "night",
    kind: "God",
    seed: 9,
    dice: [1],
  };
  try {
    for (const key of inherited) Object.prototype[key] = values[key];
    assert.equal(JSON.stringify(quendrel.session({ seed: 9 }).roll()), expected);
    assert.equal(quendrel.session({ seed: 9 }).line({}), expected);
    assert.deepEqual(quendrel.session({ seed: 9 }).lines(1, {}), [expected]);
    assert.notEqual(quendrel.session({}).seed, null, "a clock's seed, not the inherited dice");
  } finally {
    for (const key of inherited) delete Object.prototype[key];
  }
  const selection = Object.create({ setting: "wealthy", light: "night" });
  assert.equal(quendrel.session({ seed: 9 }).line(selection), expected);
});

test("load() takes the wasm as bytes or compiled, and says why it cannot load", async () => {
  const bytes = readFileSync(join(web, "quendrel.wasm"));
  const expected = quendrel.session({ seed: 4 }).line();
  for (const options of [
    { wasmBinary: bytes },
    { wasmBinary: bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length) },
    { wasmModule: await WebAssembly.compile(bytes) },
  ]) {
    assert.equal((await load(options)).session({ seed: 4 }).line(), expected);
  }
  await assert.rejects(
    load({ wasmBinary: bytes.subarray(0, 1000) }),
    (error) =>
      error instanceof QuendrelError &&
      error.code === "load-failed" &&
      error.cause instanceof WebAssembly.CompileError &&
      /cannot be loaded/.test(error.message),
  );
  // The inline entry carries the same wasm.
  const inline = await import(join(web, "quendrel.inline.mjs"));
  assert.equal((await inline.load()).session({ seed: 4 }).line(), expected);
});

test("a freed session gives its memory back and refuses to roll", () => {
  const session = quendrel.session({ seed: 2 });
  session.roll();
  session.free();
  session.free();
  for (const call of [() => session.roll(), () => session.line(), () => session.finish()]) {
    assert.throws(call, { name: "QuendrelError", code: "freed" });
  }
  const disposed = quendrel.session({ dice: [45, 6, 1, 3] });
  disposed[Symbol.dispose ?? Symbol.for("Symbol.dispose")]();
  assert.throws(() => disposed.roll(), { code: "freed" });

  // Sessions made and freed in one synchronous loop, where no collection can run, and
  // many rolls of one session: the memory stays where it was once warm.
  const warm = () => {
    for (let i = 0; i < 1000; ++i) {
      const s = quendrel.session({ seed: i });
      s.line();
      s.free();
    }
  };
  warm();
  const before = quendrel.memoryBytes;
  const dice = quendrel
    .session({ seed: 4 })
    .roll()
    .draws.map(([, face]) => face);
  for (let i = 0; i < 100000; ++i) {
    const s = quendrel.session(i % 2 ? { seed: i } : { dice });
    s.line();
    s.free();
  }
  assert.equal(quendrel.memoryBytes, before, "10^5 sessions made and freed");
  const long = quendrel.session({ seed: 5 });
  for (let i = 0; i < 100000; ++i) long.line({ setting: i % 4, light: i % 3 });
  assert.equal(quendrel.memoryBytes, before, "10^5 rolls of one session");
});

test("a session dropped without free() gives its memory back once collected", async () => {
  setFlagsFromString("--expose-gc");
  const gc = runInNewContext("gc");
  const drop = () => {
    for (let i = 0; i < 20000; ++i) quendrel.session({ seed: i }).line();
  };
  const settle = async () => {
    for (let i = 0; i < 5; ++i) {
      gc();
      await new Promise((done) => setTimeout(done, 10));
    }
  };
  drop();
  await settle();
  const before = quendrel.memoryBytes;
  // Without the registry each round would hold some 50 MB more.
  for (let round = 0; round < 5; ++round) {
    drop();
    await settle();
  }
  assert.equal(quendrel.memoryBytes, before);
});

test("the site's files that compress have gzip and brotli copies of the same bytes", () => {
  const site = join(web, "site");
  const files = [];
  const walk = (dir) => {
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
      const path = join(dir, entry.name);
      if (entry.isDirectory()) walk(path);
      else if (!/\.(gz|br)$/.test(entry.name)) files.push(path);
    }
  };
  walk(site);
  const copied = files.filter((file) => !file.endsWith(".png"));
  for (const name of ["index.html", "app.js", "quendrel.mjs", "quendrel.wasm", "sw.js"]) {
    assert.ok(copied.includes(join(site, name)), name);
  }
  for (const file of copied) {
    const bytes = readFileSync(file);
    assert.deepEqual(gunzipSync(readFileSync(`${file}.gz`)), bytes, file);
    assert.deepEqual(brotliDecompressSync(readFileSync(`${file}.br`)), bytes, file);
  }
  for (const file of files.filter((f) => f.endsWith(".png"))) {
    assert.ok(!existsSync(`${file}.gz`) && !existsSync(`${file}.br`), file);
  }
  // The service worker keeps the site's own files, not the copies the server sends.
  assert.doesNotMatch(readFileSync(join(site, "sw.js"), "utf8"), /\.(gz|br)"/);
});
