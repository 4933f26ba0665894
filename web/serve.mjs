// Serves a folder on 127.0.0.1 for trying the page and for the browser tests: static
// files only, with the types a browser insists on for wasm, modules and the manifest.
// Usage: node web/serve.mjs DIR [PORT]   (port 0, the default, takes a free one)
// Prints the address on its first line; ends on SIGINT or SIGTERM, or when its parent's
// standard input closes if started with --until-stdin-closes.
import { createReadStream, statSync } from "node:fs";
import { createServer } from "node:http";
import { extname, join, normalize, sep } from "node:path";

const args = process.argv.slice(2);
const untilStdinCloses = args.includes("--until-stdin-closes");
const [dir, port = "0"] = args.filter((a) => !a.startsWith("--"));
const root = normalize(dir);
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

const server = createServer((request, response) => {
  let path;
  try {
    path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
  } catch {
    response.writeHead(400).end();
    return;
  }
  // Nothing outside the folder: a path that climbs out is not found.
  let file = normalize(join(root, path));
  if (file !== root && !file.startsWith(root.endsWith(sep) ? root : root + sep)) {
    response.writeHead(404).end();
    return;
  }
  try {
    if (statSync(file).isDirectory()) file = join(file, "index.html");
    const size = statSync(file).size;
    response.writeHead(200, {
      "Content-Type": types[extname(file)] ?? "application/octet-stream",
      "Content-Length": size,
      "Cache-Control": "no-cache",
    });
    if (request.method === "HEAD") response.end();
    else createReadStream(file).pipe(response);
  } catch {
    response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
  }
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
