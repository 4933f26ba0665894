"""A big evening in headless chromium: the roller's encounters (quendrel-roll --seed 1
--count N --json) imported, kept, reloaded and exported as JSON Lines, each timed from
the click (or the reload) to the page's word that it is done; and, all along, the
longest the page went without answering (the largest gap between two ticks of a 10 ms
timer on its thread), and the wasm memory the reading worker took. Not a test: it
prints the figures for docs/web.md.
Usage: /usr/bin/python3 bench/web/big_evening_bench.py [N] (100000 unless given); with
QUENDREL_BIG_EXPORT=FILE the export is kept there, to compare one build's with another's."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "web"))
import browser  # noqa: E402

ROLLER = os.path.join(browser.ROOT, os.environ.get("QUENDREL_ROLL", "build-bench/cli/quendrel-roll"))
COUNT = int(sys.argv[1]) if len(sys.argv) > 1 else 100000
WAIT = max(300, COUNT // 500)

# The page's longest stall since the last reading: a timer every 10 ms, and the largest
# gap between two of its ticks.
WATCH = """
window.__stall = 0;
let last = performance.now();
setInterval(() => {
  const now = performance.now();
  window.__stall = Math.max(window.__stall, now - last);
  last = now;
}, 10);
// The wasm memory each reading worker says it took (its last word, "done"), the largest.
window.__workerMemory = 0;
if (window.Worker) {
  window.Worker = class extends window.Worker {
    constructor(...args) {
      super(...args);
      this.addEventListener("message", ({ data }) => {
        if (data && typeof data.memory === "number")
          window.__workerMemory = Math.max(window.__workerMemory, data.memory);
      });
    }
  };
}
"""


def main():
    folder = tempfile.mkdtemp(prefix="quendrel-big-evening-bench-")
    server = browser.Server(os.path.join(browser.WEB, "site"))
    driver = browser.chromium()
    downloads = os.path.join(folder, "downloads")
    driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                           {"behavior": "allow", "downloadPath": downloads})
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH})
    wait = WebDriverWait(driver, WAIT, poll_frequency=0.05)
    try:
        path = os.path.join(folder, "night.jsonl")
        with open(path, "wb") as f:
            subprocess.run([ROLLER, "--seed", "1", "--count", str(COUNT), "--json"], stdout=f,
                           check=True)
        size = os.path.getsize(path)
        driver.get(server.url)
        ready = "return document.documentElement.dataset.ready === 'true'"
        wait.until(lambda d: d.execute_script(ready))
        stall = "const s = window.__stall; window.__stall = 0; return s;"
        saved = "return document.documentElement.dataset.saving === '0'"

        def message():
            return driver.find_element("id", "message").get_attribute("textContent")

        figures = []
        driver.execute_script(stall)
        start = time.monotonic()
        driver.find_element("id", "import").send_keys(path)
        wait.until(lambda d: "added to the history" in message())
        figures.append(("import", time.monotonic() - start, driver.execute_script(stall)))
        memory = "const m = window.__workerMemory; window.__workerMemory = 0; return m;"
        worker = {"import": driver.execute_script(memory)}
        start = time.monotonic()
        wait.until(lambda d: d.execute_script(saved))
        figures.append(("kept (stored on the device)", time.monotonic() - start,
                        driver.execute_script(stall)))
        start = time.monotonic()
        driver.refresh()
        wait.until(lambda d: d.execute_script(ready))
        figures.append(("reload", time.monotonic() - start, driver.execute_script(stall)))
        worker["reload"] = driver.execute_script(memory)
        start = time.monotonic()
        driver.find_element("id", "export-jsonl").click()
        wait.until(lambda d: "exported as" in message())
        wait.until(lambda d: os.path.isdir(downloads) and any(
            n.endswith(".jsonl") for n in os.listdir(downloads)))
        figures.append(("export (JSON Lines)", time.monotonic() - start,
                        driver.execute_script(stall)))
        if os.environ.get("QUENDREL_BIG_EXPORT"):
            name = next(n for n in os.listdir(downloads) if n.endswith(".jsonl"))
            shutil.copy(os.path.join(downloads, name), os.environ["QUENDREL_BIG_EXPORT"])
        print(f"{COUNT:,} encounters, {size / 2**20:.0f} MiB, in headless chromium")
        for name, seconds, longest in figures:
            print(f"  {name:28} {seconds:7.1f} s   page's longest stall {longest:6.0f} ms")
        for name, taken in worker.items():
            # A build whose worker says nothing of its memory: none shown.
            shown = f"{taken / 2**20:.0f} MiB" if taken else "not told"
            print(f"  the reading worker's wasm memory, {name}: {shown}")
    finally:
        driver.quit()
        server.stop()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
