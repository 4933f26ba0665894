// The entry for browsers and bundlers: the wasm beside this file, found by the one form
// that webpack, rollup, vite and the browser all read, so that a bundler that follows it
// ships the wasm with the bundle.
export function load(options) {
  return start(options, () => ({
    key: "wasmURL",
    value: new URL("./quendrel.wasm", import.meta.url),
  }));
}
