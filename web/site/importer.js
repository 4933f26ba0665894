// A big evening off the page's thread: a file read by the module in a worker
// (import-worker.js), piece by piece, its entries handed over a slice at a time, and the
// session it goes on with rolled again here in short slices; so that the page answers
// all along, and says how far it has come. No DOM here.
import { Entry, trouble, worded } from "./evening.js";

const WORKER = new URL("./import-worker.js", import.meta.url);
const SLICE_MS = 25; // the longest the page is kept from answering

// Lets the page draw and answer before the next slice.
const pause = () => new Promise((resolve) => setTimeout(resolve, 0));

// Reads a Blob of the evening (a file, or the lines kept on this device) as read() of
// evening.js does: { entries, problems, facts, refused, resume, tables }, resume being what the
// module says of the file's session (its steps to roll again). `entries: false`: only
// how its session goes on. `onProgress(lines, total)` is told now and then.
export function readFile(file, { entries: wanted = true, onProgress = () => {} } = {}) {
  return new Promise((resolve, reject) => {
    const worker = new Worker(WORKER, { type: "module" });
    const entries = [];
    // By line number: a list, not a Map, whose growth past a million would hold the page.
    const byNumber = [];
    let total = 0;
    let ended = null;
    const fail = (why) => {
      worker.terminate();
      reject(new Error(why));
    };
    worker.onerror = (event) => fail(event.message ?? "the reader stopped");
    worker.onmessage = ({ data }) => {
      if (data.error !== undefined) return fail(data.error);
      if (data.total !== undefined) total = data.total;
      if (data.lines !== undefined) onProgress(data.lines, total);
      if (data.ended !== undefined) ended = data.ended;
      for (const { number, line, encounter, notes, from } of data.entries ?? []) {
        const entry = new Entry(line, encounter, notes);
        entry.from = from === null ? null : (byNumber[from] ?? null);
        byNumber[number] = entry;
        entries.push(entry);
      }
      if (data.done) {
        worker.terminate();
        resolve({
          entries: wanted ? entries : null,
          problems: ended.facts.map(worded),
          facts: ended.facts,
          refused: ended.refused,
          resume: ended.resume,
          tables: ended.tables ?? null,
        });
      }
    };
    worker.postMessage({ file, entries: wanted });
  });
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
  for (let at = 0; at < steps.length;) {
    const end = steps.indexOf("\n", at);
    const [setting, street, light, kind] = steps.slice(at, end === -1 ? undefined : end).split(",");
    session.line(
      kind === undefined ? { setting, street, light } : { setting, street, light, kind },
    );
    ++rolled;
    at = end === -1 ? steps.length : end + 1;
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

// The lines of `entries` as a Blob, one after another, without one text of them all,
// made a slice at a time.
export async function linesBlob(entries) {
  const parts = [];
  let start = performance.now();
  for (let from = 0; from < entries.length; from += 2000) {
    let part = "";
    for (const entry of entries.slice(from, from + 2000)) part += `${entry.line}\n`;
    parts.push(part);
    if (performance.now() - start >= SLICE_MS) {
      await pause();
      start = performance.now();
    }
  }
  return new Blob(parts);
}

// The evening written in `form` ("jsonl", "text", "markdown") by the module's writers, a
// slice at a time, into one Blob, each part added as it is written: never one text of it
// all. `placeOf(entry)` is an entry's place among `entries`, from 1 (what "from" counts);
// `onProgress(written, count)` between slices.
export async function exportBlob(quendrel, entries, form, placeOf, type, onProgress = () => {}) {
  const writer = quendrel.eveningWriter(form);
  let blob = new Blob([], { type });
  try {
    let start = performance.now();
    for (let at = 0; at < entries.length; at += 2000) {
      const slice = entries.slice(at, at + 2000).map(({ line, notes, from }) => ({
        line,
        notes,
        from: from === null ? null : placeOf(from),
      }));
      blob = new Blob([blob, writer.write(slice)], { type });
      if (performance.now() - start >= SLICE_MS) {
        onProgress(at + slice.length, entries.length);
        await pause();
        start = performance.now();
      }
    }
  } finally {
    writer.free();
  }
  return blob;
}
