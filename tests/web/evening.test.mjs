// The page's evening files against the roller, read and written through the module (the
// window's evening library): what it reads of a window's log, what it writes (JSON Lines,
// text, Markdown), and the session it goes on with.
// Run by `make test` (node --test tests/web/).
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { test } from "node:test";

const here = import.meta.dirname ?? new URL(".", import.meta.url).pathname;
const root = resolve(here, "../..");
const roller = resolve(root, process.env.QUENDREL_ROLL ?? "build/cli/quendrel-roll");
const web = resolve(root, process.env.QUENDREL_WEB ?? "build-web");
const { load } = await import(join(web, "quendrel.node.mjs"));
const { Entries, Entry, asMarkdown, asText, read, resume, rolled, useModule, write } = await import(
  join(root, "web/site/evening.js")
);
const quendrel = await load();
useModule(quendrel);
const open = (seed) => quendrel.session({ seed });

const run = (...args) => execFileSync(roller, args, { encoding: "utf8" });
const jsonLines = (...args) =>
  run(...args, "--json")
    .split("\n")
    .filter((l) => l !== "");

// A log as a window's: three encounters of seed 5, notes under the first, and a line of
// junk.
const fixture = readFileSync(join(here, "fixtures", "damaged-log.jsonl"), "utf8");

test("a window's log: its encounters in order, the notes on theirs, the junk line named", () => {
  const { entries, problems } = read(fixture);
  assert.deepEqual(
    entries.map((e) => e.line),
    jsonLines("--seed", "5", "--count", "3"),
  );
  assert.match(entries[0].notes, /\nOld Marta the fishwife: owes the party a favour$/);
  assert.deepEqual(
    entries.map((e) => e.notes !== null),
    [true, false, false],
  );
  assert.deepEqual(problems, ["line 4 cannot be read: it is not a line of JSON"]);
});

// The page's Roll builds its entry from roll() without the reader: it must be the entry
// the reader makes of the same encounter's line, for a seeded session, one asked for a
// kind, and a dice script of the same faces (a link's).
test("a rolled encounter's entry is the one its line reads as", () => {
  const selections = [
    { setting: "poor", street: "main", light: "day" },
    { setting: "wealthy", street: "lesser", light: "night", kind: "Priest" },
  ];
  for (const selection of selections) {
    const seeded = quendrel.session({ seed: 5 });
    const faces = [];
    for (let i = 0; i < 3; ++i) faces.push(...seeded.roll(selection).draws.map(([, face]) => face));
    seeded.free();
    for (const options of [{ seed: 5 }, { dice: faces }]) {
      const byRoll = quendrel.session(options);
      const byLine = quendrel.session(options);
      for (let i = 0; i < 3; ++i) {
        const entry = rolled(byRoll.roll(selection));
        const read = new Entry(byLine.line(selection));
        assert.equal(entry.line, read.line);
        assert.deepEqual({ ...entry.encounter }, { ...read.encounter });
        assert.equal(entry.shown, read.shown);
      }
      byRoll.free();
      byLine.free();
    }
  }
});

test("lines that cannot be read are named by number, and every other line is kept", () => {
  const [a, b] = jsonLines("--seed", "9", "--count", "2");
  const cases = [
    [
      "a cut last line",
      `${a}\n${b.slice(0, 40)}`,
      1,
      ["line 2 cannot be read: it is cut short (the file ends inside it)"],
    ],
    ["an array", `[1,2]\n${a}\n`, 1, ["line 1 cannot be read: it is not a JSON object"]],
    [
      "lines not texts",
      `${a}\n{"lines":[1],"setting":"poor","street":"main","light":"day"}\n`,
      1,
      ["line 2 cannot be read: its lines are not a list of texts"],
    ],
    [
      "notes of another seed",
      `${a}\n{"notes":"x","of":{"seed":8,"n":1}}\n`,
      1,
      ["line 2 cannot be read: its notes name no encounter of this file (seed 8, encounter 1)"],
    ],
    ["CRLF line ends and an empty line", `${a}\r\n\r\n${b}\r\n`, 2, []],
  ];
  for (const [name, text, kept, problems] of cases) {
    const read_ = read(text);
    assert.equal(read_.entries.length, kept, name);
    assert.deepEqual(read_.problems, problems, name);
  }
});

test("notes by line number and by n alone; a later notes line replaces an earlier one", () => {
  const dice = jsonLines("--dice", "45,6,1,3,5")[0];
  const [a] = jsonLines("--seed", "9");
  const text = [
    dice,
    '{"notes":"first","of":{"line":1}}',
    a,
    '{"notes":"early","of":{"seed":9,"n":1}}',
    '{"notes":"late","of":{"seed":9,"n":1}}',
    JSON.stringify({ ...JSON.parse(dice), n: 2 }),
    '{"notes":"by n","of":{"n":2}}',
  ].join("\n");
  const { entries, problems } = read(text);
  assert.deepEqual(problems, []);
  assert.deepEqual(
    entries.map((e) => e.notes),
    ["first", "late", "by n"],
  );
});

test("written and read again, the evening is the same, and its lines are the roller's", () => {
  const lines = jsonLines("--seed", "12", "--count", "4", "--setting", "wealthy");
  const entries = lines.map((line) => new Entry(line));
  entries[1].notes = `${entries[1].text}\nthe watch owes us`;
  entries[2].notes = entries[2].text; // left as shown: no notes line
  const dice = new Entry(jsonLines("--dice", "45,6,1,3,5")[0], undefined, "a dice note");
  entries.push(dice);
  const file = write(entries);
  const written = file.split("\n").slice(0, -1);
  assert.deepEqual(
    written.filter((l) => !l.startsWith('{"notes"')),
    [...lines, dice.line],
  );
  assert.deepEqual(JSON.parse(written[2]), {
    notes: entries[1].notes,
    of: { seed: 12, n: 2 },
  });
  assert.deepEqual(JSON.parse(written.at(-1)), { notes: "a dice note", of: { line: 6 } });
  const again = read(file);
  assert.deepEqual(again.problems, []);
  assert.deepEqual(
    again.entries.map((e) => [e.line, e.notes]),
    entries.map((e) => [e.line, e.notes === e.text ? null : e.notes]),
  );
});

test("as text and Markdown, each encounter under its number and place, with its notes", () => {
  const args = ["--seed", "5", "--count", "3"];
  const entries = jsonLines(...args).map((line) => new Entry(line));
  const place = "Poor Quarter, Main Street, Day";
  assert.equal(
    asText(entries),
    run(...args)
      .split("---\n")
      .map((text, i) => `No. ${i + 1}: ${place}\n\n${text}`)
      .join("---\n"),
  );
  entries[0].notes = `${entries[0].text}\n\nOld Marta\nowes us_a`;
  entries[1].notes = "all rewritten";
  assert.match(asText(entries.slice(0, 1)), /\n\nOld Marta\nowes us_a\n$/);
  const markdown = asMarkdown(entries.slice(0, 2));
  const [first, second] = markdown.split("\n---\n\n");
  assert.equal(
    first,
    `*No. 1: ${place}*\n\n**68 Local Character**\n\n${entries[0].encounter.lines[2]}\n\n` +
      "> Old Marta\n> owes us\\_a\n",
  );
  // Where the game master rewrote the encounter, what is left is the encounter, once.
  assert.equal(second, `*No. 2: ${place}*\n\n**all rewritten**\n`);
  // The encounter's own words never turn into Markdown.
  const lines = ["1. *x*", "", "# <b>", "    squire: 0"];
  const odd = new Entry(JSON.stringify({ ...entries[0].encounter, lines }));
  assert.equal(
    asMarkdown([odd]),
    `*No. 1: ${place}*\n\n**1\\. \\*x\\***\n\n\\# \\<b\\>\n\nsquire: 0\n`,
  );
});

test("the session goes on where the file's last seed stands, or says why not", () => {
  const lines = jsonLines("--seed", "5", "--count", "3", "--light", "night");
  const next = jsonLines("--seed", "5", "--count", "4", "--light", "night")[3];
  const other = jsonLines("--seed", "7", "--count", "2");
  const entries = (list) => list.map((line) => new Entry(line));
  const changed = JSON.stringify({ ...JSON.parse(lines[1]), lines: ["Changed"] });
  const cases = [
    ["whole", lines, 3, null],
    [
      "after another seed",
      [...other, ...lines],
      3,
      "2 sessions here; seed 5 goes on after encounter 3",
    ],
    [
      "changed",
      [lines[0], changed, lines[2]],
      3,
      "its encounter on line 2 comes out otherwise when rolled again; seed 5 goes on after " +
        "encounter 3",
    ],
  ];
  for (const [name, list, count, said] of cases) {
    const resumed = resume(entries(list), open);
    assert.equal(resumed.seed, 5, name);
    assert.equal(resumed.count, count, name);
    assert.equal(resumed.said, said, name);
    // The next roll is the roller's next encounter of that seed, after `count` of them.
    const expected = jsonLines("--seed", "5", "--count", String(count + 1), "--light", "night");
    assert.equal(resumed.session.line({ light: "night" }), expected.at(-1), name);
  }
  assert.equal(resume(entries(lines), open).session.line({ light: "night" }), next);
  // A gap: going on would number the next roll as one the file holds; a new session.
  const gap = resume(entries([lines[0], lines[2]]), open);
  assert.notEqual(gap.seed, 5);
  assert.equal(gap.count, 0);
  assert.equal(
    gap.said,
    "its encounter 2 is missing; seed 5 can be rolled again only up to " +
      `encounter 1 of the 3 the file holds, so that no number comes twice a new session starts, seed ${gap.seed}`,
  );
  assert.equal(resume(entries(jsonLines("--dice", "45,6,1,3,5")), open), null);
});

// A big evening as the page keeps it: parts of lines, read into an entry only when asked
// for; stored (a part as one record, an entry changed later as its own record after it,
// and a record an earlier page kept with its encounter) and read back, the same evening.
test("an evening kept as parts of lines and as records reads back as it was", () => {
  const lines = jsonLines("--seed", "5", "--count", "4");
  const dice = jsonLines("--dice", "45,6,1,3,5")[0];
  const text = `${lines[0]}\n${lines[1]}\n${dice}\n`;
  const starts = Uint32Array.of(0, lines[0].length + 1, lines[0].length + lines[1].length + 2);
  const evening = new Entries();
  evening.push(new Entry(lines[2], undefined, "pushed")); // No. 1
  evening.addPart({
    text,
    count: 3,
    starts: Uint32Array.from([...starts, text.length]),
    notes: new Map([[1, "in the part"]]),
    from: new Map([[2, 2]]),
    seeds: Float64Array.of(5, 5, NaN),
    ns: Float64Array.of(1, 2, NaN),
  }); // No. 2 to 4
  evening.at(2).notes = "changed later";
  const expected = [
    { line: lines[2], notes: "pushed", from: null },
    { line: lines[0], notes: null, from: null },
    { line: lines[1], notes: "changed later", from: null },
    { line: dice, notes: null, from: 2 },
  ];
  assert.deepEqual(evening.records(0, 4), expected);
  assert.equal(evening.at(-1).from, evening.at(1));
  assert.equal(evening.at(1).text, JSON.parse(lines[0]).lines.join("\n"));
  assert.deepEqual(evening.session(5, 3), {
    texts: [`${lines[2]}\n${lines[0]}\n${lines[1]}\n`],
    count: 3,
  });

  const records = [
    // As an earlier page kept an entry: its encounter with it, and no seed or place.
    { id: 1, line: lines[2], notes: "pushed", from: null, encounter: JSON.parse(lines[2]) },
    evening.partRecord(1),
    // No. 3 changed after its part was stored.
    { id: 3, line: lines[1], notes: "changed later", from: null, seed: 5, n: 2 },
    { id: 5, line: lines[3], notes: null, from: 4, seed: 5, n: 4 },
  ];
  const back = new Entries();
  for (const record of records) back.addRecord(record);
  back.endRecords();
  assert.equal(back.length, 5);
  assert.deepEqual(back.records(0, 5), [...expected, { line: lines[3], notes: null, from: 4 }]);
  assert.equal(back.at(4).from, back.at(3));
  assert.equal(back.session(5, 4).count, 4);
});

// What a tab that only shows the evening takes from the records another tab stored since
// it read them: the same evening as a whole reading gives, or nothing where it cannot tell.
test("records stored since an evening was read are taken in, or refused whole", () => {
  const lines = jsonLines("--seed", "5", "--count", "9");
  const part = (first, at) => {
    const text = at.map((i) => `${lines[i]}\n`).join("");
    return {
      id: first + 0.5,
      lines: text,
      count: at.length,
      notes: new Map([[1, "noted in the part"]]),
      from: new Map([[0, 1]]),
      seeds: Float64Array.from(at, () => 5),
      ns: Float64Array.from(at, (i) => i + 1),
    };
  };
  const own = (id, i, notes = null, from = null) => ({
    id,
    line: lines[i],
    notes,
    from,
    seed: 5,
    n: i + 1,
  });
  const stored = [own(1, 0), part(1, [1, 2]), own(4, 3, "fourth")];
  const readBack = (records) => {
    const entries = new Entries();
    for (const record of records) entries.addRecord(record);
    entries.endRecords();
    return entries;
  };
  const shown = readBack(stored);
  shown.at(3); // made, as the history makes those it lists
  const since = [
    own(2, 1, "changed in the part", 1),
    own(4, 3, "fourth, changed"),
    own(5, 4, "new", 4),
    part(5, [5, 6]),
    own(8, 7),
  ];
  assert.deepEqual(shown.apply(since), { added: 4, changed: [1, 3] });
  // As a whole reading of all that is stored now gives it.
  const now = new Map([...stored, ...since].map((record) => [record.id, record]));
  const whole = readBack([...now.values()].sort((a, b) => a.id - b.id));
  assert.deepEqual(shown.records(0, 8), whole.records(0, 8));
  assert.equal(shown.at(3).notes, "fourth, changed");
  assert.equal(shown.at(4).from, shown.at(3));
  assert.equal(shown.at(5).from, shown.at(0));
  const session = (entries) => entries.session(5, 8).texts.join("");
  assert.equal(session(shown), session(whole));

  // Refused, and nothing taken, where the records are not new entries and notes.
  for (const [what, records, base = stored] of [
    ["an id past the next", [own(5, 4), own(7, 6)]],
    ["a line changed", [own(4, 8)]],
    ["a mark changed", [own(4, 3, "fourth", 1)]],
    ["a part not at the end", [part(3, [4])]],
    ["an entry of a part just added", [part(4, [4, 5]), own(6, 5, "at once")]],
    ["a record with no line", [{ id: 5, notes: "x" }]],
    ["ids that skip", [own(4, 3)], [own(1, 0), own(3, 2)]],
  ]) {
    const entries = readBack(base);
    const before = entries.records(0, entries.length);
    assert.equal(entries.apply(records), null, what);
    assert.deepEqual(entries.records(0, entries.length), before, what);
  }
});

test("a reshaped encounter's notes name it by its count among its encounter's reshapings", () => {
  const session = quendrel.session({ seed: 5 });
  const [first, second] = [session.roll(), session.roll()];
  const a = session.choose(second, 0, 100);
  const b = session.choose(second, 0, 1);
  const third = session.roll();
  const line = (e) => JSON.stringify(e);
  const text = [
    line(first),
    line(second),
    line(a),
    '{"notes":"of the second","of":{"seed":5,"n":2}}',
    line(b),
    '{"notes":"of its first reshaping","of":{"seed":5,"n":2,"reshape":1}}',
    '{"notes":"of its second","of":{"seed":5,"n":2,"reshape":2}}',
    '{"notes":"of a third","of":{"seed":5,"n":2,"reshape":3}}',
    line(third),
  ].join("\n");
  const { entries, problems } = read(text);
  assert.deepEqual(problems, [
    "line 8 cannot be read: its notes name no encounter of this file " +
      "(seed 5, encounter 2, its reshaping 3)",
  ]);
  assert.deepEqual(
    entries.map((e) => e.notes),
    [null, "of the second", "of its first reshaping", "of its second", null],
  );
  // Each reshaped line knows the encounter it reshapes.
  assert.deepEqual(
    entries.map((e) => entries.indexOf(e.from)),
    [-1, -1, 1, 1, -1],
  );
  // Written again, each is named as it was, and read back the same.
  const written = write(entries);
  assert.deepEqual(
    written
      .split("\n")
      .filter((l) => l.startsWith('{"notes"'))
      .map((l) => JSON.parse(l).of),
    [
      { seed: 5, n: 2 },
      { seed: 5, n: 2, reshape: 1 },
      { seed: 5, n: 2, reshape: 2 },
    ],
  );
  assert.deepEqual(
    read(written).entries.map((e) => e.notes),
    entries.map((e) => e.notes),
  );
  // The session goes on from its own encounters, the reshapings left out.
  const resumed = resume(entries, open);
  assert.equal(resumed.count, 3);
  assert.equal(resumed.said, null);
  assert.equal(resumed.session.line(), jsonLines("--seed", "5", "--count", "4")[3]);
  // A reshaping of a dice script's encounter has no seed: named by its place in the run.
  const script = quendrel.session({ dice: first.draws.map(([, face]) => face) });
  const shaped = script.choose(script.roll(), 0, 100);
  const entry = new Entry(line(shaped), shaped, "a note");
  assert.deepEqual(JSON.parse(write([entry]).split("\n")[1]).of, { n: 1, reshape: 1 });
  assert.equal(read(write([entry])).entries[0].notes, "a note");
});

// The window's own log, as tests/window/resume_test.cpp has the window write it: four
// encounters of seed 12345 in three places, and notes under two, one of them replaced.
test("the window's log opens with its notes, and its session goes on", () => {
  const log = readFileSync(join(here, "fixtures", "window-log.jsonl"), "utf8");
  const { entries, problems } = read(log);
  assert.deepEqual(problems, []);
  assert.equal(entries.length, 4);
  assert.match(entries[0].notes, /\nFirst of the night\.\nChanged my mind\.$/);
  assert.match(entries[2].notes, /\nBrom owes them 3 gp — ask at the Gilded Eel\. "Soon", he/);
  assert.deepEqual(
    entries.map((e) => e.notes !== null),
    [true, false, true, false],
  );
  // The module rolls the window's session again line for line (said would tell
  // otherwise), and goes on.
  const resumed = resume(entries, open);
  assert.deepEqual([resumed.seed, resumed.count, resumed.said], [12345, 4, null]);
  const next = JSON.parse(resumed.session.line({ setting: "merchant" }));
  assert.deepEqual([next.seed, next.n], [12345, 5]);
  // Written out by the page, the same file but for where the notes stand.
  assert.deepEqual(
    read(write(entries)).entries.map((e) => [e.line, e.notes]),
    entries.map((e) => [e.line, e.notes]),
  );
});

// What the page exports of an evening with reshaped encounters and a link's dice, kept as
// tests/web/fixtures/page-export.jsonl for the window's tests (tests/window/) to resume.
// Rewritten by QUENDREL_WRITE_FIXTURE=1; otherwise the committed file must be what the
// page writes.
test("the page's export of an evening with reshaped encounters, which the window resumes", () => {
  const session = quendrel.session({ seed: 2024 });
  const entries = [];
  const add = (encounter, typed) => {
    const entry = new Entry(JSON.stringify(encounter), encounter);
    if (typed !== undefined) entry.notes = `${entry.text}\n${typed}`;
    entries.push(entry);
    return encounter;
  };
  add(session.roll({ setting: "poor", street: "main", light: "day" }), "The first of the night.");
  const second = add(
    session.roll({ setting: "wealthy", street: "lesser", light: "night" }),
    "The original, kept.",
  );
  add(session.choose(second, 0, 13));
  add(session.again(second, 0), "Its second reshaping — the one we played.");
  add(session.roll({ setting: "town", street: "main", light: "evening" }));
  // A link's dice, and that encounter with its first die set: neither has a seed.
  const link = quendrel.session({ dice: "45,6,1,3,5" });
  const linked = add(
    link.roll({ setting: "merchant", street: "lesser", light: "night" }),
    "From Ana's link.",
  );
  const shaper = quendrel.session({ dice: [1] });
  add(shaper.choose({ ...linked, n: 1 }, 0, 90), "The link, reshaped.");
  add(session.roll({ setting: "poor", street: "lesser", light: "evening" }), "Last.");
  const file = write(entries);
  const path = join(here, "fixtures", "page-export.jsonl");
  if (process.env.QUENDREL_WRITE_FIXTURE) writeFileSync(path, file);
  assert.equal(readFileSync(path, "utf8"), file);
  const notesOf = file
    .split("\n")
    .filter((l) => l.startsWith('{"notes"'))
    .map((l) => JSON.parse(l).of);
  assert.deepEqual(notesOf, [
    { seed: 2024, n: 1 },
    { seed: 2024, n: 2 },
    { seed: 2024, n: 2, reshape: 2 },
    { line: 9 },
    { n: 1, reshape: 1 },
    { seed: 2024, n: 4 },
  ]);
  // Read back by the page, as written; the session goes on after its four.
  const back = read(file);
  assert.deepEqual(back.problems, []);
  assert.deepEqual(
    back.entries.map((e) => e.notes),
    entries.map((e) => e.notes),
  );
  // The link's dice are a session of their own, as the window says too.
  const resumed = resume(back.entries, open);
  assert.deepEqual(
    [resumed.seed, resumed.count, resumed.said],
    [2024, 4, "2 sessions here; seed 2024 goes on after encounter 4"],
  );
});

// A big evening is read piece by piece and written part by part (the page's worker and
// export): the pieces cut anywhere, inside a line and inside a character, the parts at
// any entry; the evening is the same as read or written whole.
test("read in pieces and written in parts, an evening is the one read and written whole", () => {
  const session = quendrel.session({ seed: 5 });
  const [first, second] = [session.roll(), session.roll()];
  const shaped = session.choose(second, 0, 100);
  const line = (e) => JSON.stringify(e);
  const text = new TextEncoder().encode(
    [
      line(first),
      '{"notes":"Ärger am Tor","of":{"line":1}}',
      "not json",
      line(second),
      line(shaped),
      '{"notes":"of its reshaping","of":{"seed":5,"n":2,"reshape":1}}',
      line(session.roll()),
      '{"notes":"of the third","of":{"seed":5,"n":3}}',
    ].join("\n"),
  );
  const whole = quendrel.evening(text);
  for (const size of [1, 7, 4096]) {
    const reader = quendrel.eveningReader();
    for (let at = 0; at < text.length; at += size) reader.feed(text.subarray(at, at + size));
    const { count, ...rest } = reader.end();
    const entries = [];
    for (let from = 0; from < count; from += 2) entries.push(...reader.entries(from, 2));
    reader.free();
    assert.deepEqual({ entries, ...rest }, whole, `pieces of ${size} bytes`);
    // Taken as they are read (the page's worker), the notes read after an entry was
    // taken put under it by its place: the same entries.
    const taking = quendrel.eveningReader();
    const taken = [];
    const take = () => {
      const { first, entries: more, notes } = taking.take();
      assert.equal(first, taken.length);
      for (const [place, text] of notes) taken[place].notes = text;
      taken.push(...more);
    };
    for (let at = 0; at < text.length; at += size) {
      taking.feed(text.subarray(at, at + size));
      take();
    }
    const { count: left, ...same } = taking.end({ steps: "text" });
    assert.equal(left, 0);
    take();
    taking.free();
    const steps = rest.resume.steps;
    assert.ok(steps.length > 0);
    assert.equal(same.resume.steps, steps.map((step) => step.join(",")).join("\n"));
    same.resume.steps = steps;
    assert.deepEqual(same, rest, `taken in pieces of ${size} bytes`);
    const kept = ({ number, line: l, encounter, notes, from }) => {
      const { seed, n, tables } = encounter;
      return JSON.parse(JSON.stringify({ number, line: l, seed, n, tables, notes, from }));
    };
    assert.deepEqual(taken, whole.entries.map(kept), `taken in pieces of ${size} bytes`);
  }
  const none = quendrel.eveningReader({ entries: false });
  none.feed(text);
  const { count: noneCount, ...noneRest } = none.end();
  none.free();
  assert.equal(noneCount, 0);
  assert.deepEqual(noneRest, (({ entries: _, ...r }) => r)(whole), "kept none");
  const entries = read(text).entries;
  const items = entries.map(({ line: l, notes, from }) => ({
    line: l,
    notes,
    from: from === null ? null : entries.indexOf(from) + 1,
  }));
  for (const form of ["jsonl", "text", "markdown"]) {
    const writer = quendrel.eveningWriter(form);
    const parts = [0, 1, 3].map((from, i, starts) =>
      writer.write(items.slice(from, starts[i + 1])),
    );
    writer.free();
    assert.equal(parts.join(""), quendrel.writeEvening(items, form), form);
  }
});
