// Vite's dev server on the app's sources, as `vite` runs it with no configuration, on
// 127.0.0.1 and a free port; prints its address, and ends when its standard input closes.
// Usage: node tests/web/bundlers/vite-dev.mjs SRC
import { createRequire } from "node:module";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, "package.json"));
const { createServer } = await import(require.resolve("vite"));
const server = await createServer({
  root: process.argv[2],
  configFile: false,
  logLevel: "warn",
  server: { host: "127.0.0.1", port: 0 },
});
await server.listen();
console.log(server.resolvedUrls.local[0]);
process.stdin.on("end", () => server.close().then(() => process.exit(0)));
process.stdin.resume();
