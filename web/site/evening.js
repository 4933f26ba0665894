// The evening as files: the JSON Lines that the window's log and the page's export share
// (docs/web.md, "The evening's file"), the roller's text, and Markdown. No DOM here, so
// that Node tests it as it is.

// An encounter as the roller's line holds it, and the notes left under it, if any; a
// reshaped one knows the entry it came from, where that is known.
export class Entry {
  constructor(line, encounter = JSON.parse(line), notes = null) {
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

const isObject = (value) => typeof value === "object" && value !== null && !Array.isArray(value);

function isEncounter(value) {
  return (
    isObject(value) &&
    Array.isArray(value.lines) &&
    value.lines.every((line) => typeof line === "string") &&
    ["setting", "street", "light"].every((key) => typeof value[key] === "string")
  );
}

function isNotes(value) {
  return isObject(value) && typeof value.notes === "string" && isObject(value.of);
}

const sameSeed = (of, encounter) =>
  of.seed === undefined ? encounter.seed === undefined : of.seed === encounter.seed;

// Whether the notes line's "of" names this encounter, read at `number` in its file: by
// its line number, or by the seed and place of an encounter that reshapes none. (A
// reshaped one is named by its count among the reshapings of its encounter, below.)
function names(of, encounter, number) {
  if (of.line !== undefined) return of.line === number;
  if (of.n === undefined || of.n !== encounter.n || encounter.reshapes !== undefined) return false;
  return sameSeed(of, encounter);
}

// The reshapings of one encounter in a file, in order: the key of a line's "reshapes"
// and seed, or of a notes line's "of" that names the J-th of them.
const reshapingsOf = (seed, reshapes) => `${seed ?? ""}/${reshapes}`;

// Reads a file of the evening: every line that can be read is kept, in order, with the
// notes that name it (a later notes line for the same encounter replaces an earlier
// one); every other line is reported by its number and skipped.
export function read(text) {
  const entries = [];
  const problems = [];
  const numbers = []; // the file's line number of each entry
  const reshapings = new Map(); // reshapingsOf(seed, reshapes) → those entries, in order
  const lines = text.split("\n");
  if (lines.at(-1) === "") lines.pop();
  for (const [i, raw] of lines.entries()) {
    const number = i + 1;
    const line = raw.endsWith("\r") ? raw.slice(0, -1) : raw;
    if (line.trim() === "") continue;
    let value;
    try {
      value = JSON.parse(line);
    } catch {
      problems.push(`line ${number} cannot be read: it is not a line of JSON`);
      continue;
    }
    if (isEncounter(value)) {
      const entry = new Entry(line, value);
      if (value.reshapes !== undefined) {
        const key = reshapingsOf(value.seed, value.reshapes);
        if (!reshapings.has(key)) reshapings.set(key, []);
        reshapings.get(key).push(entry);
        // The encounter it reshapes, as the line says it: its seed's encounter of that
        // place, the nearest before it. (A line of dice says no more than its place.)
        if (value.seed !== undefined) {
          entry.from =
            entries.findLast(
              ({ encounter: e }) =>
                e.reshapes === undefined && e.seed === value.seed && e.n === value.reshapes,
            ) ?? null;
        }
      }
      entries.push(entry);
      numbers.push(number);
    } else if (isNotes(value)) {
      const { of } = value;
      let named = null;
      if (of.reshape !== undefined && of.line === undefined) {
        const all = reshapings.get(reshapingsOf(of.seed, of.n)) ?? [];
        named = Number.isSafeInteger(of.reshape) ? all[of.reshape - 1] ?? null : null;
      } else {
        let at = entries.length - 1;
        while (at >= 0 && !names(of, entries[at].encounter, numbers[at])) --at;
        named = at < 0 ? null : entries[at];
      }
      if (named === null) {
        problems.push(`line ${number} cannot be read: its notes name no encounter before it`);
      } else {
        named.notes = value.notes;
      }
    } else {
      problems.push(`line ${number} cannot be read: it is neither an encounter nor notes`);
    }
  }
  return { entries, problems };
}

// The evening as a file that read() and the window's --resume open: each encounter's
// line as the roller wrote it, and after it a notes line where the game master changed
// what the output area showed. A notes line names its encounter by its seed and place,
// a reshaped one by the encounter it reshapes and its count among that one's reshapings
// in the file ("reshape": 1 for the first), one with neither by its line number.
export function write(entries) {
  let out = "";
  let number = 0;
  const reshapings = new Map(); // reshapingsOf(seed, reshapes) → how many so far
  for (const entry of entries) {
    out += `${entry.line}\n`;
    ++number;
    const { seed, n, reshapes } = entry.encounter;
    let reshape;
    if (reshapes !== undefined) {
      const key = reshapingsOf(seed, reshapes);
      reshape = (reshapings.get(key) ?? 0) + 1;
      reshapings.set(key, reshape);
    }
    if (entry.notes === null || entry.notes === entry.text) continue;
    let of = { line: number };
    if (reshapes !== undefined) {
      of = seed !== undefined ? { seed, n: reshapes, reshape } : { n: reshapes, reshape };
    } else if (n !== undefined) {
      of = seed !== undefined ? { seed, n } : { n };
    }
    out += `${JSON.stringify({ notes: entry.notes, of })}\n`;
    ++number;
  }
  return out;
}

// As quendrel-roll prints the same encounters.
export function asText(entries) {
  return entries.map((entry) => `${entry.text}\n`).join("---\n");
}

// The notes alone: what follows the encounter's own lines when they stand unchanged at
// the top of what was left, else all of it.
export function notesOnly(entry) {
  if (entry.notes === null) return "";
  const notes = entry.notes;
  const rest = notes.startsWith(entry.text) ? notes.slice(entry.text.length) : notes;
  return rest.replace(/^\n+/, "").replace(/\s+$/, "");
}

// The encounter's own text must not turn into Markdown of its own.
function plain(text) {
  return text
    .replace(/[\\`*_[\]<>|~]/g, "\\$&")
    .replace(/^(\s*)([#+=-])/, "$1\\$2")
    .replace(/^(\s*\d+)([.)])/, "$1\\$2");
}

// For chat and notes apps: the heading bold, each paragraph, the notes as a quote.
export function asMarkdown(entries) {
  return entries
    .map((entry) => {
      const [heading, ...body] = entry.encounter.lines;
      const parts = [`**${plain(heading ?? "")}**`];
      // A line's leading spaces (a stat block's alignment) would make it a code block.
      for (const line of body) if (line.trim() !== "") parts.push(plain(line.trimStart()));
      const notes = notesOnly(entry);
      const quote = notes.split("\n").map((line) => `> ${line}`.trimEnd());
      if (notes !== "") parts.push(quote.join("\n"));
      return `${parts.join("\n\n")}\n`;
    })
    .join("\n---\n\n");
}

// The seeded session that the entries continue: the last seed among them that the
// module can take, and its encounters 1..K, each the last line of that seed and number.
// `open(seed)` gives a new session of that seed, and each encounter is rolled again on
// its own selection, so that the next roll is encounter K + 1 of the roller's run. Lines
// that reshape an encounter are no part of the sequence. Where a number is missing or an
// encounter comes out otherwise, the session goes on after the last sound one. Returns
// null when no line has a seed, else { session, seed, count, said }, said being null when
// all went as written, else what the game master should know.
export function resume(entries, open) {
  const seeded = entries.filter(
    ({ encounter: e }) =>
      Number.isSafeInteger(e.seed) && Number.isSafeInteger(e.n) && e.reshapes === undefined,
  );
  if (seeded.length === 0) return null;
  const seeds = new Set(seeded.map((entry) => entry.encounter.seed)).size;
  const seed = seeded.at(-1).encounter.seed;
  const byN = new Map();
  for (const entry of seeded) if (entry.encounter.seed === seed) byN.set(entry.encounter.n, entry);
  const last = Math.max(...byN.keys());
  const selection = (n) => {
    const { setting, street, light } = byN.get(n).encounter;
    return { setting, street, light };
  };
  let session = open(seed);
  let count = 0;
  let trouble = null;
  for (let n = 1; n <= last && trouble === null; ++n) {
    if (!byN.has(n)) {
      trouble = `its encounter ${n} is missing`;
      break;
    }
    let line;
    try {
      line = session.line(selection(n));
    } catch {
      trouble = `its encounter ${n} cannot be rolled again`; // the session is as it was
      break;
    }
    if (line !== byN.get(n).line && !sameEncounter(line, byN.get(n).encounter)) {
      trouble = `its encounter ${n} comes out otherwise when rolled again`;
      session = open(seed);
      for (let k = 1; k <= count; ++k) session.line(selection(k));
      break;
    }
    ++count;
  }
  const sessions = seeds > 1 ? `${seeds} sessions here; ` : "";
  const after = count === 0 ? "from its start" : `after encounter ${count}`;
  let said = null;
  if (trouble !== null) said = `${sessions}seed ${seed} goes on ${after}, since ${trouble}`;
  else if (seeds > 1) said = `${sessions}continuing the last, seed ${seed}, ${after}`;
  return { session, seed, count, said };
}

// A line written otherwise (another writer's spacing, keys it added) is the same
// encounter when it holds the same values for every key of the roller's line.
function sameEncounter(line, encounter) {
  const rolled = JSON.parse(line);
  const same = (key) => JSON.stringify(rolled[key]) === JSON.stringify(encounter[key]);
  return Object.keys(rolled).every(same);
}
