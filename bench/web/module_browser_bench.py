"""The module's rolls in headless chromium beside Node's and the native roller's: the
same loops (bench/web/module_loops.mjs) on the same seeded run, in a page served from
127.0.0.1 that loads the module as a page does (quendrel.mjs fetching quendrel.wasm) and
reports through its title and a <pre>. Node's figures and the native one come from
module_bench.mjs, run first, against the Release roller of the bench preset
(build-bench/). Not a test: it prints the figures for docs/web.md.
Usage (make web-bench): /usr/bin/python3 bench/web/module_browser_bench.py"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "web"))
import browser  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
COUNT = int(os.environ.get("COUNT", "300000"))
ROUNDS = int(os.environ.get("ROUNDS", "5"))
WAIT_SECONDS = 600

PAGE = """<!doctype html>
<meta charset="utf-8">
<title>running</title>
<pre id="figures"></pre>
<script type="module">
import { load } from "./quendrel.mjs";
import { measure } from "./module_loops.mjs";
try {
  const figures = measure(await load(), () => performance.now(),
    { count: %(count)d, rounds: %(rounds)d });
  document.getElementById("figures").textContent = JSON.stringify(figures);
  document.title = "done";
} catch (error) {
  document.getElementById("figures").textContent = String(error.stack ?? error);
  document.title = "failed";
}
</script>
"""


def chromium_figures():
    """[[way, µs], ...] from the page in chromium."""
    folder = tempfile.mkdtemp(prefix="quendrel-module-bench-")
    server = None
    driver = None
    try:
        for name in ("quendrel.mjs", "quendrel.wasm"):
            shutil.copy(os.path.join(browser.WEB, name), folder)
        shutil.copy(os.path.join(HERE, "module_loops.mjs"), folder)
        with open(os.path.join(folder, "index.html"), "w") as f:
            f.write(PAGE % {"count": COUNT, "rounds": ROUNDS})
        server = browser.Server(folder)
        driver = browser.chromium()
        driver.get(server.url + "index.html")
        deadline = time.monotonic() + WAIT_SECONDS
        while driver.title not in ("done", "failed"):
            if time.monotonic() > deadline:
                raise RuntimeError(f"the page gave no figures within {WAIT_SECONDS} s")
            time.sleep(0.5)
        text = driver.find_element("id", "figures").text
        if driver.title == "failed":
            raise RuntimeError("the page failed: " + text)
        return json.loads(text)
    finally:
        if driver is not None:
            driver.quit()
        if server is not None:
            server.stop()
        shutil.rmtree(folder, ignore_errors=True)


def main():
    node = subprocess.run(["node", os.path.join(HERE, "module_bench.mjs"), "--json"],
                          check=True, stdout=subprocess.PIPE, text=True)
    measured = json.loads(node.stdout)
    native = measured["native"]
    in_node = dict(measured["node"])
    in_chromium = chromium_figures()
    print(f"seeded run of {COUNT} encounters (wealthy lesser night, seed 12), best of {ROUNDS}, "
          "µs an encounter and times native:")
    print(f"  {'native Release quendrel-roll --json':<26} {native:6.3f}")
    print(f"  {'':<26} {'Node':>15}   {'chromium':>15}   chromium/Node")
    for way, chromium in in_chromium:
        node_time = in_node[way]
        print(f"  {way:<26} {node_time:6.3f} {node_time / native:5.2f}x   "
              f"{chromium:6.3f} {chromium / native:5.2f}x   {chromium / node_time:.2f}")


if __name__ == "__main__":
    main()
