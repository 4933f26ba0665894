// The wasm memory the module's evening reader takes for a big file, read in pieces of
// 64 KiB as the import worker reads it: its entries taken as they are read (take()) and
// its steps as one text, or all kept and handed out after the end (entries()) and its
// steps as lists, as the worker read them before; and how long free() then takes. Each
// way in a module of its own, as each worker has. Not a test: it prints the figures for
// docs/web.md.
// Usage: QUENDREL_WEB=build-web node bench/web/reader_memory_bench.mjs FILE
// (FILE: for instance build-bench/cli/quendrel-roll --seed 1 --count 1000000 --json)
import { readFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

const root = resolve(new URL("../..", import.meta.url).pathname);
const web = resolve(root, process.env.QUENDREL_WEB ?? "build-web");
const { load } = await import(pathToFileURL(join(web, "quendrel.node.mjs")));
const bytes = readFileSync(process.argv[2]);
const PIECE = 1 << 16;

for (const way of ["take", "kept"]) {
  const quendrel = await load();
  const reader = quendrel.eveningReader();
  let entries = 0;
  const start = performance.now();
  for (let at = 0; at < bytes.length; at += PIECE) {
    reader.feed(bytes.subarray(at, at + PIECE));
    if (way === "take") entries += reader.take().entries.length;
  }
  // The steps as one text where taken, as the worker asks for them.
  const { count } = reader.end({ resume: true, steps: way === "take" ? "text" : "lists" });
  if (way === "take") entries += reader.take().entries.length;
  else for (let from = 0; from < count; from += 2000) entries += reader.entries(from, 2000).length;
  const read = performance.now() - start;
  const memory = quendrel.memoryBytes;
  const freeing = performance.now();
  reader.free();
  const freed = performance.now() - freeing;
  console.log(
    `${way === "take" ? "taken as read" : "kept to the end"}: ${entries} entries in ` +
      `${(read / 1000).toFixed(1)} s, ${(memory / 2 ** 20).toFixed(0)} MiB of wasm memory, ` +
      `free() ${freed.toFixed(0)} ms`,
  );
}
