// The documents' examples, run as written: every ```js block of the package README and of
// docs/web.md against the package installed from its archive, and every quendrel-roll
// command of the README's shell blocks against the build, after the README's PATH line.
// Of the shell blocks' other lines, each `make` target must be one, and each option the
// window is given one its --help lists; docs/web.md's policy header must be the page's. In one document the ```js
// blocks are one program read in order, so block N runs after the blocks before it; a
// ```js commonjs block runs on its own as a CommonJS file; a ```text output block right
// after a block is what that block prints; ```js no-run is not run (none is today).
// Run by `make test`.
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import {
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  rmSync,
  symlinkSync,
  writeFileSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { after, before, describe, test } from "node:test";
import { roller, root, web } from "./paths.mjs";

// A document's fenced blocks in order: the words after the fence, and the text.
function blocks(file) {
  const found = [];
  let open = null;
  for (const line of readFileSync(join(root, file), "utf8").split("\n")) {
    const fence = /^```(.*)$/.exec(line);
    if (open === null && fence) open = { info: fence[1].trim().split(/\s+/), lines: [] };
    else if (open !== null && line === "```") {
      found.push({ info: open.info, text: open.lines.join("\n") + "\n" });
      open = null;
    } else if (open !== null) open.lines.push(line);
  }
  assert.equal(open, null, `${file}: a block is not closed`);
  return found;
}

let folder;

before(() => {
  const version = JSON.parse(readFileSync(join(web, "package", "package.json"), "utf8")).version;
  folder = mkdtempSync(join(tmpdir(), "quendrel-docs-"));
  const installed = join(folder, "node_modules", "quendrel");
  mkdirSync(installed, { recursive: true });
  execFileSync("tar", [
    "-xzf",
    join(web, `quendrel-${version}.tgz`),
    "-C",
    installed,
    "--strip-components=1",
  ]);
});

after(() => rmSync(folder, { recursive: true, force: true }));

// Runs a program in the folder the package is installed in; gives what it printed.
function run(name, text) {
  writeFileSync(join(folder, name), text);
  const ran = spawnSync("node", [name], { cwd: folder, encoding: "utf8", timeout: 60000 });
  assert.equal(ran.status, 0, `${name} failed:\n${text}\n${ran.stdout}${ran.stderr}`);
  return ran.stdout;
}

for (const file of ["web/package-readme.md", "docs/web.md"]) {
  describe(file, () => {
    const all = blocks(file);
    let program = "";
    let printed = "";
    all.forEach(({ info, text }, i) => {
      if (info[0] !== "js" || info.includes("no-run")) return;
      const output = all[i + 1]?.info.join(" ") === "text output" ? all[i + 1].text : null;
      const name = `block-${i + 1}`;
      if (info.includes("commonjs")) {
        test(`block ${i + 1} (CommonJS) runs`, () => {
          const out = run(`${name}.cjs`, text);
          if (output !== null) assert.equal(out, output);
        });
        return;
      }
      // Each test holds the blocks before it, so that one failing names its block; what
      // the block prints is what the program prints after what the ones before it did.
      program += text;
      const upTo = program;
      test(`block ${i + 1} runs after the ones before it`, () => {
        const out = run(`${name}.mjs`, upTo);
        assert.ok(out.startsWith(printed), out);
        if (output !== null) assert.equal(out.slice(printed.length), output);
        printed = out;
      });
    });
  });
}

// The README's own line that puts the build on PATH, run where `build` is the build the
// tests are given and `docs` the clone's, and then each of its roller's commands as written.
test("the README's quendrel-roll commands run as shown after its PATH line", () => {
  const shell = blocks("README.md")
    .filter(({ info }) => info[0] === "sh")
    .flatMap(({ text }) => text.split("\n"));
  const path = shell.filter((line) => line.startsWith("export PATH="));
  const commands = shell.filter((line) => line.startsWith("quendrel-roll "));
  assert.equal(path.length, 1);
  assert.ok(commands.length > 0);
  const clone = join(folder, "clone");
  mkdirSync(clone);
  symlinkSync(dirname(dirname(roller)), join(clone, "build"));
  // The files of the clone the commands name (the example house tables).
  symlinkSync(join(root, "docs"), join(clone, "docs"));
  for (const command of commands) {
    const ran = spawnSync("sh", ["-c", `${path[0]}\n${command}`], {
      cwd: clone,
      env: { ...process.env, PATH: "/usr/bin:/bin" },
      encoding: "utf8",
    });
    assert.equal(ran.status, 0, `${command}\n${ran.stderr}`);
    assert.notEqual(ran.stdout, "", command);
  }
});

// The shell blocks' lines of the README and docs/web.md, comments left out.
const shellLines = ["README.md", "docs/web.md"]
  .flatMap((file) => blocks(file))
  .filter(({ info }) => info[0] === "sh")
  .flatMap(({ text }) => text.split("\n"))
  .map((line) => line.replace(/\s#.*$/, "").trim());

test("every make target and window option the shell blocks name exists", () => {
  const makefile = readFileSync(join(root, "Makefile"), "utf8");
  const targets = shellLines
    .filter((line) => line.startsWith("make "))
    .map((line) => line.split(/\s+/)[1]);
  assert.ok(targets.length > 0);
  for (const target of targets) {
    assert.match(makefile, new RegExp(`^${target}:`, "m"), `make ${target}`);
  }
  const window = join(dirname(dirname(roller)), "app", "quendrel");
  const options = shellLines
    .filter((line) => line.startsWith("quendrel "))
    .flatMap((line) => line.match(/--[a-z-]+/g) ?? []);
  assert.ok(options.length > 0);
  if (!existsSync(window)) return; // a build without the window
  const help = execFileSync(window, ["--help"], {
    encoding: "utf8",
    env: { ...process.env, QT_QPA_PLATFORM: "offscreen" },
  });
  for (const option of options) assert.match(help, new RegExp(`^ +${option}\\b`, "m"), option);
});

test("the policy header docs/web.md gives hosts is the page's own, with frame-ancestors", () => {
  const [header] = blocks("docs/web.md").filter(
    ({ info, text }) => info[0] === "" && text.startsWith("Content-Security-Policy: "),
  );
  const page = /http-equiv="Content-Security-Policy" content="([^"]*)"/.exec(
    readFileSync(join(root, "web", "site", "index.html"), "utf8"),
  )[1];
  assert.equal(header.text, `Content-Security-Policy: ${page}; frame-ancestors 'none'\n`);
});
