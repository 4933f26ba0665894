// The module's API, appended by the link to the emscripten glue, which defines
// createEngine. Everything a caller sees is here: load(), sessions, and the roller's
// checks for the values a caller gives. The messages are the roller's own, built in wasm
// by record/ once a value has been refused (the Node tests hold them against the real
// quendrel-roll).

const SETTINGS = ["town", "poor", "merchant", "wealthy"];
const STREETS = ["main", "lesser"];
const LIGHTS = ["day", "evening", "night"];

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// The roller lowers ASCII letters only (C's tolower), so "İ" is not "i" here either.
function asciiLower(text) {
  return text.replace(/[A-Z]+/g, (letters) => letters.toLowerCase());
}

// A selection by name in any case, or by item index; the roller's default when absent.
// `group` is the selection's place (setting 0, street 1, light 2), for the message.
function selectionIndex(engine, group, value, names, fallback) {
  if (value === undefined) return fallback;
  const text = String(value);
  const index = names.findIndex((name, i) => text === name || text === String(i));
  if (index >= 0) return index;
  // Lowering costs more than the rest of a roll's checks, so only a name not written as
  // listed pays for it.
  const lower = names.indexOf(asciiLower(text));
  if (lower >= 0) return lower;
  withText(engine, text, (at, length) => engine._quendrel_bad_selection(group, at, length));
  throw failure(engine);
}

// Die faces as the roller's --dice takes them: a list such as "45,6,2", or an array.
// A face is a whole number that fits a C int; whether it fits its die is seen when the
// die is drawn. An empty list or array is no script at all, which the module refuses as
// the roller refuses an empty --dice.
function parseDice(engine, dice) {
  const text = Array.isArray(dice) ? null : String(dice);
  const tokens = text === null ? dice.map(String) : text === "" ? [] : text.split(",");
  return tokens.map((token) => {
    const face = Number(token);
    if (!/^-?[0-9]+$/.test(token) || face < -(2 ** 31) || face > 2 ** 31 - 1) {
      withText(engine, token, (at, length) => engine._quendrel_bad_face(at, length));
      throw failure(engine);
    }
    return face;
  });
}

function clockSeed() {
  // Microseconds of the clock, below 2^53 for a few centuries yet; the random part
  // keeps sessions opened in the same millisecond apart.
  return Math.floor(Date.now() * 1000 + Math.random() * 1000);
}

// Copies a text into wasm memory for the length of one call: `use(at, length)`.
function withText(engine, text, use) {
  const bytes = encoder.encode(text);
  const at = engine._malloc(bytes.length + 1);
  engine.HEAPU8.set(bytes, at);
  try {
    return use(at, bytes.length);
  } finally {
    engine._free(at);
  }
}

// A text wasm left in its memory. The heap is looked up after the call that wrote it:
// the call may have grown it.
function readText(engine, at, length) {
  return decoder.decode(engine.HEAPU8.subarray(at, at + length));
}

// The error of the call that just failed, with the roller's message.
function failure(engine) {
  return new Error(readText(engine, engine._quendrel_message(), engine._quendrel_message_length()));
}

class Session {
  #engine;
  #handle;
  #seed;
  #count = 0;

  constructor(engine, handle, seed) {
    this.#engine = engine;
    this.#handle = handle;
    this.#seed = seed;
  }

  // The seed of a seeded session (to replay it), or null for a dice script.
  get seed() {
    return this.#seed;
  }

  // Encounters rolled so far.
  get count() {
    return this.#count;
  }

  // The encounter as the roller's JSON line, a string (for a tool that passes lines on:
  // no object is built).
  line(selection = {}) {
    const engine = this.#engine;
    const setting = selectionIndex(engine, 0, selection.setting, SETTINGS, 1);
    const street = selectionIndex(engine, 1, selection.street, STREETS, 0);
    const light = selectionIndex(engine, 2, selection.light, LIGHTS, 0);
    const handle = this.#handle;
    const failed =
      selection.kind === undefined
        ? engine._quendrel_roll(handle, setting, street, light, 0, -1)
        : withText(engine, String(selection.kind), (kind, length) =>
            engine._quendrel_roll(handle, setting, street, light, kind, length),
          );
    if (failed) throw failure(engine);
    ++this.#count;
    return readText(engine, engine._quendrel_line(handle), engine._quendrel_line_length(handle));
  }

  // The encounter as an object: JSON.stringify gives the roller's line again.
  roll(selection = {}) {
    return JSON.parse(this.line(selection));
  }

  // Ends a dice script's run as the roller ends it: faces left over are an error.
  finish() {
    if (this.#engine._quendrel_finish(this.#handle)) throw failure(this.#engine);
  }
}

class Quendrel {
  #engine;
  // A session's memory in wasm goes when the session is collected.
  #sessions;

  constructor(engine) {
    this.#engine = engine;
    this.#sessions = new FinalizationRegistry((handle) => engine._quendrel_free(handle));
  }

  get settings() {
    return SETTINGS.slice();
  }
  get streets() {
    return STREETS.slice();
  }
  get lights() {
    return LIGHTS.slice();
  }

  session(options = {}) {
    const engine = this.#engine;
    if (options.seed !== undefined && options.dice !== undefined) {
      engine._quendrel_seed_and_dice();
      throw failure(engine);
    }
    let session;
    if (options.dice !== undefined) {
      const faces = parseDice(engine, options.dice);
      const at = engine._malloc(faces.length * 4 + 4);
      new Int32Array(engine.HEAPU8.buffer, at, faces.length).set(faces);
      const handle = engine._quendrel_scripted(at, faces.length);
      engine._free(at);
      if (handle === 0) throw failure(engine);
      session = new Session(engine, handle, null);
      this.#sessions.register(session, handle);
    } else {
      // The seed is read in wasm as the roller reads its --seed.
      const text = String(options.seed === undefined ? clockSeed() : options.seed);
      const handle = withText(engine, text, (at, length) => engine._quendrel_seeded(at, length));
      if (handle === 0) throw failure(engine);
      session = new Session(engine, handle, engine._quendrel_seed(handle));
      this.#sessions.register(session, handle);
    }
    return session;
  }
}

// Instantiates the wasm. In a browser it is fetched beside this file; in Node it is read
// from there; `wasmBinary` gives the bytes instead.
export async function load(options = {}) {
  const settings = {};
  if (options.wasmBinary !== undefined) {
    settings.wasmBinary = options.wasmBinary;
  } else if (typeof process === "object" && process.versions?.node !== undefined) {
    const { readFile } = await import("node:fs/promises");
    settings.wasmBinary = await readFile(new URL("quendrel.wasm", import.meta.url));
  }
  return new Quendrel(await createEngine(settings));
}
