// The entry for Node (and runtimes that take its condition): the wasm is read beside this
// file.
import { readFile } from "node:fs/promises";

export function load(options) {
  return start(options, async () => ({
    key: "wasmBinary",
    value: await readFile(new URL("./quendrel.wasm", import.meta.url)),
  }));
}
