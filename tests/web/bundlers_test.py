"""The package in the bundlers a tool author uses, each as the package README says (the
tiny app in tests/web/bundlers/app/, bundled by esbuild, webpack, rollup and vite, and by
esbuild as a classic script with the inline entry; and vite's dev server), and in Web
Workers; each run in Debian's headless chromium, rolling the roller's encounters for a
seed. Run by `make test` with /usr/bin/python3 after `make web`."""

import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.dirname(__file__))
import browser  # noqa: E402

ROLLER = os.path.join(browser.ROOT, os.environ.get("QUENDREL_ROLL", "build/cli/quendrel-roll"))
HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bundlers")
SELECTION = ["--setting", "merchant", "--street", "lesser", "--light", "night"]


def roller_lines(seed):
    run = subprocess.run([ROLLER, "--seed", str(seed), "--count", "3", *SELECTION, "--json"],
                         capture_output=True, text=True, check=True)
    return run.stdout.splitlines()


class Bundlers(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(os.path.join(browser.WEB, "package", "package.json")) as f:
            version = json.load(f)["version"]
        tarball = os.path.join(browser.WEB, f"quendrel-{version}.tgz")
        cls.folder = tempfile.mkdtemp(prefix="quendrel-bundlers-")
        subprocess.run(["node", os.path.join(HERE, "bundle.mjs"), tarball, cls.folder],
                       check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(HERE, "bundles.json")) as f:
            cls.bundles = json.load(f)
        cls.server = browser.Server(cls.folder)
        cls.driver = browser.chromium()

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.stop()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def run_page(self, name, seed):
        """What the bundle NAME shows for the seed, once its title says it is done."""
        self.driver.get("about:blank")
        self.driver.get(f"{self.server.url}{name}/?seed={seed}")
        WebDriverWait(self.driver, 30).until(lambda d: d.title in ("rolled", "failed"))
        text = self.driver.find_element(By.ID, "out").text
        self.assertEqual(self.driver.title, "rolled", f"{name}: {text}")
        errors = [e for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]
        self.assertEqual(errors, [], name)
        return text.split("\n")

    def test_every_bundle_rolls_the_rollers_encounters(self):
        apps = [b["name"] for b in self.bundles if b["bundler"] != "worker"]
        self.assertEqual(sorted({b["bundler"] for b in self.bundles}),
                         ["esbuild", "rollup", "vite", "webpack", "worker"])
        for name in apps:
            seed = random.randrange(2 ** 53)
            with self.subTest(bundle=name, seed=seed):
                self.assertEqual(self.run_page(name, seed), roller_lines(seed) + ["bad-setting"])

    def test_workers_roll_the_rollers_encounters(self):
        # A module worker fetching the wasm, one given a compiled module, a classic one.
        seed = random.randrange(2 ** 53)
        lines = roller_lines(seed)
        self.assertEqual(self.run_page("worker", seed), lines + ["--"] + lines + ["--"] + lines,
                         f"seed {seed}")

    def test_vites_dev_server_serves_the_app_and_its_wasm(self):
        # Vite bundles a package's dependencies again for its dev server; the wasm must
        # still be found there.
        server = subprocess.Popen(["node", os.path.join(HERE, "vite-dev.mjs"),
                                   os.path.join(self.folder, "src")],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        try:
            url = server.stdout.readline().strip()
            self.assertTrue(url.startswith("http://127.0.0.1:"), url)
            seed = random.randrange(2 ** 53)
            self.driver.get("about:blank")
            self.driver.get(f"{url}?seed={seed}")
            WebDriverWait(self.driver, 30).until(lambda d: d.title in ("rolled", "failed"))
            text = self.driver.find_element(By.ID, "out").text
            self.assertEqual(text.split("\n"), roller_lines(seed) + ["bad-setting"], f"seed {seed}")
        finally:
            server.stdin.close()
            server.wait(timeout=10)
            server.stdout.close()

    def test_the_classic_script_refers_to_no_module_address(self):
        # What lets it run as a classic script at all: esbuild would put an empty object
        # in place of import.meta, and the wasm's address built on it would throw.
        for name in ("esbuild-iife", "worker"):
            script = "app.js" if name == "esbuild-iife" else "classic-worker.js"
            with open(os.path.join(self.folder, name, script)) as f:
                self.assertNotIn("import_meta", f.read(), name)


if __name__ == "__main__":
    unittest.main()
