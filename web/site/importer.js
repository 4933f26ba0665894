// A big evening off the page's thread: a file read by the module in a worker
// (import-worker.js), piece by piece, its entries handed over a slice at a time, and the
// session it goes on with rolled again here in short slices; so that the page answers
// all along, and says how far it has come. No DOM here.
import { trouble, worded } from "./evening.js";

const WORKER = new URL("./import-worker.js", import.meta.url);
const SLICE_MS = 25; // the longest the page is kept from answering
const BLOB_CHARS = 8 << 20; // an export's text gathered into one Blob

// Lets the page draw and answer before the next slice.
const pause = () => new Promise((resolve) => setTimeout(resolve, 0));

// Reads a Blob of the evening (a file), or lines the page holds ({ texts, count }: texts
// of lines, each ended by "\n", count lines in all), as read() of evening.js does, its
// entries as the parts of Entries (evening.js) that the worker makes of them: { parts,
// count, withNotes, digests, problems, facts, refused, resume, tables }, resume being
// what the module says of the file's session (its steps to roll again), digests the
// house tables its encounters name. `entries: false`: only how its session goes on.
// `onProgress(lines, total)` is told now and then.
export function readFile(file, { entries: wanted = true, onProgress = () => {} } = {}) {
  return new Promise((resolve, reject) => {
    const worker = new Worker(WORKER, { type: "module" });
    let failed = false;
    const parts = [];
    const firsts = []; // the place among the file's entries of each part's first
    const late = []; // notes for entries of parts already made, [place, text] in order
    let count = 0;
    let total = 0;
    let ended = null;
    const fail = (why) => {
      failed = true;
      worker.terminate();
      reject(new Error(why));
    };
    worker.onerror = (event) => fail(event.message ?? "the reader stopped");
    worker.onmessage = ({ data }) => {
      if (data.error !== undefined) return fail(data.error);
      if (data.total !== undefined) total = data.total;
      if (data.lines !== undefined) onProgress(data.lines, total);
      if (data.ended !== undefined) ended = data.ended;
      if (data.part !== undefined) {
        firsts.push(count);
        parts.push(data.part);
        count += data.part.count;
      }
      if (data.notes !== undefined) late.push(data.notes);
      if (data.done) {
        worker.terminate();
        lateNotes(parts, firsts, late);
        let withNotes = 0;
        for (const part of parts) withNotes += part.notes.size;
        resolve({
          parts: wanted ? parts : null,
          count,
          withNotes,
          digests: data.digests,
          problems: ended.facts.map(worded),
          facts: ended.facts,
          refused: ended.refused,
          resume: ended.resume,
          tables: ended.tables ?? null,
        });
      }
    };
    if (file instanceof Blob) {
      worker.postMessage({ file, entries: wanted });
      return;
    }
    // A text at a time, a slice of them between pauses: copying them all over at once
    // would hold the page.
    (async () => {
      worker.postMessage({ texts: file.count, entries: wanted });
      let start = performance.now();
      for (const text of file.texts) {
        if (failed) return;
        worker.postMessage({ text });
        if (performance.now() - start >= SLICE_MS) {
          await pause();
          start = performance.now();
        }
      }
      worker.postMessage({ end: true });
    })();
  });
}

// Notes the worker read for entries it had already handed over, each put in its part by
// the entry's place (a later one replaces an earlier, as in the file), `firsts` the
// place of each part's first entry.
function lateNotes(parts, firsts, late) {
  for (const notes of late) {
    for (const [place, text] of notes) {
      let low = 0;
      let high = parts.length - 1;
      while (low < high) {
        const mid = (low + high + 1) >> 1;
        if (firsts[mid] <= place) low = mid;
        else high = mid - 1;
      }
      const part = parts[low];
      const at = place - firsts[low];
      if (part !== undefined && at >= 0 && at < part.count) part.notes.set(at, text);
    }
  }
}

// The session that a file read by readFile() goes on with, as resume() of evening.js
// gives it ({ session, seed, count, said }, or null), its steps (a line each, as the
// worker writes them) rolled again a slice at a time. `onProgress(rolled, count)` is told
// between slices.
export async function goOn({ seed, steps, facts }, open, onProgress = () => {}) {
  if (facts.some(({ code }) => code === "no-seed" || code === "no-encounters")) return null;
  const session = open(seed ?? undefined);
  const count = stepCount(steps);
  let start = performance.now();
  let rolled = 0;
  // A run of steps on one selection goes in one call (as many calls of line() would),
  // as many at a time as keep within a slice.
  let batch = 16;
  for (let at = 0; at < steps.length;) {
    const end = steps.indexOf("\n", at);
    const step = steps.slice(at, end === -1 ? undefined : end);
    let run = 1;
    let next = end === -1 ? steps.length : end + 1;
    while (run < batch && steps.startsWith(step, next)) {
      const after = next + step.length;
      if (after === steps.length) next = after;
      else if (steps.charCodeAt(after) === 10) next = after + 1;
      else break;
      ++run;
    }
    const [setting, street, light, kind] = step.split(",");
    const selection =
      kind === undefined ? { setting, street, light } : { setting, street, light, kind };
    const began = performance.now();
    if (run === 1) session.line(selection);
    else session.lines(run, selection);
    rolled += run;
    at = next;
    // As many as a few milliseconds roll, so that a slice is never overrun by much.
    const took = performance.now() - began;
    if (run === batch) batch = took < 4 ? Math.min(batch * 2, 4096) : Math.max(16, batch >> 1);
    if (performance.now() - start >= SLICE_MS) {
      onProgress(rolled, count);
      await pause();
      start = performance.now();
    }
  }
  const said = facts.map((fact) => trouble(fact, session.seed)).filter((part) => part !== null);
  const plain = facts.length === 1 && facts[0].code === "continuing";
  return { session, seed: session.seed, count: rolled, said: plain ? null : said.join("; ") };
}

// How many steps the worker's text of them holds.
export function stepCount(steps) {
  if (steps === "") return 0;
  let count = 1;
  for (let at = steps.indexOf("\n"); at !== -1; at = steps.indexOf("\n", at + 1)) ++count;
  return count;
}

// The evening (Entries of evening.js) written in `form` ("jsonl", "text", "markdown") by
// the module's writers, a slice at a time, into one Blob, each part added as it is
// written: never one text of it all. A slice is as many entries as the writer takes in
// a few milliseconds. `onProgress(written, count)` between slices.
export async function exportBlob(quendrel, entries, form, type, onProgress = () => {}) {
  const writer = quendrel.eveningWriter(form);
  const count = entries.length;
  const parts = [];
  // What is written waits as texts until there are a few MB of them, then goes into a
  // Blob: making a Blob can wait for the browser, which a few dozen of them seldom do.
  let written = [];
  let size = 0;
  const flush = () => {
    parts.push(new Blob(written));
    written = [];
    size = 0;
  };
  try {
    let start = performance.now();
    let slice = 100;
    for (let at = 0; at < count;) {
      const end = Math.min(count, at + slice);
      const began = performance.now();
      const text = writer.write(entries.records(at, end));
      written.push(text);
      size += text.length;
      if (size >= BLOB_CHARS) flush();
      const took = performance.now() - began;
      if (end - at === slice) {
        slice = took < 5 ? Math.min(slice * 2, 5000) : Math.max(50, Math.round(slice / 2));
      }
      at = end;
      if (performance.now() - start >= SLICE_MS) {
        onProgress(at, count);
        await pause();
        start = performance.now();
      }
    }
    flush();
  } finally {
    writer.free();
  }
  return new Blob(parts, { type });
}
