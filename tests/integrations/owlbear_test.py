"""The Owlbear Rodeo extension (`make owlbear`) in headless chromium, its scripts bundled
with a stand-in of the SDK that records the calls (owlbear/sdk-standin.js, type-checked
against the SDK's declarations), against the real roller: the game master rolls in the
popover, shows the encounter to the players (a broadcast, and a notification in each
player's background page) and puts it on the map as text; a player's popover shows what
arrives and nothing that is not an encounter; the session goes on when the popover is
opened again. Run by `make test` with /usr/bin/python3 after `make owlbear`."""

import json
import os
import shutil
import sys
import tempfile
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hosts import BUILT as BUILDS, browser, build_owlbear_on_standin, roller  # noqa: E402

BUILT = os.path.join(BUILDS, "owlbear", "site")
CHANNEL = "rodeo.quendrel/encounter"


class Owlbear(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="quendrel-owlbear-")
        cls.server = browser.Server(build_owlbear_on_standin(cls.folder))
        cls.driver = browser.chromium(360, 640)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.stop()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def open(self, page="popover.html", query="", fresh=True):
        self.driver.get("about:blank")
        if fresh:
            self.driver.execute_cdp_cmd("Storage.clearDataForOrigin", {
                "origin": self.server.url.rstrip("/"), "storageTypes": "local_storage"})
        self.driver.get(self.server.url + page + query)
        # Started: the popover has asked the role, the background page listens.
        WebDriverWait(self.driver, 20).until(lambda d: d.execute_script(
            "return window.obr && window.obr.calls.some("
            "c => ['player.getRole', 'broadcast.onMessage'].includes(c.api))"))

    def calls(self, api):
        return [c["args"] for c in self.driver.execute_script("return window.obr.calls")
                if c["api"] == api]

    def el(self, id_):
        return self.driver.find_element(By.ID, id_)

    def roll(self, setting, street, light):
        for name, value in (("setting", setting), ("street", street), ("light", light)):
            self.driver.find_element(By.CSS_SELECTOR, f"input[name={name}][value={value}]").click()
        before = self.el("output").text
        self.el("roll-button").click()
        WebDriverWait(self.driver, 10).until(lambda d: self.el("output").text != before)
        return self.el("output").text

    def seed(self):
        return self.el("seed").text.removeprefix("Session seed: ")

    def assert_no_errors(self):
        errors = [e for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]
        self.assertEqual(errors, [])

    def test_the_game_master_rolls_shows_the_players_and_puts_it_on_the_map(self):
        self.open()
        WebDriverWait(self.driver, 20).until(lambda d: self.el("roll-button").is_enabled())
        self.assertFalse(self.el("show-players").is_enabled())
        text = self.roll("wealthy", "lesser", "night")
        (e,) = roller("--seed", self.seed(), "--setting", "wealthy", "--street", "lesser",
                      "--light", "night")
        self.assertEqual(text, "\n".join(e["lines"]))
        # Nothing leaves the popover until asked.
        self.assertEqual(self.calls("broadcast.sendMessage"), [])
        self.assertEqual(self.calls("scene.items.addItems"), [])
        self.el("show-players").click()
        WebDriverWait(self.driver, 10).until(lambda d: self.calls("notification.show"))
        self.assertEqual(self.calls("broadcast.sendMessage"),
                         [[CHANNEL, {"lines": e["lines"]}, {"destination": "REMOTE"}]])
        self.assertEqual(self.calls("notification.show"),
                         [[f"Shown to the players: {e['lines'][0]}", "SUCCESS"]])
        self.el("to-map").click()
        WebDriverWait(self.driver, 10).until(lambda d: self.calls("scene.items.addItems"))
        ((items,),) = self.calls("scene.items.addItems")
        (item,) = items
        self.assertEqual(item["type"], "TEXT")
        self.assertEqual(item["layer"], "TEXT")
        self.assertEqual(item["text"]["plainText"], "\n".join(e["lines"]))
        # In the middle of the game master's view (the stand-in's 800 x 600 at 600, 200).
        self.assertEqual(item["position"], {"x": 1000, "y": 500})
        self.assert_no_errors()

    def test_the_session_goes_on_when_the_popover_opens_again(self):
        self.open()
        WebDriverWait(self.driver, 20).until(lambda d: self.el("roll-button").is_enabled())
        self.roll("merchant", "main", "evening")
        seed = self.seed()
        self.open(fresh=False)
        WebDriverWait(self.driver, 20).until(lambda d: self.el("roll-button").is_enabled())
        self.assertEqual(self.seed(), seed)
        second = self.roll("merchant", "main", "evening")
        expected = roller("--seed", seed, "--count", "2", "--setting", "merchant",
                          "--street", "main", "--light", "evening")[1]
        self.assertEqual(second, "\n".join(expected["lines"]))

    def test_a_player_sees_what_the_game_master_shows_and_nothing_else(self):
        self.open(query="?role=PLAYER")
        self.assertFalse(self.el("roll").is_displayed())
        self.assertEqual(self.calls("broadcast.onMessage"), [[CHANNEL]])
        lines = ["12 Town Watch", "", "A patrol <img src=x onerror=alert(1)> & its sergeant."]
        # Not encounters: ignored, whatever they hold.
        for data in (None, "text", {"lines": "one"}, {"lines": []}, {"lines": [1, 2]},
                     {"lines": ["x" * 2001]}, {"lines": ["a"] * 65}):
            self.driver.execute_script("window.obr.receive(arguments[0], arguments[1])",
                                       CHANNEL, data)
        self.assertEqual(self.el("output").text, "")
        self.driver.execute_script("window.obr.receive(arguments[0], arguments[1])", CHANNEL,
                                   {"lines": lines})
        self.assertEqual(self.el("output").text, "\n".join(lines))
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "#output *"), [])
        self.assert_no_errors()

    def test_a_players_background_page_turns_a_shown_encounter_into_a_notification(self):
        self.open("background.html", "?role=PLAYER")
        WebDriverWait(self.driver, 10).until(lambda d: self.calls("broadcast.onMessage"))
        long = "A crowd " + "gathers " * 60
        for lines, shown in ((["7 Beggar", "", "A beggar asks for a copper."],
                              "7 Beggar: A beggar asks for a copper."),
                             (["9 Crowd", long], ("9 Crowd: " + long)[:239] + "…"),
                             ({"not": "an encounter"}, None)):
            before = len(self.calls("notification.show"))
            self.driver.execute_script("window.obr.receive(arguments[0], arguments[1])", CHANNEL,
                                       {"lines": lines} if isinstance(lines, list) else lines)
            notes = self.calls("notification.show")[before:]
            self.assertEqual(notes, [[shown, "INFO"]] if shown else [])

    def test_outside_owlbear_rodeo_the_popover_says_where_it_belongs(self):
        self.driver.get(self.server.url + "popover.html?available=0")
        WebDriverWait(self.driver, 10).until(
            lambda d: "Owlbear Rodeo" in self.el("message").text)
        self.assertFalse(self.el("roll").is_displayed())

    def test_the_manifest_and_the_real_bundles(self):
        with open(os.path.join(BUILT, "manifest.json")) as f:
            manifest = json.load(f)
        self.assertEqual(manifest["manifest_version"], 1)
        self.assertEqual(manifest["name"], "Quendrel")
        for key in ("title", "icon", "popover", "width", "height"):
            self.assertIn(key, manifest["action"])
        for name in (manifest["action"]["icon"], manifest["action"]["popover"],
                     manifest["background_url"], "quendrel.mjs", "quendrel.wasm"):
            self.assertTrue(os.path.isfile(os.path.join(BUILT, name)), name)
        # The SDK is inside each script, and nothing of the tests' stand-in.
        for name in ("popover.js", "background.js"):
            with open(os.path.join(BUILT, name)) as f:
                script = f.read()
            self.assertNotIn("window.obr", script)
            self.assertNotIn('from"@owlbear-rodeo/sdk"', script.replace(" ", ""))
        for name in ("quendrel.mjs", "quendrel.wasm"):
            with open(os.path.join(BUILT, name), "rb") as a, \
                    open(os.path.join(browser.WEB, "package", name), "rb") as b:
                self.assertEqual(a.read(), b.read(), name)


if __name__ == "__main__":
    unittest.main()
