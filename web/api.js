// The module's API, appended by the link to the emscripten glue, which defines
// createEngine. Everything a caller sees is here but load(), which each entry of the
// package adds for its environment (web/entries/): sessions, the kinds, the errors, and
// the roller's checks for the values a caller gives. The messages are the roller's own,
// built in wasm by record/ once a value has been refused (the Node tests hold them against
// the real quendrel-roll); what the roller never sees (a value of the wrong type, a key no
// call takes) has the module's own.

// The selections, in the order of their places in calls into wasm; their items and the
// item each starts on come from the engine (see itemsFrom).
const GROUPS = ["setting", "street", "light"];
const SELECTION_KEYS = ["setting", "street", "light", "kind"];
const SESSION_KEYS = ["seed", "dice", "tables"];
const LOAD_KEYS = ["wasmURL", "wasmModule", "wasmBinary"];
// The keys of an encounter object, as the roller's line has them.
const ENCOUNTER_KEYS = [
  "setting",
  "street",
  "light",
  "table",
  "roll",
  "kind",
  "lines",
  "draws",
  "what",
  "seed",
  "n",
  "reshapes",
  "tables",
];
const MiB = 1024 * 1024;
// The most encounters one call of lines() rolls: the room their lines took stays with the
// session until it is freed (some 4 MB for this many).
const MAX_LINES = 10000;
// What a roll leaves: its JSON line, many encounters' lines, or its compact record.
const LINE = 0;
const LINES = 1;
const RECORD = 2;

const encoder = new TextEncoder();
// A text is read as it is: a leading U+FEFF is a character of it, not a mark to drop.
const decoder = new TextDecoder("utf-8", { ignoreBOM: true });
// `using` finds it where the runtime has it, and TypeScript's helpers find it where not.
const dispose = Symbol.dispose ?? Symbol.for("Symbol.dispose");

// Every failure the module reports: `code` tells them apart, `value` is what was refused.
export class QuendrelError extends Error {
  constructor(code, message, value, cause) {
    super(message, cause === undefined ? undefined : { cause });
    this.code = code;
    this.value = value;
  }
}
QuendrelError.prototype.name = "QuendrelError";

// A value as a message shows it: short, and a text always in quotes, so that a long or
// odd one cannot swamp or disguise the message.
function shown(value) {
  if (typeof value === "string") {
    return JSON.stringify(value.length > 40 ? `${value.slice(0, 40)}…` : value);
  }
  if (typeof value === "bigint") return `${value}n`;
  if (value === null || typeof value !== "object") {
    return typeof value === "function" ? "a function" : String(value);
  }
  return Array.isArray(value) ? "an array" : "an object";
}

// The known key nearest to an unknown one, by edit distance.
function nearest(key, known) {
  const distance = (a, b) => {
    let row = Array.from({ length: b.length + 1 }, (_, j) => j);
    for (let i = 1; i <= a.length; ++i) {
      const next = [i];
      for (let j = 1; j <= b.length; ++j) {
        const change = a[i - 1] === b[j - 1] ? 0 : 1;
        next[j] = Math.min(row[j] + 1, next[j - 1] + 1, row[j - 1] + change);
      }
      row = next;
    }
    return row[b.length];
  };
  const lower = key.toLowerCase();
  return known.reduce((best, name) =>
    distance(lower, name.toLowerCase()) < distance(lower, best.toLowerCase()) ? name : best,
  );
}

function badArgument(message, value) {
  return new QuendrelError("bad-argument", message, value);
}

// The argument of `call` must be absent or an object whose own keys are all `known`: gives
// its own enumerable keys, so that only its own properties are read, never inherited ones.
const NO_KEYS = Object.freeze([]);
function ownKeys(call, argument, known, example) {
  if (argument === undefined) return NO_KEYS;
  checkObject(call, argument, example);
  const keys = Object.keys(argument);
  for (let i = 0; i < keys.length; ++i) {
    if (!known.includes(keys[i])) throw unknownKey(call, keys[i], known);
  }
  return keys;
}

// Any object of its own properties, of a class or of another realm; not an array, nor an
// object of a kind of its own (a URL, a Map, a boxed text), whose keys would be none.
function checkObject(call, argument, example) {
  if (
    argument === null ||
    typeof argument !== "object" ||
    Object.prototype.toString.call(argument) !== "[object Object]"
  ) {
    throw badArgument(
      `${call} takes an object such as ${example}, not ${shown(argument)}`,
      argument,
    );
  }
}

function unknownKey(call, key, known) {
  return badArgument(
    `${call} takes no ${shown(key)}: did you mean ` +
      `${shown(nearest(key, known))}? It takes ${known.join(", ")}`,
    key,
  );
}

// The roller lowers ASCII letters only (C's tolower), so "İ" is not "i" here either.
function asciiLower(text) {
  return text.replace(/[A-Z]+/g, (letters) => letters.toLowerCase());
}

// Copies a text into wasm memory for the length of one call: `use(at, length)`.
function withText(core, text, use) {
  const engine = core.engine;
  const bytes = encoder.encode(text);
  const at = engine._malloc(bytes.length + 1);
  if (at === 0) throw outOfMemory(core, bytes.length + 1);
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

// An ASCII text of wasm memory, for a runtime with no quicker way of its own (the Node
// entry gives one): a short one is made by String.fromCharCode, 32 bytes a call, a long
// one (a batch of lines) by TextDecoder. In chromium, TextDecoder takes some 1.2 µs for a
// fresh 355-byte line and this 0.5 (docs/web.md); for 22 KB at once the two are alike.
const SHORT_TEXT = 2048;
function charText(engine, at, length) {
  if (length > SHORT_TEXT) return readText(engine, at, length);
  const b = engine.HEAPU8;
  const end = at + length;
  const char = String.fromCharCode;
  let text = "";
  let i = at;
  for (; i + 32 <= end; i += 32) {
    // prettier-ignore
    text += char(
      b[i], b[i + 1], b[i + 2], b[i + 3], b[i + 4], b[i + 5], b[i + 6], b[i + 7],
      b[i + 8], b[i + 9], b[i + 10], b[i + 11], b[i + 12], b[i + 13], b[i + 14], b[i + 15],
      b[i + 16], b[i + 17], b[i + 18], b[i + 19], b[i + 20], b[i + 21], b[i + 22], b[i + 23],
      b[i + 24], b[i + 25], b[i + 26], b[i + 27], b[i + 28], b[i + 29], b[i + 30], b[i + 31],
    );
  }
  for (; i < end; ++i) text += char(b[i]);
  return text;
}

// The encounter whose compact record wasm wrote at `at` (WriteRecord in binding.cpp), as
// the roller's JSON line has it: JSON.stringify of it gives the line byte for byte, so the
// keys come in the line's order. The record's names come by number, each decoded once.
function encounterFrom(core, at) {
  const engine = core.engine;
  const record = engine.HEAPF64;
  let i = at / 8;
  const lineCount = record[i];
  const drawCount = record[i + 1];
  const textAt = record[i + 2];
  const bytes = record[i + 3];
  const roll = record[i + 4];
  const seed = record[i + 5];
  const n = record[i + 6];
  const setting = nameOf(core, record[i + 7]);
  const street = nameOf(core, record[i + 8]);
  const light = nameOf(core, record[i + 9]);
  const table = nameOf(core, record[i + 10]);
  const kind = nameOf(core, record[i + 11]);
  i += 12;
  // The lines' text is ASCII when it has as many bytes as UTF-16 code units, which a
  // runtime may read quicker (see asciiText).
  let units = 0;
  for (let line = 0; line < lineCount; ++line) units += record[i + line];
  const text =
    units === bytes ? core.asciiText(engine, textAt, bytes) : readText(engine, textAt, bytes);
  const lines = new Array(lineCount);
  for (let line = 0, from = 0; line < lineCount; ++line) {
    const to = from + record[i++];
    lines[line] = text.slice(from, to);
    from = to;
  }
  const draws = new Array(drawCount);
  const what = new Array(drawCount);
  for (let draw = 0; draw < drawCount; ++draw, i += 3) {
    draws[draw] = [record[i], record[i + 1]];
    what[draw] = nameOf(core, record[i + 2]);
  }
  const encounter = { setting, street, light, table, roll, kind, lines, draws, what };
  if (seed >= 0) {
    encounter.seed = seed;
    encounter.n = n;
  }
  return encounter;
}

// A name of the engine's that a record gives by number, asked of wasm the first time.
function nameOf(core, number) {
  const names = core.names;
  if (number < names.length) return names[number];
  const engine = core.engine;
  while (names.length <= number) {
    const next = names.length;
    names.push(readText(engine, engine._quendrel_name(next), engine._quendrel_name_length(next)));
  }
  return names[number];
}

function outOfMemory(core, wanted) {
  const size = Math.round(core.engine.HEAPU8.length / MiB);
  return new QuendrelError(
    "out-of-memory",
    `the module is out of memory (${size} MiB in use` +
      `${wanted === undefined ? "" : `, ${wanted} bytes more wanted`}): free the sessions no ` +
      "longer needed",
    wanted,
  );
}

// Whether a call into wasm threw a C++ exception, which reaches JavaScript as a
// WebAssembly.Exception.
function fromWasm(thrown) {
  return thrown instanceof WebAssembly.Exception;
}

// What a call into wasm threw: after a C++ exception the wasm stack is put back where it
// rests between calls. Memory that ran out is said so; any other exception is a fault,
// said as one.
function escaped(core, thrown) {
  if (thrown instanceof QuendrelError) return thrown;
  if (!fromWasm(thrown)) return thrown;
  core.engine.stackRestore(core.restingStack);
  if (core.engine._quendrel_out_of_memory()) return outOfMemory(core);
  return new QuendrelError(
    "internal",
    "the engine failed inside a call (a C++ exception " + "reached JavaScript)",
    thrown,
  );
}

// The message of the call that just failed, or the one that `call` leaves.
function message(core, call) {
  const engine = core.engine;
  try {
    if (call !== undefined) call();
    return readText(engine, engine._quendrel_message(), engine._quendrel_message_length());
  } catch (thrown) {
    throw escaped(core, thrown);
  }
}

// The selections' items as the engine lists them (quendrel_items in binding.cpp): for
// each group its names, their captions, the index it starts on, and a look-up of each
// item by name as listed and by index as a text, the forms a caller writes most of the
// time (a look-up is a third of what searching the list takes).
function itemsFrom(engine) {
  const list = readText(engine, engine._quendrel_items(), engine._quendrel_items_length());
  return list.split("\n").map((line) => {
    const [start, ...parts] = line.split("\t");
    const names = parts.filter((_, i) => i % 2 === 0);
    const captions = parts.filter((_, i) => i % 2 === 1);
    const byName = new Map(
      names.flatMap((name, i) => [
        [name, i],
        [String(i), i],
      ]),
    );
    return { names, captions, start: Number(start), byName, lastName: null, lastIndex: 0 };
  });
}

// A selection by name in any case, or by item index; the roller's default when absent.
// `group` is the selection's place (setting 0, street 1, light 2).
function selectionIndex(core, call, group, value) {
  const item = core.items[group];
  const { names, start, byName } = item;
  if (value === undefined) return start;
  if (typeof value === "number") {
    if (Number.isInteger(value) && value >= 0 && value < names.length) return value;
  } else if (typeof value === "string") {
    // A run rolls on one selection most of the time: the name found last is compared
    // first, before the look-up (a tenth of line()'s checks).
    if (value === item.lastName) return item.lastIndex;
    const index = byName.get(value);
    if (index !== undefined) {
      item.lastName = value;
      item.lastIndex = index;
      return index;
    }
    // Lowering costs more than the rest of a roll's checks, so only a name not written as
    // listed pays for it.
    const lower = names.indexOf(asciiLower(value));
    if (lower >= 0) return lower;
  } else {
    throw badArgument(
      `${call}: ${GROUPS[group]} is a name or an index, not ${shown(value)}`,
      value,
    );
  }
  const text = String(value);
  throw new QuendrelError(
    `bad-${GROUPS[group]}`,
    message(core, () =>
      withText(core, text, (at, length) => core.engine._quendrel_bad_selection(group, at, length)),
    ),
    value,
  );
}

// The codes of the statuses wasm gives for what failed (Status in binding.cpp).
const FAULT_CODES = [
  undefined,
  "internal",
  "bad-face",
  "bad-encounter",
  "decides-nothing",
  "kind-not-here",
  "bad-kind",
  "dice-run-out",
  "face-not-on-die",
  "faces-left-over",
];

// The error of the call that just failed in wasm, as the engine recorded it: its code,
// its message, and the draw (from 1), its die and the face where it concerns one.
// `value` is what was refused, as `pick(fault)` chooses it.
function fault(core, pick = () => undefined) {
  const engine = core.engine;
  const code = FAULT_CODES[engine._quendrel_fault()] ?? "internal";
  const [draw, die, face, count] = [0, 1, 2, 3].map((i) => engine._quendrel_fault_detail(i));
  const details = { code, draw, die, face, count };
  const error = new QuendrelError(code, message(core), pick(details));
  if (draw > 0) error.draw = draw;
  if (die > 0) error.die = die;
  if (code === "face-not-on-die" || code === "bad-face" || code === "decides-nothing") {
    error.face = face;
  }
  return error;
}

// A failed roll's error and what it refused: the kind, or the dice script's draw or face.
function rollFailure(core, kind) {
  return fault(core, ({ code, draw, face }) =>
    code === "dice-run-out"
      ? draw
      : code === "face-not-on-die"
        ? face
        : code === "kind-not-here" || code === "bad-kind"
          ? kind
          : undefined,
  );
}

// Die faces as the roller's --dice takes them: a list such as "45,6,2", or an array of
// faces (a face in an array may be written as a text, as in the list). A face is a whole
// number that fits a C int; whether it fits its die is seen when the die is drawn. An
// empty list or array is no script at all, which the module refuses as the roller
// refuses an empty --dice.
function parseDice(core, dice) {
  const badFace = (token, value) =>
    new QuendrelError(
      "bad-face",
      message(core, () =>
        withText(core, token, (at, length) => core.engine._quendrel_bad_face(at, length)),
      ),
      value,
    );
  const fits = (face) => Number.isInteger(face) && face >= -(2 ** 31) && face <= 2 ** 31 - 1;
  const read = (token) => {
    const face = Number(token);
    if (!/^-?[0-9]+$/.test(token) || !fits(face)) throw badFace(token, token);
    return face;
  };
  if (typeof dice === "string") return dice === "" ? [] : dice.split(",").map(read);
  if (!Array.isArray(dice)) {
    throw badArgument(
      `session(): dice is an array of faces or a list such as "45,6,2", not ` + `${shown(dice)}`,
      dice,
    );
  }
  // An array of faces that are all numbers is passed on as it is; faces written as texts
  // are read into a copy.
  let faces = dice;
  for (let i = 0; i < dice.length; ++i) {
    const face = dice[i];
    if (typeof face === "number" && fits(face)) continue;
    if (!(i in dice)) {
      throw new QuendrelError(
        "bad-face",
        `session(): dice[${i}] is empty: the array has a ` + "hole where a face should be",
        undefined,
      );
    }
    if (typeof face === "number") throw badFace(String(face), face);
    if (typeof face !== "string") {
      throw new QuendrelError(
        "bad-face",
        `session(): dice[${i}] is a face, a whole number, ` + `not ${shown(face)}`,
        face,
      );
    }
    if (faces === dice) faces = dice.slice();
    faces[i] = read(face);
  }
  return faces;
}

function clockSeed() {
  // Microseconds of the clock, below 2^53 for a few centuries yet; the random part
  // keeps sessions opened in the same millisecond apart.
  return Math.floor(Date.now() * 1000 + Math.random() * 1000);
}

// The parts of an encounter object that shaping reads, checked for their shape: its own
// enumerable properties only, as every argument is read.
function handedParts(call, encounter) {
  const refused = (why, value) =>
    new QuendrelError(
      "bad-encounter",
      `${call}: an encounter to shape is one that roll(), again() or choose() gave: ${why}`,
      value,
    );
  if (
    encounter === null ||
    typeof encounter !== "object" ||
    Object.prototype.toString.call(encounter) !== "[object Object]"
  ) {
    throw refused(`not ${shown(encounter)}`, encounter);
  }
  const parts = {};
  for (const key of Object.keys(encounter)) {
    if (!ENCOUNTER_KEYS.includes(key)) {
      const near = nearest(key, ENCOUNTER_KEYS);
      throw refused(`it has no ${shown(key)} (did you mean ${shown(near)}?)`, key);
    }
    parts[key] = encounter[key];
  }
  const { draws, what, lines, n } = parts;
  if (!Array.isArray(draws) || !Array.isArray(what) || !Array.isArray(lines)) {
    throw refused("its draws, what and lines are arrays", encounter);
  }
  if (draws.length === 0 || draws.length !== what.length) {
    throw refused("it has a name in what for each of its draws, and at least one draw", encounter);
  }
  const isInt32 = (value) => Number.isInteger(value) && Math.abs(value) <= 2 ** 31 - 1;
  for (let i = 0; i < draws.length; ++i) {
    const draw = draws[i];
    if (
      !Array.isArray(draw) ||
      draw.length !== 2 ||
      !isInt32(draw[0]) ||
      !isInt32(draw[1]) ||
      draw[0] < 1
    ) {
      throw refused("each of its draws is [sides, face], two whole numbers", draw);
    }
  }
  const texts = (list) => list.every((text) => typeof text === "string");
  if (!texts(what) || !texts(lines)) throw refused("its what and lines are strings", encounter);
  if (n !== undefined && !(Number.isSafeInteger(n) && n >= 0)) {
    throw refused("its n is its place in its session, a whole number", n);
  }
  return parts;
}

// The codes of the statuses quendrel_again and quendrel_choose give.

class Session {
  #core;
  #handle;
  // Where wasm says where the JSON lines of a roll are (ModuleSession::out in binding.cpp),
  // as an index of HEAP32.
  #out;
  #seed;
  #count = 0;
  // Why the session can no longer roll: it was freed, or memory ran out part way.
  #gone = null;
  // What an encounter object this session gave was rolled with that its line does not
  // say: the kind asked for, and its place in a dice script's run.
  #made = new WeakMap();
  // The kind the last roll asked for, if any.
  #lastKind;
  // The house tables it rolls with, or null.
  #tables;

  constructor(core, handle, seed, tables) {
    this.#core = core;
    this.#handle = handle;
    this.#out = core.engine._quendrel_out(handle) >> 2;
    this.#seed = seed;
    this.#tables = tables;
    core.sessions.register(this, handle, this);
  }

  // The house tables given to session(), or null.
  get tables() {
    return this.#tables;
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
  line(selection) {
    this.#roll("line()", selection, LINE, 1);
    ++this.#count;
    // Without its newline.
    return this.#written(-1);
  }

  // `count` encounters as their JSON lines, as `count` calls of line() give them, in one
  // call into wasm and one text to decode.
  lines(count, selection) {
    if (!Number.isInteger(count) || count < 0 || count > MAX_LINES) {
      throw badArgument(
        `lines() takes a count of encounters from 0 to ${MAX_LINES}, not ` + `${shown(count)}`,
        count,
      );
    }
    if (this.#roll("lines()", selection, LINES, count) === 0) return [];
    this.#count += count;
    const lines = this.#written(0).split("\n");
    lines.pop(); // after the last newline
    return lines;
  }

  // The encounter as an object: JSON.stringify gives the roller's line again.
  roll(selection) {
    // With house tables, from the line: a record names by where a name's text is, and a
    // house table's text lives only as long as its set.
    const house = this.#tables !== null;
    this.#roll("roll()", selection, house ? LINE : RECORD, 1);
    ++this.#count;
    const core = this.#core;
    const encounter = house
      ? JSON.parse(this.#lines(-1))
      : encounterFrom(core, core.engine._quendrel_record(this.#handle));
    // Remembered with the kind it was rolled with and its place in the run, which a
    // shaping of it asks for again. A seeded roll with no kind asked says its place
    // itself (its n) and has no kind to remember, so it is not kept: an entry of the
    // WeakMap cost a roll a third of its time, mostly in collecting it.
    if (this.#lastKind !== undefined || this.#seed === null) {
      this.#made.set(encounter, { kind: this.#lastKind, n: this.#count });
    }
    return encounter;
  }

  // A shaping's line as an encounter object, remembered as roll() remembers its own.
  #encounter(kind, n) {
    const encounter = JSON.parse(this.#lines(0));
    this.#made.set(encounter, { kind, n });
    return encounter;
  }

  // The text of the JSON lines the last line() or lines() left, without as many bytes at
  // the end as `trim` says (negative): where they are is read from memory, and ASCII (all
  // of them, today) is read the runtime's quickest way.
  #written(trim) {
    const core = this.#core;
    const engine = core.engine;
    const out = engine.HEAP32;
    const at = out[this.#out];
    const length = out[this.#out + 1] + trim;
    return out[this.#out + 2] === 1
      ? core.asciiText(engine, at, length)
      : readText(engine, at, length);
  }

  // The text of the JSON lines the last roll left, without as many bytes at the end as
  // `trim` says (negative).
  #lines(trim) {
    const engine = this.#core.engine;
    const handle = this.#handle;
    return readText(
      engine,
      engine._quendrel_line(handle),
      engine._quendrel_line_length(handle) + trim,
    );
  }

  // Checks the selection and rolls `count` encounters on it the way `output` says (LINE,
  // LINES or RECORD); gives how many were rolled, all of them, or throws.
  #roll(call, selection, output, count) {
    const core = this.#core;
    if (this.#gone !== null) throw this.#gone;
    const starts = core.starts;
    let setting = starts[0];
    let street = starts[1];
    let light = starts[2];
    let kind;
    // The selection's own properties, as ownKeys() reads them, without making a list of
    // its keys, which costs a roll up to 0.05 µs less.
    if (selection !== undefined) {
      checkObject(call, selection, '{ setting: "poor" }');
      for (const key in selection) {
        if (!Object.hasOwn(selection, key)) continue;
        const value = selection[key];
        if (key === "setting") setting = selectionIndex(core, call, 0, value);
        else if (key === "street") street = selectionIndex(core, call, 1, value);
        else if (key === "light") light = selectionIndex(core, call, 2, value);
        else if (key !== "kind") throw unknownKey(call, key, SELECTION_KEYS);
        else if (value === undefined || typeof value === "string") kind = value;
        else throw badArgument(`${call}: kind is a name, not ${shown(value)}`, value);
      }
    }
    this.#lastKind = kind;
    if (count === 0) return 0;
    let rolled;
    try {
      rolled =
        kind === undefined
          ? this.#enter(output, count, setting, street, light, 0, -1)
          : withText(core, kind, (at, length) =>
              this.#enter(output, count, setting, street, light, at, length),
            );
    } catch (thrown) {
      throw this.#lost(thrown);
    }
    if (rolled < count) throw this.#failure(output, rolled, kind);
    return rolled;
  }

  // The error of a roll that failed. lines() rolled `rolled` encounters before it, which
  // stay rolled as they would with line(): the error gives their lines.
  #failure(output, rolled, kind) {
    const error = rollFailure(this.#core, kind);
    if (output === LINES) {
      this.#count += rolled;
      error.lines = rolled === 0 ? [] : this.#lines(0).split("\n").slice(0, rolled);
    }
    return error;
  }

  // The call into wasm for #roll, with the kind's name in wasm memory (a length below 0:
  // any kind).
  #enter(output, count, setting, street, light, kindAt, kindLength) {
    const engine = this.#core.engine;
    const handle = this.#handle;
    if (output === LINES) {
      return engine._quendrel_roll_lines(handle, count, setting, street, light, kindAt, kindLength);
    }
    const roll = output === LINE ? engine._quendrel_roll : engine._quendrel_roll_record;
    return roll(handle, setting, street, light, kindAt, kindLength) === 0 ? 1 : 0;
  }

  // Draw `index` of the encounter (its place in encounter.draws, from 0) rolled again
  // until the lines differ, every other die kept where it fits: an encounter as roll()
  // gives one, its line with "reshapes". A die that decides nothing in the encounter
  // throws "decides-nothing".
  again(encounter, index) {
    return this.#shape("again()", encounter, index, false);
  }

  // Draw `index` of the encounter set to `face`, 1 to its die's sides.
  choose(encounter, index, face) {
    return this.#shape("choose()", encounter, index, true, face);
  }

  // Each face of draw `index` and what the encounter then reads where it changes:
  // [{ faces, changesNothing, changed: [{ at, text }], lineCount }], the faces that read
  // alike together, in the order of their first face; the faces that leave the lines as
  // they are form one entry with changesNothing. choose() with one of them gives exactly
  // that.
  faces(encounter, index) {
    return this.#shape("faces()", encounter, index, false, undefined, true);
  }

  #shape(call, encounter, index, choosing, face, listing = false) {
    if (this.#gone !== null) throw this.#gone;
    const core = this.#core;
    const engine = core.engine;
    const handle = this.#handle;
    const parts = handedParts(call, encounter);
    const { draws, what, lines, n } = parts;
    // A house encounter's dice mean something only with the tables it was rolled with.
    if (parts.tables !== undefined && parts.tables !== this.#tables?.digest) {
      throw new QuendrelError(
        "other-tables",
        `${call}: this encounter was rolled with other house tables (${shown(parts.tables)}) ` +
          "than this session's",
        parts.tables,
      );
    }
    // The line of what is shaped names the shaping session's seed, and a seed's shapings
    // are its own: an encounter of another seed (or of none) would be labelled wrongly.
    if ((parts.seed ?? null) !== this.#seed) {
      const wanted =
        parts.seed === undefined
          ? "a session of dice ({ dice })"
          : `a session of its seed ({ seed: ${shown(parts.seed)} })`;
      throw new QuendrelError(
        "other-seed",
        `${call}: this encounter was rolled ` +
          `${parts.seed === undefined ? "from dice, with no seed" : `with seed ${shown(parts.seed)}`}` +
          `, and this session ${this.#seed === null ? "has none" : `has seed ${this.#seed}`}: ` +
          `shape it with ${wanted}`,
        parts.seed,
      );
    }
    if (!Number.isInteger(index) || index < 0 || index >= draws.length) {
      throw new QuendrelError(
        "bad-draw",
        message(core, () =>
          withText(core, shown(index), (at, length) =>
            engine._quendrel_bad_draw(at, length, draws.length),
          ),
        ),
        index,
      );
    }
    const sides = draws[index][0];
    if (choosing && !(Number.isInteger(face) && face >= 1 && face <= sides)) {
      const error = new QuendrelError(
        "bad-face",
        message(core, () =>
          withText(core, what[index], (name, nameLength) =>
            withText(core, shown(face), (at, length) =>
              engine._quendrel_bad_chosen_face(index, sides, name, nameLength, at, length),
            ),
          ),
        ),
        face,
      );
      Object.assign(error, { draw: index + 1, die: sides, face });
      throw error;
    }
    const setting = selectionIndex(core, call, 0, parts.setting);
    const street = selectionIndex(core, call, 1, parts.street);
    const light = selectionIndex(core, call, 2, parts.light);
    const made = this.#made.get(encounter);
    const place = n ?? made?.n ?? 0;

    let status;
    try {
      // The draws as [sides, face, the length of the name], the lines' lengths, then the
      // names' and the lines' bytes, encoded straight into room the session keeps (three
      // bytes at most for each UTF-16 unit).
      let room = 0;
      for (let i = 0; i < what.length; ++i) room += 3 * what[i].length;
      for (let i = 0; i < lines.length; ++i) room += 3 * lines[i].length;
      const at = engine._quendrel_handed(handle, draws.length, lines.length, room);
      const linesAt = engine._quendrel_handed_lines(handle);
      const textAt = engine._quendrel_handed_text(handle);
      const heap = engine.HEAPU8;
      const ints = new Int32Array(heap.buffer, at, draws.length * 3);
      const lengths = new Int32Array(heap.buffer, linesAt, lines.length);
      let offset = textAt;
      const put = (text) => {
        const { written } = encoder.encodeInto(
          text,
          heap.subarray(offset, offset + 3 * text.length),
        );
        offset += written;
        return written;
      };
      for (let i = 0; i < draws.length; ++i) {
        ints[3 * i] = draws[i][0];
        ints[3 * i + 1] = draws[i][1];
        ints[3 * i + 2] = put(what[i]);
      }
      for (let i = 0; i < lines.length; ++i) lengths[i] = put(lines[i]);
      const shape = (kind, length) =>
        listing
          ? engine._quendrel_faces(handle, setting, street, light, place, kind, length, index)
          : choosing
            ? engine._quendrel_choose(
                handle,
                setting,
                street,
                light,
                place,
                kind,
                length,
                index,
                face,
              )
            : engine._quendrel_again(handle, setting, street, light, place, kind, length, index);
      status =
        made?.kind === undefined
          ? shape(0, -1)
          : withText(core, made.kind, (kind, length) => shape(kind, length));
    } catch (thrown) {
      // Shaping rolls on a desk and a stream apart from the session's rolls, so a failure
      // inside it leaves the session able to roll on.
      throw escaped(core, thrown);
    }
    if (status !== 0) {
      throw fault(core, ({ code }) =>
        code === "bad-encounter" ? encounter : code === "bad-face" ? face : index,
      );
    }
    if (listing) return JSON.parse(this.#lines(0));
    return this.#encounter(made?.kind, place);
  }

  // Ends a dice script's run as the roller ends it: faces left over are an error.
  finish() {
    if (this.#gone !== null) throw this.#gone;
    const core = this.#core;
    let failed;
    try {
      failed = core.engine._quendrel_finish(this.#handle);
    } catch (thrown) {
      throw escaped(core, thrown);
    }
    if (failed) throw fault(core, ({ count }) => count);
  }

  // Gives the session's wasm memory back now; the session can no longer roll. Once is
  // enough: again does nothing.
  free() {
    if (this.#handle === 0) return;
    this.#gone ??= new QuendrelError("freed", "this session was freed: start another", undefined);
    this.#release();
  }

  [dispose]() {
    this.free();
  }

  #release() {
    this.#core.sessions.unregister(this);
    this.#core.engine._quendrel_free(this.#handle);
    this.#handle = 0;
  }

  // A roll that did not come back: memory that ran out part way through it (or any other
  // C++ exception) leaves the session's run unknown, so the session ends there and gives
  // its memory back; the module goes on. (Memory refused before the roll began, for the
  // kind's name, leaves the session as it was.)
  #lost(thrown) {
    const error = escaped(this.#core, thrown);
    if (fromWasm(thrown)) {
      this.#gone = new QuendrelError(
        error.code,
        error.code === "out-of-memory"
          ? `${error.message}; this session ran out part way through a roll and cannot go on`
          : `${error.message}; this session cannot go on`,
        undefined,
      );
      this.#release();
      return this.#gone;
    }
    return error;
  }
}

// The JSON text the last house tables call left (house_binding.cpp).
function tablesResult(engine) {
  return readText(
    engine,
    engine._quendrel_tables_result(),
    engine._quendrel_tables_result_length(),
  );
}

// A house file read by quendrel.tables(): its digest (which a house encounter's line
// names as "tables"), its tables' names, its text, and the odds with it. A session given
// it holds the tables itself, so free() may come as soon as the sessions are made.
class HouseTables {
  #core;
  #handle;
  #described;

  constructor(core, handle) {
    this.#core = core;
    this.#handle = handle;
    const engine = core.engine;
    engine._quendrel_tables_describe(handle);
    this.#described = JSON.parse(tablesResult(engine));
    core.tableHandles.set(this, handle);
    core.tableSets.register(this, handle, this);
  }

  get digest() {
    return this.#described.digest;
  }
  // The tables' names, in the file's order; a kind of a roll can name any placed one.
  get names() {
    return this.#described.tables.slice();
  }
  // The file's text, its line ends as LF: what the digest is of.
  get text() {
    this.#live("text");
    const engine = this.#core.engine;
    engine._quendrel_tables_text(this.#handle);
    return tablesResult(engine);
  }

  // quendrel.odds() with the tables' placings: a house table's row has house: true.
  odds(selection) {
    this.#live("odds()");
    const core = this.#core;
    const call = "odds()";
    const index = core.starts.slice();
    for (const key of ownKeys(call, selection, SELECTION_KEYS, '{ setting: "poor" }')) {
      const group = GROUPS.indexOf(key);
      if (group >= 0) index[group] = selectionIndex(core, call, group, selection[key]);
    }
    core.engine._quendrel_tables_odds(this.#handle, index[0], index[1], index[2]);
    return JSON.parse(tablesResult(core.engine));
  }

  free() {
    if (this.#handle === 0) return;
    this.#core.tableSets.unregister(this);
    this.#core.engine._quendrel_tables_free(this.#handle);
    this.#core.tableHandles.set(this, -1);
    this.#handle = 0;
  }

  [dispose]() {
    this.free();
  }

  #live(call) {
    if (this.#handle === 0) {
      throw new QuendrelError("freed", `${call}: these house tables were freed`, undefined);
    }
  }
}

class Quendrel {
  #core;
  #kinds;

  constructor(engine, asciiText) {
    // A session's memory in wasm goes when the session is collected, if it was not freed.
    const core = {
      engine,
      sessions: new FinalizationRegistry((handle) => engine._quendrel_free(handle)),
      // House table sets: each one's handle (-1 once freed), and their memory's keeper.
      tableHandles: new WeakMap(),
      tableSets: new FinalizationRegistry((handle) => engine._quendrel_tables_free(handle)),
      // Where the wasm stack stands between calls: a C++ exception that reaches
      // JavaScript leaves it lower, and it is put back.
      restingStack: engine.stackSave(),
      // The texts of the names records give by number (see encounterFrom).
      names: [],
      // The selections' items, and the item index each starts on.
      items: itemsFrom(engine),
      starts: null,
      // Reads an ASCII text from wasm memory: the entry's own way where its runtime has a
      // quicker one (Node's), else the string builtins' (builtinText), else charText.
      asciiText: asciiText ?? charText,
    };
    core.starts = core.items.map(({ start }) => start);
    this.#core = core;
    const list = readText(engine, engine._quendrel_kinds(), engine._quendrel_kinds_length());
    this.#kinds = Object.freeze(
      list.split("\n").map((line) => {
        const [name, heading, ...names] = line.split("\t");
        return Object.freeze({ name, heading, names: Object.freeze(names) });
      }),
    );
  }

  get settings() {
    return this.#core.items[0].names.slice();
  }
  get streets() {
    return this.#core.items[1].names.slice();
  }
  get lights() {
    return this.#core.items[2].names.slice();
  }
  // Each selection's items, in the window's order: their names and their captions.
  get items() {
    const items = {};
    GROUPS.forEach((group, i) => {
      const { names, captions } = this.#core.items[i];
      items[group] = names.map((name, j) => ({ name, caption: captions[j] }));
    });
    return items;
  }
  // The selection a roll takes where none is given, as the roller's and the window's.
  get defaults() {
    const defaults = {};
    GROUPS.forEach((group, i) => {
      const { names, start } = this.#core.items[i];
      defaults[group] = names[start];
    });
    return defaults;
  }
  // The kinds, in the roller's order: each one's operation name, its heading, and every
  // name it answers to.
  get kinds() {
    return this.#kinds;
  }
  // The bytes of wasm memory the module holds: it grows as sessions need and never
  // shrinks, but memory freed is used again.
  get memoryBytes() {
    return this.#core.engine.HEAPU8.length;
  }

  // What a street holds: each kind's share of the location table the selection chooses,
  // as quendrel-roll --odds --json gives it: { table, rows: [{ kind, from, to, percent }] }.
  // The selection is checked as roll() checks it; a kind in it is taken as roll() takes
  // one, and changes nothing here.
  odds(selection) {
    const core = this.#core;
    const engine = core.engine;
    const call = "odds()";
    const starts = core.starts;
    let setting = starts[0];
    let street = starts[1];
    let light = starts[2];
    const keys = ownKeys(call, selection, SELECTION_KEYS, '{ setting: "poor" }');
    for (let i = 0; i < keys.length; ++i) {
      const key = keys[i];
      const value = selection[key];
      if (key === "setting") setting = selectionIndex(core, call, 0, value);
      else if (key === "street") street = selectionIndex(core, call, 1, value);
      else if (key === "light") light = selectionIndex(core, call, 2, value);
      else if (value !== undefined && typeof value !== "string") {
        throw badArgument(`${call}: kind is a name, not ${shown(value)}`, value);
      }
    }
    return JSON.parse(message(core, () => engine._quendrel_odds(setting, street, light)));
  }

  session(options) {
    const core = this.#core;
    const engine = core.engine;
    const call = "session()";
    let seed;
    let dice;
    let tables = null;
    for (const key of ownKeys(call, options, SESSION_KEYS, "{ seed: 5 }")) {
      if (key === "seed") seed = options.seed;
      else if (key === "dice") dice = options.dice;
      else if (options.tables !== undefined && options.tables !== null) tables = options.tables;
    }
    // Checked before a session is made, so that a refusal leaves nothing to free.
    const tablesHandle = tables === null ? 0 : core.tableHandles.get(tables);
    if (tablesHandle === undefined) {
      throw badArgument(
        `${call}: tables is a set quendrel.tables() gave, not ${shown(tables)}`,
        tables,
      );
    }
    if (tablesHandle === -1) {
      throw new QuendrelError("freed", `${call}: these house tables were freed`, tables);
    }
    const made = (handle, seedOf) => {
      if (tablesHandle !== 0) engine._quendrel_use_tables(handle, tablesHandle);
      return new Session(core, handle, seedOf, tables);
    };
    if (seed !== undefined && typeof seed !== "number" && typeof seed !== "string") {
      throw badArgument(`${call}: seed is a number or a text of digits, not ${shown(seed)}`, seed);
    }
    if (seed !== undefined && dice !== undefined) {
      throw badArgument(
        message(core, () => engine._quendrel_seed_and_dice()),
        options,
      );
    }
    let handle;
    if (dice !== undefined) {
      const faces = parseDice(core, dice);
      if (faces.length === 0) {
        // Refused in wasm, which gives the roller's message for an empty --dice.
        this.#make(() => engine._quendrel_scripted(0, 0));
        throw new QuendrelError("no-dice", message(core), dice);
      }
      const at = engine._malloc(faces.length * 4);
      if (at === 0) throw outOfMemory(core, faces.length * 4);
      try {
        new Int32Array(engine.HEAPU8.buffer, at, faces.length).set(faces);
        handle = this.#make(() => engine._quendrel_scripted(at, faces.length));
      } finally {
        engine._free(at);
      }
      if (handle === 0) throw new QuendrelError("bad-face", message(core), dice);
      return made(handle, null);
    }
    // The seed is read in wasm as the roller reads its --seed.
    const text = String(seed === undefined ? clockSeed() : seed);
    handle = withText(core, text, (at, length) =>
      this.#make(() => engine._quendrel_seeded(at, length)),
    );
    if (handle === 0) throw new QuendrelError("bad-seed", message(core), seed);
    return made(handle, engine._quendrel_seed(handle));
  }

  // A house file's text read into a set of tables, or a QuendrelError "bad-tables" whose
  // `problems` are the file's, each { line, column, code, message }, in the order of
  // their lines.
  tables(text) {
    const core = this.#core;
    const engine = core.engine;
    if (typeof text !== "string") {
      throw badArgument(`tables() takes a house file's text, not ${shown(text)}`, text);
    }
    const handle = withText(core, text, (at, length) =>
      this.#make(() => engine._quendrel_tables_read(at, length)),
    );
    if (handle === 0) {
      const problems = JSON.parse(tablesResult(engine));
      const first = problems[0];
      const error = new QuendrelError(
        "bad-tables",
        `the house tables have ${problems.length === 1 ? "a problem" : `${problems.length} problems`}` +
          (first === undefined
            ? ""
            : `; line ${first.line}, column ${first.column}: ${first.message}`),
        text,
      );
      error.problems = problems;
      throw error;
    }
    return new HouseTables(core, handle);
  }

  #make(call) {
    try {
      return call();
    } catch (thrown) {
      throw escaped(this.#core, thrown);
    }
  }

  // ---- The evening (web/evening_binding.cpp): the one reader the window reads with.

  // The evening a file holds: { entries, refused, facts, resume }. `file` is its text or its
  // bytes (a Uint8Array, read as they are: a line that is not UTF-8 is a fact, not a line
  // mended). Each entry is { number, line, encounter, notes, from, name }; each fact
  // { code, line?, ... }; resume says how the file's seeded session goes on:
  // { seed, count, steps, facts }, steps being [setting, street, light, kind?] to roll again;
  // with { resume: false } the session is not rolled again (a line read for its encounter).
  evening(file, { resume = true } = {}) {
    const bytes =
      typeof file === "string" ? encoder.encode(file) : file instanceof Uint8Array ? file : null;
    if (bytes === null) {
      throw badArgument(`evening(): the file is a text or a Uint8Array, not ${shown(file)}`, file);
    }
    return JSON.parse(
      this.#evening(
        (at) => this.#core.engine._quendrel_evening(at, bytes.length, resume ? 1 : 0),
        bytes,
      ),
    );
  }

  // The same reader for a file read in pieces, as they come (a big file, read in a
  // worker): feed(bytes) each piece, a Uint8Array, in order; end({ resume }) gives the
  // evening without its entries, { count, refused, facts, resume } (with { steps: "text" },
  // resume's steps as one text, a line each, its fields between commas); entries(from, count)
  // then gives them a slice at a time, as evening() does; free() lets it all go. Or
  // take() the entries read so far, between pieces, so that the reader holds only their
  // names: { first, entries, notes }, first the place (from 0) of the first among the
  // file's, each entry { number, line, seed?, n?, tables?, notes, from } (its encounter
  // read again from its line where it is needed), notes [place, text] for entries taken
  // before (the whole text now under it); take() once more after end() gives the rest.
  // With { entries: false }, none is kept: end() alone, the facts and session the same.
  eveningReader({ entries: keep = true } = {}) {
    const core = this.#core;
    const engine = core.engine;
    let reading = this.#make(() => engine._quendrel_evening_begin(keep ? 1 : 0));
    if (reading === 0) throw outOfMemory(core);
    let ended = false;
    const live = (what) => {
      if (reading === 0) {
        throw new QuendrelError("freed", `eveningReader(): ${what} after free()`, undefined);
      }
    };
    return {
      feed: (bytes) => {
        live("feed()");
        if (ended) throw badArgument("eveningReader(): feed() after end()", bytes);
        if (!(bytes instanceof Uint8Array)) {
          throw badArgument(`eveningReader(): a piece is a Uint8Array, not ${shown(bytes)}`, bytes);
        }
        const at = engine._malloc(bytes.length + 1);
        if (at === 0) throw outOfMemory(core, bytes.length + 1);
        try {
          engine.HEAPU8.set(bytes, at);
          this.#make(() => engine._quendrel_evening_feed(reading, at, bytes.length));
        } finally {
          engine._free(at);
        }
      },
      end: ({ resume = true, steps = "lists" } = {}) => {
        live("end()");
        if (steps !== "lists" && steps !== "text") {
          throw badArgument(
            `eveningReader(): end()'s steps are "lists" or "text", not ${shown(steps)}`,
            steps,
          );
        }
        ended = true;
        const out = this.#make(() =>
          engine._quendrel_evening_end(reading, resume ? 1 : 0, steps === "text" ? 1 : 0),
        );
        return JSON.parse(readText(engine, out, engine._quendrel_written_length()));
      },
      entries: (from, count) => {
        live("entries()");
        if (!ended) throw badArgument("eveningReader(): entries() before end()", from);
        const out = this.#make(() => engine._quendrel_evening_entries(reading, from, count));
        return JSON.parse(readText(engine, out, engine._quendrel_written_length()));
      },
      take: () => {
        live("take()");
        if (!keep) throw badArgument("eveningReader(): take() of a reader that keeps none", keep);
        const out = this.#make(() => engine._quendrel_evening_take(reading));
        return JSON.parse(readText(engine, out, engine._quendrel_written_length()));
      },
      free: () => {
        if (reading !== 0) engine._quendrel_evening_free(reading);
        reading = 0;
      },
    };
  }

  // The entries [{ line, notes, from }] (from: the number, from 1, of the one a reshaped
  // entry came from) as a file: form "jsonl", "text" or "markdown".
  writeEvening(entries, form = "jsonl") {
    const bytes = requested("writeEvening()", entries, form);
    return this.#evening(
      (at) => this.#core.engine._quendrel_write_evening(at, bytes.length, FORMS.indexOf(form)),
      bytes,
    );
  }

  // The same for an evening too big to write in one text: write(entries) gives the next
  // part, each from the entries that follow the last part's ("from" counting over the
  // whole), so that the parts one after another (a Blob of them) are the file; free()
  // when done.
  eveningWriter(form = "jsonl") {
    requested("eveningWriter()", [], form);
    const engine = this.#core.engine;
    let place = this.#make(() => engine._quendrel_export_begin());
    if (place === 0) throw outOfMemory(this.#core);
    return {
      write: (entries) => {
        if (place === 0) {
          throw new QuendrelError("freed", "eveningWriter(): write() after free()", undefined);
        }
        const bytes = requested("eveningWriter(): write()", entries, form);
        return this.#evening(
          (at) => engine._quendrel_export_part(place, at, bytes.length, FORMS.indexOf(form)),
          bytes,
        );
      },
      free: () => {
        if (place !== 0) engine._quendrel_export_free(place);
        place = 0;
      },
    };
  }

  #evening(call, bytes) {
    const engine = this.#core.engine;
    const at = engine._malloc(bytes.length + 1);
    if (at === 0) throw outOfMemory(this.#core, bytes.length + 1);
    try {
      engine.HEAPU8.set(bytes, at);
      const out = this.#make(() => call(at));
      return readText(engine, out, engine._quendrel_written_length());
    } finally {
      engine._free(at);
    }
  }
}

const FORMS = ["jsonl", "text", "markdown"];

// The entries of an evening to write, as the module reads them, in one of the FORMS.
function requested(call, entries, form) {
  if (!FORMS.includes(form)) {
    throw badArgument(`${call}: form is one of ${FORMS.join(", ")}, not ${shown(form)}`, form);
  }
  return encoder.encode(
    JSON.stringify(
      entries.map(({ line, notes, from }) => ({ line, notes: notes ?? null, from: from ?? null })),
    ),
  );
}

// A tiny wasm module of its own that makes a string of ASCII bytes of the engine's memory
// by the runtime's string builtins ("wasm:js-string", in chromium since 2024): it copies
// the bytes into an array of 16-bit units and has the runtime make the string of them, in
// 0.25 µs for a 355-byte line where String.fromCharCode takes 0.67 and TextDecoder 1.2
// (docs/web.md). It is written here byte by byte, in the encoding of wasm's GC arrays:
//   (type $units (array (mut i16)))
//   (import "wasm:js-string" "fromCharCodeArray"
//     (func $string (param (ref null $units) i32 i32) (result (ref extern))))
//   (import "m" "memory" (memory 0))
//   (func (export "text") (param $at i32) (param $length i32) (result externref)
//     (local $array (ref null $units)) (local $i i32)
//     (local.set $array (array.new_default $units (local.get $length)))
//     (block (loop
//       (br_if 1 (i32.ge_u (local.get $i) (local.get $length)))
//       (array.set $units (local.get $array) (local.get $i)
//         (i32.load8_u (i32.add (local.get $at) (local.get $i))))
//       (local.set $i (i32.add (local.get $i) (i32.const 1)))
//       (br 0)))
//     (call $string (local.get $array) (i32.const 0) (local.get $length)))
// A runtime without the builtins (Node 20, older browsers) refuses to compile or link it,
// and the module reads such texts by charText instead.
const TEXT_HELPER = [
  [0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00], // "\0asm", version 1
  // types: $units; (ref null $units) i32 i32 -> (ref extern); i32 i32 -> externref
  [0x01, 0x13, 0x03, 0x5e, 0x77, 0x01, 0x60, 0x03, 0x63, 0x00, 0x7f, 0x7f, 0x01, 0x64, 0x6f],
  [0x60, 0x02, 0x7f, 0x7f, 0x01, 0x6f],
  // imports: "wasm:js-string" "fromCharCodeArray", "m" "memory"
  [0x02, 0x30, 0x02, 0x0e, ...Array.from("wasm:js-string", (c) => c.charCodeAt(0))],
  [0x11, ...Array.from("fromCharCodeArray", (c) => c.charCodeAt(0)), 0x00, 0x01],
  [0x01, 0x6d, 0x06, ...Array.from("memory", (c) => c.charCodeAt(0)), 0x02, 0x00, 0x00],
  [0x03, 0x02, 0x01, 0x02], // one function, of the third type
  [0x07, 0x08, 0x01, 0x04, 0x74, 0x65, 0x78, 0x74, 0x00, 0x01], // export "text"
  // its code: the locals, the array, the loop of bytes, the call
  [0x0a, 0x3d, 0x01, 0x3b, 0x02, 0x01, 0x63, 0x00, 0x01, 0x7f],
  [0x20, 0x01, 0xfb, 0x07, 0x00, 0x21, 0x02],
  [0x02, 0x40, 0x03, 0x40, 0x20, 0x03, 0x20, 0x01, 0x4f, 0x0d, 0x01],
  [0x20, 0x02, 0x20, 0x03, 0x20, 0x00, 0x20, 0x03, 0x6a, 0x2d, 0x00, 0x00, 0xfb, 0x0e, 0x00],
  [0x20, 0x03, 0x41, 0x01, 0x6a, 0x21, 0x03, 0x0c, 0x00, 0x0b, 0x0b],
  [0x20, 0x02, 0x41, 0x00, 0x20, 0x01, 0x10, 0x00, 0x0b],
].flat();

// The helper's reader of ASCII texts for the engine's memory, or undefined where the
// runtime has no such builtins.
function builtinText(memory) {
  if (memory === undefined) return undefined;
  try {
    const module = new WebAssembly.Module(new Uint8Array(TEXT_HELPER), {
      builtins: ["js-string"],
    });
    const text = new WebAssembly.Instance(module, { m: { memory } }).exports.text;
    return (engine, at, length) => text(at, length);
  } catch {
    return undefined;
  }
}

// Instantiates the wasm from the source the caller gives (wasmURL, wasmModule or
// wasmBinary) or, without one, from `locate()`, which the entry of each environment gives.
async function start(options, locate, asciiText) {
  let source = null;
  for (const key of ownKeys("load()", options, LOAD_KEYS, "{ wasmURL }")) {
    const value = options[key];
    if (value === undefined) continue;
    if (source !== null) {
      throw badArgument(
        `load() takes one of ${LOAD_KEYS.join(", ")}, not both ` + `${source.key} and ${key}`,
        key,
      );
    }
    const fits =
      key === "wasmURL"
        ? typeof value === "string" || value instanceof URL
        : key === "wasmModule"
          ? value instanceof WebAssembly.Module
          : value instanceof ArrayBuffer || ArrayBuffer.isView(value);
    if (!fits) {
      const wanted = {
        wasmURL: "a URL or a text",
        wasmModule: "a WebAssembly.Module",
        wasmBinary: "an ArrayBuffer or a Uint8Array",
      }[key];
      throw badArgument(`load(): ${key} is ${wanted}, not ${shown(value)}`, value);
    }
    source = { key, value };
  }
  if (source === null) source = await locate();
  let memory;
  const engine = await new Promise((resolve, reject) => {
    createEngine({
      // Emscripten's own loader is set aside: the module fetches, compiles or takes the
      // wasm itself, so that it says why when that fails.
      instantiateWasm(imports, receive) {
        instantiate(source, imports)
          .then(({ instance, module }) => {
            memory = Object.values(instance.exports).find((v) => v instanceof WebAssembly.Memory);
            receive(instance, module);
          })
          .catch(reject);
        return {};
      },
    }).then(resolve, reject);
  });
  return new Quendrel(engine, asciiText ?? builtinText(memory));
}

async function instantiate({ key, value }, imports) {
  try {
    if (key === "wasmModule") {
      return { instance: await WebAssembly.instantiate(value, imports), module: value };
    }
    if (key === "wasmBinary") return await WebAssembly.instantiate(value, imports);
    const response = await fetch(value, { credentials: "same-origin" });
    if (!response.ok) {
      throw new Error(`the server answered ${response.status} ${response.statusText}`);
    }
    // Compiled while it downloads where the server says it is wasm; read whole otherwise.
    if (
      typeof WebAssembly.instantiateStreaming === "function" &&
      response.headers.get("Content-Type")?.split(";")[0].trim() === "application/wasm"
    ) {
      return await WebAssembly.instantiateStreaming(response, imports);
    }
    return await WebAssembly.instantiate(await response.arrayBuffer(), imports);
  } catch (error) {
    const from = key === "wasmURL" ? ` from ${value}` : "";
    throw new QuendrelError(
      "load-failed",
      `the engine cannot be loaded${from}: ${error.message}`,
      key === "wasmURL" ? String(value) : undefined,
      error,
    );
  }
}
