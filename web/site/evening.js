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

// What an entry of a big evening waits for: its encounter is read from its line only
// once it is asked for (shown, listed, shaped), so that a million kept lines are a
// million texts and not a million encounters.
const LATER = Symbol("read when asked for");

// An encounter as the roller's line holds it, and the notes left under it, if any; a
// reshaped one knows the entry it came from, where that is known.
export class Entry {
  #encounter;
  #from = null; // an Entry, null, or a function that finds it

  constructor(line, encounter = encounterOf(line), notes = null) {
    this.line = line;
    this.#encounter = encounter;
    this.notes = notes;
  }

  get encounter() {
    if (this.#encounter === LATER) this.#encounter = readAgain(this.line);
    return this.#encounter;
  }

  get from() {
    if (typeof this.#from === "function") this.#from = this.#from() ?? null;
    return this.#from;
  }

  set from(entry) {
    this.#from = entry;
  }

  get text() {
    return this.encounter.lines.join("\n");
  }

  // What the game master left in the output area, as it shows it.
  get shown() {
    return this.notes ?? this.text;
  }
}

// A kept line read again when it is shown. One the reader no longer takes (a later
// version refuses what an earlier one took) is kept and exported as it is, and shown as
// what it is rather than dropped.
function readAgain(line) {
  const { entries, facts } = module().evening(line, { resume: false });
  if (entries.length === 1) return entries[0].encounter;
  const why =
    facts.length === 0
      ? "it is no encounter"
      : worded(facts[0]).replace(/^line \d+ cannot be read: /, "");
  return {
    setting: "",
    street: "",
    light: "",
    lines: [`This entry's line cannot be read: ${why}.`],
  };
}

// The entry of an encounter the page's session just rolled: roll() gives it whole, and
// JSON.stringify of it is the roller's line byte for byte, so no reading is needed.
export function rolled(encounter) {
  return new Entry(JSON.stringify(encounter), encounter);
}

// The evening's entries, oldest first, an entry's number being its place from 1. Those
// of a file or of the device come as parts: their lines one after another in one text,
// with the notes and reshapings among them, and each line's seed and place in its
// session; an entry of a part is made only when it is asked for, and is then the one
// entry of its place. So that a big evening is a few hundred texts, however long, and
// not millions of objects for the page to sweep.
export class Entries {
  #parts = []; // { first, count, text, starts, notes, from, seeds, ns, changed }, in order
  #made = new Map(); // place (from 0) → the entry made or added there
  #length = 0;

  get length() {
    return this.#length;
  }

  // The entry at `index` (from the end where negative), as Array's at() gives it.
  at(index) {
    const i = index < 0 ? this.#length + index : index;
    if (!(Number.isInteger(i) && i >= 0 && i < this.#length)) return undefined;
    let entry = this.#made.get(i);
    if (entry === undefined) {
      entry = this.#make(i);
      this.#made.set(i, entry);
    }
    return entry;
  }

  // The entries from `start` up to `end`, as Array's slice() counts them.
  slice(start = 0, end = this.#length) {
    const from = clamp(start, this.#length);
    const to = clamp(end, this.#length);
    const found = [];
    for (let i = from; i < to; ++i) found.push(this.at(i));
    return found;
  }

  // An entry rolled, shaped or opened here, numbered as it joins.
  push(entry) {
    entry.number = ++this.#length;
    this.#made.set(this.#length - 1, entry);
  }

  // A part at the end: `text` its lines, each ended by "\n", `starts` where each begins
  // in it (count + 1 of them, the last its length), `notes` and `from` Maps by place in
  // the part (from: the number in this evening of the entry it came from), `seeds` and
  // `ns` each line's seed and place in its session (NaN for none).
  addPart({ text, count, starts, notes = null, from = null, seeds, ns }) {
    const first = this.#length;
    this.#parts.push({ first, count, text, starts, notes, from, seeds, ns, changed: null });
    this.#length += count;
  }

  // Entries `start` up to `end` as the module's writers take them ({ line, notes, from },
  // from being the number of the one it came from), without making an entry of each.
  records(start, end) {
    const found = [];
    for (let i = start; i < end; ++i) {
      const made = this.#made.get(i);
      if (made !== undefined) {
        found.push({ line: made.line, notes: made.notes, from: made.from?.number ?? null });
      } else {
        const { line, notes, from } = this.#kept(i);
        found.push({ line, notes, from });
      }
    }
    return found;
  }

  // The lines of the entries of seed `seed` up to its encounter `count`, in order, as
  // texts each of lines ended by "\n" (a part's whole text where all of it is), and how
  // many: the session a reload rolls again.
  session(seed, count) {
    const texts = [];
    let found = 0;
    let run = "";
    const of = (keySeed, n) => keySeed === seed && Number.isSafeInteger(n) && n <= count;
    const add = (line) => {
      run += `${line}\n`;
      ++found;
    };
    const made = this.#made;
    for (let i = 0; i < this.#length;) {
      const entry = made.get(i);
      const part = entry === undefined ? this.#partOf(i) : null;
      if (part === null) {
        if (entry !== undefined && of(entry.encounter.seed, entry.encounter.n)) add(entry.line);
        ++i;
        continue;
      }
      const whole =
        i === part.first &&
        part.changed === null &&
        part.seeds.every(
          (s, at) => of(s, part.ns[at]) && (made.size === 0 || !made.has(part.first + at)),
        );
      if (whole) {
        if (run !== "") texts.push(run);
        run = "";
        texts.push(part.text);
        found += part.count;
        i += part.count;
        continue;
      }
      for (const end = part.first + part.count; i < end && !made.has(i); ++i) {
        const kept = this.#kept(i);
        if (of(kept.seed, kept.n)) add(kept.line);
      }
    }
    if (run !== "") texts.push(run);
    return { texts, count: found };
  }

  // ---- As the keeper stores them: an entry of its own under its number, { line,
  // notes, from, seed, n }; a part under the key just below its first entry's number
  // (so that no entry's own record replaces it, and one changed later, stored under its
  // number, comes after it and wins), { lines, count, notes, from, seeds, ns }.

  // The record of a part at its place in this evening, to store.
  partRecord(first) {
    const part = this.#parts[this.#partIndex(first)];
    const { count, text: lines, notes, from, seeds, ns } = part;
    return { id: part.first + 0.5, lines, count, notes, from, seeds, ns };
  }

  // Adds a record read back from the store ({ id, ...value }, in the order of their
  // keys), as the evening had it; one that holds no line is no entry, and is left out.
  addRecord(record) {
    const reading = (this.#reading ??= { next: 1, ids: [], run: null });
    const { id } = record;
    if (typeof record.lines === "string") {
      this.#endRun();
      const first = id + 0.5;
      const starts = startsOf(record.lines);
      const count = starts.length - 1;
      if (count === 0) return;
      this.#mapIds(first, count);
      this.#addPartRecord(record, starts, this.#numbersOf(record.from)); // its marks are ids
      return;
    }
    if (typeof record.line !== "string") return;
    const kept = {
      line: record.line,
      notes: typeof record.notes === "string" ? record.notes : null,
      from: this.#numberOf(record.from),
      ...keysOf(record),
    };
    const place = Number.isSafeInteger(id) && id < reading.next ? this.#placeOfId(id) : null;
    if (place !== null) {
      // A change of an entry of a part, stored after it.
      const part = this.#partOf(place);
      if (part !== null) (part.changed ??= new Map()).set(place - part.first, kept);
      return;
    }
    if (reading.run === null || reading.run.lines.length === RUN) {
      this.#endRun();
      reading.run = { lines: [], notes: new Map(), from: new Map(), seeds: [], ns: [] };
    }
    const { run } = reading;
    const at = run.lines.length;
    this.#mapIds(Number.isSafeInteger(id) ? id : reading.next, 1);
    run.lines.push(kept.line);
    if (kept.notes !== null) run.notes.set(at, kept.notes);
    if (kept.from !== null) run.from.set(at, kept.from);
    run.seeds.push(kept.seed);
    run.ns.push(kept.n);
    ++this.#length; // counted now, so that a later record's place is known
  }

  // Ends a reading of records: what it left open joins the evening.
  endRecords() {
    this.#endRun();
    // Where ids skipped, numbers no longer follow ids, and apply() cannot place records.
    const ids = this.#reading?.ids ?? [];
    this.#numbered &&= ids.every(({ id, place }) => id === place + 1);
    this.#reading = null;
  }

  // Records another tab stored since this evening was read ({ id, ...record }, each once,
  // in the order of their keys, as they stand now), taken in: new entries and parts at
  // the end, and notes changed under entries of this evening. Gives { added, changed }
  // (how many entries joined, the places whose notes changed), or null, having changed
  // nothing, where the records are not only that (an id that is neither the next number
  // nor an entry's own, a line or a mark that is not the entry's, a record with no line):
  // the evening is then to be read whole.
  apply(records) {
    if (!this.#numbered) return null;
    const added = [];
    const changed = [];
    let length = this.#length;
    for (const record of records) {
      const { id } = record;
      if (typeof record.lines === "string") {
        const starts = startsOf(record.lines);
        if (id !== length + 0.5 || starts.length === 1) return null;
        added.push({ record, starts });
        length += starts.length - 1;
        continue;
      }
      if (typeof record.line !== "string" || !Number.isSafeInteger(id)) return null;
      const from = Number.isSafeInteger(record.from) && record.from < id ? record.from : null;
      const notes = typeof record.notes === "string" ? record.notes : null;
      if (id === length + 1) {
        added.push({ record, notes, from });
        ++length;
        continue;
      }
      // An entry of a part that joins here just now is not told from its part: read whole.
      if (!(id >= 1 && id <= this.#length)) return null;
      const [kept] = this.records(id - 1, id);
      if (kept.line !== record.line || kept.from !== from) return null;
      if (kept.notes !== notes) changed.push({ place: id - 1, notes });
    }
    const before = this.#length;
    for (const { record, starts, notes, from } of added) {
      if (starts === undefined) {
        const entry = new Entry(record.line, LATER, notes);
        if (from !== null) entry.from = () => this.at(from - 1);
        this.push(entry);
      } else {
        this.#addPartRecord(record, starts, this.#marksOf(record.from));
      }
    }
    for (const { place, notes } of changed) {
      const made = this.#made.get(place);
      if (made !== undefined) {
        made.notes = notes;
      } else {
        const part = this.#partOf(place);
        (part.changed ??= new Map()).set(place - part.first, { ...this.#kept(place), notes });
      }
    }
    return { added: this.#length - before, changed: changed.map(({ place }) => place) };
  }

  // A part's record at the end, `from` its marks as numbers of this evening (or null).
  #addPartRecord(record, starts, from) {
    const count = starts.length - 1;
    const keys = (list) => (list instanceof Float64Array && list.length === count ? list : null);
    let seeds = keys(record.seeds);
    let ns = keys(record.ns);
    if (seeds === null || ns === null) ({ seeds, ns } = sessionKeys(record.lines, starts));
    this.addPart({
      text: record.lines,
      count,
      starts,
      notes: textsOf(record.notes),
      from,
      seeds,
      ns,
    });
  }

  // A stored part's marks where ids are numbers: each an earlier entry's, or left out.
  #marksOf(from) {
    if (!(from instanceof Map)) return null;
    const found = new Map();
    for (const [at, number] of from) {
      if (Number.isSafeInteger(number) && number >= 1 && number <= this.#length + at) {
        found.set(at, number);
      }
    }
    return found.size === 0 ? null : found;
  }

  #numbered = true; // whether each entry's number is the id it is stored under
  #reading = null; // while records are added: the next id, ids to places, the open run

  #endRun() {
    const run = this.#reading?.run;
    if (!run) return;
    this.#reading.run = null;
    this.#length -= run.lines.length;
    const text = run.lines.map((line) => `${line}\n`).join("");
    this.addPart({
      text,
      count: run.lines.length,
      starts: startsOf(text),
      notes: run.notes.size === 0 ? null : run.notes,
      from: run.from.size === 0 ? null : run.from,
      seeds: Float64Array.from(run.seeds),
      ns: Float64Array.from(run.ns),
    });
  }

  // Stored ids `first`.. of `count` entries are the next places: where ids skip (a record
  // lost), the places close up, and `from` follows the ids.
  #mapIds(first, count) {
    const reading = this.#reading;
    const last = reading.ids.at(-1);
    if (
      last === undefined ||
      last.id + last.count !== first ||
      last.place + last.count !== this.#length
    ) {
      reading.ids.push({ id: first, place: this.#length, count });
    } else {
      last.count += count;
    }
    reading.next = Math.max(reading.next, first + count);
  }

  #placeOfId(id) {
    const ids = this.#reading.ids;
    let low = 0;
    let high = ids.length - 1;
    while (low <= high) {
      const mid = (low + high) >> 1;
      const range = ids[mid];
      if (id < range.id) high = mid - 1;
      else if (id >= range.id + range.count) low = mid + 1;
      else return range.place + (id - range.id);
    }
    return null;
  }

  // A stored `from` (an id) as the number of the entry in this evening, or null.
  #numberOf(from) {
    if (!Number.isSafeInteger(from)) return null;
    const place = this.#placeOfId(from);
    return place === null ? null : place + 1;
  }

  #numbersOf(from) {
    if (!(from instanceof Map) || from.size === 0) return null;
    const found = new Map();
    for (const [at, id] of from) {
      const number = this.#numberOf(id);
      if (number !== null) found.set(at, number);
    }
    return found.size === 0 ? null : found;
  }

  #partIndex(i) {
    const parts = this.#parts;
    let low = 0;
    let high = parts.length - 1;
    while (low <= high) {
      const mid = (low + high) >> 1;
      const part = parts[mid];
      if (i < part.first) high = mid - 1;
      else if (i >= part.first + part.count) low = mid + 1;
      else return mid;
    }
    return -1;
  }

  #partOf(i) {
    const at = this.#partIndex(i);
    return at === -1 ? null : this.#parts[at];
  }

  // What a part keeps of the entry at place `i`: { line, notes, from, seed, n }.
  #kept(i) {
    const part = this.#partOf(i);
    const at = i - part.first;
    const changed = part.changed?.get(at);
    if (changed !== undefined) return changed;
    return {
      line: part.text.slice(part.starts[at], part.starts[at + 1] - 1),
      notes: part.notes?.get(at) ?? null,
      from: part.from?.get(at) ?? null,
      seed: part.seeds[at],
      n: part.ns[at],
    };
  }

  #make(i) {
    const { line, notes, from } = this.#kept(i);
    const entry = new Entry(line, LATER, notes);
    entry.number = i + 1;
    if (from !== null) entry.from = () => this.at(from - 1);
    return entry;
  }
}

const RUN = 2000; // entries of their own read back into one part

const clamp = (index, length) => {
  const i = Math.trunc(Number(index)) || 0;
  return i < 0 ? Math.max(0, length + i) : Math.min(i, length);
};

// Where each line of a text of lines begins, and (last) where the text ends.
function startsOf(text) {
  let count = 0;
  for (let at = text.indexOf("\n"); at !== -1; at = text.indexOf("\n", at + 1)) ++count;
  const starts = new Uint32Array(count + 1);
  let line = 0;
  for (let at = text.indexOf("\n"); at !== -1; at = text.indexOf("\n", at + 1)) {
    starts[++line] = at + 1;
  }
  return starts;
}

const textsOf = (notes) => {
  if (!(notes instanceof Map) || notes.size === 0) return null;
  const found = new Map();
  for (const [at, text] of notes) if (typeof text === "string") found.set(at, text);
  return found.size === 0 ? null : found;
};

const keyOf = (value) => (typeof value === "number" ? value : NaN);

// The seed and place of a record of its own: kept with it, or with the encounter an
// earlier page kept, or else read from its line.
function keysOf(record) {
  if ("seed" in record && "n" in record) return { seed: keyOf(record.seed), n: keyOf(record.n) };
  const encounter = Array.isArray(record.encounter?.lines)
    ? record.encounter
    : readAgain(record.line);
  return { seed: keyOf(encounter.seed), n: keyOf(encounter.n) };
}

// The same for a part stored without them: read from its lines.
function sessionKeys(text, starts) {
  const count = starts.length - 1;
  const seeds = new Float64Array(count);
  const ns = new Float64Array(count);
  for (let at = 0; at < count; ++at) {
    const encounter = readAgain(text.slice(starts[at], starts[at + 1] - 1));
    seeds[at] = keyOf(encounter.seed);
    ns[at] = keyOf(encounter.n);
  }
  return { seeds, ns };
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
// game master should know. `entries` may be their lines as one text, each ended by "\n".
export function resume(entries, open) {
  const evening =
    lastRead?.entries === entries
      ? lastRead.evening
      : module().evening(
          typeof entries === "string"
            ? entries
            : entries.map((entry) => `${entry.line}\n`).join(""),
        );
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
