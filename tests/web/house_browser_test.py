"""House tables on the page in Debian's headless chromium, against the real roller: a
file opened rolls the roller's encounters for the same file and seed and shows its
tables in the odds; it is kept with the evening over a reload; a link to a house
encounter opens where the same tables are in use and says so where they are not; a
file with problems is refused with each problem by line, and the tables in use stay.
Run by `make web-test` with /usr/bin/python3 (Debian's selenium)."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from urllib.parse import urlencode

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

sys.path.insert(0, os.path.dirname(__file__))
import browser  # noqa: E402
from browser_test import ROLLER, SITE, PageHelpers, roller_json, roller_texts  # noqa: E402

FILE = os.path.join(browser.ROOT, "docs", "valmarch.tables")
NIGHT = ["--setting", "poor", "--street", "lesser", "--light", "night"]
# A gap in a table's faces and a misspelt table (line 3), and a place that is none of
# the location tables (line 7).
BAD = ("table Alley: d6\n1-3 A rat.\n5-6 A cat and [Stoln goods].\n\n"
       "table Stolen goods: d4\n1-4 a coin\nplace Poor Quarter, Nowhere Street, Night\n")


class HousePage(PageHelpers, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = browser.Server(SITE)
        cls.folder = tempfile.mkdtemp(prefix="quendrel-house-")
        cls.driver = browser.chromium(profile=os.path.join(cls.folder, "profile"))

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.stop()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def status(self):
        return " ".join(self.el("house-status").text.split())

    def problems(self):
        return [li.text for li in self.driver.find_elements(By.CSS_SELECTOR, "#house-problems li")]

    def use_file(self):
        self.el("house-file").send_keys(FILE)
        WebDriverWait(self.driver, 10).until(lambda d: "valmarch.tables" in self.status())

    def night_with_seed(self, seed):
        self.el("new-seed").send_keys(seed, Keys.ENTER)
        for value in ("poor", "lesser", "night"):
            self.choose(value)

    def test_a_file_rolls_the_rollers_encounters_shows_in_the_odds_and_is_kept(self):
        expected = roller_texts("--tables", FILE, "--seed", "31", "--count", "41", *NIGHT)
        self.open()
        self.assertIn("No house tables", self.status())
        self.use_file()
        self.assertIn("“Thieves' Guild”", self.status())
        self.night_with_seed("31")
        self.roll(40)
        self.assertEqual(self.output(), expected[39])
        self.assertTrue(any("Thieves' Guild" in text for text in expected[:40]))
        odds = [(li.get_attribute("data-kind"), li.get_attribute("data-percent"))
                for li in self.driver.find_elements(By.CSS_SELECTOR, "#odds li")]
        self.assertIn(("Thieves' Guild", "5"), odds)
        self.saved()

        self.driver.refresh()
        self.ready()
        self.assertIn("valmarch.tables", self.status())
        self.roll()
        self.assertEqual(self.output(), expected[40])

        # A house encounter's link: opened where its tables are in use, it is that
        # encounter; where they are not, the page says so and adds nothing.
        house = next(e for e in roller_json("--tables", FILE, "--seed", "31", "--count", "41",
                                            *NIGHT) if "tables" in e)
        link = "#" + urlencode({"setting": "poor", "street": "lesser", "light": "night",
                                "dice": ",".join(str(face) for _, face in house["draws"]),
                                "tables": house["tables"]})
        self.open(link, fresh=False)
        self.assertEqual(self.output(), "\n".join(house["lines"]))
        copied = self.el("link").get_attribute("href")
        self.assertTrue(copied.endswith(f"&tables={house['tables']}"), copied)
        # Its last die (a house draw: the guildmaster's bodyguards) set to its top face is
        # the roller's --choose of those dice (no die is new, so no shaping stream's face).
        last = len(house["draws"]) - 1
        sides = house["draws"][last][0]
        self.assertEqual(house["what"][last], "bodyguards")
        drawn = f"bodyguards · d{sides} · {house['draws'][last][1]}"
        WebDriverWait(self.driver, 10).until(lambda d: [
            r.text for r in d.find_elements(By.CSS_SELECTOR, "#dice li .draw")][last:] == [drawn])
        row = self.driver.find_elements(By.CSS_SELECTOR, "#dice li")[last]
        Select(row.find_element(By.CLASS_NAME, "face")).select_by_value(str(sides))
        row.find_element(By.CLASS_NAME, "set").click()
        faces = ",".join(str(face) for _, face in house["draws"])
        chosen = roller_texts("--tables", FILE, "--dice", faces, *NIGHT,
                              "--choose", f"{last + 1}={sides}")[0]
        WebDriverWait(self.driver, 10).until(lambda d: self.output() == chosen)
        count = len(self.entries())
        self.el("house-close").click()
        self.assertIn("No house tables", self.status())
        self.open(link, fresh=False)
        self.assertIn("house tables that are not in use here", self.message())
        self.assertIn(house["tables"][:12], self.message())
        self.assertEqual(len(self.entries()), count)

        # An evening of house encounters imported where their tables are not in use says so.
        path = os.path.join(self.folder, "house-evening.jsonl")
        with open(path, "w", encoding="utf-8") as file:
            file.write(json.dumps(house, separators=(",", ":"), ensure_ascii=False) + "\n")
        self.el("import").send_keys(path)
        WebDriverWait(self.driver, 10).until(lambda d: "added to the history" in self.message())
        self.assertIn("rolled with house tables that are not in use here", self.message())
        self.assertIn(house["tables"][:12], self.message())

        # One that carries its tables, as the window writes them, puts them in use.
        with open(FILE, encoding="utf-8") as file:
            text = file.read().lstrip("\ufeff").replace("\r\n", "\n")
        line = {"house": {"digest": house["tables"], "text": text}}
        path = os.path.join(self.folder, "house-evening-with-tables.jsonl")
        with open(path, "w", encoding="utf-8") as file:
            for item in (line, house):
                file.write(json.dumps(item, separators=(",", ":"), ensure_ascii=False) + "\n")
        self.el("import").send_keys(path)
        WebDriverWait(self.driver, 10).until(lambda d: "Its house tables are in use" in self.message())
        self.assertNotIn("not in use here", self.message())

    def test_a_seed_link_where_house_tables_are_in_use_shows_only_what_they_roll(self):
        # The page paints a link's encounter before it reads the evening back only where
        # the evening rolls with no house tables: these give seed 2 another encounter.
        fragment = "#setting=poor&street=lesser&light=night&seed=2"
        text = roller_texts("--tables", FILE, "--seed", "2", *NIGHT)[0]
        self.assertNotEqual(text, roller_texts("--seed", "2", *NIGHT)[0])
        self.open()
        self.use_file()
        self.saved()
        frames = self.frames_of(fragment, fresh=False)
        self.assertEqual({shown for shown, _, _ in frames if shown != ""}, {text})
        self.assertEqual(self.output(), text)

    def test_a_file_with_problems_is_listed_by_line_and_the_tables_in_use_stay(self):
        problems = subprocess.run([ROLLER, "--tables", "/dev/stdin"], input=BAD, text=True,
                                  capture_output=True)
        self.assertEqual(problems.returncode, 2)
        self.open()
        self.use_file()
        self.night_with_seed("9")
        self.roll(3)
        history = [b.text for b in self.entries()]
        shown = self.output()
        self.el("house-text").send_keys(BAD)
        self.el("house-paste").find_element(By.CSS_SELECTOR, "button").click()
        WebDriverWait(self.driver, 10).until(lambda d: self.problems())
        listed = self.problems()
        self.assertTrue(listed[0].startswith("Line 3, column 1:"), listed)
        self.assertTrue(any(p.startswith("Line 3, column") and "Stolen goods" in p
                            for p in listed), listed)
        self.assertTrue(listed[-1].startswith("Line 7, column"), listed)
        for line in listed:
            # Each as the roller says it, after its line and column.
            self.assertIn(line.split(": ", 1)[1], problems.stderr)
        self.assertIn("not loaded", self.message())
        self.assertIn("The tables in use stay in use.", self.message())
        self.assertIn("valmarch.tables", self.status())
        self.assertEqual([b.text for b in self.entries()], history)
        self.assertEqual(self.output(), shown)
        self.roll()
        self.assertEqual(self.output(),
                         roller_texts("--tables", FILE, "--seed", "9", "--count", "4", *NIGHT)[3])
        # A good file after it clears the list.
        self.use_file_again()
        self.assertEqual(self.problems(), [])
        self.assertTrue(self.el("house-refused").get_attribute("hidden"))

    def use_file_again(self):
        self.el("house-file").send_keys(FILE)
        WebDriverWait(self.driver, 10).until(lambda d: not self.problems())


if __name__ == "__main__":
    unittest.main()
