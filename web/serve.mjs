// Serves a folder on 127.0.0.1 for trying the page and for the browser tests: static
// files only, with the types a browser insists on for wasm, modules and the manifest.
// Usage: node web/serve.mjs DIR [PORT]   (port 0, the default, takes a free one)
// Prints the address on its first line; ends on SIGINT or SIGTERM, or when its parent's
// standard input closes if started with --until-stdin-closes.
import { createReadStream, fstatSync, realpathSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { extname, join, normalize, sep } from "node:path";

const usage = "usage: node web/serve.mjs DIR [PORT] [--until-stdin-closes]";
const args = process.argv.slice(2);
const untilStdinCloses = args.includes("--until-stdin-closes");
const [dir, port = "0", ...extra] = args.filter((a) => !a.startsWith("--"));
if (dir === undefined || extra.length > 0 || !/^[0-9]+$/.test(port)) {
  console.error(usage);
  process.exit(2);
}
// The folder as the file system resolves it, links and all: what is served must resolve
// inside it too.
let root;
try {
  root = realpathSync(dir);
  if (!statSync(root).isDirectory()) throw new Error();
} catch {
  console.error(`serve.mjs: ${dir} is not a folder\n${usage}`);
  process.exit(2);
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
};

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

const server = createServer((request, response) => {
  let path;
  try {
    path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
  } catch {
    response.writeHead(400).end();
    return;
  }
  const file = resolve(path);
  if (file === null) return notFound(response);
  const headers = {
    "Content-Type": types[extname(file)] ?? "application/octet-stream",
    "Cache-Control": "no-cache",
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

server.listen(Number(port), "127.0.0.1", () => {
  console.log(`http://127.0.0.1:${server.address().port}/`);
});
const stop = () => server.close(() => process.exit(0));
process.on("SIGINT", stop);
process.on("SIGTERM", stop);
if (untilStdinCloses) {
  process.stdin.on("end", () => process.exit(0));
  process.stdin.resume();
}
