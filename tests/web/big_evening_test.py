"""A big evening in headless chromium, against the real roller: a file of the roller's
encounters imported with its progress in view while the page still rolls, then kept,
reloaded and exported whole. QUENDREL_BIG_EVENING sets how many encounters (100,000 by
default, as `make test` runs it; docs/web.md gives the figures of a million). Run with
/usr/bin/python3 (Debian's selenium)."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.dirname(__file__))
import browser  # noqa: E402
from browser_test import ROLLER, SITE, PageHelpers  # noqa: E402

COUNT = int(os.environ.get("QUENDREL_BIG_EVENING", "100000"))
WAIT = max(120, COUNT // 1000)  # seconds, for what a big evening may take on a slow machine
NOTES = "the watch owes us"


class BigEvening(PageHelpers, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = browser.Server(SITE)
        cls.folder = tempfile.mkdtemp(prefix="quendrel-big-evening-")
        cls.downloads = os.path.join(cls.folder, "downloads")
        cls.driver = browser.chromium()
        cls.driver.execute_cdp_cmd("Browser.setDownloadBehavior", {
            "behavior": "allow", "downloadPath": cls.downloads})
        # The roller's night, with the notes of its second encounter at the end.
        cls.lines = subprocess.run(
            [ROLLER, "--seed", "1", "--count", str(COUNT), "--json"], capture_output=True,
            text=True, check=True).stdout.splitlines()
        cls.notes = json.dumps({"notes": NOTES, "of": {"seed": 1, "n": 2}}, separators=(",", ":"))
        cls.path = os.path.join(cls.folder, "night.jsonl")
        with open(cls.path, "w", encoding="utf-8") as f:
            f.write("\n".join(cls.lines + [cls.notes]) + "\n")

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.stop()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def wait(self, until, seconds=WAIT):
        return WebDriverWait(self.driver, seconds, poll_frequency=0.05).until(until)

    def ready(self):
        self.wait(lambda d: d.execute_script("return document.documentElement.dataset.ready"))

    def saved(self):
        self.wait(lambda d: d.execute_script(
            "return (document.documentElement.dataset.saving ?? '0') === '0'"))

    def reading(self):
        return self.driver.execute_script(
            "return document.documentElement.dataset.reading === 'true' "
            "? document.getElementById('reading').textContent : null")

    def older(self):
        return self.el("older").get_attribute("textContent")

    def test_a_big_evening_imports_with_its_progress_reloads_and_exports(self):
        self.open()
        self.roll()
        # A second tab, which shows the evening and will take it over.
        first = self.driver.current_window_handle
        self.driver.switch_to.new_window("tab")
        self.driver.get(self.server.url)
        self.ready()
        second = self.driver.current_window_handle
        self.driver.switch_to.window(first)
        self.el("import").send_keys(self.path)
        # How far it has come is said, in lines of the file, while the page rolls and
        # takes notes.
        said = self.wait(lambda _: (text := self.reading()) and " of " in text and text)
        self.assertRegex(said, rf"^Reading “night\.jsonl”: [\d,]+ of {COUNT + 1:,} lines$")
        self.roll()
        self.note("rolled while it read")
        self.assertEqual(len(self.entries()), 2)
        self.assertTrue(self.output().endswith("\nrolled while it read"))
        self.assertIsNotNone(self.reading(), "the file was read before the page was tried")
        self.wait(lambda _: self.reading() is None)
        self.assertEqual(self.message(), f"“night.jsonl”: {COUNT:,} encounters (1 with notes) "
                         "added to the history. The session goes on with seed 1 after "
                         f"encounter {COUNT}.")
        total = COUNT + 2
        self.assertEqual(len(self.entries()), 100)
        self.assertEqual(self.older(), f"Show 100 older of {total - 100}")
        # The other tab takes the evening over while most of it waits to be stored: this
        # one stores it all first, batch by batch, and the other goes on with all of it.
        self.assertNotEqual(self.driver.execute_script(
            "return document.documentElement.dataset.saving"), "0")
        self.driver.switch_to.window(second)
        self.el("take-over").click()
        self.wait(lambda _: self.reading() is None and "goes on with the evening" in self.message())
        self.assertEqual(self.older(), f"Show 100 older of {total - 100}")
        # The session goes on as the roller's does, here and after a reload.
        after = subprocess.run([ROLLER, "--seed", "1", "--count", str(COUNT + 2), "--json"],
                               capture_output=True, text=True, check=True).stdout.splitlines()
        self.roll()
        self.assertEqual(self.output(), "\n".join(json.loads(after[COUNT])["lines"]))
        self.saved()

        # Kept on this device: a reload brings back all of it, and its session; an old
        # entry, kept as its line, is read again as it was, notes and all.
        self.driver.refresh()
        self.ready()
        self.assertEqual(self.older(), f"Show 100 older of {total + 1 - 100}")
        sheet = self.driver.execute_script("""
            document.getElementById("part-from").value = "4";
            document.getElementById("part-to").value = "5";
            document.getElementById("print-part").requestSubmit();
            return [...document.querySelectorAll("#sheet-list li")].map((li) => li.innerText);""")
        self.assertEqual(len(sheet), 2)
        self.assertTrue(sheet[0].startswith("No. 4 · ") and NOTES in sheet[0], sheet[0])
        third = [line for line in json.loads(self.lines[2])["lines"] if line]
        shown = [line for line in sheet[1].split("\n") if line]
        self.assertTrue(shown[0].startswith("No. 5 · "), sheet[1])
        self.assertEqual(shown[1:1 + len(third)], third)
        self.driver.execute_script("document.getElementById('sheet-close').click()")
        self.roll()
        self.assertEqual(self.output(), "\n".join(json.loads(after[COUNT + 1])["lines"]))
        self.saved()

        # Exported whole: the lines as written, each notes line after its encounter.
        for name in os.listdir(self.downloads) if os.path.isdir(self.downloads) else []:
            os.remove(os.path.join(self.downloads, name))
        self.el("export-jsonl").click()
        self.wait(lambda _: self.reading() is None and "exported as" in self.message())

        def done(_):
            names = os.listdir(self.downloads) if os.path.isdir(self.downloads) else []
            return [n for n in names if n.endswith(".jsonl")]
        name = self.wait(done)[0]
        with open(os.path.join(self.downloads, name), encoding="utf-8") as f:
            exported = f.read().splitlines()
        self.assertEqual(exported[0].count('"seed"'), 1)
        notes = json.loads(exported[2])
        self.assertEqual(notes["notes"].split("\n")[-1], "rolled while it read")
        self.assertEqual(exported[3:5], self.lines[:2])
        self.assertEqual(exported[5], self.notes)
        self.assertEqual(exported[6:], self.lines[2:] + after[COUNT:])


if __name__ == "__main__":
    unittest.main(verbosity=2)
