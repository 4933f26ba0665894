// Puts the web edition together from the emscripten build: the module beside its wasm
// and declaration in build-web/, the npm package (packed with npm pack), and the site.
// Usage: node web/assemble.mjs BUILD_DIR VERSION
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { copyFileSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { dirname, extname, join, relative } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import zlib, { brotliCompressSync, gzipSync } from "node:zlib";
import { withoutComments } from "./comments.mjs";

const [out, version] = process.argv.slice(2);
const web = dirname(fileURLToPath(import.meta.url));
const root = join(web, "..");
// The emscripten glue with the API (web/api.js), and the wasm; each entry of the package
// is the two with its own load() after them (web/entries/).
const glue = withoutExportWrappers(readFileSync(join(out, "cmake", "quendrel.mjs"), "utf8"));
const wasm = readFileSync(join(out, "cmake", "quendrel.wasm"));
// Emscripten wraps each export of the wasm in a function of the glue that looks it up at
// its first call: 57 of them, 8.5 KB of the 10 KB of glue once minified. The module
// calls them only once the wasm is in, so the glue sets them then, when it receives the
// instance, one plain assignment each (4 KB less in all); a wrapper the glue itself calls
// stays. Assignments by name, not a loop over a list of names: properties added by
// computed keys would turn the module object into a dictionary, and every call into the
// wasm would look its function up the slow way. Where the glue is not as this emscripten
// writes it, it is left whole.
function withoutExportWrappers(code) {
  const wrapper =
    /var (\w+)=Module\["\1"\]=function\(\)\{return\(\1=Module\["\1"\]=Module\["asm"\]\["([\w$]+)"\]\)\.apply\(null,arguments\)\};/g;
  const received =
    'function receiveInstance(instance,module){var exports=instance.exports;Module["asm"]=exports;';
  let rest = code;
  const names = [];
  for (const [whole, name, short] of code.matchAll(wrapper)) {
    const without = rest.replace(whole, "");
    // Used where no property of that name is meant (the module's own calls are ones).
    if (!new RegExp(`(?<![\\w$."])${name}(?![\\w$])`).test(without)) {
      rest = without;
      names.push([name, short]);
    }
  }
  if (names.length === 0 || rest.split(received).length !== 2) {
    console.warn("web: the glue is not as expected: its export wrappers are left in");
    return code;
  }
  const assignments = names.map(([name, short]) => `Module["${name}"]=exports["${short}"];`);
  return rest.replace(received, () => received + assignments.join(""));
}
const entry = (name) => readFileSync(join(web, "entries", `${name}.js`), "utf8");
// What ships is minified by esbuild (the one the web tests pin, installed by make deps):
// 23 KB of the module's 50 KB are comments, indentation and long local names. Without
// esbuild, the lines that hold only a comment are left out, found by a parser
// (web/comments.mjs), and the build says so.
const esbuild = await import(
  pathToFileURL(join(root, "tests", "web", "bundlers", "node_modules", "esbuild", "lib", "main.js"))
    .href
).catch(() => null);
if (esbuild === null) {
  console.warn(
    "web: esbuild is not installed (make deps installs it): the module ships " +
      "unminified, some 23 KB larger",
  );
}
const shipped = (code) =>
  esbuild !== null
    ? esbuild.transformSync(code, { minify: true, format: "esm", logLevel: "warning" }).code
    : withoutComments(code);
const entries = {
  "quendrel.mjs": shipped(glue + entry("browser")),
  "quendrel.node.mjs": shipped(glue + entry("node")),
  "quendrel.inline.mjs": shipped(glue + entry("inline")).replace(
    "@WASM_BASE64@",
    wasm.toString("base64"),
  ),
};
for (const [file, text] of Object.entries(entries)) writeFileSync(join(out, file), text);
copyFileSync(join(out, "cmake", "quendrel.wasm"), join(out, "quendrel.wasm"));
// require()'s entry, which imports Node's.
copyFileSync(join(web, "entries", "node.cjs"), join(out, "quendrel.node.cjs"));
// The declaration, with the kinds' names as the engine's registry gives them.
const { load } = await import(pathToFileURL(join(out, "quendrel.node.mjs")));
const kindNames = (await load()).kinds.map(({ name }) => JSON.stringify(name));
const union = [[]];
for (const name of kindNames) {
  if (`  | ${[...union.at(-1), name].join(" | ")}`.length > 92) union.push([]);
  union.at(-1).push(name);
}
writeFileSync(
  join(out, "quendrel.d.ts"),
  readFileSync(join(web, "quendrel.d.ts"), "utf8").replace(
    '= "@KIND_NAMES@"',
    "=" + union.map((line) => `\n  | ${line.join(" | ")}`).join(""),
  ),
);
// The same declaration for require(): TypeScript reads a .d.ts beside an ES package as an
// ES module's, which a CommonJS program cannot import.
copyFileSync(join(out, "quendrel.d.ts"), join(out, "quendrel.d.cts"));
// The page needs the browser's entry only.
const moduleFiles = ["quendrel.mjs", "quendrel.wasm"];
const packageFiles = [
  ...Object.keys(entries),
  "quendrel.node.cjs",
  "quendrel.wasm",
  "quendrel.d.ts",
  "quendrel.d.cts",
];

// The package, packed into build-web/quendrel-VERSION.tgz.
const pkg = join(out, "package");
rmSync(pkg, { recursive: true, force: true });
mkdirSync(pkg);
for (const file of packageFiles) copyFileSync(join(out, file), join(pkg, file));
copyFileSync(join(root, "LICENSE"), join(pkg, "LICENSE"));
copyFileSync(join(web, "package-readme.md"), join(pkg, "README.md"));
writeFileSync(
  join(pkg, "package.json"),
  readFileSync(join(web, "package.json.in"), "utf8").replace("@VERSION@", version),
);
execFileSync("npm", ["pack", "--silent", "--pack-destination", ".."], {
  cwd: pkg,
  stdio: ["ignore", "ignore", "inherit"],
  env: { ...process.env, npm_config_update_notifier: "false", npm_config_fund: "false" },
});

// The site: the page's own files, the module, and the icons.
const site = join(out, "site");
rmSync(site, { recursive: true, force: true });
mkdirSync(join(site, "icons"), { recursive: true });
for (const file of moduleFiles) copyFileSync(join(out, file), join(site, file));
// The page's own modules go out as one: app.js with everything it imports but the module
// (which the import worker shares), bundled and minified by the same esbuild, so that a
// first visit fetches two modules, not eleven, and parses half the bytes. The sources stay
// as they are, for reading and for the Node tests. The page's classic script, the import
// worker, the store (which a browser test imports alone) and the styles are minified
// each; the service worker goes out as written, its build named on a line of its own
// (the tests of updates make a new build by renaming it there).
// Without esbuild the files go out as they are, each preloaded.
const own = readdirSync(join(web, "site"));
const bundled = new Set();
if (esbuild !== null) {
  const external = {
    name: "the module stays its own file",
    setup(build) {
      build.onResolve({ filter: /^\.\/quendrel\.mjs$/ }, () => ({
        path: "./quendrel.mjs",
        external: true,
      }));
    },
  };
  const { outputFiles, metafile } = await esbuild.build({
    entryPoints: [join(web, "site", "app.js")],
    bundle: true,
    format: "esm",
    minify: true,
    write: false,
    metafile: true,
    outfile: join(site, "app.js"),
    plugins: [external],
    logLevel: "warning",
  });
  writeFileSync(join(site, "app.js"), outputFiles[0].contents);
  for (const input of Object.keys(metafile.inputs)) bundled.add(input.split("/").at(-1));
}
const minified = {
  ".js": "js",
  ".css": "css",
};
for (const file of own) {
  if (file === "app.js" && bundled.size > 0) continue;
  if (bundled.has(file) && file !== "store.js") continue;
  const source = readFileSync(join(web, "site", file), "utf8");
  let text = source;
  if (esbuild !== null && minified[extname(file)] && file !== "sw.js") {
    text = esbuild.transformSync(source, {
      minify: true,
      loader: minified[extname(file)],
      format: file === "boot.js" ? undefined : "esm",
      logLevel: "warning",
    }).code;
  } else if (file === "index.html" && bundled.size > 0) {
    // The modules in the bundle are no longer fetched: their preloads go.
    text = source.replace(/<link rel="modulepreload" href="([^"]+)">\n/g, (link, href) =>
      bundled.has(href) && href !== "app.js" ? "" : link,
    );
  }
  writeFileSync(join(site, file), text);
}
for (const size of [32, 128, 256]) {
  copyFileSync(
    join(root, "packaging", "icons", `quendrel-${size}.png`),
    join(site, "icons", `quendrel-${size}.png`),
  );
}
copyFileSync(join(root, "packaging", "icons", "quendrel.svg"), join(site, "icons", "quendrel.svg"));

// The service worker keeps every file of the site; its cache is named after their
// contents, so a new build replaces the old cache and an unchanged one keeps it.
const files = [];
const walk = (dir) => {
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) walk(path);
    else if (entry.name !== "sw.js") files.push(relative(site, path).split("\\").join("/"));
  }
};
walk(site);
files.sort();
const hash = createHash("sha256");
for (const file of files) hash.update(file).update(readFileSync(join(site, file)));
const worker = readFileSync(join(web, "site", "sw.js"), "utf8")
  .replace('"@CACHE@"', JSON.stringify(`quendrel-${version}-${hash.digest("hex").slice(0, 12)}`))
  .replace('["@FILES@"]', JSON.stringify(["./", ...files.filter((f) => f !== "index.html")]));
writeFileSync(join(site, "sw.js"), worker);

// Precompressed copies of every file that compresses (not the icons' PNG), beside it:
// FILE.gz and FILE.br, which `make web-serve` sends to a browser that takes them and
// docs/web.md tells other hosts how to send. Node's zlib writes both, gzip at its best
// level and brotli at its best quality, so no other tool is needed. Written last, so that
// neither the service worker's list nor its cache's name holds them.
const compressible = new Set([
  ".html",
  ".js",
  ".mjs",
  ".css",
  ".wasm",
  ".svg",
  ".webmanifest",
  ".json",
]);
const written = [];
const compressAll = (dir) => {
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) compressAll(path);
    else if (compressible.has(extname(entry.name))) written.push(path);
  }
};
compressAll(site);
for (const path of written) {
  const bytes = readFileSync(path);
  const copies = {
    ".gz": gzipSync(bytes, { level: zlib.constants.Z_BEST_COMPRESSION }),
    ".br": brotliCompressSync(bytes, {
      params: {
        [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
        [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
      },
    }),
  };
  for (const [suffix, copy] of Object.entries(copies)) {
    if (copy.length < bytes.length) writeFileSync(path + suffix, copy);
  }
}
console.log(`web: ${out}/quendrel.mjs, ${out}/quendrel-${version}.tgz, ${out}/site/`);
