// The code without the lines that hold only a comment, for what ships. The comments are
// found by a parser (Debian's acorn, which emscripten's optimiser runs on too: through
// NODE_PATH, or where Debian puts it), so that a text that looks like one, inside a string or a template
// that spans lines, stays as it is.
import { createRequire } from "node:module";

const require = createRequire(import.meta.url);
const { parse } = (() => {
  try {
    return require("acorn");
  } catch {
    return require("/usr/share/nodejs/acorn");
  }
})();
export function withoutComments(code) {
  const lines = [];
  parse(code, {
    ecmaVersion: "latest",
    sourceType: "module",
    onComment(block, text, start, end) {
      const from = code.lastIndexOf("\n", start - 1) + 1;
      const next = code.indexOf("\n", end);
      const to = next < 0 ? code.length : next + 1;
      const alone = code.slice(from, start).trim() === "" && code.slice(end, to).trim() === "";
      if (alone) lines.push([from, to]);
    },
  });
  let kept = "";
  let at = 0;
  for (const [from, to] of lines) {
    if (from < at) continue; // a second comment on a line already left out
    kept += code.slice(at, from);
    at = to;
  }
  return kept + code.slice(at);
}
