// The entry with the wasm inside, in base64: nothing to fetch or find, so that any
// bundler takes it as it is and a classic script (an IIFE bundle) runs it: it refers to
// no file and not to the module's own address.
const inlineWasm = "@WASM_BASE64@";

function decodeWasm() {
  const text = atob(inlineWasm);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  return bytes;
}

export function load(options) {
  return start(options, () => ({ key: "wasmBinary", value: decodeWasm() }));
}
