// The entry for require(): CommonJS cannot load an ES module at once, so load() imports
// Node's entry when it is first called. QuendrelError stands for that entry's class, so
// that `error instanceof QuendrelError` holds for every error the module throws.
"use strict";

let entry;
const loaded = () => (entry ??= import("./quendrel.node.mjs"));
let real;

class QuendrelError extends Error {
  static [Symbol.hasInstance](value) {
    return real !== undefined && value instanceof real;
  }
}

exports.load = async (options) => {
  const module = await loaded();
  real = module.QuendrelError;
  return module.load(options);
};
exports.QuendrelError = QuendrelError;
