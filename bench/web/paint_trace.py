"""Where a first visit's time goes before its encounter is painted: one cold load of the
site (brotli, cache and service worker bypassed, nothing kept on the device), traced by
chromium itself from its start (its startup trace, written as JSON), and the renderer's
threads broken down from the navigation on: each task of a second or more on the page's
main thread with its largest parts, and what the other threads were busy with. A load
with the trace on runs about twice as slow as one without: the parts compare, not the
totals. Not a test: it prints what docs/web.md's first paint section reads.
Usage: QUENDREL_WEB=build-web taskset -c 9 /usr/bin/python3 bench/web/paint_trace.py [SITE]"""

import json
import os
import shutil
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "web"))
sys.path.insert(0, os.path.dirname(__file__))
import browser  # noqa: E402
import load_bench  # noqa: E402

CATEGORIES = ",".join([
    "devtools.timeline", "disabled-by-default-devtools.timeline", "blink.user_timing",
    "v8", "v8.wasm", "disabled-by-default-v8.compile", "loading", "blink", "cc"])
# Wrappers that say nothing of what ran inside them.
WRAPPERS = {"RunTask", "ThreadControllerImpl::RunTask", "AsyncTask Run", "TimerBase::run",
            "ProxyMain::BeginMainFrame", "WebFrameWidgetImpl::UpdateLifecycle",
            "v8.callFunction", "FunctionCall", "PendingScript::ExecuteScriptBlock",
            "HTMLParserScriptRunner::executeScriptsWaitingForLoad"}


def traced_load(site, out):
    """One cold load with the browser's startup trace on; returns the page's figures."""
    folder = load_bench.serve_copy(site, (".br", ".gz"))
    server = browser.Server(folder)
    profile = tempfile.mkdtemp(prefix="quendrel-trace-")
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--disable-dev-shm-usage", "--hide-scrollbars",
                 "--window-size=1024,900", f"--user-data-dir={profile}",
                 f"--trace-startup={CATEGORIES}", f"--trace-startup-file={out}",
                 "--trace-startup-duration=4", "--trace-startup-format=json"):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    try:
        driver.execute_cdp_cmd("Network.enable", {})
        driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                               {"source": load_bench.WATCH})
        # A file of the site first, so that the renderer and the connection are up, as
        # they are for the benchmark's loads after its first.
        driver.get(server.url + "style.css")
        driver.get(server.url + load_bench.FRAGMENT)
        measured = driver.execute_async_script(load_bench.MEASURE)
        time.sleep(5)  # the trace is written once its four seconds are over
        return measured
    finally:
        driver.quit()
        server.stop()
        shutil.rmtree(folder, ignore_errors=True)
        shutil.rmtree(profile, ignore_errors=True)


def name_of(event):
    args = event.get("args", {})
    data = args.get("data") if isinstance(args.get("data"), dict) else {}
    url = data.get("url") or args.get("fileName") or ""
    return event["name"] + (":" + url.split("/")[-1].split("#")[0] if url else "")


def tops_of(events):
    """The events of one thread that no other of them holds, in order."""
    tops, end = [], -1
    for event in events:
        if event["ts"] >= end:
            tops.append(event)
            end = event["ts"] + event.get("dur", 0)
    return tops


def breakdown(path, painted):
    with open(path) as f:
        events = json.load(f)["traceEvents"]
    boot = [e for e in events if e.get("name") == "quendrel boot"][-1]
    pid, main = boot["pid"], boot["tid"]
    # The page's clock: performance.now() of its marks.
    origin = boot["ts"] - boot["args"]["data"]["startTime"] * 1000
    at = lambda ts: (ts - origin) / 1000  # noqa: E731
    until = origin + (painted + 20) * 1000
    marks = sorted((at(e["ts"]), e["name"].removeprefix("quendrel ")) for e in events
                   if e["pid"] == pid and str(e.get("name", "")).startswith("quendrel "))
    print("the page's marks (ms): " + ", ".join(f"{name} {t:.0f}" for t, name in marks))
    spans = sorted((e for e in events if e["pid"] == pid and e.get("ph") == "X"
                    and origin <= e["ts"] <= until), key=lambda e: e["ts"])
    for thread in sorted({e["tid"] for e in spans}, key=lambda t: t != main):
        own = [e for e in spans if e["tid"] == thread]
        tops = tops_of(own)
        busy = sum(e.get("dur", 0) for e in tops) / 1000
        if thread != main and busy < 5:
            continue
        print(f"{'main thread' if thread == main else f'thread {thread}'}: busy {busy:.1f} ms "
              f"up to the paint at {painted:.1f} ms")
        for top in tops:
            if top.get("dur", 0) < 1000:
                continue
            inside = [e for e in own if top["ts"] <= e["ts"]
                      and e["ts"] + e.get("dur", 0) <= top["ts"] + top["dur"]
                      and e["name"] not in WRAPPERS]
            parts = []
            for event in sorted(inside, key=lambda e: -e.get("dur", 0)):
                name = name_of(event)
                if name not in (p[0] for p in parts):
                    parts.append((name, event.get("dur", 0) / 1000))
                if len(parts) == 4:
                    break
            print(f"  {at(top['ts']):6.1f} +{top['dur'] / 1000:5.1f}  "
                  + "; ".join(f"{n} {d:.1f}" for n, d in parts))


def main():
    site = sys.argv[1] if len(sys.argv) > 1 else os.path.join(browser.WEB, "site")
    out = tempfile.mktemp(prefix="quendrel-trace-", suffix=".json")
    try:
        measured = traced_load(site, out)
        print(f"painted at {measured['painted']:.1f} ms (the trace on)")
        breakdown(out, measured["painted"])
    finally:
        if os.path.exists(out):
            os.remove(out)


if __name__ == "__main__":
    main()
