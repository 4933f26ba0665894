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

// The error of the call that just failed, with the roller's message; shaping's errors
// carry a code a program can test.
function failure(engine, code) {
  const error = new Error(
    readText(engine, engine._quendrel_message(), engine._quendrel_message_length()),
  );
  if (code !== undefined) error.code = code;
  return error;
}

// The codes of the statuses quendrel_again and quendrel_choose give.
const SHAPE_FAILURES = {
  1: "bad-encounter",
  2: "bad-face",
  3: "bad-encounter",
  4: "decides-nothing",
};

function badEncounter(why) {
  const error = new Error(
    `an encounter to shape is one that roll(), again() or choose() gave: ${why}`,
  );
  error.code = "bad-encounter";
  return error;
}

const isInt32 = (value) => Number.isInteger(value) && Math.abs(value) <= 2 ** 31 - 1;

// A value as a message shows what was given: a number as written, a text in quotes.
const shown = (value) => (typeof value === "string" ? JSON.stringify(value) : String(value));

// The parts of an encounter object that shaping reads, checked for their shape.
function handedParts(encounter) {
  if (typeof encounter !== "object" || encounter === null) {
    throw badEncounter(`not ${encounter === null ? "null" : typeof encounter}`);
  }
  const { draws, what, lines, n } = encounter;
  if (!Array.isArray(draws) || !Array.isArray(what) || !Array.isArray(lines)) {
    throw badEncounter("its draws, what and lines are arrays");
  }
  if (draws.length === 0 || draws.length !== what.length) {
    throw badEncounter("it has a name in what for each of its draws, and at least one draw");
  }
  for (const draw of draws) {
    const fits = Array.isArray(draw) && draw.length === 2 && isInt32(draw[1]) && isInt32(draw[0]);
    if (!fits || draw[0] < 1) {
      throw badEncounter("each of its draws is [sides, face], two whole numbers");
    }
  }
  const texts = (list) => list.every((text) => typeof text === "string");
  if (!texts(what) || !texts(lines)) {
    throw badEncounter("its what and lines are strings");
  }
  if (n !== undefined && !(Number.isSafeInteger(n) && n >= 0)) {
    throw badEncounter("its n is its place in its session, a whole number");
  }
  return { draws, what, lines, n };
}

class Session {
  #engine;
  #handle;
  #seed;
  #count = 0;
  // What an encounter object this session gave was rolled with that its line does not
  // say: the kind asked for, and its place in a dice script's run.
  #made = new WeakMap();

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
    const encounter = JSON.parse(this.line(selection));
    const kind = selection.kind === undefined ? undefined : String(selection.kind);
    this.#made.set(encounter, { kind, n: this.#count });
    return encounter;
  }

  // Draw `index` of the encounter (its place in encounter.draws, from 0) rolled again
  // until the lines differ, every other die kept where it fits: an encounter as roll()
  // gives one, its line with "reshapes". A die that decides nothing in the encounter
  // throws with the code "decides-nothing".
  again(encounter, index) {
    return this.#shape(encounter, index, false);
  }

  // Draw `index` of the encounter set to `face`, 1 to its die's sides.
  choose(encounter, index, face) {
    return this.#shape(encounter, index, true, face);
  }

  #shape(encounter, index, choosing, face) {
    const engine = this.#engine;
    const handle = this.#handle;
    const { draws, what, lines, n } = handedParts(encounter);
    if (!Number.isInteger(index) || index < 0 || index >= draws.length) {
      withText(engine, shown(index), (at, length) =>
        engine._quendrel_bad_draw(at, length, draws.length),
      );
      throw failure(engine, "bad-draw");
    }
    const sides = draws[index][0];
    if (choosing && !(Number.isInteger(face) && face >= 1 && face <= sides)) {
      withText(engine, what[index], (name, nameLength) =>
        withText(engine, shown(face), (at, length) =>
          engine._quendrel_bad_chosen_face(index, sides, name, nameLength, at, length),
        ),
      );
      throw failure(engine, "bad-face");
    }
    const setting = selectionIndex(engine, 0, encounter.setting, SETTINGS, 1);
    const street = selectionIndex(engine, 1, encounter.street, STREETS, 0);
    const light = selectionIndex(engine, 2, encounter.light, LIGHTS, 0);
    const made = this.#made.get(encounter);
    const place = n ?? made?.n ?? 0;

    // The draws as [sides, face, the length of the name], the lines' lengths, then the
    // names' and the lines' bytes, encoded straight into room the session keeps (three
    // bytes at most for each UTF-16 unit).
    let room = 0;
    for (const name of what) room += 3 * name.length;
    for (const line of lines) room += 3 * line.length;
    const at = engine._quendrel_handed(handle, draws.length, lines.length, room);
    const linesAt = engine._quendrel_handed_lines(handle);
    const textAt = engine._quendrel_handed_text(handle);
    const heap = engine.HEAPU8;
    const ints = new Int32Array(heap.buffer, at, draws.length * 3);
    const lengths = new Int32Array(heap.buffer, linesAt, lines.length);
    let offset = textAt;
    const put = (text) => {
      const { written } = encoder.encodeInto(text, heap.subarray(offset, offset + 3 * text.length));
      offset += written;
      return written;
    };
    for (let i = 0; i < draws.length; ++i) {
      ints[3 * i] = draws[i][0];
      ints[3 * i + 1] = draws[i][1];
      ints[3 * i + 2] = put(what[i]);
    }
    for (let i = 0; i < lines.length; ++i) lengths[i] = put(lines[i]);

    const call = (kind, length) =>
      choosing
        ? engine._quendrel_choose(handle, setting, street, light, place, kind, length, index, face)
        : engine._quendrel_again(handle, setting, street, light, place, kind, length, index);
    const status =
      made?.kind === undefined ? call(0, -1) : withText(engine, made.kind, (k, l) => call(k, l));
    if (status !== 0) throw failure(engine, SHAPE_FAILURES[status]);
    const shaped = JSON.parse(
      readText(engine, engine._quendrel_line(handle), engine._quendrel_line_length(handle)),
    );
    this.#made.set(shaped, { kind: made?.kind, n: place });
    return shaped;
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

  // What a street holds: each kind's share of the location table the selection chooses,
  // as quendrel-roll --odds --json gives it: { table, rows: [{ kind, from, to, percent }] }.
  odds(selection = {}) {
    const engine = this.#engine;
    const setting = selectionIndex(engine, 0, selection.setting, SETTINGS, 1);
    const street = selectionIndex(engine, 1, selection.street, STREETS, 0);
    const light = selectionIndex(engine, 2, selection.light, LIGHTS, 0);
    engine._quendrel_odds(setting, street, light);
    const line = readText(engine, engine._quendrel_message(), engine._quendrel_message_length());
    return JSON.parse(line);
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
