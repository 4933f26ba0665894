"""Headless chromium on a page served from 127.0.0.1, for the browser tests, the
screenshots and the load benchmark. Debian's chromium and chromedriver only: nothing
here downloads a browser. The server stops when this process ends."""

import os
import queue
import shutil
import subprocess
import tempfile
import threading
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlsplit

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
WEB = os.path.join(ROOT, os.environ.get("QUENDREL_WEB", "build-web"))
START_SECONDS = 20  # for the server to print its address


class Server:
    """node web/serve.mjs on a free port; it ends when our end of its stdin closes."""

    def __init__(self, folder):
        self.process = subprocess.Popen(
            ["node", os.path.join(ROOT, "web", "serve.mjs"), folder, "0", "--until-stdin-closes"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        # Its first line is its address. It is read on a thread of its own, so that a
        # server that never prints one fails the test after a while instead of hanging it.
        first = queue.Queue()
        threading.Thread(target=lambda: first.put(self.process.stdout.readline()),
                         daemon=True).start()
        try:
            self.url = first.get(timeout=START_SECONDS).strip()
        except queue.Empty:
            self.process.kill()
            self.process.wait()
            raise RuntimeError(f"the test server printed no address within {START_SECONDS} s")
        if not self.url.startswith("http://127.0.0.1:"):
            self.process.kill()
            self.process.wait()
            raise RuntimeError(f"the test server did not start: its first line was {self.url!r}")

    def stop(self):
        if self.process.poll() is None:
            self.process.stdin.close()
            self.process.wait(timeout=10)
            self.process.stdout.close()


class Host:
    """A static host as others run them, for what our own server does not do: it lets
    every file be cached (by default `Cache-Control: max-age=600`, and Last-Modified),
    serves `root`, which a test changes as a deploy would, adds the `headers` it is
    given, and answers a path in `faults` with "404", "cut" (the file's first half) or
    "hold" (nothing until `release` is set)."""

    TYPES = {".wasm": "application/wasm", ".mjs": "text/javascript", ".js": "text/javascript",
             ".webmanifest": "application/manifest+json", ".html": "text/html; charset=utf-8"}

    def __init__(self, root, headers=None):
        self.root = root
        self.headers = {"Cache-Control": "max-age=600"} if headers is None else headers
        self.faults = {}
        self.release = threading.Event()
        host = self

        class Handler(SimpleHTTPRequestHandler):
            extensions_map = {**SimpleHTTPRequestHandler.extensions_map, **Host.TYPES}

            def do_GET(self):
                fault = host.faults.get(urlsplit(self.path).path.lstrip("/"))
                if fault == "404":
                    self.send_error(404)
                elif fault == "cut":
                    with open(self.translate_path(self.path), "rb") as f:
                        body = f.read()
                    body = body[:len(body) // 2]
                    self.send_response(200)
                    self.send_header("Content-Type", self.guess_type(self.path))
                    self.send_header("Content-Length", str(len(body)))
                    self.end_headers()
                    self.wfile.write(body)
                else:
                    if fault == "hold":
                        host.release.wait(timeout=60)
                    super().do_GET()

            def end_headers(self):
                for name, value in host.headers.items():
                    self.send_header(name, value)
                super().end_headers()

            def log_message(self, *args):
                pass

        self.httpd = ThreadingHTTPServer(
            ("127.0.0.1", 0), lambda *a: Handler(*a, directory=self.root))
        self.httpd.daemon_threads = True
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def stop(self):
        self.release.set()
        self.httpd.shutdown()
        self.httpd.server_close()


def chromium(width=1024, height=900, profile=None):
    """A headless chromium that makes no connection of its own. Its profile is fresh and
    goes when it quits, unless a folder is given: a browser started again on it is the
    same browser restarted."""
    keep = profile is not None
    profile = profile or tempfile.mkdtemp(prefix="quendrel-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--disable-dev-shm-usage", "--hide-scrollbars",
                 f"--window-size={width},{height}",
                 f"--user-data-dir={profile}"):
        options.add_argument(flag)
    if os.geteuid() == 0:  # chromium refuses root without it, as CI runs
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    quit_ = driver.quit

    def quit_and_clean():
        try:
            quit_()
        finally:
            if not keep:
                shutil.rmtree(profile, ignore_errors=True)

    driver.quit = quit_and_clean
    return driver


def emulate(driver, width, height, mobile=False, scheme=None):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": 1, "mobile": mobile})
    if scheme is not None:
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-color-scheme", "value": scheme}]})
