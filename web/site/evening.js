// The evening as files, on the page: the reader and the writers are the module's, the
// evening library the window reads and writes with (docs/evening-format.md), so that a
// file gives the same evening on both. What is the page's own stays here: its entries,
// the session it goes on with, and its words for what the reader says (by code). No DOM
// here, so that Node tests it as it is.

let quendrel = null;

// The module the page loaded: every reading and writing goes through it.
export function useModule(module) {
  quendrel = module;
}

function module() {
  if (quendrel === null) throw new Error("evening.js: useModule(quendrel) comes first");
  return quendrel;
}

// The encounter a line of the roller's is, as the one reader reads it.
function encounterOf(line) {
  const { entries } = module().evening(line, { resume: false });
  if (entries.length !== 1) throw new Error("this line is no encounter of the evening");
  return entries[0].encounter;
}

// An encounter as the roller's line holds it, and the notes left under it, if any; a
// reshaped one knows the entry it came from, where that is known.
export class Entry {
  constructor(line, encounter = encounterOf(line), notes = null) {
    this.line = line;
    this.encounter = encounter;
    this.notes = notes;
    this.from = null;
  }

  get text() {
    return this.encounter.lines.join("\n");
  }

  // What the game master left in the output area, as it shows it.
  get shown() {
    return this.notes ?? this.text;
  }
}

// The entry of an encounter the page's session just rolled: roll() gives it whole, and
// JSON.stringify of it is the roller's line byte for byte, so no reading is needed.
export function rolled(encounter) {
  return new Entry(JSON.stringify(encounter), encounter);
}

const listed = {
  setting: "town, poor, merchant, wealthy",
  street: "main, lesser",
  light: "day, evening, night",
};

function nameOf({ seed, n, line, reshape }) {
  if (line !== undefined) return `line ${line}`;
  const place = `${seed === undefined ? "" : `seed ${seed}, `}encounter ${n}`;
  return reshape === undefined ? place : `${place}, its reshaping ${reshape}`;
}

// Why a line was skipped, in the page's words.
const why = {
  "not-json": () => "it is not a line of JSON",
  "cut-short": () => "it is cut short (the file ends inside it)",
  "not-an-object": () => "it is not a JSON object",
  "broken-utf8": () => "it is not UTF-8 text",
  "line-too-long": (f) => `it is longer than ${f.count} bytes`,
  "too-many-draws": (f) => `it has more than ${f.count} dice`,
  neither: () => "it is neither an encounter nor notes",
  "bad-lines": () => "its lines are not a list of texts",
  "bad-item": (f) => `its ${f.key} is ${f.value}, none of ${listed[f.key]}`,
  "bad-seed": () => "its seed is not a whole number from 0",
  "bad-n": () => "its place in its session is not a whole number from 1",
  "bad-notes": () => "its notes are not a text",
  "bad-of": () => "its notes name no encounter by seed and place, by place, or by line",
  "notes-name-none": (f) => `its notes name no encounter of this file (${nameOf(f.name)})`,
  "bad-house": () => "its house tables lack their digest or their text",
  "house-digest": () => "its house tables are not those its digest names",
  "house-problems": (f) =>
    `its house tables cannot be read (${f.count} problems; line ${f.n} of them: ${f.value})`,
};

// A fact the reader gives of a file, as the page says it.
export function worded(fact) {
  if (fact.code === "no-evening-line") {
    return "not one line of it is a line of JSON: it is no evening, and nothing of it is taken";
  }
  if (fact.code === "more-skipped") {
    return `${fact.count} more lines cannot be read, the last of them line ${fact.line}`;
  }
  const reason = why[fact.code];
  return reason ? `line ${fact.line} cannot be read: ${reason(fact)}` : fact.code;
}

// The last file read, so that its resume is not read a second time.
let lastRead = null;

// Reads a file of the evening (its text, or better its bytes, a Uint8Array, which the
// module reads as they are): every line that can be read is kept, in order, with the
// notes that name it; every other line is said by its number and skipped. `refused`: the
// file is no evening at all.
export function read(file) {
  const evening = module().evening(file);
  const entries = [];
  const byNumber = new Map();
  for (const { number, line, encounter, notes, from } of evening.entries) {
    const entry = new Entry(line, encounter, notes);
    entry.from = from === null ? null : (byNumber.get(from) ?? null);
    byNumber.set(number, entry);
    entries.push(entry);
  }
  lastRead = { entries, evening };
  return {
    entries,
    problems: evening.facts.map(worded),
    facts: evening.facts,
    refused: evening.refused,
    tables: evening.tables, // the house tables the file ends with, {digest, text}, or null
  };
}

// The entries as the module's writers take them: a reshaped one names the entry it came
// from by its place among them, from 1.
function handed(entries) {
  const place = new Map();
  entries.forEach((entry, i) => place.set(entry, i + 1));
  return entries.map(({ line, notes, from }) => ({
    line,
    notes,
    from: from === null ? null : (place.get(from) ?? null),
  }));
}

// The evening as a file that read() and the window's --resume open: each encounter's
// line as the roller wrote it, and after it a notes line where the game master changed
// what the output area showed.
export function write(entries) {
  return module().writeEvening(handed(entries), "jsonl");
}

// Each encounter under its number and place, with the notes left under it.
export function asText(entries) {
  return module().writeEvening(handed(entries), "text");
}

// For chat and notes apps: each encounter under its number and place, the heading bold,
// each paragraph, the notes as a quote.
export function asMarkdown(entries) {
  return module().writeEvening(handed(entries), "markdown");
}

// What the resume says, in the page's words; `seed` is the seed of the page's session.
export function trouble(fact, seed) {
  switch (fact.code) {
    case "gap":
      return `its encounter ${fact.n} is missing`;
    case "unknown-kind":
      return `its encounter ${fact.n} was rolled for a kind this page does not know`;
    case "otherwise":
      return fact.count === 1
        ? `its encounter on line ${fact.line} comes out otherwise when rolled again`
        : `${fact.count} of its encounters (the first on line ${fact.line}) come out otherwise ` +
            "when rolled again";
    case "sessions":
      return `${fact.count} sessions here`;
    case "new-session":
      return (
        `seed ${fact.seed} can be rolled again only up to encounter ${fact.count} of the ` +
        `${fact.n} the file holds, so that no number comes twice a new session starts, ` +
        `seed ${seed}`
      );
    case "continuing":
      return `seed ${fact.seed} goes on ${
        fact.count === 0 ? "from its start" : `after encounter ${fact.count}`
      }`;
    default:
      return null;
  }
}

// The seeded session that the entries continue, as the module's reader plans it: the
// last seed among them and its encounters 1..K, each rolled again on its own selection
// (the module has checked each against its line), so that the next roll is encounter
// K + 1 of that session. Where the session cannot go on without giving a number the file
// already holds, a new session starts. `open(seed)` gives a new session of that seed (of
// the clock's, given none). Returns null when no line has a seed, else
// { session, seed, count, said }, said being null when all went as written, else what the
// game master should know.
export function resume(entries, open) {
  const evening =
    lastRead?.entries === entries
      ? lastRead.evening
      : module().evening(entries.map((entry) => `${entry.line}\n`).join(""));
  const { seed, steps, facts } = evening.resume;
  if (facts.some(({ code }) => code === "no-seed" || code === "no-encounters")) return null;
  const session = open(seed ?? undefined);
  for (const [setting, street, light, kind] of steps) {
    session.line(
      kind === undefined ? { setting, street, light } : { setting, street, light, kind },
    );
  }
  const said = facts.map((fact) => trouble(fact, session.seed)).filter((part) => part !== null);
  const plain = facts.length === 1 && facts[0].code === "continuing";
  return { session, seed: session.seed, count: steps.length, said: plain ? null : said.join("; ") };
}
