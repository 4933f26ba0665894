// Builds the tiny app (app/) with each bundler as its README says, from the package
// installed out of its tarball, into OUT/NAME/ with an index.html that runs it. The
// bundlers are those pinned beside this file (package-lock.json, installed by
// scripts/install-deps.sh). Usage: node tests/web/bundlers/bundle.mjs TARBALL OUT
import { execFileSync } from "node:child_process";
import { cpSync, existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const [tarball, outArg] = process.argv.slice(2);
if (tarball === undefined || outArg === undefined) {
  console.error("usage: node tests/web/bundlers/bundle.mjs TARBALL OUT");
  process.exit(2);
}
const out = resolve(outArg);
const require = createRequire(join(here, "package.json"));
if (!existsSync(join(here, "node_modules", ".quendrel-lock"))) {
  console.error("bundle.mjs: the bundlers are not installed: run scripts/install-deps.sh");
  process.exit(2);
}

// The app's sources beside the package, as a project that installed it has them.
const src = join(out, "src");
rmSync(out, { recursive: true, force: true });
mkdirSync(join(src, "node_modules", "quendrel"), { recursive: true });
execFileSync("tar", ["-xzf", resolve(tarball), "-C", join(src, "node_modules", "quendrel"),
  "--strip-components=1"]);
const app = readFileSync(join(here, "app", "app.js"), "utf8");
writeFileSync(join(src, "app.js"), app);
writeFileSync(join(src, "app-inline.js"), app.replace('from "quendrel"', 'from "quendrel/inline"'));
writeFileSync(join(src, "index.html"), readFileSync(join(here, "app", "index.html"), "utf8"));

// The page that runs a bundle, as a module or as a classic script.
function page(folder, script, classic = false) {
  // A classic script waits for the page as a module script does, so that the app finds
  // its element whenever the wasm comes in.
  const tag = classic ? `<script defer src="./${script}"></script>`
    : `<script type="module" src="./${script}"></script>`;
  writeFileSync(join(folder, "index.html"), readFileSync(join(here, "app", "index.html"), "utf8")
    .replace('<script type="module" src="./app.js"></script>', tag));
}

async function esbuild(name, entry, format) {
  const folder = join(out, name);
  await require("esbuild").build({
    entryPoints: [join(src, entry)],
    bundle: true,
    format,
    outfile: join(folder, "app.js"),
    logLevel: "warning",
  });
  page(folder, "app.js", format === "iife");
}

async function webpack(name, entry) {
  const folder = join(out, name);
  const compiler = require("webpack")({
    mode: "production",
    context: src,
    entry: `./${entry}`,
    output: { path: folder, filename: "app.js" },
  });
  const stats = await new Promise((done, fail) =>
    compiler.run((error, result) => (error ? fail(error) : compiler.close(() => done(result)))));
  if (stats.hasErrors()) throw new Error(stats.toString("errors-only"));
  page(folder, "app.js");
}

async function rollup(name, entry) {
  const folder = join(out, name);
  const { rollup: bundle } = require("rollup");
  const { nodeResolve } = require("@rollup/plugin-node-resolve");
  const build = await bundle({ input: join(src, entry), plugins: [nodeResolve()],
    logLevel: "warn" });
  await build.write({ dir: folder, format: "es", entryFileNames: "app.js" });
  await build.close();
  page(folder, "app.js");
}

async function vite(name, entry) {
  const folder = join(out, name);
  const root = join(out, `src-${name}`);
  cpSync(src, root, { recursive: true });
  writeFileSync(join(root, "app.js"), readFileSync(join(src, entry)));
  const { build } = await import(require.resolve("vite"));
  // Relative addresses only because the test serves every bundle from a folder of its own.
  await build({ root, base: "./", logLevel: "warn", configFile: false,
    build: { outDir: folder, emptyOutDir: true } });
}

// The workers: the package's browser entry served as it is to a module worker, and the
// worker bundled by esbuild as a classic script with the inline entry.
async function worker(name) {
  const folder = join(out, name);
  mkdirSync(folder);
  for (const file of ["quendrel.mjs", "quendrel.wasm"]) {
    cpSync(join(src, "node_modules", "quendrel", file), join(folder, file));
  }
  const code = readFileSync(join(here, "app", "worker.js"), "utf8");
  const importing = (specifier) => code.replace('from "quendrel"', `from "${specifier}"`);
  writeFileSync(join(folder, "worker.js"), importing("./quendrel.mjs"));
  writeFileSync(join(src, "worker-inline.js"), importing("quendrel/inline"));
  await require("esbuild").build({
    entryPoints: [join(src, "worker-inline.js")],
    bundle: true,
    format: "iife",
    outfile: join(folder, "classic-worker.js"),
    logLevel: "warning",
  });
  cpSync(join(here, "app", "worker-page.js"), join(folder, "worker-page.js"));
  page(folder, "worker-page.js");
}

const bundlers = { esbuild, webpack, rollup, vite, worker };
const wanted = JSON.parse(readFileSync(join(here, "bundles.json"), "utf8"));
for (const { name, bundler, entry, format } of wanted) {
  await bundlers[bundler](name, entry, format);
  console.log(`bundled ${name}`);
}
