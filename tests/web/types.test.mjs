// The package's declaration under `tsc --strict`, as a program in TypeScript sees it
// through the package's exports: what a program writes compiles, and a value that is no
// item, a key no call takes or an argument of the wrong type does not; with the lib of
// target es2022 alone, and from a CommonJS project (module node16), it compiles too,
// without skipLibCheck. The compiler is the one pinned in
// tests/web/bundlers/package-lock.json. Run by `make test`.
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import {
  copyFileSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  rmSync,
  writeFileSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { roller, root, web } from "./paths.mjs";

const fixtures = join(root, "tests", "web", "bundlers", "types");
const tsc = join(root, "tests", "web", "bundlers", "node_modules", "typescript", "bin", "tsc");

// A project of each module type, with the package installed from its archive.
const folders = {};

before(() => {
  assert.ok(existsSync(tsc), `${tsc} is missing: run scripts/install-deps.sh`);
  const version = JSON.parse(readFileSync(join(web, "package", "package.json"), "utf8")).version;
  for (const type of ["module", "commonjs"]) {
    const folder = mkdtempSync(join(tmpdir(), `quendrel-types-${type}-`));
    const installed = join(folder, "node_modules", "quendrel");
    mkdirSync(installed, { recursive: true });
    execFileSync("tar", [
      "-xzf",
      join(web, `quendrel-${version}.tgz`),
      "-C",
      installed,
      "--strip-components=1",
    ]);
    writeFileSync(join(folder, "package.json"), `{ "type": "${type}" }\n`);
    for (const file of ["good.ts", "bad.ts", "plain.ts"]) {
      copyFileSync(join(fixtures, file), join(folder, file));
    }
    folders[type] = folder;
  }
});

after(() => {
  for (const folder of Object.values(folders)) rmSync(folder, { recursive: true, force: true });
});

const esm = ["--module", "nodenext", "--moduleResolution", "nodenext"];
const disposable = ["--lib", "es2022,dom,esnext.disposable"];

// The compiler's errors for one file, as "LINE: TEXT"; `--noEmit` unless told otherwise.
function errors(file, { type = "module", flags = [...esm, ...disposable], emit = false } = {}) {
  const run = spawnSync(
    "node",
    [tsc, "--strict", ...(emit ? [] : ["--noEmit"]), "--target", "es2022", ...flags, file],
    { cwd: folders[type], encoding: "utf8" },
  );
  assert.equal(run.error, undefined);
  const found = [...run.stdout.matchAll(/^[^(\n]+\(([0-9]+),[0-9]+\): error (.*)$/gm)];
  assert.equal(run.status === 0, found.length === 0, run.stdout + run.stderr);
  return found.map(([, line, text]) => `${line}: ${text}`);
}

test("what a program writes compiles under --strict", () => {
  assert.deepEqual(errors("good.ts"), []);
});

test("a wrong value, key or argument is a compile error, on its own line", () => {
  const marked = readFileSync(join(fixtures, "bad.ts"), "utf8")
    .split("\n")
    .flatMap((line, i) => (line.endsWith("// refused") ? [String(i + 1)] : []));
  assert.ok(marked.length >= 10);
  const found = errors("bad.ts");
  assert.deepEqual(
    [...new Set(found.map((error) => error.split(":")[0]))],
    marked,
    found.join("\n"),
  );
  assert.match(found.join("\n"), /"castle"/);
});

test("with target es2022's own lib, no skipLibCheck, the declaration compiles", () => {
  for (const flags of [
    esm,
    ["--module", "node16"],
    ["--module", "es2022", "--moduleResolution", "bundler"],
  ]) {
    assert.deepEqual(errors("plain.ts", { flags }), [], flags.join(" "));
  }
});

test("from a CommonJS project with module node16 it compiles, and the program runs", () => {
  assert.deepEqual(
    errors("plain.ts", { type: "commonjs", flags: ["--module", "node16"], emit: true }),
    [],
  );
  const [line, refused] = execFileSync("node", ["plain.js"], {
    cwd: folders.commonjs,
    encoding: "utf8",
  })
    .trimEnd()
    .split("\n");
  assert.equal(
    line,
    execFileSync(
      roller,
      ["--seed", "5", "--setting", "poor", "--street", "main", "--light", "day", "--json"],
      { encoding: "utf8" },
    ).trimEnd(),
  );
  assert.equal(refused, "true");
});
