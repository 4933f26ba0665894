"""The Foundry VTT module (`make foundry`) in headless chromium, on a stand-in of the
Foundry calls it makes (foundry/standin.js, type-checked against the same Foundry
types), against the real roller: a roll is
whispered to the game masters only and Reveal shows it to everyone, a world setting
posts in public, a reshape posts a marked card whose dice replay it, the journal entry
holds every encounter with its notes, and the evening goes on after a reload. Run by
`make test` with /usr/bin/python3 after `make foundry`."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from hosts import BUILT as BUILDS, ROLLER, browser, roller, type_check  # noqa: E402

BUILT = os.path.join(BUILDS, "foundry")
GMS = ["gm00000000000001", "gm00000000000002"]
PLAYER = "pl00000000000001"


class Foundry(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # The stand-in is held to the Foundry types the module is checked against.
        type_check("foundry")
        cls.folder = tempfile.mkdtemp(prefix="quendrel-foundry-")
        for name in ("index.html", "standin.js"):
            shutil.copy(os.path.join(HERE, "foundry", name), cls.folder)
        # The module as a game master installs it: the zip unpacked into modules/quendrel.
        (zip_name,) = [n for n in os.listdir(BUILT) if n.endswith(".zip")]
        with zipfile.ZipFile(os.path.join(BUILT, zip_name)) as z:
            z.extractall(os.path.join(cls.folder, "modules", "quendrel"))
        cls.server = browser.Server(cls.folder)
        cls.driver = browser.chromium()

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.stop()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def open(self, user=None, fresh=True):
        self.driver.get(self.server.url + "index.html")
        if fresh:
            self.driver.execute_script("sessionStorage.clear()")
        self.driver.get(self.server.url + "index.html" + (f"?user={user}" if user else ""))
        WebDriverWait(self.driver, 20).until(
            lambda d: d.execute_script("return document.documentElement.dataset.ready"))

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def world(self):
        return self.js("return structuredClone(standin.world)")

    def seed(self):
        return self.js("return game.settings.get('quendrel', 'evening').seed")

    def roll(self, setting="poor", street="main", light="day"):
        """Opens the window if need be, chooses the selection, clicks Roll Encounter, and
        gives the message posted."""
        before = len(self.world()["messages"])
        if not self.driver.find_elements(By.ID, "quendrel-window"):
            self.driver.find_element(By.CSS_SELECTOR, "#tables .quendrel-open").click()
        window = self.driver.find_element(By.ID, "quendrel-window")
        for name, value in (("setting", setting), ("street", street), ("light", light)):
            window.find_element(By.CSS_SELECTOR, f"input[name={name}][value={value}]").click()
        window.find_element(By.CSS_SELECTOR, "[data-action=roll]").click()
        return self.wait_message(before)

    def wait_message(self, before):
        WebDriverWait(self.driver, 10).until(lambda d: len(self.world()["messages"]) > before)
        return self.world()["messages"][-1]

    def card(self, message):
        return self.driver.find_element(By.CSS_SELECTOR, f'[data-message-id="{message["_id"]}"]')

    def open_dice(self, card):
        if card.find_element(By.CSS_SELECTOR, ".quendrel-dice").get_attribute("open") is None:
            card.find_element(By.CSS_SELECTOR, ".quendrel-dice summary").click()

    def assert_no_faults(self):
        self.assertEqual(self.js("return standin.faults"), [])
        errors = [e for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]
        self.assertEqual(errors, [])

    def test_a_roll_is_whispered_to_the_game_masters_and_reveal_shows_it_to_all(self):
        self.open()
        message = self.roll("wealthy", "lesser", "night")
        # The card's flag is the roller's first line of the world's seed, byte for byte.
        run = subprocess.run([ROLLER, "--seed", self.seed(), "--setting", "wealthy", "--street",
                              "lesser", "--light", "night", "--json"],
                             capture_output=True, text=True, check=True)
        self.assertEqual(message["flags"]["quendrel"]["line"] + "\n", run.stdout)
        expected = json.loads(run.stdout)
        self.assertEqual(message["whisper"], GMS)
        card = self.card(message)
        self.assertEqual(card.find_element(By.TAG_NAME, "h3").text, expected["lines"][0])
        dice = card.find_element(By.CSS_SELECTOR, "details.quendrel-dice")
        self.assertIsNone(dice.get_attribute("open"))
        self.assertEqual(len(dice.find_elements(By.CSS_SELECTOR, "li")), len(expected["draws"]))
        # The player sees nothing of it until it is revealed, then the card without the
        # game master's controls.
        self.js(f"standin.viewAs('{PLAYER}')")
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "#chat-log li"), [])
        self.js(f"standin.viewAs('{GMS[0]}')")
        self.card(message).find_element(By.CSS_SELECTOR, ".quendrel-reveal").click()
        WebDriverWait(self.driver, 10).until(lambda d: self.world()["messages"][-1]["whisper"] == [])
        self.assertEqual(self.card(message).find_elements(By.CSS_SELECTOR, ".quendrel-reveal"), [])
        self.js(f"standin.viewAs('{PLAYER}')")
        shown = self.card(message)
        self.assertEqual(shown.find_element(By.TAG_NAME, "h3").text, expected["lines"][0])
        self.assertEqual(shown.find_elements(By.CSS_SELECTOR, "button, textarea, input"), [])
        self.js(f"standin.viewAs('{GMS[0]}')")
        # The world setting posts in public instead.
        self.js("return game.settings.set('quendrel', 'public', true)")
        self.assertEqual(self.roll()["whisper"], [])
        self.assert_no_faults()

    def test_the_cards_link_reopens_the_encounter_in_the_page(self):
        self.open()
        message = self.roll("merchant", "main", "evening")
        line = json.loads(message["flags"]["quendrel"]["line"])
        link = self.card(message).find_element(By.LINK_TEXT, "Open in Quendrel").get_attribute("href")
        faces = ",".join(str(face) for _, face in line["draws"])
        self.assertEqual(link, f"{self.server.url}modules/quendrel/page/"
                         f"#setting=merchant&street=main&light=evening&dice={faces}")
        self.driver.get(link)
        WebDriverWait(self.driver, 20).until(
            lambda d: d.execute_script("return document.documentElement.dataset.ready"))
        output = self.driver.find_element(By.ID, "output").get_attribute("value")
        self.assertEqual(output.split("\n")[:len(line["lines"])], line["lines"])

    def test_a_reshape_posts_a_marked_card_whose_dice_replay_it(self):
        self.open()
        first = self.roll("poor", "lesser", "night")
        e = json.loads(first["flags"]["quendrel"]["line"])
        selection = ["--setting", "poor", "--street", "lesser", "--light", "night"]
        # Set the location die to another face, then roll the same die again.
        face = 1 if e["draws"][0][1] != 1 else 100
        card = self.card(first)
        self.open_dice(card)
        field = card.find_element(By.CSS_SELECTOR, '[data-die="0"] .quendrel-face')
        field.clear()
        field.send_keys(str(face))
        card.find_element(By.CSS_SELECTOR, '[data-die="0"] .quendrel-set').click()
        chosen = self.wait_message(1)
        card = self.card(first)
        self.open_dice(card)
        card.find_element(By.CSS_SELECTOR, '[data-die="0"] .quendrel-again').click()
        again = self.wait_message(2)
        for message, how in ((chosen, f"location table set to {face}"),
                             (again, "location table rolled again")):
            shaped = json.loads(message["flags"]["quendrel"]["line"])
            self.assertEqual(shaped["reshapes"], 1)
            self.assertEqual(message["flags"]["quendrel"]["from"], first["_id"])
            self.assertEqual(self.card(message).find_element(By.CSS_SELECTOR, ".quendrel-mark").text,
                             f"Reshaped from No. 1: {how}")
            faces = ",".join(str(f) for _, f in shaped["draws"])
            (replayed,) = roller("--dice", faces, *selection)
            self.assertEqual(replayed["lines"], shaped["lines"])
        self.assertEqual(json.loads(chosen["flags"]["quendrel"]["line"])["draws"][0][1], face)
        # Shaping is no roll: the next roll is the session's second encounter.
        second = json.loads(self.roll("poor", "lesser", "night")["flags"]["quendrel"]["line"])
        self.assertEqual(second, roller("--seed", self.seed(), "--count", "2", *selection)[1])
        self.assert_no_faults()

    def test_the_journal_entry_holds_every_encounter_with_its_notes(self):
        self.open()
        posted = [self.roll("town"), self.roll("wealthy", "main", "evening"), self.roll()]
        notes = {0: "The watch sergeant owes the party a favour.", 2: "Ends at the <inn> & stays"}
        for i, text in notes.items():
            area = self.card(posted[i]).find_element(By.CSS_SELECTOR, ".quendrel-notes")
            area.send_keys(text)
            self.js("arguments[0].dispatchEvent(new Event('change'))", area)
        WebDriverWait(self.driver, 10).until(lambda d: all(
            self.world()["messages"][i]["flags"]["quendrel"]["notes"] == t for i, t in notes.items()))
        self.driver.find_element(By.CSS_SELECTOR, "#quendrel-window [data-action=journal]").click()
        WebDriverWait(self.driver, 10).until(lambda d: self.world()["journal"])
        (entry,) = self.world()["journal"]
        (page,) = entry["pages"]
        self.assertEqual(page["type"], "text")
        # Read as Foundry's journal shows it: the HTML parsed, its sections in order.
        sections = self.js("""
            const doc = new DOMParser().parseFromString(arguments[0], 'text/html');
            return [...doc.querySelectorAll('section')].map(s => ({
              heading: s.querySelector('h2').textContent,
              text: [...s.querySelectorAll(':scope > p')].map(p => p.textContent),
              notes: s.querySelector('blockquote')?.textContent ?? null}));""",
                                 page["text"]["content"])
        self.assertEqual(len(sections), len(posted))
        for i, (message, section) in enumerate(zip(posted, sections)):
            e = json.loads(message["flags"]["quendrel"]["line"])
            self.assertEqual(section["heading"], f"No. {e['n']}: {e['lines'][0]}")
            self.assertEqual(section["text"][:-1], [l for l in e["lines"][1:] if l.strip()])
            self.assertEqual(section["notes"], notes.get(i))
        self.assert_no_faults()

    def test_the_evening_goes_on_after_a_reload(self):
        self.open()
        selection = ["--setting", "merchant", "--street", "lesser", "--light", "day"]
        self.roll("merchant", "lesser", "day")
        self.roll("merchant", "lesser", "day")
        seed = self.seed()
        self.open(fresh=False)
        self.assertEqual(self.seed(), seed)
        third = json.loads(self.roll("merchant", "lesser", "day")["flags"]["quendrel"]["line"])
        self.assertEqual(third, roller("--seed", seed, "--count", "3", *selection)[2])
        self.assert_no_faults()

    def test_the_zip_holds_the_packages_files_as_they_are(self):
        (zip_name,) = [n for n in os.listdir(BUILT) if n.endswith(".zip")]
        with zipfile.ZipFile(os.path.join(BUILT, zip_name)) as z:
            manifest = json.loads(z.read("module.json"))
            for name in ("quendrel.mjs", "quendrel.wasm"):
                with open(os.path.join(browser.WEB, "package", name), "rb") as f:
                    self.assertEqual(z.read(name), f.read(), name)
            names = set(z.namelist())
        self.assertEqual(manifest["id"], "quendrel")
        self.assertTrue(set(manifest["esmodules"] + manifest["styles"]) <= names)
        for key in ("title", "version", "compatibility", "authors", "license"):
            self.assertIn(key, manifest)
        # With no release address given, no manifest or download address that leads nowhere.
        self.assertNotIn("manifest", manifest)
        self.assertNotIn("download", manifest)

    def test_a_release_address_names_the_manifest_and_the_zip_there(self):
        out = tempfile.mkdtemp(prefix="quendrel-foundry-release-")
        build = os.path.join(browser.ROOT, "integrations", "build.mjs")
        try:
            subprocess.run(["node", build, "foundry", browser.WEB, out,
                            "https://example.org/quendrel/v1"], check=True,
                           stdout=subprocess.DEVNULL)
            with open(os.path.join(out, "module.json")) as f:
                manifest = json.load(f)
            self.assertEqual(manifest["manifest"], "https://example.org/quendrel/v1/module.json")
            self.assertEqual(manifest["download"], "https://example.org/quendrel/v1/"
                             f"quendrel-foundry-{manifest['version']}.zip")
            self.assertTrue(os.path.exists(os.path.join(out, os.path.basename(manifest["download"]))))
            # An address that is not https, or not a folder's, is refused with a reason.
            for bad in ("http://example.org/q", "https://example.org/q?x=1", "not a url"):
                run = subprocess.run(["node", build, "foundry", browser.WEB, out, bad],
                                     capture_output=True, text=True)
                self.assertEqual(run.returncode, 2, bad)
                self.assertIn("RELEASE_URL", run.stderr, bad)
        finally:
            shutil.rmtree(out, ignore_errors=True)


if __name__ == "__main__":
    unittest.main()
