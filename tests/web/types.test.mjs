// The package's declaration under `tsc --strict`, as a program in TypeScript sees it
// through the package's exports: what a program writes compiles, and a value that is no
// item, a key no call takes or an argument of the wrong type does not. The compiler is
// the one pinned in tests/web/bundlers/package-lock.json. Run by `make test`.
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
import { root, web } from "./paths.mjs";

const fixtures = join(root, "tests", "web", "bundlers", "types");
const tsc = join(root, "tests", "web", "bundlers", "node_modules", "typescript", "bin", "tsc");

let folder;

before(() => {
  assert.ok(existsSync(tsc), `${tsc} is missing: run scripts/install-deps.sh`);
  const version = JSON.parse(readFileSync(join(web, "package", "package.json"), "utf8")).version;
  folder = mkdtempSync(join(tmpdir(), "quendrel-types-"));
  const installed = join(folder, "node_modules", "quendrel");
  mkdirSync(installed, { recursive: true });
  execFileSync("tar", [
    "-xzf",
    join(web, `quendrel-${version}.tgz`),
    "-C",
    installed,
    "--strip-components=1",
  ]);
  writeFileSync(join(folder, "package.json"), '{ "type": "module" }\n');
  for (const file of ["good.ts", "bad.ts"]) copyFileSync(join(fixtures, file), join(folder, file));
});

after(() => rmSync(folder, { recursive: true, force: true }));

// The compiler's errors for one file, as "LINE: TEXT".
function errors(file) {
  const run = spawnSync(
    "node",
    [
      tsc,
      "--strict",
      "--noEmit",
      "--target",
      "es2022",
      "--module",
      "nodenext",
      "--moduleResolution",
      "nodenext",
      "--lib",
      "es2022,dom,esnext.disposable",
      file,
    ],
    { cwd: folder, encoding: "utf8" },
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
