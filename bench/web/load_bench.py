"""Cold load to the first painted encounter in headless chromium: the page on the
module against a control page with the same controls, styles and text and no module.
Each load has the cache and the service worker bypassed. Not a test: it prints the
figures for docs/web.md. Usage (make web-bench): /usr/bin/python3 bench/web/load_bench.py"""

import os
import shutil
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "web"))
import browser  # noqa: E402

LOADS = int(os.environ.get("LOADS", "15"))
FRAGMENT = "#setting=poor&street=main&light=day&seed=1"

# Before any script of the page: the time of the first frame after the output area
# first holds text, which is when the encounter is painted.
WATCH = """
window.__painted = new Promise((resolve) => {
  const look = () => {
    const output = document.getElementById('output');
    if (output && output.value !== '') requestAnimationFrame(() => resolve(performance.now()));
    else requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
});
"""

CONTROL = """// The control: the same first encounter written with no module.
document.getElementById('output').value = %s;
document.getElementById('roll-button').disabled = false;
"""


def main():
    site = os.path.join(browser.WEB, "site")
    folder = tempfile.mkdtemp(prefix="quendrel-load-")
    shutil.copytree(site, folder, dirs_exist_ok=True)
    server = browser.Server(folder)
    driver = browser.chromium()
    try:
        driver.execute_cdp_cmd("Network.enable", {})
        driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH})

        def load(page):
            driver.get("about:blank")
            driver.get(server.url + page + FRAGMENT)
            return driver.execute_async_script(
                "const done = arguments[0]; window.__painted.then(done);")

        load("")
        text = driver.find_element("id", "output").get_attribute("value")
        import json
        with open(os.path.join(folder, "index.html")) as f:
            html = f.read()
        html = html.replace('<script src="boot.js" defer></script>',
                            '<script type="module" src="control.js"></script>')
        for preload in ("app.js", "evening.js", "store.js", "quendrel.mjs"):
            html = html.replace(f'<link rel="modulepreload" href="{preload}">\n', "")
        with open(os.path.join(folder, "control.html"), "w") as f:
            f.write(html)
        with open(os.path.join(folder, "control.js"), "w") as f:
            f.write(CONTROL % json.dumps(text))

        page, control = [], []
        for _ in range(LOADS):
            page.append(load(""))
            control.append(load("control.html"))
        p, c = statistics.median(page), statistics.median(control)
        print(f"cold load to the first painted encounter, median of {LOADS} loads each:")
        print(f"  page with the module  {p:.1f} ms")
        print(f"  control, no module    {c:.1f} ms")
        print(f"  ratio                 {p / c:.2f}x")
    finally:
        driver.quit()
        server.stop()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
