// Where the module's bytes go: the wasm's sections, its code summed by function and by
// source area (engine, encounters, record, session, shaping, odds, messages, house,
// evening, the binding, libc++, libc, ...), and its data section by what the bytes are
// (texts found in which sources, tables, zeros). Not a test: it prints the figures for
// docs/web.md.
//
// It needs a wasm that kept its function names, which the shipped one does not; build a
// copy in a folder of its own (the same flags, the names section added; the code is the
// same within a few bytes):
//   NODE_PATH=/usr/share/nodejs emcmake cmake -G Ninja -S web -B build-web-names/cmake \
//     -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs
//   NODE_PATH=/usr/share/nodejs cmake --build build-web-names/cmake -j4 --target quendrel
//   node bench/web/wasm_breakdown.mjs build-web-names/cmake
// A function's area is the source file that defines it, found by llvm-nm-14 in that
// folder's objects and in emscripten's system libraries; a template several areas
// instantiate is "shared". Options: --top N (the largest functions listed, 40 by
// default), --objects DIR (where the objects are, when the wasm is given as a file),
// --area NAME (every function of one area), --files (by source file too),
// --json (all of it, for a script).
import { execFileSync } from "node:child_process";
import { existsSync, readFileSync, readdirSync, statSync } from "node:fs";
import { basename, join, relative, resolve } from "node:path";

const root = resolve(new URL("../..", import.meta.url).pathname);
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  if (at < 0) return fallback;
  const [value] = args.splice(at, 2).slice(1);
  return value;
};
const flag = (name) => {
  const at = args.indexOf(name);
  if (at >= 0) args.splice(at, 1);
  return at >= 0;
};
const top = Number(option("--top", "40"));
const oneArea = option("--area", null);
const byFile = flag("--files");
const asJson = flag("--json");
const buildDir = resolve(args[0] ?? "build-web-names/cmake");
const wasmPath = statSync(buildDir).isDirectory() ? join(buildDir, "quendrel.wasm") : buildDir;
const objectsDir = resolve(
  option("--objects", null) ?? (statSync(buildDir).isDirectory() ? buildDir : join(buildDir, "..")),
);
const nm = process.env.LLVM_NM ?? "llvm-nm-14";
const cxxfilt = process.env.LLVM_CXXFILT ?? "llvm-cxxfilt-14";
const sysroot = "/usr/share/emscripten/cache/sysroot/lib/wasm32-emscripten/lto";

// --- The wasm itself ---------------------------------------------------------------------

const bytes = readFileSync(wasmPath);
let at = 0;
const u32 = () => {
  let value = 0;
  let shift = 0;
  for (;;) {
    const byte = bytes[at++];
    value += (byte & 0x7f) * 2 ** shift;
    if (byte < 0x80) return value;
    shift += 7;
  }
};
const text = () => {
  const length = u32();
  const value = bytes.toString("utf8", at, at + length);
  at += length;
  return value;
};
const limits = () => {
  const flags = bytes[at++];
  u32();
  if (flags & 1) u32();
};

const sectionNames = [
  "custom",
  "type",
  "import",
  "function",
  "table",
  "memory",
  "global",
  "export",
  "start",
  "element",
  "code",
  "data",
  "datacount",
  "tag",
];
const sections = [];
let importedFunctions = 0;
const bodies = []; // [{ index, size }]: each function's entry in the code section
const segments = []; // [{ offset, data }]
const names = new Map(); // function index -> name
const segmentNames = [];
at = 8;
while (at < bytes.length) {
  const id = bytes[at++];
  const size = u32();
  const start = at;
  const end = at + size;
  let name = sectionNames[id] ?? `section ${id}`;
  if (id === 0) {
    name = text();
    if (name === "name") {
      while (at < end) {
        const sub = bytes[at++];
        const subEnd = u32() + at;
        if (sub === 1 || sub === 9) {
          for (let count = u32(); count > 0; --count) {
            const index = u32();
            (sub === 1 ? names : { set: (i, n) => (segmentNames[i] = n) }).set(index, text());
          }
        }
        at = subEnd;
      }
    }
  } else if (id === 2) {
    for (let count = u32(); count > 0; --count) {
      text();
      text();
      const kind = bytes[at++];
      if (kind === 0) {
        u32();
        ++importedFunctions;
      } else if (kind === 1) {
        ++at;
        limits();
      } else if (kind === 2) limits();
      else if (kind === 3) at += 2;
      else if (kind === 4) {
        ++at;
        u32();
      }
    }
  } else if (id === 10) {
    const count = u32();
    for (let i = 0; i < count; ++i) {
      const entryStart = at;
      const bodySize = u32();
      at += bodySize;
      bodies.push({ index: importedFunctions + i, size: at - entryStart });
    }
  } else if (id === 11) {
    for (let count = u32(); count > 0; --count) {
      const mode = u32();
      if (mode === 2) u32();
      let offset = null;
      if (mode !== 1) {
        // i32.const N end
        ++at;
        let value = 0;
        let shift = 0;
        for (;;) {
          const byte = bytes[at++];
          value |= (byte & 0x7f) << shift;
          shift += 7;
          if (byte < 0x80) break;
        }
        ++at;
        offset = value;
      }
      const length = u32();
      segments.push({ offset, data: bytes.subarray(at, at + length) });
      at += length;
    }
  }
  sections.push({ id, name, size: end - start });
  at = end;
}

// The names section writes some characters as \XX; the rest of the tools write them plain.
const plain = (name) =>
  name.replace(/\\([0-9a-f]{2})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16)));

// --- Where each name is defined --------------------------------------------------------

const walk = (dir, found = []) => {
  for (const entry of readdirSync(dir)) {
    const path = join(dir, entry);
    if (statSync(path).isDirectory()) walk(path, found);
    else if (/\.(a|o)$/.test(entry)) found.push(path);
  }
  return found;
};
function walkHeaders(dir, found = []) {
  for (const entry of readdirSync(dir)) {
    const path = join(dir, entry);
    if (statSync(path).isDirectory()) walkHeaders(path, found);
    else if (entry.endsWith(".hpp")) found.push(path);
  }
  return found;
}
// Our source files by area; a file not listed takes its folder's name.
const fileAreas = {
  "session/messages.cpp": "messages",
  "session/kind_asked.cpp": "messages",
  "session/odds.cpp": "odds",
  "session/shaper.cpp": "shaping",
  "web/binding.cpp": "binding",
  "web/evening_binding.cpp": "binding (evening)",
  "web/house_binding.cpp": "binding (house)",
};
const systemAreas = [
  [/^libc\+\+abi/, "libc++abi"],
  [/^libc\+\+/, "libc++"],
  [/^libc\.a/, "libc"],
  [/^libemmalloc/, "malloc"],
  [/^libcompiler_rt/, "compiler-rt"],
  [/^libunwind/, "unwind"],
];
// "engine/libquendrel_engine.a:dice.cpp.o" or "CMakeFiles/quendrel.dir/binding.cpp.o".
const sourceOf = (member) => {
  const [archive, object] = member.split(":");
  const folder = archive.startsWith("CMakeFiles/") ? "web" : archive.split("/")[0];
  return `${folder}/${basename(object ?? archive).replace(/\.o$/, "")}`;
};
const areaOfSource = (source) => fileAreas[source] ?? source.split("/")[0];

const definitions = new Map(); // mangled name -> Set of sources
const define = (output, toSource) => {
  for (const line of output.split("\n")) {
    const match = /^(.*): \S+ ([TtWwDdVvRrBb]) (\S+)$/.exec(line);
    if (!match) continue;
    const [, member, type, symbol] = match;
    if (!/[TtWw]/.test(type)) continue;
    if (!definitions.has(symbol)) definitions.set(symbol, new Set());
    definitions.get(symbol).add(toSource(member));
  }
};
const run = (command, commandArgs, input) =>
  execFileSync(command, commandArgs, {
    cwd: objectsDir,
    input,
    maxBuffer: 1 << 28,
    stdio: ["pipe", "pipe", "ignore"],
  }).toString();
let attributed = true;
try {
  const ours = walk(objectsDir)
    .map((path) => relative(objectsDir, path))
    .filter((path) => !path.startsWith("CMakeFiles/") || path.includes("quendrel.dir"));
  define(run(nm, ["--defined-only", "-A", ...ours]), sourceOf);
  if (existsSync(sysroot)) {
    for (const library of readdirSync(sysroot)) {
      const area = systemAreas.find(([pattern]) => pattern.test(library));
      if (!area || /-(mt|noexcept|debug|asan|optz)|memvalidate|verbose|tracing/.test(library)) {
        continue;
      }
      if (/^lib(c\+\+|c\+\+abi|unwind)\.a$/.test(library)) continue; // the -except ones link
      const output = run(nm, ["--defined-only", "-A", join(sysroot, library)]);
      define(output, () => `${area[1]}/${library}`);
    }
  }
} catch (error) {
  attributed = false;
  console.warn(`wasm_breakdown: no attribution by object (${error.message.split("\n")[0]})`);
}
// Demangled, as the names section writes them; ".llvm.N" suffixes of LTO's promoted
// locals dropped on both sides.
const bare = (name) => name.replace(/( \(\.llvm\.\d+\)|\.llvm\.\d+)$/, "");
const byName = new Map();
if (attributed && definitions.size > 0) {
  const mangled = [...definitions.keys()];
  const demangled = run(cxxfilt, [], mangled.join("\n")).split("\n");
  mangled.forEach((symbol, i) => {
    for (const key of [symbol, demangled[i]]) {
      const name = bare(key ?? "");
      if (!byName.has(name)) byName.set(name, new Set());
      for (const source of definitions.get(symbol)) byName.get(name).add(source);
    }
  });
}

const isLibraryTemplate = (name) => /^(void |bool |[\w:<>, *&]+ )?std::/.test(name);
// One function's area: where its name is defined; a name binaryen made (a merged
// function, an outlined piece) goes with the name it was made from.
const classify = (rawName) => {
  const name = bare(
    plain(rawName)
      .replace(/^byn\$mgfn-shared\$/, "")
      .replace(/\.\d+$/, ""),
  );
  // The JSON library is the evening reader's, wherever its templates were instantiated.
  if (/^nlohmann::|nlohmann::json_abi/.test(name) && !/^quendrel::/.test(name)) {
    return { area: "evening (JSON library)", source: "evening (JSON library)" };
  }
  const sources = byName.get(name);
  if (sources && sources.size > 0) {
    // A binding's part goes with what it binds where the two share a template.
    let areas = new Set([...sources].map(areaOfSource));
    if (areas.size > 1)
      areas = new Set([...areas].map((a) => a.replace(/^binding \((.*)\)$/, "$1")));
    if (areas.size === 1) {
      const [area] = areas;
      const source = sources.size === 1 ? [...sources][0] : `${area} (several files)`;
      return { area, source };
    }
    const system = [...areas].find((area) => systemAreas.some(([, a]) => a === area));
    if (system) return { area: system, source: `${system} (and headers)` };
    return { area: "shared", source: [...areas].sort().join(", ") };
  }
  if (/^quendrel_/.test(name)) return { area: "binding", source: "web (an export)" };
  if (/^(std::|__cxa|__cxx|__gxx|_Unwind)/.test(name)) {
    return { area: "libc++", source: "libc++ (unattributed)" };
  }
  return { area: "unattributed", source: "unattributed" };
};

const functions = bodies.map(({ index, size }) => {
  const name = plain(names.get(index) ?? `function ${index}`);
  const { area, source } = classify(names.get(index) ?? "");
  return { name, size, area, source, template: isLibraryTemplate(name) };
});

// --- The data section ------------------------------------------------------------------

// Texts: runs of printable bytes (and UTF-8) that end in a NUL. Each is looked for in the
// sources of every area, so that the encounter texts show apart from the messages.
const sourceTexts = [];
for (const folder of ["engine", "encounters", "record", "session", "house", "evening", "web"]) {
  const visit = (dir) => {
    for (const entry of readdirSync(dir)) {
      const path = join(dir, entry);
      if (statSync(path).isDirectory()) {
        if (!["node_modules", "site", "tooling", "entries"].includes(entry)) visit(path);
      } else if (/\.(cpp|h)$/.test(entry)) {
        const source = `${folder}/${entry.replace(/\.(cpp|h)$/, ".cpp")}`;
        sourceTexts.push({
          source: relative(root, path),
          area: areaOfSource(source),
          text: readFileSync(path, "utf8"),
        });
      }
    }
  };
  visit(join(root, folder));
}
const nlohmannDir = "/usr/include/nlohmann";
const nlohmann = existsSync(nlohmannDir)
  ? walkHeaders(nlohmannDir)
      .map((path) => readFileSync(path, "utf8"))
      .join("\n")
  : "";
const dataAreas = new Map(); // area -> { bytes, texts }
const addData = (area, size) => {
  const entry = dataAreas.get(area) ?? { bytes: 0, texts: 0 };
  entry.bytes += size;
  entry.texts += 1;
  dataAreas.set(area, entry);
};
// A piece of text as a C++ source writes it: quotes and backslashes escaped, a newline
// as \n. Looked up by a piece of up to 40 characters without a line end in it.
const probe = (value) => {
  const pieces = value.split("\n").filter((piece) => piece.length >= 4);
  const longest = pieces.sort((a, b) => b.length - a.length)[0] ?? value;
  return longest.slice(0, 40).replace(/\\/g, "\\\\").replace(/"/g, '\\"');
};
let zeros = 0; // of the bytes that are not texts
let textBytes = 0;
let otherBytes = 0;
const texts = [];
for (const { data } of segments) {
  let i = 0;
  while (i < data.length) {
    if (data[i] === 0) {
      ++zeros;
      ++i;
      continue;
    }
    let j = i;
    while (j < data.length && (data[j] >= 0x20 || data[j] === 0x0a || data[j] === 0x09)) ++j;
    if (j < data.length && data[j] === 0 && j - i >= 3) {
      const value = data.toString("utf8", i, j);
      texts.push({ value, size: j - i + 1 });
      textBytes += j - i + 1;
      i = j + 1;
    } else {
      ++otherBytes;
      ++i;
    }
  }
}
const textWhere = new Map();
for (const { value, size } of texts) {
  const key = probe(value);
  let area = "texts found in no source";
  const hit = sourceTexts.find(({ text: t }) => t.includes(key));
  if (hit) area = `texts of ${hit.area}`;
  else if (nlohmann.includes(key)) area = "texts of evening (JSON library)";
  else if (/^N?St3__2|^N\d+[a-z_]|^St\d|^\d+[A-Za-z_]/.test(value)) {
    area = "type names (RTTI)";
  }
  addData(area, size);
  if (!textWhere.has(area)) textWhere.set(area, []);
  textWhere.get(area).push({ value, size });
}

// --- The report ------------------------------------------------------------------------

const sum = (list) => list.reduce((total, f) => total + f.size, 0);
const group = (key) => {
  const groups = new Map();
  for (const f of functions) {
    const name = key(f);
    const entry = groups.get(name) ?? { size: 0, count: 0, template: 0 };
    entry.size += f.size;
    entry.count += 1;
    if (f.template) entry.template += f.size;
    groups.set(name, entry);
  }
  return [...groups].sort((a, b) => b[1].size - a[1].size);
};
const codeSize = sections.find((s) => s.id === 10)?.size ?? 0;
const dataSize = sections.find((s) => s.id === 11)?.size ?? 0;
if (asJson) {
  console.log(
    JSON.stringify({
      file: wasmPath,
      size: bytes.length,
      sections,
      areas: Object.fromEntries(group((f) => f.area)),
      functions,
      data: Object.fromEntries(dataAreas),
      zeros,
      otherBytes,
    }),
  );
  process.exit(0);
}
const kb = (n) => `${(n / 1024).toFixed(1)} KB`.padStart(9);
const share = (n, of) => `${((100 * n) / of).toFixed(1)}%`.padStart(6);
console.log(
  `${relative(process.cwd(), wasmPath)}: ${bytes.length} bytes (${kb(bytes.length).trim()})`,
);
console.log("\nsections:");
for (const s of sections)
  console.log(`  ${s.name.padEnd(12)}${kb(s.size)} ${String(s.size).padStart(8)} B`);
console.log(
  `\ncode by area (${functions.length} functions, ${kb(sum(functions)).trim()}; ` +
    `"of which std::" is libc++'s templates instantiated there):`,
);
for (const [area, { size, count, template }] of group((f) => f.area)) {
  const std = template > 0 ? `, of which std:: ${kb(template).trim()}` : "";
  console.log(`  ${area.padEnd(24)}${kb(size)} ${share(size, codeSize)}  ${count} functions${std}`);
}
if (byFile) {
  console.log("\ncode by source file:");
  for (const [source, { size, count }] of group((f) => f.source)) {
    console.log(`  ${source.padEnd(48)}${kb(size)} ${share(size, codeSize)}  ${count}`);
  }
}
const shown = oneArea ? functions.filter((f) => f.area === oneArea) : functions;
console.log(oneArea ? `\nthe functions of ${oneArea}:` : `\nthe ${top} largest functions:`);
for (const f of [...shown].sort((a, b) => b.size - a.size).slice(0, oneArea ? Infinity : top)) {
  const name = f.name.length > 110 ? `${f.name.slice(0, 107)}...` : f.name;
  console.log(`  ${String(f.size).padStart(6)}  ${f.area.padEnd(22)} ${name}`);
}
console.log(
  `\ndata: ${kb(dataSize).trim()} in ${segments.length} segments; texts ending in a NUL ` +
    `${kb(textBytes).trim()}; the rest, tables, pointers and numbers, ` +
    `${kb(zeros + otherBytes).trim()}, of which zero bytes ${kb(zeros).trim()}:`,
);
for (const [area, { bytes: size, texts: count }] of [...dataAreas].sort(
  (a, b) => b[1].bytes - a[1].bytes,
)) {
  console.log(`  ${area.padEnd(36)}${kb(size)} ${share(size, dataSize)}  ${count} texts`);
}
const unknown = (textWhere.get("texts found in no source") ?? []).sort((a, b) => b.size - a.size);
if (unknown.length > 0) {
  console.log("  the longest texts found in no source:");
  for (const { value } of unknown.slice(0, 8))
    console.log(`    ${JSON.stringify(value.slice(0, 100))}`);
}
