"""Cold load to the first painted encounter in headless chromium: the page on the
module against a control page with the same controls, styles and text and no module (and
nothing preloaded for it), unthrottled; and on a slow link (150 ms of latency, 1.6 Mbit/s,
chromium's network emulation) against the floor its bytes allow. Each load has the cache
and the service worker bypassed. The site is served by web/serve.mjs as `make web` wrote
it (gzip and brotli copies beside the files), with only gzip, and with no copies.
Then a returning game master: a browser that has the site (its service worker and
cache) and an evening kept on the device opens the page again, until the kept encounter
is painted, against the control page opened again from the browser's cache; the same
tab again, and a new tab each time (the tab before closed).
Not a test: it prints the figures for docs/web.md.
Usage (make web-bench): /usr/bin/python3 bench/web/load_bench.py [--returning]
(--returning: the returning game master only)"""

import glob
import json
import os
import re
import shutil
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "web"))
import browser  # noqa: E402

LOADS = int(os.environ.get("LOADS", "15"))
SLOW_LOADS = int(os.environ.get("SLOW_LOADS", "5"))
FRAGMENT = "#setting=poor&street=main&light=day&seed=1"
LATENCY_MS = 150
RATE = 1.6e6 / 8  # bytes a second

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

# When the encounter is painted, and the bytes that came over the wire by then (the
# page's and every resource's that had finished, headers included).
MEASURE = """
const done = arguments[0];
window.__painted.then((painted) => {
  const navigation = performance.getEntriesByType('navigation')[0];
  let bytes = navigation.transferSize;
  const files = [];
  for (const entry of performance.getEntriesByType('resource')) {
    if (entry.responseEnd > painted) continue;
    bytes += entry.transferSize;
    files.push(entry.name.split('/').pop() + ' ' + entry.transferSize);
  }
  // The page's own marks (boot.js, app.js): where its time went.
  const marks = performance.getEntriesByType('mark').map((mark) => [mark.name, mark.startTime]);
  done({painted, bytes, files, marks});
});
"""

CONTROL = """// The control: the same first encounter written with no module.
document.getElementById('output').value = %s;
document.getElementById('roll-button').disabled = false;
"""


def serve_copy(site, keep):
    """A copy of the site with only the precompressed copies whose suffix is in `keep`."""
    folder = tempfile.mkdtemp(prefix="quendrel-load-")
    shutil.copytree(site, folder, dirs_exist_ok=True)
    for suffix in (".br", ".gz"):
        if suffix not in keep:
            for path in glob.glob(os.path.join(folder, "**", "*" + suffix), recursive=True):
                os.remove(path)
    return folder


def write_control(folder, text):
    """control.html: the page with control.js for its script, and nothing preloaded."""
    with open(os.path.join(folder, "index.html")) as f:
        html = f.read()
    html = re.sub(r'<script (type="module" src="app\.js"|src="boot\.js"( defer)?)></script>',
                  '<script type="module" src="control.js"></script>', html)
    html = re.sub(r'<link rel="(modulepreload|preload)"[^>]*>\n?', "", html)
    with open(os.path.join(folder, "control.html"), "w") as f:
        f.write(html)
    with open(os.path.join(folder, "control.js"), "w") as f:
        f.write(CONTROL % json.dumps(text))


def returning():
    """The page opened again with its site and an evening kept, against the control."""
    folder = serve_copy(os.path.join(browser.WEB, "site"), (".br", ".gz"))
    server = browser.Server(folder)
    # The control from another origin: the worker answers every navigation of its own
    # with the page.
    other = browser.Server(folder)
    driver = browser.chromium()
    try:
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH})
        # The first visit: the worker keeps the site, and one roll the evening.
        driver.get(server.url + FRAGMENT)
        driver.execute_async_script(
            "const done = arguments[0]; const wait = () => "
            "document.documentElement.dataset.ready ? done() : setTimeout(wait, 20); wait();")
        driver.find_element("id", "roll-button").click()
        text = driver.find_element("id", "output").get_attribute("value")
        driver.execute_async_script(
            "const done = arguments[0]; navigator.serviceWorker.ready.then(() => "
            "setTimeout(done, 1500));")
        write_control(folder, text)
        driver.get(other.url + "control.html")

        def load(page):
            driver.get("about:blank")
            driver.get((other.url if page else server.url) + page)
            painted = driver.execute_async_script(MEASURE)["painted"]
            shown = driver.find_element("id", "output").get_attribute("value")
            return painted, shown

        runs = {"control.html": [], "": []}
        for _ in range(LOADS):
            for page in runs:
                painted, shown = load(page)
                if page == "" and shown != text:
                    raise RuntimeError("the page came back without the kept encounter: %r, not %r" % (shown, text))
                runs[page].append(painted)
        # In a new tab each time, the one before closed, as after the browser was closed
        # and opened again: the encounter kept is another tab's, drawn once the page
        # knows that no tab uses the evening.
        tabs = {"control.html": [], "": []}
        for _ in range(LOADS):
            for page in tabs:
                before = driver.current_window_handle
                driver.switch_to.new_window("tab")
                tab = driver.current_window_handle
                driver.switch_to.window(before)
                driver.close()
                driver.switch_to.window(tab)
                driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                       {"source": WATCH})
                painted, shown = load(page)
                if page == "" and shown != text:
                    raise RuntimeError("a new tab came without the kept encounter: %r" % shown)
                tabs[page].append(painted)
        control = statistics.median(runs["control.html"])
        page = statistics.median(runs[""])
        tab_control = statistics.median(tabs["control.html"])
        tab = statistics.median(tabs[""])
        print(f"a returning game master (site and evening kept), median of {LOADS} loads each:")
        print(f"  control, again (another origin)        {control:7.1f} ms")
        print(f"  page, the kept encounter painted       {page:7.1f} ms  "
              f"{page / control:.2f}x the control")
        print(f"  in a new tab each: control             {tab_control:7.1f} ms")
        print(f"  in a new tab each: page                {tab:7.1f} ms  "
              f"{tab / tab_control:.2f}x the control")
    finally:
        driver.quit()
        server.stop()
        other.stop()
        shutil.rmtree(folder, ignore_errors=True)


def main():
    if "--returning" in sys.argv[1:]:
        returning()
        return
    site = os.path.join(browser.WEB, "site")
    ways = {"brotli and gzip": (".br", ".gz"), "gzip only": (".gz",), "uncompressed": ()}
    folders = {name: serve_copy(site, keep) for name, keep in ways.items()}
    servers = {name: browser.Server(folder) for name, folder in folders.items()}
    driver = browser.chromium()
    try:
        driver.execute_cdp_cmd("Network.enable", {})
        driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH})

        def load(way, page):
            # A first visit: nothing kept on the device, not even the encounter boot.js
            # would draw.
            driver.get("about:blank")
            driver.execute_cdp_cmd("Storage.clearDataForOrigin", {
                "origin": servers[way].url.rstrip("/"), "storageTypes": "local_storage,indexeddb"})
            driver.get(servers[way].url + page + FRAGMENT)
            return driver.execute_async_script(MEASURE)

        def throttle(on):
            driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
                "offline": False, "latency": LATENCY_MS if on else 0,
                "downloadThroughput": RATE if on else -1, "uploadThroughput": RATE if on else -1})

        load("uncompressed", "")
        text = driver.find_element("id", "output").get_attribute("value")
        for folder in folders.values():
            write_control(folder, text)

        print("cold load to the first painted encounter, unthrottled, median of "
              f"{LOADS} loads each:")
        runs = {"control": [], **{way: [] for way in ways}}
        marks = {}
        for _ in range(LOADS):
            runs["control"].append(load("uncompressed", "control.html")["painted"])
            for way in ways:
                measured = load(way, "")
                runs[way].append(measured["painted"])
                if way == "brotli and gzip":
                    for name, at in measured["marks"]:
                        marks.setdefault(name, []).append(at)
        control = statistics.median(runs["control"])
        print(f"  control, no module, nothing preloaded  {control:7.1f} ms")
        for way in ways:
            page = statistics.median(runs[way])
            print(f"  page, {way:<33} {page:7.1f} ms  {page / control:.2f}x the control")
        print("  the page with brotli, when it got where (median ms): " + ", ".join(
            f"{name.removeprefix('quendrel ')} {statistics.median(at):.0f}"
            for name, at in marks.items()))

        throttle(True)
        print(f"on a slow link ({LATENCY_MS} ms latency, {RATE * 8 / 1e6:.1f} Mbit/s), median of "
              f"{SLOW_LOADS} loads each; the floor is two round trips (the page, then what it "
              "loads, all at once) and the bytes at the link's rate:")
        for way in list(ways) + ["control"]:
            page = "control.html" if way == "control" else ""
            served = "uncompressed" if way == "control" else way
            measured = [load(served, page) for _ in range(SLOW_LOADS)]
            painted = statistics.median(m["painted"] for m in measured)
            bytes_ = statistics.median(m["bytes"] for m in measured)
            floor = 2 * LATENCY_MS + bytes_ / RATE * 1000
            name = "control, no module" if way == "control" else f"page, {way}"
            print(f"  {name:<24} {painted:7.1f} ms for {bytes_ / 1000:6.1f} kB: floor "
                  f"{floor:6.1f} ms, {painted / floor:.2f}x")
        throttle(False)
        print("  what the page loaded before its encounter, gzip only: "
              + ", ".join(load("gzip only", "")["files"]))
    finally:
        driver.quit()
        for server in servers.values():
            server.stop()
        for folder in folders.values():
            shutil.rmtree(folder, ignore_errors=True)
    returning()


if __name__ == "__main__":
    main()
