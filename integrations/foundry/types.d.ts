// What the module declares to Foundry's types: its settings, its cards' flags, and that
// it runs after Foundry's "ready" (the only time `game` is used).
declare module "fvtt-types/configuration" {
  interface AssumeHookRan {
    ready: never;
  }
  interface SettingConfig {
    "quendrel.public": boolean;
    "quendrel.evening": { seed: string; rolled: [string, string, string][] };
  }
  interface FlagConfig {
    ChatMessage: {
      quendrel: {
        /** The encounter's JSON line, as the roller writes it. */
        line: string;
        /** The game master's notes on it. */
        notes: string;
        /** The id of the card it reshapes, or "". */
        from: string;
      };
    };
  }
}
export {};
