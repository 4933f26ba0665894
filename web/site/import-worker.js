// Reads a file of the evening off the page's thread, piece by piece, with the one reader
// (the module's), so that a file of a million lines neither stops the page nor is ever
// held as one text. The page posts { file, entries }: a Blob, and whether it wants the
// entries (an import) or only how the session goes on (a reload); or, for lines it
// holds, { texts: total, entries }, then { text } for each text of lines in turn, and
// { end }: texts never made into a Blob, whose making can hold the page's thread while
// the browser stores its bytes. It hears, in order:
// { total } (the file's lines), { lines } now and then, { part } a slice of the entries
// at a time as they are read, { notes } (notes read for entries of parts already made,
// [place among the file's entries, text] each, in order: the page puts them in),
// { ended } (the evening without its entries, the steps of its session as a text, a line
// each, its fields between commas), the last parts, and { done, digests, memory }
// (memory: the bytes of wasm memory the reading took); or { error }. A part is what the
// page keeps of them (evening.js, Entries): their lines in one text, where each begins,
// the notes and reshapings among them by place in the part, and each line's seed and
// place in its session; so that the page makes no object of each, and a million entries
// cross over as some thousands of texts.
import { load } from "./quendrel.mjs";

const SLICE = 2000; // entries in a part at most
// A part holds at most about this many characters: the keeper stores it as one record,
// and IndexedDB keeps a bigger one as a Blob of its own, whose making holds the page's
// thread while the browser takes it.
const PART_CHARS = 30000;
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

const encoder = new TextEncoder();
const module = load();

// A reading under way: the reader fed piece by piece, how far it has come, and the part
// being made of the entries it hands over as it goes (so that it holds their names, not
// the entries: a million of them would hold the worker's memory at some 2 GB, which the
// page then waits on while it is let go).
class Reading {
  constructor(quendrel, total, wanted) {
    this.quendrel = quendrel;
    this.reader = quendrel.eveningReader({ entries: wanted });
    this.total = total;
    this.wanted = wanted;
    this.lines = 0;
    this.told = 0;
    // Each entry's place among the file's, by its line: where a reshaped one came from.
    this.placeOf = wanted ? new Int32Array(total + 2).fill(-1) : null;
    this.part = null;
    this.digests = new Set(); // of the house tables its encounters name, in order
    self.postMessage({ total });
  }

  feed(piece) {
    this.reader.feed(piece);
    if (this.wanted) this.hand(this.reader.take());
    for (let at = piece.indexOf(10); at !== -1; at = piece.indexOf(10, at + 1)) ++this.lines;
    if (Date.now() - this.told >= TELL_MS) {
      this.told = Date.now();
      self.postMessage({ lines: this.lines });
    }
  }

  // Entries handed over by the reader into parts, posted as each fills; notes read for
  // entries handed over before go to the page, which puts them in their parts.
  hand({ first, entries, notes }) {
    entries.forEach((entry, i) => this.add(first + i, entry));
    if (notes.length > 0) self.postMessage({ notes });
  }

  add(place, { number, line, seed, n, tables, notes, from }) {
    this.part ??= {
      text: "",
      count: 0,
      starts: new Uint32Array(SLICE + 1),
      seeds: new Float64Array(SLICE),
      ns: new Float64Array(SLICE),
      notes: new Map(),
      from: new Map(), // by place in the part: the place among the file's entries
      size: 0,
    };
    const part = this.part;
    const at = part.count++;
    this.placeOf[number] = place;
    part.text += `${line}\n`;
    part.starts[at + 1] = part.text.length;
    part.seeds[at] = seed ?? NaN;
    part.ns[at] = n ?? NaN;
    part.size += line.length + 1;
    if (notes !== null) {
      part.notes.set(at, notes);
      part.size += notes.length;
    }
    if (from !== null && this.placeOf[from] !== -1) part.from.set(at, this.placeOf[from]);
    if (tables !== undefined) this.digests.add(tables);
    if (part.size >= PART_CHARS || part.count === SLICE) this.post();
  }

  post() {
    const { part } = this;
    const { count, starts, seeds, ns } = part;
    part.starts = starts.slice(0, count + 1);
    part.seeds = seeds.slice(0, count);
    part.ns = ns.slice(0, count);
    const moved = [part.starts.buffer, part.seeds.buffer, part.ns.buffer];
    self.postMessage({ part }, moved);
    this.part = null;
  }

  end() {
    const { reader, total } = this;
    self.postMessage({ lines: total });
    // The steps to roll again as one text, a line each: a million small lists would hold
    // the page's thread while they are copied over.
    const ended = reader.end({ resume: true, steps: "text" });
    self.postMessage({ ended });
    if (this.wanted) {
      this.hand(reader.take()); // the rest, and the notes of the last lines
      if (this.part !== null) this.post();
    }
    const memory = this.quendrel.memoryBytes; // the most the reading took
    self.postMessage({ done: true, digests: Array.from(this.digests), memory });
  }

  free() {
    this.reader.free();
  }
}

let reading = null;

async function read(data) {
  try {
    if (data.file !== undefined) {
      const [quendrel, total] = await Promise.all([module, linesOf(data.file)]);
      reading = new Reading(quendrel, total, data.entries);
      for await (const piece of data.file.stream()) reading.feed(piece);
    } else if (data.texts !== undefined) {
      reading = new Reading(await module, data.texts, data.entries);
      return;
    } else if (data.text !== undefined) {
      reading.feed(encoder.encode(data.text));
      return;
    }
    reading.end();
    reading.free();
    reading = null;
  } catch (error) {
    reading?.free();
    reading = null;
    self.postMessage({ error: String(error?.message ?? error) });
  }
}

// Each message in turn, the one before read first.
let queue = Promise.resolve();
self.onmessage = ({ data }) => {
  queue = queue.then(() => read(data));
};
