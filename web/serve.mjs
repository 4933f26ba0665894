// Serves a folder for trying the page and for the browser tests: static files only (GET
// and HEAD), with the types a browser insists on for wasm, modules and the manifest, and
// a file's precompressed copy beside it (FILE.br, FILE.gz, as `make web` writes them)
// when the browser takes that encoding. A virtual tabletop's page reads an extension's
// manifest.json and its icons from another origin: those are sent with CORS's
// `Access-Control-Allow-Origin: *` (public files, no credentials), and nothing else is.
// Usage: node web/serve.mjs DIR [PORT] [--host ADDR] [--until-stdin-closes]
// Port 0, the default, takes a free one; the host is 127.0.0.1 unless given (0.0.0.0 is
// every address of this machine, for a phone on the same network). Prints the address on
// its first line; ends at once on SIGINT or SIGTERM, or when its parent's standard input
// closes if started with --until-stdin-closes. A port it cannot listen on is one line on
// stderr and exit status 2.
import { createReadStream, fstatSync, realpathSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { isIP } from "node:net";
import { networkInterfaces } from "node:os";
import { basename, extname, join, normalize, sep } from "node:path";

const usage = "usage: node web/serve.mjs DIR [PORT] [--host ADDR] [--until-stdin-closes]";
const fail = (message) => {
  console.error(message);
  process.exit(2);
};
const args = process.argv.slice(2);
let untilStdinCloses = false;
let host = "127.0.0.1";
const positional = [];
for (let i = 0; i < args.length; ++i) {
  if (args[i] === "--until-stdin-closes") untilStdinCloses = true;
  else if (args[i] === "--host" && i + 1 < args.length) host = args[++i];
  else if (args[i].startsWith("--host=")) host = args[i].slice("--host=".length);
  else if (args[i].startsWith("-")) fail(`serve.mjs: unknown option ${args[i]}\n${usage}`);
  else positional.push(args[i]);
}
const [dir, port = "0", ...extra] = positional;
if (dir === undefined || extra.length > 0) fail(usage);
if (!/^[0-9]+$/.test(port) || Number(port) > 65535) {
  fail(`serve.mjs: the port is a number from 0 to 65535, not '${port}'`);
}
// The folder as the file system resolves it, links and all: what is served must resolve
// inside it too.
let root;
try {
  root = realpathSync(dir);
  if (!statSync(root).isDirectory()) throw new Error();
} catch {
  fail(`serve.mjs: ${dir} is not a folder\n${usage}`);
}
const rootPrefix = root.endsWith(sep) ? root : root + sep;
const inside = (file) => file === root || file.startsWith(rootPrefix);
const types = {
  ".html": "text/html; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json",
  ".json": "application/json",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".gz": "application/gzip",
  ".br": "application/x-brotli",
};
// The precompressed copies a file may have, best first: the suffix and its encoding.
const encodings = [
  [".br", "br"],
  [".gz", "gzip"],
];

// The files another origin's page may read: an extension's manifest and its icons.
const readByOthers = (file) =>
  basename(file) === "manifest.json" || [".png", ".svg"].includes(extname(file));

function notFound(response) {
  response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
}

// The file a path names, resolved through any links, or null if there is none inside the
// folder: a path that climbs out, or a link that leads out, is not found.
function resolve(path) {
  const named = normalize(join(root, path));
  if (!inside(named)) return null;
  try {
    let file = realpathSync(named);
    if (statSync(file).isDirectory()) file = realpathSync(join(file, "index.html"));
    return inside(file) && statSync(file).isFile() ? file : null;
  } catch {
    return null;
  }
}

// The encodings the request takes (Accept-Encoding, where q=0 refuses one).
function accepted(request) {
  const taken = new Set();
  for (const part of (request.headers["accept-encoding"] ?? "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    if (name !== "" && (q === undefined || Number(q.slice(2)) > 0)) taken.add(name);
  }
  return taken;
}

// A precompressed copy of a file: beside it, inside the folder, and not older than it (a
// copy left from before the file changed is not sent for it).
function copyOf(file, suffix) {
  try {
    const copy = realpathSync(file + suffix);
    const stat = statSync(copy);
    return inside(copy) && stat.isFile() && stat.mtimeMs >= statSync(file).mtimeMs ? copy : null;
  } catch {
    return null;
  }
}

// What to send for a file: the best precompressed copy the request takes, or the file.
// Any file with a copy varies with Accept-Encoding, whichever is sent.
function chooseCopy(file, request) {
  const copies = encodings
    .map(([suffix, encoding]) => [copyOf(file, suffix), encoding])
    .filter(([copy]) => copy !== null);
  if (copies.length === 0) return { file, headers: {} };
  const taken = accepted(request);
  const chosen = copies.find(([, encoding]) => taken.has(encoding));
  const headers = { Vary: "Accept-Encoding" };
  if (chosen === undefined) return { file, headers };
  return { file: chosen[0], headers: { ...headers, "Content-Encoding": chosen[1] } };
}

const server = createServer((request, response) => {
  if (request.method !== "GET" && request.method !== "HEAD") {
    response
      .writeHead(405, { Allow: "GET, HEAD", "Content-Type": "text/plain" })
      .end("only GET and HEAD\n");
    return;
  }
  let path;
  try {
    path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
  } catch {
    response.writeHead(400).end();
    return;
  }
  const named = resolve(path);
  if (named === null) return notFound(response);
  const { file, headers: encoded } = chooseCopy(named, request);
  const headers = {
    "Content-Type": types[extname(named)] ?? "application/octet-stream",
    "Cache-Control": "no-cache",
    ...encoded,
    ...(readByOthers(named) ? { "Access-Control-Allow-Origin": "*" } : {}),
  };
  if (request.method === "HEAD") {
    try {
      response.writeHead(200, { ...headers, "Content-Length": statSync(file).size }).end();
    } catch {
      notFound(response);
    }
    return;
  }
  // The file may have gone or be unreadable by now: that is said, and the server goes on.
  const stream = createReadStream(file);
  stream.on("error", (error) => {
    if (response.headersSent) {
      response.destroy();
    } else if (error.code === "ENOENT") {
      notFound(response);
    } else {
      response.writeHead(500, { "Content-Type": "text/plain" }).end("cannot read the file\n");
    }
  });
  stream.on("open", (fd) => {
    response.writeHead(200, { ...headers, "Content-Length": fstatSync(fd).size });
    stream.pipe(response);
  });
  response.on("close", () => stream.destroy());
});

const why = {
  EADDRINUSE: "the port is in use (another server, or WEB_PORT=0 for a free one)",
  EACCES: "this user may not listen on that port (ports below 1024 need root)",
  EADDRNOTAVAIL: "that address is not one of this machine's",
  ENOTFOUND: "there is no such host",
};
server.on("error", (error) => {
  fail(`serve.mjs: cannot listen on ${host}:${port}: ${why[error.code] ?? error.message}`);
});

const addressOf = (address, at) =>
  `http://${isIP(address) === 6 ? `[${address}]` : address}:${at}/`;
server.listen(Number(port), host, () => {
  const at = server.address().port;
  const everywhere = host === "0.0.0.0" || host === "::";
  console.log(addressOf(everywhere ? "127.0.0.1" : host, at));
  const loopback = host === "localhost" || host.startsWith("127.") || host === "::1";
  if (loopback) return;
  // Every address of this machine a phone on the network may open, when all are served.
  if (everywhere) {
    for (const nets of Object.values(networkInterfaces())) {
      for (const net of nets ?? []) {
        if (!net.internal && (host === "::" || net.family === "IPv4")) {
          console.log(`  also ${addressOf(net.address, at)}`);
        }
      }
    }
  }
  console.log(
    "The page works here, but to install it for offline use a browser needs https " +
      "or localhost: over plain http from another machine it does not keep it.",
  );
});

// A stop closes every connection, even one a client holds open, and exits; a second
// signal exits at once, whatever is left.
let stopping = false;
function stop() {
  if (stopping) process.exit(0);
  stopping = true;
  server.close(() => process.exit(0));
  server.closeAllConnections();
  setTimeout(() => process.exit(0), 1000).unref();
}
process.on("SIGINT", stop);
process.on("SIGTERM", stop);
if (untilStdinCloses) {
  process.stdin.on("end", () => process.exit(0));
  process.stdin.resume();
}
