// The entry for Node (and runtimes that take its condition): the wasm is read beside this
// file.
import { readFile } from "node:fs/promises";

export function load(options) {
  return start(
    options,
    async () => ({
      key: "wasmBinary",
      value: await readFile(new URL("./quendrel.wasm", import.meta.url)),
    }),
    asciiText,
  );
}

// An ASCII text of wasm memory read as Latin-1 (the same characters) by a Buffer on the
// memory, made again when the memory grows (the glue makes HEAPU8 again then; comparing
// it is quicker than asking each for its buffer): in Node this takes half the time of
// TextDecoder, whose checks of its argument cost more than the decoding of a short text.
let memoryText = Buffer.alloc(0);
let memoryHeap = null;
function asciiText(engine, at, length) {
  if (memoryHeap !== engine.HEAPU8) {
    memoryHeap = engine.HEAPU8;
    memoryText = Buffer.from(memoryHeap.buffer);
  }
  return memoryText.latin1Slice(at, at + length);
}
