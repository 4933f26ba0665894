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
   * hyphens and underscores ("aristocrat", "town watch", "Non-Human"): the d100 is rolled
   * again until it reaches it. */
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
}

export interface Quendrel {
  readonly settings: string[];
  readonly streets: string[];
  readonly lights: string[];
  /** A seeded session ({ seed }), a dice script ({ dice }), or a seed from the clock ({}). */
  session(options?: SessionOptions): Session;
}

export interface LoadOptions {
  /** The bytes of quendrel.wasm, instead of fetching or reading the file beside the module. */
  wasmBinary?: ArrayBuffer | Uint8Array;
}

export function load(options?: LoadOptions): Promise<Quendrel>;
