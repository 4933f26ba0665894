// The module in a Web Worker: the page posts a seed, and a compiled WebAssembly.Module
// when it has one to share; the worker rolls as the app does and posts the lines back.
// As a module worker it imports the package's browser entry; bundled as a classic
// worker (an IIFE), the inline one.
import { load } from "quendrel";

self.onmessage = async ({ data: { seed, wasmModule } }) => {
  try {
    const quendrel = await load(wasmModule === undefined ? undefined : { wasmModule });
    const session = quendrel.session({ seed });
    const lines = [];
    for (let i = 0; i < 3; ++i) {
      lines.push(session.line({ setting: "merchant", street: "lesser", light: "night" }));
    }
    session.free();
    self.postMessage({ lines });
  } catch (error) {
    self.postMessage({ error: String(error?.stack ?? error) });
  }
};
