// Reads a file of the evening off the page's thread, piece by piece, with the one reader
// (the module's), so that a file of a million lines neither stops the page nor is ever
// held as one text. The page posts { file, entries }: a Blob, and whether it wants the
// entries (an import) or only how the session goes on (a reload). It hears, in order:
// { total } (the file's lines), { lines } now and then, { ended } (the evening without
// its entries, the steps of its session as a text, a line each, its fields between
// commas), { part } a slice of the entries at a time, and { done, withNotes, digests };
// or { error }. A part is what the page keeps of them (evening.js, Entries): their lines
// in one text, where each begins, the notes and reshapings among them by place in the
// part, and each line's seed and place in its session; so that the page makes no object
// of each, and a million entries cross over as a few hundred texts.
import { load } from "./quendrel.mjs";

const SLICE = 2000; // entries posted at a time: a part, which the keeper stores at once
const TELL_MS = 100; // progress at most this often

// The lines of a file, counted as it streams past: a line is what a newline ends, and
// the last one needs none.
async function linesOf(file) {
  let lines = 0;
  let last = 10;
  for await (const piece of file.stream()) {
    for (let at = piece.indexOf(10); at !== -1; at = piece.indexOf(10, at + 1)) ++lines;
    if (piece.length > 0) last = piece[piece.length - 1];
  }
  return last === 10 ? lines : lines + 1;
}

self.onmessage = async ({ data: { file, entries: wanted } }) => {
  let reader = null;
  try {
    const [quendrel, total] = await Promise.all([load(), linesOf(file)]);
    self.postMessage({ total });
    reader = quendrel.eveningReader();
    let lines = 0;
    let told = 0;
    for await (const piece of file.stream()) {
      reader.feed(piece);
      for (let at = piece.indexOf(10); at !== -1; at = piece.indexOf(10, at + 1)) ++lines;
      if (Date.now() - told >= TELL_MS) {
        told = Date.now();
        self.postMessage({ lines });
      }
    }
    self.postMessage({ lines: total });
    const ended = reader.end({ resume: true });
    // The steps to roll again as one text, a line each: a million small lists would hold
    // the page's thread while they are copied over.
    ended.resume.steps = ended.resume.steps.map((step) => step.join(",")).join("\n");
    self.postMessage({ ended });
    let withNotes = 0;
    const digests = new Set(); // of the house tables its encounters name, in order
    if (wanted) {
      // Each entry's place among the file's, by its line: where a reshaped one came from.
      const placeOf = new Int32Array(total + 2).fill(-1);
      for (let first = 0; first < ended.count; first += SLICE) {
        const entries = reader.entries(first, SLICE);
        const count = entries.length;
        const starts = new Uint32Array(count + 1);
        const seeds = new Float64Array(count);
        const ns = new Float64Array(count);
        const notes = new Map();
        const from = new Map(); // by place in the part: the place among the file's entries
        let text = "";
        entries.forEach(({ number, line, encounter, notes: typed, from: source }, at) => {
          placeOf[number] = first + at;
          text += `${line}\n`;
          starts[at + 1] = text.length;
          seeds[at] = typeof encounter.seed === "number" ? encounter.seed : NaN;
          ns[at] = typeof encounter.n === "number" ? encounter.n : NaN;
          if (typed !== null) {
            notes.set(at, typed);
            ++withNotes;
          }
          if (source !== null && placeOf[source] !== -1) from.set(at, placeOf[source]);
          if (typeof encounter.tables === "string") digests.add(encounter.tables);
        });
        const part = { text, count, starts, seeds, ns, notes, from };
        self.postMessage({ part }, [starts.buffer, seeds.buffer, ns.buffer]);
      }
    }
    self.postMessage({ done: true, withNotes, digests: Array.from(digests) });
  } catch (error) {
    self.postMessage({ error: String(error?.message ?? error) });
  } finally {
    reader?.free();
  }
};
