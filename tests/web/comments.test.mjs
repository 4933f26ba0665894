// What ships of the module's code: the lines that are only comments go, and nothing that
// only looks like a comment, in a string or a template that spans lines.
import assert from "node:assert/strict";
import { test } from "node:test";
import { withoutComments } from "../../web/comments.mjs";

test("only the lines that are comments leave the code", () => {
  const code = [
    "// a comment alone",
    "const a = 1; // after code, kept",
    "  /* a block",
    "     over two lines */",
    "const text = `first",
    "// a line of the template, not a comment",
    "/* nor this */`;",
    'const url = "http://example"; /* two */ /* on a line */',
    "export { a, text, url };",
    "",
  ].join("\n");
  assert.equal(
    withoutComments(code),
    [
      "const a = 1; // after code, kept",
      "const text = `first",
      "// a line of the template, not a comment",
      "/* nor this */`;",
      'const url = "http://example"; /* two */ /* on a line */',
      "export { a, text, url };",
      "",
    ].join("\n"),
  );
});
