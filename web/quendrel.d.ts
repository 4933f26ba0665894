// The Quendrel engine as an ES module: random street encounters, the same for the same
// seed as quendrel-roll. One declaration for every entry: "quendrel" (Node, browsers,
// bundlers) and "quendrel/inline" (the wasm inside).

/** A name as listed, capitalised, or in capitals: "poor", "Poor", "POOR". (The module
 * takes any case; these are the forms a program writes.) */
type AnyCase<Name extends string> = Name | Capitalize<Name> | Uppercase<Name>;

/** town, poor, merchant, wealthy: by name or by index (0-3, as a number or a text). */
export type Setting = AnyCase<"town" | "poor" | "merchant" | "wealthy"> | 0 | 1 | 2 | 3 |
  "0" | "1" | "2" | "3";
/** main, lesser: by name or by index. */
export type Street = AnyCase<"main" | "lesser"> | 0 | 1 | "0" | "1";
/** day, evening, night: by name or by index. */
export type Light = AnyCase<"day" | "evening" | "night"> | 0 | 1 | 2 | "0" | "1" | "2";

/** The kinds' operation names (written in by the build from the engine's registry);
 * `kind` takes any of the names in `quendrel.kinds` too. */
export type KindName = "@KIND_NAMES@";

export interface Selection {
  /** Poor when absent. */
  setting?: Setting;
  /** Main when absent. The town ignores it. */
  street?: Street;
  /** Day when absent. */
  light?: Light;
  /** Only this kind, by its operation name or its heading's words, ignoring case, spaces,
   * hyphens, underscores and colons ("aristocrat", "town watch", "Non-Human"): the d100 is
   * rolled again until it reaches it. A townsperson's whole heading ("Townsperson:
   * Peasant", "townsperson-peasant") has the townsperson's d20 rolled again the same way
   * until it gives that one. With house tables, a placed house table by its name (only
   * its letters and digits compared: "thieves-guild" names "Thieves' Guild"). */
  kind?: KindName | (string & {});
}

/** One encounter: the roller's --json line as an object, fields in its order. */
export interface Encounter {
  setting: "town" | "poor" | "merchant" | "wealthy";
  street: "main" | "lesser";
  light: "day" | "evening" | "night";
  /** The location table, such as "PoorMainDay". */
  table: string;
  /** The click's d100 (with a kind asked for, the roll that reached it). */
  roll: number;
  /** The kind's operation name, such as "Townsperson", or a house table's name. */
  kind: KindName | (string & {});
  /** A house encounter (its d100 placed by a house file): the digest of that file, as
   * HouseTables.digest gives it. No other encounter has it. */
  tables?: string;
  /** The encounter as the window shows it, one string per line. */
  lines: string[];
  /** Every draw in order: [sides, face]. */
  draws: [number, number][];
  /** What each draw was read for, in the order of draws. */
  what: string[];
  /** A seeded session's seed, and the encounter's place in it from 1. */
  seed?: number;
  n?: number;
  /** A reshaped encounter (from again() or choose()): the n of the encounter it reshapes,
   * or for a dice script its place in the run. No other encounter has it. */
  reshapes?: number;
}

/** One kind of a location table: its d100 rolls from..to, and its percent. */
export interface OddsRow {
  /** The kind's operation name, or a house table's name. */
  kind: KindName | (string & {});
  from: number;
  to: number;
  percent: number;
  /** A house table's row (HouseTables.odds()). */
  house?: true;
}

/** A location table as quendrel-roll --odds --json gives it. */
export interface Odds {
  /** The location table, such as "PoorMainDay". */
  table: string;
  /** A row per kind the table reaches, in the table's order. */
  rows: OddsRow[];
}

/** A seeded session, or a dice script; not both. */
export type SessionOptions =
  /** 0 to 2^53 - 1, as a number or a text of digits: the same seed gives the same
   * encounters. */
  | { seed?: number | string; dice?: undefined; tables?: HouseTables | null }
  /** Die faces answering the draws in order, as an array or as "45,6,2". */
  | { dice: readonly number[] | string; seed?: undefined; tables?: HouseTables | null };

/** A house file read by quendrel.tables(). A session given it (session({ seed, tables }))
 * rolls its tables where the file places them, and keeps them after free(). */
export interface HouseTables extends Disposal {
  /** SHA-256 of the text, in hex: a house encounter's `tables`. */
  readonly digest: string;
  /** The tables' names, in the file's order. */
  readonly names: string[];
  /** The file's text with its line ends as LF: what the digest is of. */
  readonly text: string;
  /** quendrel.odds() with the file's placings. */
  odds(selection?: Selection): Odds;
  /** Gives its memory back; the sessions made with it keep their tables. */
  free(): void;
}

/** One problem of a house file: where it is (from 1) and what it is. */
export interface TableProblem {
  line: number;
  column: number;
  /** The problem's kind, such as "gap" or "unknown-table" (docs/house-tables.md). */
  code: string;
  message: string;
}

/** `Symbol.dispose` where the program's lib has it (esnext.disposable, esnext), and no
 * key otherwise: so the declaration compiles with any lib. */
type DisposeKey = SymbolConstructor extends { readonly dispose: infer Key extends symbol }
  ? Key : never;
/** free(), for `using session = quendrel.session(...)`. */
type Disposal = { [Key in DisposeKey]: () => void };

/** A run of the roller. Every call throws a QuendrelError when it cannot do what it is
 * asked, and the session is then as it was before the call (but for "out-of-memory" in
 * a roll, which ends the session). */
export interface Session extends Disposal {
  /** The seed of a seeded session, or null for a dice script. */
  readonly seed: number | null;
  /** The house tables it rolls with, or null. */
  readonly tables: HouseTables | null;
  /** Encounters rolled so far. */
  readonly count: number;
  /** Rolls one encounter. */
  roll(selection?: Selection): Encounter;
  /** Rolls one encounter as roll() does, in the same run, and gives the roller's --json
   * line for it as a string (without its newline), building no object. */
  line(selection?: Selection): string;
  /** Rolls `count` encounters (0 to 10000) as `count` calls of line() would, and gives
   * their --json lines, in one call into the engine: the quickest way to many lines. A
   * roll that fails ends the batch and throws its error as line() would; the encounters
   * before it stay rolled, and the error's `lines` gives theirs. */
  lines(count: number, selection?: Selection): string[];
  /** For a dice script: throws "faces-left-over" when faces are left over. */
  finish(): void;
  /** The encounter (one this session, or another, gave) with the draw at `index` of
   * encounter.draws (from 0) rolled again until its lines differ: the draws before it keep
   * their faces, and every later draw takes the encounter's face for the same name (in
   * `what`) and the same occurrence of that name where it fits the die; other draws are
   * new, from a stream of the session's own, so the session's next rolls are as they would
   * have been. The kind the encounter was rolled with is asked for again. The result's
   * draws, as a dice script with the same selection and kind, give it again; its line is
   * `quendrel-roll --again` with index + 1. A die that decides nothing in the encounter
   * throws "decides-nothing". Shaping does not count as a roll. */
  again(encounter: Encounter, index: number): Encounter;
  /** The same with the draw at `index` set to `face`, 1 to its die's sides. */
  choose(encounter: Encounter, index: number, face: number): Encounter;
  /** Each face of the draw at `index` of encounter.draws (from 0), with what the
   * encounter then reads where it differs: the faces that read alike form one entry, the
   * faces that leave its lines as they are form one entry with `changesNothing` (the face
   * the draw shows is among them); in the order of their first face. choose() with any of
   * an entry's faces then gives exactly those lines. Throws as choose() does. */
  faces(encounter: Encounter, index: number): FaceOutcome[];
  /** Gives the session's memory back at once; any later call throws "freed". Without it
   * the memory goes when the session is collected, which a long loop may never allow. */
  free(): void;
}

/** What one or more faces of a die give an encounter (Session.faces). */
export interface FaceOutcome {
  /** Ascending: each gives these same lines. */
  faces: number[];
  /** The faces leave the encounter's lines as they are: they decide nothing here, and
   * `changed` is empty. */
  changesNothing: boolean;
  /** The lines that differ from the encounter's, in line order: `at` from 0 among the
   * `lineCount` lines the face gives. */
  changed: { at: number; text: string }[];
  lineCount: number;
}

/** A kind as `quendrel.kinds` lists it. */
export interface Kind {
  /** Its operation name, as the encounter's `kind` shows it: "Town". */
  readonly name: KindName;
  /** Its heading, as its encounters open with it after the roll: "Town Watch". */
  readonly heading: string;
  /** Every name `kind` takes for it, the operation name first. */
  readonly names: readonly string[];
}

/** An item of a selection: its name, as calls take it, and its caption, as the window
 * shows it. */
export interface Item {
  readonly name: string;
  readonly caption: string;
}

export interface EveningReader {
  /** The next bytes of the file; a line may run over several pieces. */
  feed(bytes: Uint8Array): void;
  /** The evening, once the file has ended, without its entries: `count` of them. */
  end(options?: { resume?: boolean; steps?: "lists" }): Omit<Evening, "entries"> & {
    readonly count: number;
  };
  /** With { steps: "text" }, resume's steps are one text, a line each, its fields
   * between commas ("poor,main,day"): far less to read than a list for each. */
  end(options: { resume?: boolean; steps: "text" }): Omit<Evening, "entries" | "resume"> & {
    readonly count: number;
    readonly resume: Omit<Evening["resume"], "steps"> & { readonly steps: string };
  };
  /** Its entries from `from` (from 0), `count` of them at most. */
  entries(from: number, count: number): Evening["entries"];
  /** The entries read since the last take(), handed over so that the reader keeps only
   * their names, and the notes read since for entries taken before (by their place, from
   * 0); once more after end(), the rest. */
  take(): {
    readonly first: number;
    readonly entries: readonly {
      readonly number: number;
      readonly line: string;
      readonly seed?: number;
      readonly n?: number;
      readonly tables?: string;
      readonly notes: string | null;
      readonly from: number | null;
    }[];
    readonly notes: readonly (readonly [number, string])[];
  };
  free(): void;
}

export interface Quendrel {
  readonly settings: string[];
  readonly streets: string[];
  readonly lights: string[];
  /** Each selection's items, in the window's order. */
  readonly items: { setting: Item[]; street: Item[]; light: Item[] };
  /** The selection a roll takes where it is given none (the window's first one). */
  readonly defaults: { setting: string; street: string; light: string };
  /** The 28 kinds, in the roller's order. */
  readonly kinds: readonly Kind[];
  /** The bytes of the module's wasm memory: it grows as sessions need and never shrinks,
   * but memory freed is used again. */
  readonly memoryBytes: number;
  /** A seeded session ({ seed }), a dice script ({ dice }), or a seed from the clock ({}). */
  session(options?: SessionOptions): Session;
  /** A house file's text read into its tables; a file with problems throws "bad-tables"
   * with all of them in `problems`. */
  tables(text: string): HouseTables;
  /** What a street holds: each kind's share of the location table the selection chooses
   * (its kind ignored), read off the table itself. */
  odds(selection?: Selection): Odds;
}

/** Where the wasm comes from; at most one of them. Without any, the entry finds it:
 * Node reads the file beside the module, a browser or a bundle fetches it from beside
 * the module, and "quendrel/inline" has it inside. */
export type LoadOptions =
  /** Fetched from there (a text is resolved as fetch() resolves it). */
  | { wasmURL: string | URL; wasmModule?: undefined; wasmBinary?: undefined }
  /** Compiled already: for a worker handed it, or a runtime that imports wasm as a module. */
  | { wasmModule: WebAssembly.Module; wasmURL?: undefined; wasmBinary?: undefined }
  /** The bytes of quendrel.wasm. */
  | { wasmBinary: ArrayBuffer | ArrayBufferView; wasmURL?: undefined; wasmModule?: undefined }
  | { wasmURL?: undefined; wasmModule?: undefined; wasmBinary?: undefined };

export function load(options?: LoadOptions): Promise<Quendrel>;

/** What every refusal and failure throws, told apart by `code`:
 * - "bad-argument": an argument of the wrong type, a key no call takes (the message names
 *   the nearest one), seed and dice together, or two wasm sources; `value` is the value
 *   or the key.
 * - "bad-setting", "bad-street", "bad-light": no such item; `value` as given.
 * - "bad-kind": no kind of that name; "kind-not-here": the chosen table never has it
 *   (the message names the tables that do); `value` is the name given.
 * - "bad-seed": not a seed from 0 to 2^53 - 1; `value` as given.
 * - "bad-face": a die face that is no whole number fitting a C int, or a hole in an array
 *   of faces; or a face choose() is given that is not 1 to that die's sides; `value` is
 *   the face as given. "no-dice": an empty script.
 * - "face-not-on-die": a face the die drawn cannot show; `value` is the face, and `draw`,
 *   `die` and `face` say which draw (from 1), its sides and the face.
 * - "dice-run-out": the script ended before the encounter; `value` is the draw's number,
 *   as `draw` is, and `die` its sides.
 * - "faces-left-over": finish() on a script with faces left; `value` is how many.
 * - "freed": the session was freed.
 * - "out-of-memory": the module's memory is full; free sessions no longer needed. Other
 *   sessions go on; a session that ran out in a roll ends there.
 * - "bad-draw": an index given to again() or choose() that is no place of
 *   encounter.draws; `value` is the index.
 * - "bad-encounter": what again() or choose() is given is not an encounter this module
 *   gave (not an object, a key no encounter has, its parts of the wrong shape, or its
 *   draws not the dice its selections roll); `value` is what was refused.
 * - "decides-nothing": again() on a die that no face of changes the encounter's lines
 *   ("this die decides nothing in this encounter"); `value` is the index, `draw` the
 *   draw from 1, `die` and `face` its sides and face. choose() with a face the die lacks
 *   ("bad-face") has `draw` and `die` too.
 * - "other-seed": again() or choose() on an encounter of another seed than the session's
 *   (or of dice, in a seeded session, or the other way round): its line would name the
 *   wrong seed. Shape it with a session of its own seed; `value` is its seed.
 * - "bad-tables": quendrel.tables() was given a file with problems: `problems` lists
 *   them in the order of their lines; `value` is the text.
 * - "other-tables": again() or choose() on a house encounter in a session without the
 *   same tables; `value` is the encounter's `tables`.
 * - "load-failed": load() could not fetch or compile the wasm; `cause` says why.
 * - "internal": a fault in the engine.
 * The message is the roller's own where the roller has one, without "quendrel-roll: "
 * in front and without its hint to --help. */
export class QuendrelError extends Error {
  readonly code:
    | "bad-argument" | "bad-setting" | "bad-street" | "bad-light" | "bad-kind"
    | "kind-not-here" | "bad-seed" | "bad-face" | "no-dice" | "face-not-on-die"
    | "dice-run-out" | "faces-left-over" | "bad-draw" | "bad-encounter" | "decides-nothing"
    | "other-seed" | "bad-tables" | "other-tables" | "freed" | "out-of-memory" | "load-failed" | "internal";
  readonly value: unknown;
  /** The draw (from 1, as --again counts it) a failure concerns, where it concerns one. */
  readonly draw?: number;
  /** That draw's die: its sides. */
  readonly die?: number;
  /** The face it concerns. */
  readonly face?: number;
  /** From lines(): the lines of the encounters rolled before the roll that failed. */
  readonly lines?: string[];
  /** From tables(): the file's problems. */
  readonly problems?: TableProblem[];
}

/** What the evening's reader says of a file, by code; the page words each one. */
export interface EveningFact {
  readonly code:
    | "not-json" | "cut-short" | "not-an-object" | "broken-utf8" | "line-too-long"
    | "too-many-draws" | "neither" | "bad-lines" | "bad-item" | "bad-seed" | "bad-n"
    | "bad-notes" | "bad-of" | "notes-name-none" | "bad-house" | "house-digest"
    | "house-problems" | "no-evening-line" | "more-skipped" | "no-encounters"
    | "no-seed" | "gap" | "unknown-kind" | "otherwise" | "sessions" | "continuing"
    | "new-session";
  /** The file's line it is about, from 1. */
  readonly line?: number;
  readonly seed?: number;
  readonly n?: number;
  readonly count?: number;
  readonly newSeed?: number;
  /** "bad-item": the key ("setting", "street", "light") and its value as JSON;
   * "house-problems": the words of the first problem (on line `n` of the tables' text). */
  readonly key?: string;
  readonly value?: string;
  /** "notes-name-none": the encounter the notes name. */
  readonly name?: EncounterName;
  /** "continuing": every encounter of the session was rolled on one selection. */
  readonly oneSelection?: boolean;
}

/** How a notes line names its encounter. */
export interface EncounterName {
  readonly seed?: number;
  readonly n?: number;
  readonly line?: number;
  readonly reshape?: number;
}

export interface EveningEntry {
  /** Its line number in the file, from 1. */
  readonly number: number;
  /** The line as the file has it. */
  readonly line: string;
  readonly encounter: Encounter;
  /** The whole text left under it, its lines included; null where none. */
  readonly notes: string | null;
  /** A reshaped one: the line number of the one it came from, where the file holds it. */
  readonly from: number | null;
  readonly name: EncounterName;
}

export interface Evening {
  readonly entries: EveningEntry[];
  /** No line of the file is a line of JSON: it is no evening, and nothing of it is taken. */
  readonly refused: boolean;
  /** The lines skipped, in the order of the file. */
  readonly facts: EveningFact[];
  /** The house tables of the file's last house line, which its session goes on with. */
  readonly tables: { readonly digest: string; readonly text: string } | null;
  /** How the file's seeded session goes on: a session of `seed` (null: a new one) with its
   * first `count` encounters rolled again, each step [setting, street, light, kind?]. */
  readonly resume: {
    readonly seed: number | null;
    readonly count: number;
    readonly steps: [string, string, string, string?][];
    readonly facts: EveningFact[];
  };
}

export interface Quendrel {
  /** The evening a file holds, read by the reader the window reads with. Bytes are read
   * as they are: a line that is not UTF-8 is a fact. With resume: false, the session is
   * not rolled again and `resume` says nothing (a line read for its encounter alone). */
  evening(file: string | Uint8Array, options?: { resume?: boolean }): Evening;
  /** The same reader for a file read piece by piece (a big file, in a worker): feed()
   * each piece in order, end() once the file has ended, then its entries a slice at a
   * time, or take() them as they are read; free() lets it go. With { entries: false } it
   * keeps none: end() alone. */
  eveningReader(options?: { entries?: boolean }): EveningReader;
  /** An evening too big for one text written in parts: each write() gives the next
   * part, "from" counting over the whole; the parts one after another are the file. */
  eveningWriter(form?: "jsonl" | "text" | "markdown"): {
    write(entries: readonly { line: string; notes?: string | null; from?: number | null }[]): string;
    free(): void;
  };
  /** An evening as a file: JSON Lines (the default), text or Markdown. */
  writeEvening(
    entries: readonly { line: string; notes?: string | null; from?: number | null }[],
    form?: "jsonl" | "text" | "markdown",
  ): string;
}
