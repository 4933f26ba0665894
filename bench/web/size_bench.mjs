// The bytes of the module and of the whole site, raw and gzipped (level 9, each file as
// a server would send it; the precompressed copies beside the files are not counted).
// Usage: QUENDREL_WEB=build-web node bench/web/size_bench.mjs
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join, resolve } from "node:path";
import { gzipSync } from "node:zlib";

const root = resolve(new URL("../..", import.meta.url).pathname);
const site = join(resolve(root, process.env.QUENDREL_WEB ?? "build-web"), "site");
const files = [];
const walk = (dir) => {
  for (const entry of readdirSync(dir)) {
    const path = join(dir, entry);
    if (statSync(path).isDirectory()) walk(path);
    else if (!/\.(gz|br)$/.test(entry)) files.push(path);
  }
};
walk(site);
const raw = (f) => readFileSync(f).length;
const gz = (f) => gzipSync(readFileSync(f), { level: 9 }).length;
const kb = (b) => `${(b / 1024).toFixed(1)} KB`;
const sum = (list, size) => list.reduce((total, f) => total + size(f), 0);
const module = ["quendrel.mjs", "quendrel.wasm"].map((f) => join(site, f));
for (const f of module)
  console.log(`  ${f.slice(site.length + 1).padEnd(14)} ${kb(raw(f))} (${kb(gz(f))} gzipped)`);
console.log(
  `module, quendrel.mjs + quendrel.wasm: ${kb(sum(module, raw))} (${kb(sum(module, gz))} gzipped)`,
);
console.log(
  `whole site, ${files.length} files: ${kb(sum(files, raw))} (${kb(sum(files, gz))} gzipped)`,
);
