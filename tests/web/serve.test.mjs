// The static server of the page and the browser tests: it serves the folder and nothing
// outside it, links included, says what it cannot serve and goes on serving, and without
// a folder prints its usage. Run by `make test` (node --test tests/web/).
import assert from "node:assert/strict";
import { spawn, spawnSync } from "node:child_process";
import { chmodSync, mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { createInterface } from "node:readline";
import { after, before, test } from "node:test";

const root = resolve(import.meta.dirname ?? new URL(".", import.meta.url).pathname, "../..");
const serve = join(root, "web", "serve.mjs");

let scratch;
let server;
let url;

before(async () => {
  scratch = mkdtempSync(join(tmpdir(), "quendrel-serve-"));
  const site = join(scratch, "site");
  mkdirSync(join(site, "sub"), { recursive: true });
  writeFileSync(join(site, "index.html"), "<p>page</p>\n");
  writeFileSync(join(site, "sub", "index.html"), "<p>sub</p>\n");
  writeFileSync(join(site, "app.mjs"), "export {};\n");
  writeFileSync(join(scratch, "secret.txt"), "not for the web\n");
  symlinkSync(join(scratch, "secret.txt"), join(site, "secret.txt"));
  symlinkSync(scratch, join(site, "up"));
  symlinkSync(join(site, "app.mjs"), join(site, "again.mjs"));
  mkdirSync(join(site, "odd", "index.html"), { recursive: true });
  writeFileSync(join(site, "locked.txt"), "locked\n");
  chmodSync(join(site, "locked.txt"), 0);
  server = spawn("node", [serve, site, "0", "--until-stdin-closes"], {
    stdio: ["pipe", "pipe", "inherit"],
  });
  const lines = createInterface({ input: server.stdout });
  url = await new Promise((done, fail) => {
    const timer = setTimeout(() => fail(new Error("the server printed no address")), 10000);
    lines.once("line", (line) => {
      clearTimeout(timer);
      done(line);
    });
  });
});

after(() => {
  server.stdin.end();
  rmSync(scratch, { recursive: true, force: true });
});

async function get(path) {
  const response = await fetch(url + path);
  const type = response.headers.get("content-type");
  return { status: response.status, type, body: await response.text() };
}

test("the folder's files are served, with their types", async () => {
  assert.deepEqual(await get(""), {
    status: 200,
    type: "text/html; charset=utf-8",
    body: "<p>page</p>\n",
  });
  assert.equal((await get("sub/")).body, "<p>sub</p>\n");
  assert.equal((await get("app.mjs")).type, "text/javascript; charset=utf-8");
  // A link that stays in the folder is followed.
  assert.equal((await get("again.mjs")).body, "export {};\n");
});

test("nothing outside the folder is served, through a path or a link", async () => {
  for (const path of ["secret.txt", "up/secret.txt", "..%2Fsecret.txt",
    "%2E%2E/secret.txt", "missing.html", "odd/"]) {
    assert.equal((await get(path)).status, 404, path);
  }
});

test("a file that cannot be read is an error, and the server goes on", async () => {
  // Root reads any file whatever its mode, so the refusal is seen only as another user.
  if (process.getuid?.() !== 0) assert.equal((await get("locked.txt")).status, 500);
  assert.equal((await get("")).status, 200);
});

test("without a folder the server prints its usage and exits with 2", () => {
  for (const args of [[], [join(scratch, "nowhere")]]) {
    const run = spawnSync("node", [serve, ...args], { encoding: "utf8" });
    assert.equal(run.status, 2);
    assert.match(run.stderr, /^(serve\.mjs: .*\n)?usage: node web\/serve\.mjs DIR \[PORT\]/);
    assert.doesNotMatch(run.stderr, /TypeError|at /);
  }
});
