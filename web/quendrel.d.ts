// The Quendrel engine as an ES module: random street encounters, the same for the same
// seed as quendrel-roll.

/** An item by name in any case ("poor", "Poor") or by index (1, "1"). */
export type Item = string | number;

export interface Selection {
  /** town, poor, merchant, wealthy (0-3); poor when absent. */
  setting?: Item;
  /** main, lesser (0-1); main when absent. The town ignores it. */
  street?: Item;
  /** day, evening, night (0-2); day when absent. */
  light?: Item;
  /** Only this kind, by its operation name or its heading's words, ignoring case, spaces,
   * hyphens, underscores and colons ("aristocrat", "town watch", "Non-Human"): the d100 is
   * rolled again until it reaches it. A townsperson's whole heading ("Townsperson:
   * Peasant", "townsperson-peasant") has the townsperson's d20 rolled again the same way
   * until it gives that one. */
  kind?: string;
}

/** One encounter: the roller's --json line as an object, fields in its order. */
export interface Encounter {
  setting: string;
  street: string;
  light: string;
  /** The location table, such as "PoorMainDay". */
  table: string;
  /** The click's d100 (with a kind asked for, the roll that reached it). */
  roll: number;
  /** The kind's operation name, such as "Townsperson". */
  kind: string;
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

/** What again() and choose() throw, besides the errors of a bad selection: an Error whose
 * `code` says which. */
export interface ShapeError extends Error {
  /** "bad-draw": the index is no place of encounter.draws; "bad-face": the face is not 1
   * to that die's sides; "bad-encounter": the object is not an encounter this module gave
   * (its parts of the wrong shape, or its draws not the dice its selections roll);
   * "decides-nothing": again() on a die that no face of changes the encounter's lines. */
  code: "bad-draw" | "bad-face" | "bad-encounter" | "decides-nothing";
}

/** One kind of a location table: its d100 rolls from..to, and its percent. */
export interface OddsRow {
  kind: string;
  from: number;
  to: number;
  percent: number;
}

/** A location table as quendrel-roll --odds --json gives it. */
export interface Odds {
  /** The location table, such as "PoorMainDay". */
  table: string;
  /** A row per kind the table reaches, in the table's order. */
  rows: OddsRow[];
}

export interface SessionOptions {
  /** 0 to 2^53 - 1, as a number or a string of digits: the same seed gives the same
   * encounters. */
  seed?: number | string;
  /** Die faces answering the draws in order, as an array or as "45,6,2". */
  dice?: number[] | string;
}

export interface Session {
  /** The seed of a seeded session, or null for a dice script. */
  readonly seed: number | null;
  /** Encounters rolled so far. */
  readonly count: number;
  /** Rolls one encounter. Throws an Error with the roller's message for a bad selection,
   * a kind unknown or the table lacks, or a script that does not fit its dice; the session
   * is then as it was before the call. The message is the roller's whole message, which
   * may run to several lines, without "quendrel-roll: " in front and without the hint
   * "Run with --help for the options." after it. */
  roll(selection?: Selection): Encounter;
  /** Rolls one encounter as roll() does, in the same run, and gives the roller's --json
   * line for it as a string (without its newline), building no object. */
  line(selection?: Selection): string;
  /** For a dice script: throws the roller's message when faces are left over. */
  finish(): void;
  /** The encounter (one this session, or another, gave) with the draw at `index` of
   * encounter.draws (from 0) rolled again until its lines differ: the draws before it keep
   * their faces, and every later draw takes the encounter's face for the same name (in
   * `what`) and the same occurrence of that name where it fits the die; other draws are
   * new, from a stream of the session's own, so the session's next rolls are as they would
   * have been. The kind the encounter was rolled with is asked for again. The result's
   * draws, as a dice script with the same selection and kind, give it again; its line is
   * `quendrel-roll --again` with index + 1. A die that decides nothing in the encounter
   * throws a ShapeError "decides-nothing". Shaping does not count as a roll. */
  again(encounter: Encounter, index: number): Encounter;
  /** The same with the draw at `index` set to `face`, 1 to its die's sides. */
  choose(encounter: Encounter, index: number, face: number): Encounter;
}

export interface Quendrel {
  readonly settings: string[];
  readonly streets: string[];
  readonly lights: string[];
  /** A seeded session ({ seed }), a dice script ({ dice }), or a seed from the clock ({}). */
  session(options?: SessionOptions): Session;
  /** What a street holds: each kind's share of the location table the selection chooses
   * (its kind ignored), read off the table itself. */
  odds(selection?: Selection): Odds;
}

export interface LoadOptions {
  /** The bytes of quendrel.wasm, instead of fetching or reading the file beside the module. */
  wasmBinary?: ArrayBuffer | Uint8Array;
}

export function load(options?: LoadOptions): Promise<Quendrel>;
