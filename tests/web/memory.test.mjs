// The module when its wasm memory runs out (2 GiB, the most it can grow to): every call
// that needs memory it cannot have throws a QuendrelError "out-of-memory", never a bare
// number; a session that ran out part way through a roll ends there; the module goes on,
// and once memory is freed rolls as before. A file of its own, so that the 2 GiB go with
// its process. Run by `make test` (node --test tests/web/).
import assert from "node:assert/strict";
import { join } from "node:path";
import { test } from "node:test";
import { web } from "./paths.mjs";

const { load, QuendrelError } = await import(join(web, "quendrel.node.mjs"));

const outOfMemory = (error) => {
  assert.ok(error instanceof QuendrelError, `not a QuendrelError: ${error}`);
  assert.equal(error.code, "out-of-memory", error.message);
  assert.match(error.message, /out of memory \(2048 MiB in use/);
  return true;
};

// Makes sessions until one cannot be made, and gives them and the error.
function fill(quendrel, options) {
  const kept = [];
  for (;;) {
    try {
      kept.push(quendrel.session(options(kept.length)));
    } catch (error) {
      return { kept, error };
    }
  }
}

test("memory that runs out is an error of its own, and the module goes on", () => {
  return load().then((quendrel) => {
    const expected = quendrel.session({ seed: 8 }).line({ setting: "wealthy" });
    // Long dice scripts take most of the memory quickly; seeded sessions the rest.
    const faces = new Array(10_000_000).fill(1);
    const big = fill(quendrel, () => ({ dice: faces }));
    outOfMemory(big.error);
    const small = fill(quendrel, (i) => ({ seed: i }));
    outOfMemory(small.error);
    assert.ok(small.kept.length > 0);

    // A roll that runs out part way ends its session, which says so from then on.
    const lost = small.kept.pop();
    assert.throws(() => {
      for (;;) lost.line({ kind: "Townsperson" });
    }, outOfMemory);
    assert.throws(
      () => lost.roll(),
      (error) =>
        outOfMemory(error) && /this session ran out part way through a roll/.test(error.message),
    );
    lost.free();
    // So does a batch of lines, whose room is a few megabytes.
    const batch = small.kept.pop();
    assert.throws(() => batch.lines(10000), outOfMemory);
    assert.throws(() => batch.lines(1), /this session ran out part way through a roll/);
    batch.free();

    // Memory freed is used again, and the rolls are the roller's as before.
    for (const session of big.kept.splice(0, 4)) session.free();
    assert.equal(quendrel.session({ seed: 8 }).line({ setting: "wealthy" }), expected);
    const scripted = quendrel.session({ dice: faces });
    scripted.line();
    scripted.free();
    for (const session of [...big.kept, ...small.kept]) session.free();
    assert.equal(quendrel.session({ seed: 8 }).line({ setting: "wealthy" }), expected);
  });
});
