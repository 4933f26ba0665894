// Builds the virtual-tabletop integrations from the published npm package, as an outside
// developer would: the package is unpacked from its tarball (build-web/quendrel-V.tgz)
// and its files are used as they are.
//   node integrations/build.mjs foundry WEB OUT [RELEASE_URL]
//     OUT/quendrel/ (the module's folder), OUT/quendrel-foundry-V.zip and OUT/module.json;
//     with RELEASE_URL (https, where module.json and the zip will be published) the
//     manifest names them there, so Foundry can install and update by manifest URL.
//   node integrations/build.mjs owlbear WEB OUT
//     OUT/ (a static folder: manifest.json, the popover page, its bundled script, icon).
// Each is type-checked with tsc first; a type error fails the build.
import { execFileSync } from "node:child_process";
import {
  cpSync, existsSync, mkdirSync, readFileSync, readdirSync, rmSync, statSync, symlinkSync, writeFileSync,
} from "node:fs";
import { createRequire } from "node:module";
import { dirname, join, relative, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { crc32, deflateRawSync } from "node:zlib";

const here = dirname(fileURLToPath(import.meta.url));
const usage = "usage: node integrations/build.mjs foundry|owlbear WEB OUT [RELEASE_URL]";
const [what, webArg, outArg, releaseURL = "", ...extra] = process.argv.slice(2);
const fail = (message) => {
  console.error(`build.mjs: ${message}`);
  process.exit(2);
};
if (!["foundry", "owlbear"].includes(what) || !webArg || !outArg || extra.length) fail(usage);
if (!existsSync(join(here, "node_modules", ".quendrel-lock"))) {
  fail("the integrations' npm packages are not installed: run scripts/install-deps.sh");
}
// Checked before anything is written: a release address is where Foundry will fetch
// from, so only an https address of a folder.
if (releaseURL !== "") {
  if (what !== "foundry") fail(usage);
  let url;
  try {
    url = new URL(releaseURL);
  } catch {
    fail(`RELEASE_URL is not an address: '${releaseURL}'`);
  }
  if (url.protocol !== "https:" || url.search || url.hash || url.username || url.password) {
    fail(`RELEASE_URL must be an https address of a folder, not '${releaseURL}'`);
  }
}
const web = resolve(webArg);
const out = resolve(outArg);
const require = createRequire(join(here, "package.json"));

// The package, unpacked from the tarball `make web` packed.
const { version } = JSON.parse(readFileSync(join(web, "package", "package.json"), "utf8"));
const tarball = join(web, `quendrel-${version}.tgz`);
if (!existsSync(tarball)) fail(`${tarball} is missing: run make web first`);
rmSync(out, { recursive: true, force: true });
const pkg = join(out, "node_modules", "quendrel");
mkdirSync(pkg, { recursive: true });
execFileSync("tar", ["-xzf", tarball, "-C", pkg, "--strip-components=1"]);

// tsc on the sources, with the package's declaration beside its module where the sources
// import it ("./quendrel.mjs"): a tsconfig in OUT that extends the source folder's.
function typeCheck(folder, extraRoots = []) {
  const types = join(out, "types");
  mkdirSync(types, { recursive: true });
  cpSync(join(pkg, "quendrel.d.ts"), join(types, "quendrel.d.mts"));
  const config = join(out, "tsconfig.json");
  // The pinned types, found from OUT as from the sources.
  for (const name of ["fvtt-types", "@owlbear-rodeo"]) {
    symlinkSync(join(here, "node_modules", name), join(out, "node_modules", name));
  }
  const source = join(here, folder);
  writeFileSync(config, JSON.stringify({
    extends: relative(out, join(source, "tsconfig.json")),
    compilerOptions: { rootDirs: [relative(out, source), "types", ...extraRoots] },
    include: [relative(out, source) + "/**/*"],
  }, null, 2));
  const tsc = require.resolve("typescript/bin/tsc");
  try {
    execFileSync("node", [tsc, "-p", config], { stdio: "inherit" });
  } catch {
    fail(`${folder}: tsc found errors (above)`);
  }
}

// A zip of a folder's files, stored with fixed times so the same files give the same zip.
function zip(folder, file) {
  const entries = [];
  const walk = (dir) => {
    for (const name of readdirSync(dir).sort()) {
      const path = join(dir, name);
      if (statSync(path).isDirectory()) walk(path);
      else entries.push([relative(folder, path).split("\\").join("/"), readFileSync(path)]);
    }
  };
  walk(folder);
  const parts = [];
  const central = [];
  let offset = 0;
  const DOS_TIME = 0;
  const DOS_DATE = (2020 - 1980) << 9 | 1 << 5 | 1;
  for (const [name, data] of entries) {
    const packed = deflateRawSync(data, { level: 9 });
    const nameBytes = Buffer.from(name, "utf8");
    const crc = crc32(data);
    const local = Buffer.alloc(30);
    local.writeUInt32LE(0x04034b50, 0);
    local.writeUInt16LE(20, 4);
    local.writeUInt16LE(0x0800, 6);  // names in UTF-8
    local.writeUInt16LE(8, 8);  // deflate
    local.writeUInt16LE(DOS_TIME, 10);
    local.writeUInt16LE(DOS_DATE, 12);
    local.writeUInt32LE(crc, 14);
    local.writeUInt32LE(packed.length, 18);
    local.writeUInt32LE(data.length, 22);
    local.writeUInt16LE(nameBytes.length, 26);
    const head = Buffer.alloc(46);
    head.writeUInt32LE(0x02014b50, 0);
    head.writeUInt16LE(0x0314, 4);  // made by: Unix
    head.writeUInt16LE(20, 6);
    head.writeUInt16LE(0x0800, 8);
    head.writeUInt16LE(8, 10);
    head.writeUInt16LE(DOS_TIME, 12);
    head.writeUInt16LE(DOS_DATE, 14);
    head.writeUInt32LE(crc, 16);
    head.writeUInt32LE(packed.length, 20);
    head.writeUInt32LE(data.length, 24);
    head.writeUInt16LE(nameBytes.length, 28);
    head.writeUInt32LE((0o100644 << 16) >>> 0, 38);
    head.writeUInt32LE(offset, 42);
    parts.push(local, nameBytes, packed);
    central.push(head, nameBytes);
    offset += local.length + nameBytes.length + packed.length;
  }
  const centralBytes = Buffer.concat(central);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(entries.length, 8);
  end.writeUInt16LE(entries.length, 10);
  end.writeUInt32LE(centralBytes.length, 12);
  end.writeUInt32LE(offset, 16);
  writeFileSync(file, Buffer.concat([...parts, centralBytes, end]));
}

// The page's files as `make web` lists them, without the precompressed copies.
function copySite(to) {
  const site = join(web, "site");
  cpSync(site, to, { recursive: true, filter: (path) => !/\.(gz|br)$/.test(path) });
}

function foundry() {
  typeCheck("foundry");
  const source = join(here, "foundry");
  const module = join(out, "quendrel");
  mkdirSync(module, { recursive: true });
  for (const file of ["quendrel.mjs", "quendrel.wasm", "LICENSE"]) {
    cpSync(join(pkg, file), join(module, file));
  }
  for (const file of ["quendrel-foundry.js", "quendrel-foundry.css"]) {
    cpSync(join(source, file), join(module, file));
  }
  copySite(join(module, "page"));
  const manifest = JSON.parse(readFileSync(join(source, "module.json"), "utf8"));
  manifest.version = version;
  const zipName = `quendrel-foundry-${version}.zip`;
  if (releaseURL !== "") {
    const base = releaseURL.endsWith("/") ? releaseURL : releaseURL + "/";
    manifest.manifest = new URL("module.json", base).href;
    manifest.download = new URL(zipName, base).href;
  }
  const json = JSON.stringify(manifest, null, 2) + "\n";
  writeFileSync(join(module, "module.json"), json);
  zip(module, join(out, zipName));
  writeFileSync(join(out, "module.json"), json);
  console.log(`foundry: ${relative(process.cwd(), join(out, zipName))}` +
    ` (${statSync(join(out, zipName)).size} bytes)` +
    (releaseURL ? `, manifest ${manifest.manifest}` : ", no manifest URL (give RELEASE_URL=https://...)"));
}

async function owlbear() {
  typeCheck("owlbear");
  const source = join(here, "owlbear");
  const site = join(out, "site");
  mkdirSync(site, { recursive: true });
  // The engine's files as the package has them, beside the bundle that loads them.
  for (const file of ["quendrel.mjs", "quendrel.wasm"]) cpSync(join(pkg, file), join(site, file));
  // The page's policy allows only its own scripts: the SDK goes inside each bundle; the
  // engine stays the package's own file beside them. SDK=FILE swaps the SDK for a
  // stand-in (the tests').
  const sdk = process.env.QUENDREL_OWLBEAR_SDK;
  await require("esbuild").build({
    entryPoints: [join(source, "popover.js"), join(source, "background.js")],
    bundle: true,
    format: "esm",
    outdir: site,
    external: ["./quendrel.mjs"],
    alias: sdk ? { "@owlbear-rodeo/sdk": resolve(sdk) } : {},
    logLevel: "warning",
    legalComments: "eof",
    minify: true,
  });
  for (const file of ["popover.html", "background.html", "popover.css", "icon.svg"]) {
    cpSync(join(source, file), join(site, file));
  }
  // The popover is made from the page's parts: its desk is styled by the page's sheet.
  cpSync(join(web, "site", "style.css"), join(site, "style.css"));
  const manifest = JSON.parse(readFileSync(join(source, "manifest.json"), "utf8"));
  manifest.version = version;
  writeFileSync(join(site, "manifest.json"), JSON.stringify(manifest, null, 2) + "\n");
  console.log(`owlbear: ${relative(process.cwd(), site)}/ (manifest.json, popover.html)`);
}

if (what === "foundry") foundry();
else await owlbear();
