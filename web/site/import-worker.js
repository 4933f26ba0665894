// Reads a file of the evening off the page's thread, piece by piece, with the one reader
// (the module's), so that a file of a million lines neither stops the page nor is ever
// held as one text. The page posts { file, entries }: a Blob, and whether it wants the
// entries (an import) or only how the session goes on (a reload). It hears, in order:
// { total } (the file's lines), { lines } now and then, { ended } (the evening without
// its entries, the steps of its session as a text, a line each, its fields between
// commas), { entries } a slice at a time, and { done }; or { error }.
import { load } from "./quendrel.mjs";

const SLICE = 5000; // entries posted at a time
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
    if (wanted) {
      for (let from = 0; from < ended.count; from += SLICE) {
        self.postMessage({ entries: reader.entries(from, SLICE) });
      }
    }
    self.postMessage({ done: true });
  } catch (error) {
    self.postMessage({ error: String(error?.message ?? error) });
  } finally {
    reader?.free();
  }
};
