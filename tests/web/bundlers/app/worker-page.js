// Runs the worker three ways and shows what each rolled, one block after another: a
// module worker that fetches the wasm beside the module, one handed the compiled
// WebAssembly.Module by the page, and a classic worker with the wasm inlined.
const seed = Number(new URLSearchParams(location.search).get("seed"));

function run(worker, message) {
  return new Promise((resolve, reject) => {
    worker.onmessage = ({ data }) => {
      worker.terminate();
      if (data.error) reject(new Error(data.error));
      else resolve(data.lines);
    };
    worker.onerror = (event) => reject(new Error(`the worker failed: ${event.message}`));
    worker.postMessage(message);
  });
}

async function main() {
  const byURL = await run(new Worker("./worker.js", { type: "module" }), { seed });
  const wasmModule = await WebAssembly.compileStreaming(fetch("./quendrel.wasm"));
  const byModule = await run(new Worker("./worker.js", { type: "module" }), { seed, wasmModule });
  const classic = await run(new Worker("./classic-worker.js"), { seed });
  return [...byURL, "--", ...byModule, "--", ...classic];
}

main().then(
  (lines) => {
    document.getElementById("out").textContent = lines.join("\n");
    document.title = "rolled";
  },
  (error) => {
    document.getElementById("out").textContent = String(error?.stack ?? error);
    document.title = "failed";
  },
);
