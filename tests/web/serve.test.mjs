// The static server of the page and the browser tests: it serves the folder and nothing
// outside it, links included, says what it cannot serve and goes on serving, sends a
// file's precompressed copy to a browser that takes it, answers GET and HEAD only, says in
// one line why it cannot listen, serves another address when asked, and stops at once.
// Without a folder it prints its usage. Run by `make test` (node --test tests/web/).
import assert from "node:assert/strict";
import { spawn, spawnSync } from "node:child_process";
import {
  chmodSync,
  copyFileSync,
  mkdirSync,
  mkdtempSync,
  rmSync,
  symlinkSync,
  utimesSync,
  writeFileSync,
} from "node:fs";
import { request as httpRequest } from "node:http";
import { connect } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { after, before, test } from "node:test";
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from "node:zlib";
import { root } from "./paths.mjs";

const serve = join(root, "web", "serve.mjs");

let scratch;
let server;
let url;
const wasm = Buffer.from("\0asm" + "quendrel ".repeat(2000));
const css = "body { color: black; }\n".repeat(100);

// Root reads any file whatever its mode, so as root (as CI runs) the server runs as the
// unprivileged user nobody, for whom a file of mode 0 is unreadable as for anyone else.
const asRoot = process.getuid?.() === 0;
const nobody = asRoot ? { uid: 65534, gid: 65534 } : {};

// Starts the server (`script`, the project's own unless given) with `args` and gives it, its
// first line (its address), and a promise of the lines it prints until `enough` of them.
async function start(
  args,
  { script = serve, ...options } = {},
  enough = (said) => said.length === 1,
) {
  const child = spawn("node", [script, ...args], {
    stdio: ["pipe", "pipe", "inherit"],
    ...options,
  });
  const said = [];
  const lines = new Promise((done, fail) => {
    const timer = setTimeout(() => fail(new Error(`the server said only ${said}`)), 10000);
    createInterface({ input: child.stdout }).on("line", (line) => {
      said.push(line);
      if (enough(said)) {
        clearTimeout(timer);
        done(said);
      }
    });
    child.once("exit", (code) => fail(new Error(`the server exited with ${code}: ${said}`)));
  });
  return { child, first: (await lines)[0], lines };
}

// Runs the server to its end: its status and what it said.
function refused(args) {
  return spawnSync("node", [serve, ...args], { encoding: "utf8", timeout: 10000 });
}

before(async () => {
  scratch = mkdtempSync(join(tmpdir(), "quendrel-serve-"));
  chmodSync(scratch, 0o755);
  const site = join(scratch, "site");
  mkdirSync(join(site, "sub"), { recursive: true });
  writeFileSync(join(site, "index.html"), "<p>page</p>\n");
  writeFileSync(join(site, "sub", "index.html"), "<p>sub</p>\n");
  writeFileSync(join(site, "app.mjs"), "export {};\n");
  mkdirSync(join(site, "owlbear"));
  writeFileSync(join(site, "owlbear", "manifest.json"), '{"name":"Quendrel"}\n');
  writeFileSync(join(site, "owlbear", "icon.svg"), "<svg/>\n");
  writeFileSync(join(scratch, "secret.txt"), "not for the web\n");
  symlinkSync(join(scratch, "secret.txt"), join(site, "secret.txt"));
  symlinkSync(scratch, join(site, "up"));
  symlinkSync(join(site, "app.mjs"), join(site, "again.mjs"));
  mkdirSync(join(site, "odd", "index.html"), { recursive: true });
  writeFileSync(join(site, "locked.txt"), "locked\n");
  chmodSync(join(site, "locked.txt"), 0);
  // A file with both precompressed copies, one with gzip only, and one whose copy is
  // older than the file, as a copy left from an earlier build would be.
  writeFileSync(join(site, "big.wasm"), wasm);
  writeFileSync(join(site, "big.wasm.br"), brotliCompressSync(wasm));
  writeFileSync(join(site, "big.wasm.gz"), gzipSync(wasm));
  writeFileSync(join(site, "style.css"), css);
  writeFileSync(join(site, "style.css.gz"), gzipSync(css));
  writeFileSync(join(site, "changed.js"), "export const fresh = true;\n");
  writeFileSync(join(site, "changed.js.gz"), gzipSync("export const stale = true;\n"));
  utimesSync(join(site, "changed.js.gz"), new Date(2000, 0, 1), new Date(2000, 0, 1));
  // The user nobody may not reach the checkout (a clone in a private folder), so it runs a
  // copy of the server kept beside the site.
  const script = join(scratch, "serve.mjs");
  copyFileSync(serve, script);
  ({ child: server, first: url } = await start([site, "0", "--until-stdin-closes"], {
    ...nobody,
    script,
  }));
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
  for (const path of [
    "secret.txt",
    "up/secret.txt",
    "..%2Fsecret.txt",
    "%2E%2E/secret.txt",
    "missing.html",
    "odd/",
  ]) {
    assert.equal((await get(path)).status, 404, path);
  }
});

test("a file that cannot be read is an error, and the server goes on", async () => {
  assert.equal((await get("locked.txt")).status, 500);
  assert.equal((await get("")).status, 200);
});

// A request with exactly these headers, through node:http (fetch would add its own
// Accept-Encoding and undo the encoding): the status, the headers and the bytes as sent.
function raw(path, headers = {}, method = "GET", base = url) {
  return new Promise((done, fail) => {
    const request = httpRequest(new URL(path, base), { method, headers }, (response) => {
      const chunks = [];
      response.on("data", (chunk) => chunks.push(chunk));
      response.on("end", () =>
        done({
          status: response.statusCode,
          headers: response.headers,
          body: Buffer.concat(chunks),
        }),
      );
    });
    request.on("error", fail);
    request.end();
  });
}

test("a precompressed copy is sent to a browser that takes its encoding", async () => {
  const cases = [
    // path, Accept-Encoding, the encoding sent, how to undo it
    ["big.wasm", "gzip, deflate, br", "br", brotliDecompressSync],
    ["big.wasm", "br;q=1.0, gzip;q=0.8", "br", brotliDecompressSync],
    ["big.wasm", "gzip", "gzip", gunzipSync],
    ["big.wasm", "br;q=0, gzip", "gzip", gunzipSync],
    ["big.wasm", "identity", undefined, (body) => body],
    ["big.wasm", undefined, undefined, (body) => body],
    ["style.css", "br, gzip", "gzip", gunzipSync],
    ["style.css", "BR", undefined, (body) => body],
  ];
  for (const [path, accept, encoding, undo] of cases) {
    const headers = accept === undefined ? {} : { "Accept-Encoding": accept };
    const got = await raw(path, headers);
    const what = `${path} with ${accept}`;
    assert.equal(got.status, 200, what);
    assert.equal(got.headers["content-encoding"], encoding, what);
    assert.equal(got.headers.vary, "Accept-Encoding", what);
    assert.equal(
      got.headers["content-type"],
      path.endsWith(".wasm") ? "application/wasm" : "text/css; charset=utf-8",
      what,
    );
    assert.equal(Number(got.headers["content-length"]), got.body.length, what);
    assert.deepEqual(undo(got.body), path.endsWith(".wasm") ? wasm : Buffer.from(css), what);
    if (encoding !== undefined) assert.ok(got.body.length < wasm.length / 4, what);
    const head = await raw(path, headers, "HEAD");
    assert.equal(head.headers["content-length"], got.headers["content-length"], what);
    assert.equal(head.headers["content-encoding"], encoding, what);
  }
  // A copy older than its file is not the file any more; a file without one does not vary.
  const changed = await raw("changed.js", { "Accept-Encoding": "gzip" });
  assert.equal(changed.headers["content-encoding"], undefined);
  assert.equal(changed.body.toString(), "export const fresh = true;\n");
  assert.equal((await raw("app.mjs", { "Accept-Encoding": "gzip" })).headers.vary, undefined);
});

test("an extension's manifest and icons may be read by another origin, and only those", async () => {
  const from = { Origin: "https://tabletop.example" };
  for (const [path, allowed] of [
    ["owlbear/manifest.json", "*"],
    ["owlbear/icon.svg", "*"],
    ["", undefined],
    ["app.mjs", undefined],
    ["big.wasm", undefined],
  ]) {
    for (const method of ["GET", "HEAD"]) {
      const got = await raw(path, from, method);
      assert.equal(got.status, 200, `${method} ${path}`);
      assert.equal(got.headers["access-control-allow-origin"], allowed, `${method} ${path}`);
      assert.equal(got.headers["access-control-allow-credentials"], undefined, path);
    }
  }
  // What the tabletop's page does: a fetch from its own origin.
  assert.equal((await raw("owlbear/manifest.json", from)).body.toString(), '{"name":"Quendrel"}\n');
});

test("methods other than GET and HEAD are refused with 405", async () => {
  for (const method of ["POST", "PUT", "DELETE", "OPTIONS", "PATCH"]) {
    const got = await raw("index.html", {}, method);
    assert.equal(got.status, 405, method);
    assert.equal(got.headers.allow, "GET, HEAD", method);
  }
  assert.equal((await raw("index.html", {}, "GET")).status, 200);
});

test("a port or address it cannot listen on is one line and exit status 2", () => {
  const port = new URL(url).port;
  const site = join(scratch, "site");
  for (const [args, said] of [
    [[site, port], `cannot listen on 127.0.0.1:${port}: the port is in use`],
    [[site, "70000"], "the port is a number from 0 to 65535, not '70000'"],
    [[site, "80x"], "the port is a number from 0 to 65535, not '80x'"],
    // An address of the documentation range, which no machine here has: nothing is sent.
    [[site, "0", "--host", "192.0.2.1"], "cannot listen on 192.0.2.1:0: that address is not"],
  ]) {
    const run = refused(args);
    assert.equal(run.status, 2, args.join(" "));
    assert.equal(run.stdout, "");
    assert.equal(run.stderr.split("\n").length, 2, run.stderr);
    assert.ok(run.stderr.startsWith(`serve.mjs: ${said}`), run.stderr);
  }
});

test("--host serves another address, and says what offline use needs off this machine", async (t) => {
  // Another loopback address is this machine still, where a browser keeps the page.
  const other = await start([join(scratch, "site"), "0", "--host", "127.0.0.2"]);
  t.after(() => other.child.kill("SIGKILL"));
  assert.match(other.first, /^http:\/\/127\.0\.0\.2:[0-9]+\/$/);
  assert.equal((await raw("", {}, "GET", other.first)).body.toString(), "<p>page</p>\n");
  // Every address: a phone on the network opens one of those listed, over plain http.
  // (Only this machine's loopback is asked here.)
  const offline = /^The page works here, but to install it for offline use a browser needs https/;
  const all = await start([join(scratch, "site"), "0", "--host", "0.0.0.0"], {}, (said) =>
    offline.test(said.at(-1)),
  );
  t.after(() => all.child.kill("SIGKILL"));
  assert.match(all.first, /^http:\/\/127\.0\.0\.1:[0-9]+\/$/);
  const said = await all.lines;
  for (const line of said.slice(1, -1)) {
    assert.match(line, /^ {2}also http:\/\/[0-9.]+:[0-9]+\/$/);
  }
  assert.equal((await raw("", {}, "GET", all.first)).body.toString(), "<p>page</p>\n");
});

test("a signal stops it at once, even while a client holds a request open", async () => {
  for (const signal of ["SIGINT", "SIGTERM"]) {
    const { child, first } = await start([join(scratch, "site"), "0"]);
    // Half a request: the server would wait for the rest for a minute.
    const socket = connect(Number(new URL(first).port), "127.0.0.1");
    await new Promise((done) => socket.once("connect", done));
    socket.write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    socket.on("error", () => {});
    await new Promise((done) => setTimeout(done, 100));
    const exited = new Promise((done) => child.once("exit", (code, by) => done({ code, by })));
    child.kill(signal);
    const timer = new Promise((done) => setTimeout(() => done("still running"), 5000));
    const outcome = await Promise.race([exited, timer]);
    if (outcome === "still running") child.kill("SIGKILL");
    socket.destroy();
    assert.deepEqual(outcome, { code: 0, by: null }, signal);
  }
});

test("without a folder the server prints its usage and exits with 2", () => {
  for (const args of [[], [join(scratch, "nowhere")]]) {
    const run = spawnSync("node", [serve, ...args], { encoding: "utf8" });
    assert.equal(run.status, 2);
    assert.match(run.stderr, /^(serve\.mjs: .*\n)?usage: node web\/serve\.mjs DIR \[PORT\]/);
    assert.doesNotMatch(run.stderr, /TypeError|at /);
  }
});
