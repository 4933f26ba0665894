"""The page in Debian's headless chromium, against the real roller: captions and
items, rolling by click and by Enter, seeded sessions and dice links text for text,
bad links, history, offline after a first visit, and a phone's width. Run by
`make test` with /usr/bin/python3 (Debian's selenium)."""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from urllib.parse import urlencode

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

sys.path.insert(0, os.path.dirname(__file__))
import browser  # noqa: E402

ROLLER = os.path.join(browser.ROOT, os.environ.get("QUENDREL_ROLL", "build/cli/quendrel-roll"))
SITE = os.path.join(browser.WEB, "site")
# Before the page's scripts: what the output area holds at each frame, with whether the
# page is ready and the area read-only then, each change once.
FRAMES = """
window.__frames = [];
const look = () => {
  const output = document.getElementById("output");
  if (output) {
    const seen = [output.value, document.documentElement.dataset.ready === "true",
                  output.readOnly];
    const last = window.__frames.at(-1);
    if (!last || last.some((value, i) => value !== seen[i])) window.__frames.push(seen);
  }
  requestAnimationFrame(look);
};
requestAnimationFrame(look);
"""

# In a tab already open: counts the page's readings of the whole evening (each counts
# the records first; what changed is read record by record).
COUNT_WHOLE_READS = """
window.__wholeReads = 0;
const count = IDBObjectStore.prototype.count;
IDBObjectStore.prototype.count = function (...args) {
  if (this.name === "entries") ++window.__wholeReads;
  return count.apply(this, args);
};
"""
# An encounter and its notes stored as an earlier page stored them, in the page's store
# of the folder "/", its revision counted, and said to the other tabs; gives the revision.
EARLIER_PAGES_WRITE = """
const [line, notes, done] = arguments;
const opening = indexedDB.open("quendrel /");
opening.onsuccess = () => {
  const tx = opening.result.transaction(["entries", "state"], "readwrite");
  const states = tx.objectStore("state");
  const entries = tx.objectStore("entries");
  let revision;
  states.get("evening").onsuccess = ({ target: { result: stored } }) => {
    revision = stored.revision + 1;
    entries.count().onsuccess = ({ target: { result: count } }) => {
      entries.put({ line, notes, from: null, encounter: JSON.parse(line) }, count + 1);
      states.put({ ...stored, revision }, "evening");
    };
  };
  tx.oncomplete = () => {
    new BroadcastChannel("quendrel /").postMessage({ changed: revision });
    done(revision);
  };
  tx.onabort = () => done(String(tx.error));
};
opening.onerror = () => done(String(opening.error));
"""


def roller_texts(*args):
    """The roller's encounters in text mode, one string each, as the page shows them."""
    out = subprocess.run([ROLLER, *args], capture_output=True, text=True, check=True).stdout
    return [text.strip("\n") for text in out.split("---\n")]


def roller_json(*args):
    """The roller's JSON lines, as objects."""
    out = subprocess.run([ROLLER, *args, "--json"], capture_output=True, text=True,
                         check=True).stdout
    return [json.loads(line) for line in out.splitlines()]


def roller_message(*args):
    run = subprocess.run([ROLLER, *args], capture_output=True, text=True)
    assert run.returncode != 0
    return run.stderr.splitlines()[0].removeprefix("quendrel-roll: ")


class PageHelpers:
    """What the tests of the page do with it, on `self.driver` and `self.server`."""

    def open(self, fragment="", fresh=True):
        # A page opened with only a new fragment would not load again: go elsewhere first.
        # Each test starts its own evening, unless it goes on with the one kept.
        self.driver.get("about:blank")
        if fresh:
            self.driver.execute_cdp_cmd("Storage.clearDataForOrigin", {
                "origin": self.server.url.rstrip("/"), "storageTypes": "indexeddb,local_storage"})
        self.driver.get(self.server.url + fragment)
        self.ready()

    def frames_of(self, fragment, fresh=True):
        """Opens the page on `fragment`; gives what its output area showed frame by frame
        until it was ready and a moment after ([text, ready, read-only], as FRAMES)."""
        script = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                             {"source": FRAMES})
        try:
            self.open(fragment, fresh)
        finally:
            self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                        {"identifier": script["identifier"]})
        self.driver.execute_async_script("requestAnimationFrame(() => "
                                         "requestAnimationFrame(arguments[0]))")
        return self.driver.execute_script("return window.__frames")

    def ready(self):
        WebDriverWait(self.driver, 20).until(
            lambda d: d.execute_script("return document.documentElement.dataset.ready"))

    def saved(self):
        WebDriverWait(self.driver, 20).until(lambda d: d.execute_script(
            "return (document.documentElement.dataset.saving ?? '0') === '0'"))

    def el(self, id_):
        return self.driver.find_element(By.ID, id_)

    def output(self):
        return self.el("output").get_attribute("value")

    def message(self):
        return " ".join(self.el("message").get_attribute("textContent").split())

    def entries(self):
        return self.driver.find_elements(By.CSS_SELECTOR, "#history button")

    def choose(self, value):
        self.driver.find_element(By.CSS_SELECTOR, f"input[value={value}]").click()

    def note(self, text):
        self.el("output").send_keys(Keys.END, Keys.ENTER, text)

    def roll(self, times=1):
        for _ in range(times):
            self.el("roll-button").click()

    def in_view(self, *ids):
        """Which of the elements stand wholly inside the viewport (a pixel's slack)."""
        return self.driver.execute_script("""
            return arguments[0].map((id) => {
              const r = document.getElementById(id).getBoundingClientRect();
              return r.top >= -1 && r.bottom <= innerHeight + 1 && r.height > 0;
            });""", list(ids))


class Page(PageHelpers, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = browser.Server(SITE)
        cls.driver = browser.chromium()

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.stop()

    def history(self):
        """The headings of the history's entries, newest first."""
        return [b.text for b in self.driver.find_elements(By.CSS_SELECTOR, "#history .heading")]

    def severe_logs(self):
        return [entry for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"]

    def test_the_window_captions_and_items(self):
        self.open()
        self.assertEqual(self.severe_logs(), [])
        self.assertEqual(self.driver.title, "Quendrel")
        self.assertEqual(self.driver.find_element(By.TAG_NAME, "h1").text, "Quendrel")
        groups = {}
        for fieldset in self.driver.find_elements(By.TAG_NAME, "fieldset"):
            legend = fieldset.find_element(By.TAG_NAME, "legend").text
            labels = fieldset.find_elements(By.TAG_NAME, "label")
            groups[legend] = ([label.text for label in labels],
                              [label.text for label in labels
                               if label.find_element(By.TAG_NAME, "input").is_selected()])
        self.assertEqual(groups, {
            "Setting": (["Town", "Poor Quarter", "Merchant Quarter", "Wealthy Quarter"],
                        ["Poor Quarter"]),
            "Street": (["Main Street", "Lesser Street"], ["Main Street"]),
            "Light": (["Day", "Evening", "Night"], ["Day"]),
        })
        self.assertEqual(self.el("roll-button").text, "Roll Encounter")
        self.assertEqual(self.el("output").tag_name, "textarea")
        self.assertEqual(self.output(), "")
        # Every control has a name a screen reader can say.
        unnamed = self.driver.execute_script("""
            return [...document.querySelectorAll('input, textarea, button')]
              .filter(c => !(c.labels && c.labels.length) && !c.textContent.trim()
                           && !c.getAttribute('aria-label')).map(c => c.outerHTML);""")
        self.assertEqual(unnamed, [])
        self.assertEqual(self.el("announce").get_attribute("aria-live"), "polite")

    def test_a_click_and_enter_roll_and_clear_the_notes(self):
        self.open()
        self.el("roll-button").click()
        first = self.output()
        self.assertRegex(first, r"^\d+ \S")
        self.assertEqual(self.el("announce").get_attribute("textContent"), first)
        # Notes typed into the output area: Enter there is a new line, not a roll.
        notes = self.el("output")
        notes.send_keys(Keys.END, Keys.ENTER, "the watch owes us")
        self.assertEqual(self.output(), first + "\nthe watch owes us")
        self.assertEqual(len(self.history()), 1)
        # Enter on a radio group rolls, and the roll clears the notes.
        self.driver.find_element(By.CSS_SELECTOR, "input[value=night]").send_keys(Keys.SPACE)
        self.driver.find_element(By.CSS_SELECTOR, "input[value=night]").send_keys(Keys.ENTER)
        self.assertEqual(len(self.history()), 2)
        self.assertNotIn("the watch owes us", self.output())
        self.assertEqual(self.history()[0], self.output().split("\n")[0])
        self.assertEqual(self.severe_logs(), [])

    def test_a_seed_link_gives_the_rollers_session(self):
        for setting, street, light, seed in [("poor", "main", "day", 5),
                                             ("town", "main", "night", 0),
                                             ("wealthy", "lesser", "evening", 2**53 - 1)]:
            selection = {"setting": setting, "street": street, "light": light}
            expected = roller_texts("--seed", str(seed), "--count", "6",
                                    *[f"--{k}={v}" for k, v in selection.items()])
            self.open("#" + urlencode({**selection, "seed": seed}))
            self.assertEqual(self.el("seed").text, str(seed))
            self.assertTrue(self.driver.find_element(
                By.CSS_SELECTOR, f"input[value={setting}]").is_selected())
            shown = [self.output()]
            for _ in range(5):
                self.el("roll-button").click()
                shown.append(self.output())
            self.assertEqual(shown, expected)
            # The history, newest first, reopens the first encounter.
            self.assertEqual(self.history(), [t.split("\n")[0] for t in reversed(expected)])
            self.driver.find_elements(By.CSS_SELECTOR, "#history button")[-1].click()
            self.assertEqual(self.output(), expected[0])

    def test_the_module_in_chromium_gives_the_rollers_lines(self):
        # The module reads ASCII texts by the runtime's string builtins here (Node has none),
        # and a line beyond ASCII its other way: line(), lines() and roll() must all give the
        # roller's lines, the house file's too.
        house = "\n".join([
            "table Café: d4",
            "1     Ærin's café — \"open\" all night, {d4} tables taken.",
            "2     A busker plays: ♪ la-la 🎻 for {d6} coppers.",
            "3-4   Señora Núñez sells crêpes.",
            "place Poor Quarter, Lesser Street, Night",
            "51-100 Café",
            ""])
        folder = tempfile.mkdtemp(prefix="quendrel-module-")
        try:
            path = os.path.join(folder, "cafe.tables")
            with open(path, "w", encoding="utf-8") as f:
                f.write(house)
            for args, tables in [(("--setting", "wealthy", "--street", "lesser",
                                   "--light", "night"), None),
                                 (("--setting", "poor", "--street", "lesser", "--light", "night",
                                   "--tables", path), house)]:
                expected = subprocess.run([ROLLER, "--seed", "7", "--count", "150", *args,
                                           "--json"], capture_output=True, text=True,
                                          check=True).stdout.splitlines()
                self.open()
                got = self.driver.execute_async_script("""
                    const [done, args, house] = [arguments[2], arguments[0], arguments[1]];
                    (async () => {
                      const { load } = await import("./quendrel.mjs");
                      const quendrel = await load();
                      const tables = house === null ? undefined : quendrel.tables(house);
                      const selection = { setting: args[1], street: args[3], light: args[5] };
                      const session = (seed) =>
                        quendrel.session(tables ? { seed, tables } : { seed });
                      const lines = session(7);
                      const one = session(7);
                      const objects = session(7);
                      return {
                        lines: [...lines.lines(1, selection), ...lines.lines(149, selection)],
                        line: Array.from({ length: 150 }, () => one.line(selection)),
                        roll: Array.from({ length: 150 },
                                         () => JSON.stringify(objects.roll(selection))),
                      };
                    })().then(done, (e) => done(String(e)));""", list(args), tables)
                self.assertEqual(got, {"lines": expected, "line": expected, "roll": expected})
            self.assertTrue(any("🎻" in line for line in expected))
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    def test_a_dice_link_gives_that_encounter_and_copy_link_gives_one(self):
        self.open("#setting=merchant&street=lesser&light=night&dice=45,6,1,3,5")
        expected = roller_texts("--setting", "merchant", "--street", "lesser", "--light", "night",
                                "--dice", "45,6,1,3,5")
        self.assertEqual([self.output()], expected)
        # A seeded encounter's link, opened anew, shows that encounter.
        self.open("#setting=town&light=evening&seed=31")
        self.el("roll-button").click()
        shown = self.output()
        link = self.el("link").get_attribute("href")
        self.assertRegex(link, r"#setting=town&street=main&light=evening&dice=\d+(,\d+)*$")
        self.el("copy-link").click()
        self.open(link[len(self.server.url):])
        self.assertEqual(self.output(), shown)
        self.assertEqual(self.el("message").text, "")

    def test_links_followed_on_the_page_add_to_the_history(self):
        self.open("#setting=town&light=night&seed=5")
        self.el("roll-button").click()
        shown = self.output()
        self.assertEqual(len(self.history()), 2)
        # The page's own link goes to the address bar; nothing is rolled again.
        link = self.el("link")
        href = link.get_attribute("href")
        link.click()
        self.assertEqual(self.driver.current_url, href)
        self.assertEqual(len(self.history()), 2)
        self.assertEqual(self.output(), shown)
        # Another link opened on the page: its session goes on from the history there.
        self.driver.execute_script("location.hash = 'setting=wealthy&seed=7'")
        WebDriverWait(self.driver, 10).until(lambda d: len(self.history()) == 3)
        self.assertEqual(self.el("seed").text, "7")
        self.assertEqual(self.output(), roller_texts("--setting", "wealthy", "--seed", "7")[0])
        # Back to the encounter's link adds it once more, and clears nothing.
        self.driver.back()
        WebDriverWait(self.driver, 10).until(lambda d: len(self.history()) == 4)
        # Opened, a link leaves the address bar: a reload brings back the evening kept.
        self.assertEqual(self.driver.current_url, self.server.url)
        self.assertEqual(self.output(), shown)
        self.assertEqual(self.history()[1:], [
            roller_texts("--setting", "wealthy", "--seed", "7")[0].split("\n")[0],
            *[t.split("\n")[0] for t in reversed(
                roller_texts("--setting", "town", "--light", "night", "--seed", "5",
                             "--count", "2"))]])
        self.assertEqual(self.severe_logs(), [])

    def test_a_links_encounter_is_painted_before_the_evening_is_read_and_is_the_one_added(self):
        # A first visit: the encounter is painted while the page is not yet ready (the
        # area read-only meanwhile), and no other text is ever shown.
        for fragment, args in (("#seed=5", ["--seed", "5"]),
                               ("#dice=45,6,1,3,5", ["--dice", "45,6,1,3,5"])):
            with self.subTest(fragment=fragment):
                text = roller_texts(*args)[0]
                frames = self.frames_of(fragment)
                self.assertIn([text, False, True], frames)
                self.assertEqual({shown for shown, _, _ in frames if shown != ""}, {text})
                self.assertEqual(frames[-1], [text, True, False])
                self.assertEqual(len(self.entries()), 1)
                self.assertEqual(self.driver.execute_script("return location.hash"), "")

    def test_a_bad_link_says_so_in_the_pages_terms_and_the_page_still_rolls(self):
        seed_range = "must be a whole number from 0 to 9007199254740991, not "
        long = "x" * 100000
        cases = [
            ("#setting=castle&seed=1", "This link names a setting Quendrel does not know: "
             "“castle”. Settings: Town, Poor Quarter, Merchant Quarter, Wealthy Quarter."),
            ("#street=alley&seed=1", "This link names a street Quendrel does not know: "
             "“alley”. Streets: Main Street, Lesser Street."),
            ("#light=dusk&dice=1", "This link names a light Quendrel does not know: “dusk”. "
             "Lights: Day, Evening, Night."),
            ("#seed=-4", f"This link's seed {seed_range}“-4”."),
            ("#seed=1e3", f"This link's seed {seed_range}“1e3”."),
            ("#seed=9007199254740992", f"This link's seed {seed_range}“9007199254740992”."),
            ("#seed=%E0%A4%A", f"This link's seed {seed_range}“\ufffd%A”."),
            ("#dice=45,six", "This link's dice must be whole numbers separated by commas; "
             "“six” is not one."),
            ("#dice=45,6,9", "This link's dice do not fit their encounter: die 3 is a d2, but "
             "the link gives it 9."),
            ("#dice=45", "This link's dice run out before their encounter is whole: die 2, a "
             "d20, has no face."),
            ("#seed=1&dice=45", "This link gives both a seed and dice; a link gives one or the "
             "other."),
            ("#setting=poor", "This link gives neither a seed nor dice, so it names no encounter."),
            ("#seed=1&seed=2", "This link gives the seed twice."),
            ("#%3Cimg%20src=x%20onerror=alert(1)%3E=1", "This link has a part Quendrel does not "
             "know: “<img src”. A link gives a setting, a street, a light, "
             "and a seed or dice."),
            # Bounded, and nothing invisible or reordering reaches the page as it is.
            (f"#setting={long}&seed=1", "This link names a setting Quendrel does not know: "
             f"“{'x' * 40}…”. Settings: Town, Poor Quarter, Merchant Quarter, "
             "Wealthy Quarter."),
            ("#setting=%E2%80%AEltsac%00%0A&seed=1", "This link names a setting Quendrel does "
             "not know: “U+202EltsacU+0000U+000A”."),
        ]
        # The first on loading, the others as links pasted into the address bar.
        self.open(cases[0][0])
        for fragment, words in cases:
            with self.subTest(fragment=fragment[:60]):
                if fragment != cases[0][0]:
                    self.driver.execute_script(
                        "document.getElementById('message').textContent = '';"
                        "location.hash = arguments[0]", fragment[1:])
                    WebDriverWait(self.driver, 10).until(lambda d: self.el("message").text)
                count = len(self.history())
                self.assertIn(words, self.el("message").get_attribute("textContent"))
                self.assertEqual(self.driver.find_elements(By.TAG_NAME, "img"), [])
                self.el("roll-button").click()
                self.assertRegex(self.output(), r"^\d+ \S")
                self.assertEqual(len(self.history()), count + 1)
        # Faces beyond the encounter: it is shown, and the rest said.
        self.open("#dice=45,6,1,3,5,6,7")
        self.assertEqual(self.output(), roller_texts("--dice", "45,6,1,3,5")[0])
        self.assertEqual(self.el("message").text, "This link has 2 dice more than its "
                         "encounter uses; the encounter they give is shown.")

    def test_a_seed_typed_in_starts_a_session_in_the_same_evening(self):
        self.open()
        self.el("roll-button").click()
        self.el("new-seed").send_keys("77", Keys.ENTER)
        self.assertEqual(self.el("seed").text, "77")
        self.assertEqual(len(self.history()), 1)
        self.el("roll-button").click()
        self.assertEqual(self.output(), roller_texts("--seed", "77")[0])
        self.assertEqual(len(self.history()), 2)
        self.el("new-seed").clear()
        self.el("new-seed").send_keys("x7", Keys.ENTER)
        self.assertEqual(self.el("message").text,
                         "No new session: a seed is a whole number from 0 to 9007199254740991, "
                         "not “x7”.")
        self.assertEqual(self.el("seed").text, "77")

    def dice(self):
        return self.driver.find_elements(By.CSS_SELECTOR, "#dice li")

    def focused(self):
        return self.driver.switch_to.active_element.get_attribute("aria-label")

    def test_a_die_rolled_again_or_chosen_by_mouse_and_keyboard(self):
        self.open("#seed=77")
        rolled = roller_json("--seed", "77")[0]
        self.assertEqual([row.find_element(By.CLASS_NAME, "draw").text for row in self.dice()],
                         [f"{what} · d{sides} · {face}"
                          for what, (sides, face) in zip(rolled["what"], rolled["draws"])])
        self.assertEqual([row.find_element(By.CLASS_NAME, "again").get_attribute("aria-label")
                          for row in self.dice()][:2],
                         ["Roll location table again", "Roll group size again"])
        # By keyboard: Enter on a die's Again, then a face picked and set with keys alone.
        self.dice()[4].find_element(By.CLASS_NAME, "again").send_keys(Keys.ENTER)
        steps = ["--again", "5"]
        self.assertEqual(self.output(), roller_texts("--seed", "77", *steps)[0])
        self.assertEqual(self.focused(), "Roll beggar in a main street again")
        face = self.dice()[1].find_element(By.CLASS_NAME, "face")
        face.send_keys(Keys.DOWN, Keys.DOWN)
        ActionChains(self.driver).send_keys(Keys.TAB, Keys.ENTER).perform()
        steps += ["--choose", "2=4"]
        self.assertEqual(self.output(), roller_texts("--seed", "77", *steps)[0])
        self.assertEqual(self.focused(), "Set group size to the face chosen")
        # A d100's face is typed; Enter sets it, and a face it lacks is refused.
        face = self.dice()[0].find_element(By.CLASS_NAME, "face")
        face.send_keys(Keys.BACKSPACE * 3, "101", Keys.ENTER)
        self.assertEqual(len(self.history()), 3)
        face.send_keys(Keys.BACKSPACE * 3, "100", Keys.ENTER)
        steps += ["--choose", "1=100"]
        self.assertEqual(self.output(), roller_texts("--seed", "77", *steps)[0])
        # Each reshaped encounter is in the history, marked with the one it came from.
        self.assertEqual([e.text.split("\n")[-1] for e in self.entries()], [
            "Poor Quarter, Main Street, Day · reshaped from No. 3",
            "Poor Quarter, Main Street, Day · reshaped from No. 2",
            "Poor Quarter, Main Street, Day · reshaped from No. 1",
            "Poor Quarter, Main Street, Day"])
        self.assertEqual(self.el("where").text,
                         "No. 4: Poor Quarter, Main Street, Day · reshaped from No. 3")
        # Shaping is no roll: the next roll is the roller's second.
        self.el("roll-button").click()
        self.assertEqual(self.output(), roller_texts("--seed", "77", "--count", "2")[1])
        # A reshaped encounter's link gives its own dice, and reopens it.
        self.entries()[2].click()
        shaped = roller_json("--seed", "77", "--again", "5", "--choose", "2=4")[0]
        link = self.el("link").get_attribute("href")
        self.assertTrue(link.endswith("&dice=" + ",".join(str(f) for _, f in shaped["draws"])))
        self.open(link[len(self.server.url):])
        self.assertEqual(self.output(), "\n".join(shaped["lines"]))
        # Its group size is drawn and never read (the roller's --again 2 says so too).
        self.open("#seed=77")
        self.dice()[1].find_element(By.CLASS_NAME, "again").click()
        self.assertEqual(self.dice()[1].find_element(By.CLASS_NAME, "nothing").text,
                         "no face of this die changes this encounter")
        self.assertEqual(len(self.history()), 1)
        self.assertEqual(subprocess.run([ROLLER, "--seed", "77", "--again", "2"],
                                        capture_output=True).returncode, 4)
        self.assertEqual(self.severe_logs(), [])

    def test_each_face_is_offered_with_what_the_encounter_then_reads(self):
        self.open("#seed=7")
        own = roller_json("--seed", "7")[0]["lines"]

        def changed(draw, face):
            lines = roller_json("--seed", "7", "--choose", f"{draw}={face}")[0]["lines"]
            return " / ".join(t.strip() for i, t in enumerate(lines)
                              if (i >= len(own) or t != own[i]) and t.strip())

        # The protest's d20: faces that read alike together, the shown one's among those
        # that change nothing, each face's words those of the roller's --choose.
        picker = self.dice()[1].find_element(By.CLASS_NAME, "face")
        groups = [g.get_attribute("label")
                  for g in picker.find_elements(By.TAG_NAME, "optgroup")]
        self.assertEqual([g.split(":")[0] for g in groups],
                         ["1–5", "6–10", "11–13", "14–17", "18–19"])
        self.assertEqual(groups[-1], "18–19: change nothing")
        options = [(int(o.get_attribute("value")), o.get_attribute("textContent"))
                   for o in picker.find_elements(By.TAG_NAME, "option")]
        for face, text in options:
            number, words = text.split(": ", 1)
            self.assertEqual(number, str(face))
            expected = changed(2, face)
            if expected == "":
                self.assertEqual(words, "as it reads now")
            else:
                self.assertTrue(expected.startswith(words.removesuffix("…")), (face, words))
        # The game master picks the strike by its words; the line under the row reads it
        # whole, and Set gives the roller's encounter for that face.
        Select(picker).select_by_value(
            next(str(face) for face, text in options if "two weeks goods" in text and face > 6))
        gives = self.dice()[1].find_element(By.CLASS_NAME, "gives")
        self.assertEqual(gives.get_attribute("textContent"), f"Face 7: {changed(2, 7)}")
        self.assertEqual(picker.get_attribute("aria-describedby"), gives.get_attribute("id"))
        self.dice()[1].find_element(By.CLASS_NAME, "set").click()
        self.assertEqual(self.output(), roller_texts("--seed", "7", "--choose", "2=7")[0])
        # A d100's face is typed, and what it gives is said as it is typed.
        self.open("#seed=7")
        face = self.dice()[0].find_element(By.CLASS_NAME, "face")
        face.send_keys(Keys.BACKSPACE * 3, "13")
        self.assertEqual(self.dice()[0].find_element(By.CLASS_NAME, "gives")
                         .get_attribute("textContent"), f"Face 13: {changed(1, 13)}")
        self.assertEqual(self.severe_logs(), [])

    CONTROLS = ["Roll Encounter", "Print…", "Close the sheet", "Prepare a sheet", "Copy text",
                "Copy link", "Export as", "Show them to print", "Session seed", "New evening",
                "What this street holds", "Dice of this encounter", "Encounters on a sheet"]

    def printed(self):
        """The page printed to PDF on A4: its text page by page (pdftotext), and its
        page count (pdfinfo)."""
        import base64
        pdf = self.driver.execute_cdp_cmd("Page.printToPDF", {
            "paperWidth": 8.27, "paperHeight": 11.69, "marginTop": 0.6, "marginBottom": 0.6,
            "marginLeft": 0.6, "marginRight": 0.6})
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "sheet.pdf")
            with open(path, "wb") as out:
                out.write(base64.b64decode(pdf["data"]))
            text = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True,
                                  check=True).stdout
            info = subprocess.run(["pdfinfo", path], capture_output=True, text=True,
                                  check=True).stdout
        pages = int(re.search(r"^Pages:\s+(\d+)$", info, re.M).group(1))
        return text.split("\f")[:pages], pages

    def test_a_prepared_sheet_prints_its_encounters_each_whole_and_no_control(self):
        place = ["--setting", "poor", "--street", "main", "--light", "night"]
        self.open("#setting=poor&light=night&seed=2027")
        self.el("sheet-count").clear()
        self.el("sheet-count").send_keys("20", Keys.ENTER)
        rolled = roller_json("--seed", "2027", "--count", "21", *place)[1:]
        self.assertEqual(self.el("sheet-heading").text,
                         "20 encounters: Poor Quarter, Main Street, Night")
        self.assertEqual(self.el("sheet-about").text,
                         "Rolled on the session of seed 2027: its encounters 2 to 21.")
        # They are rolls of the session: in the history, and the next roll goes on.
        self.assertEqual(len(self.entries()), 21)
        self.roll()
        self.assertEqual(self.output(), roller_texts("--seed", "2027", "--count", "22",
                                                     *place)[21])
        pages, count = self.printed()
        flat = [" ".join(page.split()) for page in pages]
        bare = ["".join(page.split()) for page in pages]
        on = []
        for k, encounter in enumerate(rolled, start=2):
            heading = f"No. {k} · Poor Quarter, Main Street, Night"
            where = [i for i, page in enumerate(flat) if heading in page]
            self.assertEqual(len(where), 1, heading)
            page = where[0]
            for line in encounter["lines"]:
                self.assertIn(" ".join(line.split()), flat[page], heading)
            link = (self.server.url + "#setting=poor&street=main&light=night&dice="
                    + ",".join(str(face) for _, face in encounter["draws"]))
            self.assertIn(link, bare[page], heading)
            on.append(page)
        # Each encounter whole on one page, in order, and no page without one.
        self.assertEqual(on, sorted(on))
        self.assertEqual(set(on), set(range(count)))
        self.assertGreater(count, 1)
        self.assertLess(count, 20)
        for label in self.CONTROLS:
            self.assertNotIn(label, "".join(flat))
        # A part of the evening, from the history's numbers; a part it lacks is said.
        self.el("part-from").send_keys("3")
        self.el("part-to").send_keys("4", Keys.ENTER)
        self.assertEqual(self.el("sheet-heading").text, "No. 3 to 4 of the evening")
        self.assertEqual(len(self.driver.find_elements(By.CSS_SELECTOR, "#sheet-list li")), 2)
        self.el("part-to").clear()
        self.el("part-to").send_keys("40", Keys.ENTER)
        self.assertEqual(self.message(),
                         "This evening holds No. 1 to No. 22: print a part of it between them.")
        for typed, said in (("0", "not 0"), ("101", "not 101"), ("", "give how many")):
            self.el("sheet-count").clear()
            self.el("sheet-count").send_keys(typed, Keys.ENTER)
            self.assertIn(said, self.message())
        self.assertEqual(len(self.entries()), 22)
        self.assertEqual(self.severe_logs(), [])

    def test_printing_gives_the_encounter_shown_with_its_notes_and_link(self):
        self.open("#seed=77")
        self.note("The watch owes them a favour.")
        pages, count = self.printed()
        self.assertEqual(count, 1)
        text = " ".join(pages[0].split())
        rolled = roller_json("--seed", "77")[0]
        self.assertIn("No. 1 · Poor Quarter, Main Street, Day", text)
        for line in rolled["lines"]:
            self.assertIn(" ".join(line.split()), text)
        self.assertIn("The watch owes them a favour.", text)
        self.assertIn("&dice=" + ",".join(str(f) for _, f in rolled["draws"]),
                      "".join(pages[0].split()))
        for label in self.CONTROLS:
            self.assertNotIn(label, text)
        # The sheet is not shown on the screen until one is prepared.
        self.assertFalse(self.el("sheet").is_displayed())
        # The empty output area says what to do first, as its placeholder.
        self.open()
        self.assertEqual(self.output(), "")
        self.assertIn("Roll Encounter", self.el("output").get_attribute("placeholder"))

    def test_what_this_street_holds_is_the_rollers_odds_and_follows_the_selection(self):
        self.open("#setting=wealthy&street=lesser&light=night&seed=5")
        self.el("odds").find_element(By.TAG_NAME, "summary").click()

        def rows():
            return [(r.get_attribute("data-kind"), int(r.get_attribute("data-percent")))
                    for r in self.driver.find_elements(By.CSS_SELECTOR, "#odds li")]

        def odds(*selection):
            out = subprocess.run([ROLLER, "--odds", "--json", *selection], capture_output=True,
                                 text=True, check=True).stdout
            return [(r["kind"], r["percent"]) for r in json.loads(out)["rows"]]

        self.assertEqual(rows(), odds("--setting", "wealthy", "--street", "lesser",
                                      "--light", "night"))
        marked = self.driver.find_elements(By.CSS_SELECTOR, "#odds li[aria-current=true]")
        kind = roller_json("--seed", "5", "--setting", "wealthy", "--street", "lesser",
                           "--light", "night")[0]["kind"]
        self.assertEqual([m.get_attribute("data-kind") for m in marked], [kind])
        for value in ("town", "day"):
            self.driver.find_element(By.CSS_SELECTOR, f"input[value={value}]").click()
        self.assertEqual(rows(), odds("--setting", "town", "--street", "lesser", "--light", "day"))
        self.assertIn("Town, Lesser Street, Day", self.el("odds").text)

    def test_at_a_phone_the_button_the_encounter_and_a_message_are_in_view(self):
        # The encounter that takes the most lines at this width, found by rolling many.
        longest = "#setting=wealthy&light=evening&dice=33,79,49,4,93,5"
        layout = """
            const box = (e) => e.getBoundingClientRect();
            const inView = (e) => box(e).top >= 0 && box(e).bottom <= innerHeight;
            const output = document.getElementById('output');
            const single = [...document.querySelectorAll('fieldset label')].filter((label) => {
              const range = document.createRange();
              range.selectNodeContents(label);
              range.setStartAfter(label.querySelector('input'));
              const words = [...range.getClientRects()].filter((r) => r.width > 0);
              const radio = box(label.querySelector('input'));
              const middle = (r) => (r.top + r.bottom) / 2;
              return words.length === 1 && Math.abs(middle(words[0]) - middle(radio)) < 6;
            }).length;
            return {
              button: inView(document.getElementById('roll-button')),
              output: inView(output),
              whole: output.scrollHeight <= output.clientHeight,
              message: inView(document.getElementById('message')),
              sideways: document.documentElement.scrollWidth > innerWidth,
              single, labels: document.querySelectorAll('fieldset label').length,
            };"""
        for height, scheme in ((640, "light"), (640, "dark"), (740, "light")):
            with self.subTest(height=height, scheme=scheme):
                browser.emulate(self.driver, 360, height, mobile=True, scheme=scheme)
                try:
                    self.open(longest)
                    seen = self.driver.execute_script(layout)
                    self.assertEqual({k: seen[k] for k in ("button", "output", "whole")},
                                     {"button": True, "output": True, "whole": True})
                    self.assertFalse(seen["sideways"])
                    self.assertEqual(seen["single"], seen["labels"])
                    self.open("#setting=wealthy&street=lesser&light=night&seed=123456789")
                    for _ in range(3):
                        self.el("roll-button").click()
                        seen = self.driver.execute_script(layout)
                        self.assertTrue(seen["button"] and seen["output"] and seen["whole"])
                    # The dice and the odds, opened, wrap rather than scroll sideways.
                    self.driver.execute_script(
                        "for (const d of document.querySelectorAll('details')) d.open = true")
                    WebDriverWait(self.driver, 10).until(lambda d: self.driver.find_elements(
                        By.CSS_SELECTOR, "#dice li"))
                    self.assertFalse(self.driver.execute_script(layout)["sideways"])
                    self.open("#setting=castle&seed=1")
                    self.assertTrue(self.driver.execute_script(layout)["message"])
                    dark = self.driver.execute_script(
                        "return matchMedia('(prefers-color-scheme: dark)').matches")
                    self.assertEqual(dark, scheme == "dark")
                finally:
                    self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
                    self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                                                {"features": []})


class Offline(unittest.TestCase):
    def test_after_a_first_visit_the_page_opens_and_rolls_with_the_server_gone(self):
        server = browser.Server(SITE)
        driver = browser.chromium()
        try:
            driver.get(server.url)
            WebDriverWait(driver, 30).until(lambda d: d.execute_script(
                "return navigator.serviceWorker.controller !== null"))
            server.stop()
            driver.get(server.url + "#setting=town&light=night&seed=9")
            WebDriverWait(driver, 20).until(
                lambda d: d.execute_script("return document.documentElement.dataset.ready"))
            self.assertEqual(driver.find_element(By.ID, "output").get_attribute("value"),
                             roller_texts("--setting", "town", "--light", "night", "--seed", "9")[0])
            driver.find_element(By.ID, "roll-button").click()
            self.assertEqual(len(driver.find_elements(By.CSS_SELECTOR, "#history button")), 2)
            self.assertEqual([e for e in driver.get_log("browser") if e["level"] == "SEVERE"], [])
        finally:
            driver.quit()
            server.stop()


class Evening(PageHelpers, unittest.TestCase):
    """The evening kept on the device: its notes, its history and its session across a
    reload and a restart of the browser, a new evening, storage refused, two tabs, and
    the evening exported and imported. One browser on a profile of its own, restarted on
    it where a test says so."""

    @classmethod
    def setUpClass(cls):
        cls.server = browser.Server(SITE)
        cls.folder = tempfile.mkdtemp(prefix="quendrel-evening-")
        cls.profile = os.path.join(cls.folder, "profile")
        cls.downloads = os.path.join(cls.folder, "downloads")
        cls.start()

    @classmethod
    def start(cls):
        cls.driver = browser.chromium(profile=cls.profile)
        cls.driver.execute_cdp_cmd("Browser.setDownloadBehavior", {
            "behavior": "allow", "downloadPath": cls.downloads})

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.stop()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def history(self):
        """Each entry as it reads, newest first: number, heading, place and light."""
        return [" | ".join(s.text for s in b.find_elements(By.TAG_NAME, "span"))
                for b in self.entries()]

    def selected(self):
        return self.driver.execute_script(
            "return ['setting', 'street', 'light'].map("
            "g => document.querySelector(`input[name=${g}]:checked`).value)")

    def test_notes_stay_with_their_encounter(self):
        self.open()
        self.roll(3)
        third = self.output()
        self.note("the third: a trap")
        self.entries()[2].click()  # the first
        first = self.output()
        self.note("the first: a friend")
        self.entries()[0].click()
        self.assertEqual(self.output(), third + "\nthe third: a trap")
        self.entries()[2].click()
        self.assertEqual(self.output(), first + "\nthe first: a friend")
        # A roll shows its encounter alone; the notes stay with theirs.
        self.roll()
        self.assertNotIn("the first: a friend", self.output())
        self.entries()[3].click()
        self.assertEqual(self.output(), first + "\nthe first: a friend")
        # Copy text copies what is shown, notes and all (the clipboard stood in for, as
        # headless chromium grants this suite no clipboard).
        self.driver.execute_script(
            "window.copied = null; navigator.clipboard.writeText = async (text) => "
            "{ window.copied = text; };")
        self.el("copy-text").click()
        WebDriverWait(self.driver, 10).until(
            lambda d: d.execute_script("return window.copied") is not None)
        self.assertEqual(self.driver.execute_script("return window.copied"),
                         first + "\nthe first: a friend")

    def test_it_says_how_far_the_evening_is_kept_and_never_more(self):
        self.open()
        self.saved()
        # The page asked for persistent storage; what it says follows the browser's answer.
        persisted = self.driver.execute_async_script(
            "navigator.storage.persisted().then(arguments[arguments.length - 1])")
        kept = self.el("kept").text
        if persisted:
            self.assertTrue(kept.startswith("Kept on this device: the browser has promised"))
        else:
            self.assertTrue(kept.startswith("Stored in this browser, which has promised nothing"))
            self.assertNotIn("Kept on this device", kept)
        self.assertIn("xport", kept)

    def test_reopening_an_entry_shows_where_it_was_rolled_and_keeps_the_selection(self):
        self.open("#setting=town&street=lesser&light=night&seed=3")
        self.choose("wealthy")
        self.choose("evening")
        self.roll()
        expected = [roller_texts("--setting", "town", "--street", "lesser", "--light", "night",
                                 "--seed", "3")[0].split("\n")[0]]
        self.assertEqual(self.history()[1], f"1 | {expected[0]} | Town, Lesser Street, Night")
        self.assertRegex(self.history()[0], r"^2 \| \d+ .* \| Wealthy Quarter, Lesser Street, "
                         r"Evening$")
        self.entries()[1].click()
        self.assertEqual(self.el("where").text, "No. 1: Town, Lesser Street, Night")
        self.assertEqual(self.selected(), ["wealthy", "lesser", "evening"])

    def test_an_evening_survives_a_reload_and_a_restart_and_goes_on_with_its_seed(self):
        selection = ["--setting", "merchant", "--street", "lesser", "--light", "evening"]
        expected = roller_texts("--seed", "4242", "--count", "22", *selection)
        self.open()
        self.el("new-seed").send_keys("4242", Keys.ENTER)
        for value in ("merchant", "lesser", "evening"):
            self.choose(value)
        notes = {}
        for n in range(1, 21):
            self.roll()
            if n % 5 == 0:
                self.note(f"notes of {n}")
                notes[n] = expected[n - 1] + f"\nnotes of {n}"
        self.assertEqual(self.output(), notes[20])
        history = self.history()
        self.saved()

        def check(count):
            self.assertEqual(self.history(), history)
            self.assertEqual(self.el("seed").text, "4242")
            self.assertEqual(self.selected(), ["merchant", "lesser", "evening"])
            self.assertEqual(self.output(), notes.get(count, expected[count - 1]))
            for n, text in notes.items():
                self.entries()[count - n].click()
                self.assertEqual(self.output(), text)
            self.roll()
            self.assertEqual(self.output(), expected[count])
            history.insert(0, self.history()[0])
            self.saved()

        self.driver.refresh()
        self.ready()
        check(20)
        # The browser closed and opened again on the same profile: the 22nd is the roller's.
        self.driver.quit()
        self.start()
        self.driver.get(self.server.url)
        self.ready()
        check(21)

    def test_a_new_evening_clears_it_after_asking(self):
        self.open("#seed=8")
        self.roll(2)
        self.saved()
        self.el("new-evening").click()
        self.assertEqual(self.el("confirm-text").text, "Clear this evening (3 encounters and "
                         "their notes) from this device, and start a new session? Export it first to keep "
                         "a copy.")
        self.el("confirm-no").click()
        self.assertEqual(len(self.entries()), 3)
        self.el("new-evening").click()
        self.el("confirm-yes").click()
        self.assertEqual(self.entries(), [])
        self.assertEqual(self.output(), "")
        self.assertNotEqual(self.el("seed").text, "8")
        self.assertEqual(self.message(), f"A new evening, seed {self.el('seed').text}.")
        seed = self.el("seed").text
        self.saved()
        self.driver.refresh()
        self.ready()
        self.assertEqual(self.entries(), [])
        self.assertEqual(self.el("seed").text, seed)

    def test_storage_refused_is_said_once_and_the_page_goes_on(self):
        script = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
            "source": "indexedDB.open = () => { throw new DOMException('no', 'SecurityError') };"
                      "for (const name of ['localStorage', 'sessionStorage']) {"
                      "  Object.defineProperty(window, name, { get() {"
                      "    throw new DOMException('no', 'SecurityError') } }) }"})
        try:
            self.open("#seed=5")
            # Said where it stays in view, under a message of the link's own.
            self.assertIn("This browser does not let Quendrel keep the evening on this device",
                          self.el("storage").text)
            self.assertTrue(self.el("storage-export").is_displayed())
            self.assertIn("Not kept on this device", self.el("kept").text)
            self.roll(3)
            self.assertEqual(self.output(), roller_texts("--seed", "5", "--count", "4")[3])
            self.note("still working")
            self.entries()[1].click()
            self.assertEqual(self.message(), "")
            self.assertEqual(len(self.entries()), 4)
        finally:
            self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                        {"identifier": script["identifier"]})

    def tabs(self):
        """Switches to the page in a second window, beside the first (both in view, as two
        windows side by side are); gives the handles of the first and it."""
        first = self.driver.current_window_handle
        self.driver.switch_to.new_window("window")
        self.driver.get(self.server.url)
        self.ready()
        return first, self.driver.current_window_handle

    def close_tabs(self, first):
        for handle in self.driver.window_handles:
            if handle != first:
                self.driver.switch_to.window(handle)
                self.driver.close()
        self.driver.switch_to.window(first)

    def take_over(self):
        self.el("take-over").click()
        WebDriverWait(self.driver, 10).until(lambda d: self.el("roll-button").is_enabled())

    def test_two_tabs_hand_the_evening_over_and_nothing_is_lost(self):
        texts = roller_texts("--seed", "6", "--count", "6")
        self.open("#seed=6")
        self.roll(2)
        first, second = self.tabs()
        try:
            # The second tab shows the evening, says where it is used, and cannot change it.
            self.assertIn("This evening is open in another tab", self.el("elsewhere").text)
            self.assertFalse(self.el("roll-button").is_enabled())
            # Typed in the first, and the second asks for the evening before the pause
            # after which the notes are stored.
            self.driver.switch_to.window(first)
            self.note("typed in the first tab")
            self.driver.switch_to.window(second)
            self.take_over()
            self.assertEqual(self.message(), "This tab goes on with the evening: everything "
                             "done in the other tab is here.")
            self.assertEqual(len(self.entries()), 3)
            self.assertEqual(self.output(), texts[2] + "\ntyped in the first tab")
            self.roll()
            self.assertEqual(self.output(), texts[3])
            self.note("typed in the second tab")
            # The first tab, meanwhile, says where the evening went and follows it.
            self.driver.switch_to.window(first)
            self.assertIn("This evening went on in another tab", self.el("elsewhere").text)
            self.assertFalse(self.el("roll-button").is_enabled())
            self.assertEqual(self.el("output").get_attribute("readonly"), "true")
            WebDriverWait(self.driver, 10).until(lambda d: len(self.entries()) == 4)
            self.take_over()
            self.assertEqual(self.output(), texts[3] + "\ntyped in the second tab")
            self.roll()
            self.assertEqual(self.output(), texts[4])
            self.saved()
            self.driver.switch_to.window(second)
            WebDriverWait(self.driver, 10).until(lambda d: len(self.entries()) == 5)
        finally:
            self.close_tabs(first)
        # Everything of both tabs is kept, notes and all, and the session goes on.
        self.driver.refresh()
        self.ready()
        self.assertEqual(len(self.entries()), 5)
        self.entries()[2].click()
        self.assertEqual(self.output(), texts[2] + "\ntyped in the first tab")
        self.entries()[1].click()
        self.assertEqual(self.output(), texts[3] + "\ntyped in the second tab")
        self.roll()
        self.assertEqual(self.output(), texts[5])

    def test_a_new_evening_in_another_tab_leaves_nothing_of_the_old_one_here(self):
        self.open("#seed=12")
        self.roll()
        self.saved()
        first, _ = self.tabs()
        try:
            self.take_over()
            self.el("new-evening").click()
            self.el("confirm-yes").click()
            self.saved()
            seed = self.el("seed").text
            self.driver.switch_to.window(first)
            self.take_over()
            # The evening the other tab began, and nothing of the one before: no entry, no
            # encounter, and no link or copy of one.
            self.assertEqual(self.entries(), [])
            self.assertEqual(self.output(), "")
            self.assertEqual(self.el("where").text, "")
            self.assertFalse(self.el("link").is_displayed())
            self.assertFalse(self.el("copy-text").is_enabled())
            self.assertFalse(self.el("copy-link").is_enabled())
            self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "#dice li"), [])
            self.assertEqual(self.el("seed").text, seed)
        finally:
            self.close_tabs(first)

    def test_a_tab_writes_only_over_the_revision_it_knows(self):
        # Two stores on one evening, as two tabs have them: the one that read it before
        # the other wrote is refused, and the evening stays as the other left it.
        self.open()
        result = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            (async () => {
              const { Stale, Store } = await import("./store.js");
              const [a, b] = [await Store.open("/guard/"), await Store.open("/guard/")];
              await a.load();
              await b.load();
              const record = (line) => [{ id: 1, line, notes: null, from: null }];
              await a.put(record("a"), { seed: 1 });
              let refused = false;
              try {
                await b.put(record("b"), { seed: 2 });
              } catch (error) {
                refused = error instanceof Stale;
              }
              const kept = await (await Store.open("/guard/")).load();
              await b.load();
              await b.put(record("c"), {});
              done({ refused, line: kept.entries[0].line, seed: kept.state.seed });
            })().catch((error) => done(String(error)));""")
        self.assertEqual(result, {"refused": True, "line": "a", "seed": 1})

    def views(self):
        """Each entry as this tab shows it, newest first: its line in the history and,
        opened, the output area."""
        shown = []
        for i in range(len(self.entries())):
            self.entries()[i].click()
            shown.append((self.history()[i], self.output()))
        return shown

    def test_a_tab_that_shows_the_evening_follows_the_other_reading_what_changed(self):
        texts = roller_texts("--seed", "14", "--count", "7")
        self.open("#seed=14")
        self.roll(2)
        self.saved()
        first, second = self.tabs()
        try:
            self.driver.execute_script(COUNT_WHOLE_READS)
            # Rolls, notes, and an older entry's notes changed, in the tab that uses it.
            self.driver.switch_to.window(first)
            self.roll(2)
            self.note("the newest: a thief")
            self.entries()[2].click()  # No. 3
            self.note("an older one, changed")
            self.roll()
            self.note("after the change")
            self.saved()
            expected = self.views()
            self.assertEqual(expected[3][1], texts[2] + "\nan older one, changed")
            self.driver.switch_to.window(second)
            # The newest shown, as the other tab stored it; then every entry the same.
            WebDriverWait(self.driver, 10).until(
                lambda d: self.output() == texts[5] + "\nafter the change")
            self.assertEqual(self.views(), expected)
            # Followed without reading the whole evening again.
            self.assertEqual(self.driver.execute_script("return window.__wholeReads"), 0)
            # And it hands over as ever: the session goes on here.
            self.take_over()
            self.roll()
            self.assertEqual(self.output(), texts[6])
        finally:
            self.close_tabs(first)

    def test_a_tab_that_shows_the_evening_reads_it_whole_where_changes_cannot_be_told(self):
        dice = subprocess.run([ROLLER, "--dice", "45,6,1,3,5", "--json"], capture_output=True,
                              text=True, check=True).stdout.strip()
        noted = roller_texts("--dice", "45,6,1,3,5")[0] + "\nkept by an earlier page"
        self.open("#seed=15")
        self.roll()
        self.saved()
        first, second = self.tabs()
        try:
            self.driver.execute_script(COUNT_WHOLE_READS)
            # A write as an earlier page made it: its record (the encounter with the line),
            # and no change record.
            self.driver.switch_to.window(first)
            self.assertIsInstance(
                self.driver.execute_async_script(EARLIER_PAGES_WRITE, dice, noted), int)
            self.driver.switch_to.window(second)
            WebDriverWait(self.driver, 10).until(lambda d: len(self.entries()) == 3)
            self.assertEqual(self.output(), noted)
            self.assertEqual(self.driver.execute_script("return window.__wholeReads"), 1)
            # A new evening in the other tab: nothing of the old one here.
            self.driver.switch_to.window(first)
            self.el("new-evening").click()
            self.el("confirm-yes").click()
            self.saved()
            seed = self.el("seed").text
            self.driver.switch_to.window(second)
            WebDriverWait(self.driver, 10).until(lambda d: self.el("seed").text == seed)
            self.assertEqual(self.entries(), [])
            self.assertEqual(self.output(), "")
            self.assertEqual(self.driver.execute_script("return window.__wholeReads"), 2)
        finally:
            self.close_tabs(first)

    def test_a_full_quota_is_said_until_storage_works_again_and_nothing_is_lost(self):
        texts = roller_texts("--seed", "9", "--count", "3")
        # An origin of its own, whose storage first opens under the quota lowered.
        server = browser.Server(SITE)
        origin = server.url.rstrip("/")
        storage = "return document.documentElement.dataset.storage"
        try:
            self.driver.execute_cdp_cmd("Storage.overrideQuotaForOrigin",
                                        {"origin": origin, "quotaSize": 1000})
            self.driver.get(server.url + "#seed=9")
            self.ready()
            WebDriverWait(self.driver, 10).until(
                lambda d: d.execute_script(storage) == "waiting")
            self.roll()
            self.note("kept once there is room")
            self.roll()
            time.sleep(0.5)
            # It stays in view, above what the roll shows, until storage works again.
            self.assertIn("Not kept yet", self.el("storage").text)
            self.assertEqual(self.in_view("storage", "output"), [True, True])
            self.assertTrue(self.el("storage-export").is_displayed())
            self.assertIn("Not kept yet", self.el("kept").text)
            self.driver.execute_cdp_cmd("Storage.overrideQuotaForOrigin", {"origin": origin})
            WebDriverWait(self.driver, 20).until(
                lambda d: not self.el("storage").is_displayed())
            self.saved()
            self.assertEqual(self.message(), "The evening is stored again: everything done "
                             "meanwhile is kept.")
            self.driver.refresh()
            self.ready()
            self.assertEqual(len(self.entries()), 3)
            self.assertEqual(self.output(), texts[2])
            self.entries()[1].click()
            self.assertEqual(self.output(), texts[1] + "\nkept once there is room")
        finally:
            self.driver.execute_cdp_cmd("Storage.overrideQuotaForOrigin", {"origin": origin})
            self.driver.get("about:blank")
            server.stop()

    def test_after_every_action_what_it_gives_and_says_is_in_view(self):
        def check(action, *ids):
            self.assertEqual(dict(zip(ids, self.in_view(*ids))), {i: True for i in ids},
                             f"{action} at {width}x{height}")

        for width, height, mobile in ((360, 640, True), (1280, 800, False)):
            browser.emulate(self.driver, width, height, mobile=mobile)
            try:
                self.open("#seed=31")
                self.roll(12)
                check("a roll", "output", "where")
                self.driver.execute_script("document.getElementById('dice').open = true")
                WebDriverWait(self.driver, 10).until(lambda d: self.driver.find_elements(
                    By.CSS_SELECTOR, "#dice li"))
                rows = self.driver.find_elements(By.CSS_SELECTOR, "#dice li")
                self.assertEqual([r.find_element(By.CLASS_NAME, "number").text for r in rows],
                                 [f"{k}." for k in range(1, len(rows) + 1)])
                rows[0].find_element(By.CLASS_NAME, "again").click()
                check("again", "output", "where")
                rows = self.driver.find_elements(By.CSS_SELECTOR, "#dice li")
                rows[0].find_element(By.CLASS_NAME, "face").send_keys(
                    Keys.BACKSPACE * 3, "1", Keys.ENTER)
                check("set", "output", "where")
                _, path = self.exported("export-jsonl", "jsonl")
                check("an export", "message")
                self.el("new-evening").click()
                self.el("confirm-yes").click()
                check("a new evening", "message")
                self.el("import").send_keys(path)
                WebDriverWait(self.driver, 10).until(lambda d: len(self.entries()) == 15)
                check("an import", "message", "where", "output")
                self.assertTrue(self.el("where").text.startswith("No. 15:"))
                self.driver.execute_script("scrollTo(0, document.body.scrollHeight)")
                self.driver.execute_script("location.hash = 'setting=castle&seed=1'")
                WebDriverWait(self.driver, 10).until(lambda d: "castle" in self.message())
                check("a refused link", "message")
            finally:
                self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        script = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
            "source": "indexedDB.open = () => { throw new DOMException('no', 'SecurityError') };"
                      "for (const name of ['localStorage', 'sessionStorage']) {"
                      "  Object.defineProperty(window, name, { get() {"
                      "    throw new DOMException('no', 'SecurityError') } }) }"})
        try:
            browser.emulate(self.driver, 360, 640, mobile=True)
            self.open()
            check("storage refused", "storage")
        finally:
            self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                        {"identifier": script["identifier"]})
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def exported(self, button, extension):
        for name in os.listdir(self.downloads) if os.path.isdir(self.downloads) else []:
            os.remove(os.path.join(self.downloads, name))
        self.el(button).click()

        def done(_):
            names = os.listdir(self.downloads) if os.path.isdir(self.downloads) else []
            return [n for n in names if n.endswith("." + extension)]
        name = WebDriverWait(self.driver, 10).until(done)[0]
        self.assertRegex(name, r"^quendrel-evening-\d{4}-\d\d-\d\d\." + extension + "$")
        with open(os.path.join(self.downloads, name), encoding="utf-8") as f:
            return f.read(), os.path.join(self.downloads, name)

    def test_export_in_three_forms_and_import_back(self):
        self.open("#setting=town&seed=77")
        self.roll(2)
        self.entries()[1].click()
        self.note("a friend")
        self.entries()[0].click()
        texts = roller_texts("--setting", "town", "--seed", "77", "--count", "3")
        # The roller's text, each encounter under its number and place, the notes under it.
        text, _ = self.exported("export-text", "txt")
        place = "Town, Main Street, Day"
        self.assertEqual(text, "---\n".join(
            f"No. {i + 1}: {place}\n\n{shown}\n" for i, shown in
            enumerate([texts[0], texts[1] + "\na friend", texts[2]])))
        markdown, _ = self.exported("export-markdown", "md")
        heading, _, paragraph = texts[1].split("\n")[:3]
        self.assertIn(f"**{heading}**\n\n{paragraph}\n\n> a friend\n\n---\n\n", markdown)
        lines, path = self.exported("export-jsonl", "jsonl")
        rolled = subprocess.run(
            [ROLLER, "--setting", "town", "--seed", "77", "--count", "3", "--json"],
            capture_output=True, text=True, check=True).stdout.splitlines()
        self.assertEqual(lines.splitlines(), [
            rolled[0], rolled[1],
            '{"notes":' + json_string(texts[1] + "\na friend") + ',"of":{"seed":77,"n":2}}',
            rolled[2]])
        # A new evening, and the file brought back: the history, the notes, the session.
        self.el("new-evening").click()
        self.el("confirm-yes").click()
        self.el("import").send_keys(path)
        WebDriverWait(self.driver, 10).until(lambda d: len(self.entries()) == 3)
        self.assertIn("3 encounters (1 with notes) added to the history. The session goes on "
                      "with seed 77 after encounter 3.", self.message())
        self.entries()[1].click()
        self.assertEqual(self.output(), texts[1] + "\na friend")
        self.roll()
        self.assertEqual(self.output(), roller_texts("--setting", "town", "--seed", "77",
                                                     "--count", "4")[3])

    def test_a_reshaped_encounter_is_kept_exported_and_imported_with_its_mark(self):
        self.open("#seed=77")
        self.driver.find_elements(By.CSS_SELECTOR, "#dice .again")[4].click()
        self.note("the beggars, two")
        self.saved()
        self.driver.refresh()
        self.ready()
        marked = ["2 | 24 Beggar/Theif/Urchin | Poor Quarter, Main Street, Day · reshaped "
                  "from No. 1", "1 | 24 Beggar/Theif/Urchin | Poor Quarter, Main Street, Day"]
        self.assertEqual(self.history(), marked)
        shaped = roller_texts("--seed", "77", "--again", "5")[0]
        self.assertEqual(self.output(), shaped + "\nthe beggars, two")
        lines, path = self.exported("export-jsonl", "jsonl")
        rolled = subprocess.run([ROLLER, "--seed", "77", "--json"], capture_output=True,
                                text=True, check=True).stdout
        again = subprocess.run([ROLLER, "--seed", "77", "--again", "5", "--json"],
                               capture_output=True, text=True, check=True).stdout
        self.assertEqual(lines, rolled + again + '{"notes":' + json_string(
            shaped + "\nthe beggars, two") + ',"of":{"seed":77,"n":1,"reshape":1}}\n')
        self.el("new-evening").click()
        self.el("confirm-yes").click()
        self.el("import").send_keys(path)
        WebDriverWait(self.driver, 10).until(lambda d: len(self.entries()) == 2)
        self.assertEqual(self.history(), marked)
        self.assertEqual(self.output(), shaped + "\nthe beggars, two")
        self.assertIn("The session goes on with seed 77 after encounter 1.", self.message())

    def test_a_windows_log_imports_and_its_bad_line_is_named(self):
        self.open()
        self.el("import").send_keys(
            os.path.join(os.path.dirname(__file__), "fixtures", "damaged-log.jsonl"))
        WebDriverWait(self.driver, 10).until(lambda d: len(self.entries()) == 3)
        self.assertEqual(self.message(), "“damaged-log.jsonl”: 3 encounters (1 with notes) "
                         "added to the history. The session goes on with seed 5 after "
                         "encounter 3. Skipped: line 4 cannot be read: it is not a line of "
                         "JSON.")
        texts = roller_texts("--seed", "5", "--count", "4")
        self.entries()[2].click()
        self.assertEqual(self.output(), texts[0] + "\nOld Marta the fishwife: owes the party a "
                         "favour")
        self.assertEqual(self.el("seed").text, "5")
        self.roll()
        self.assertEqual(self.output(), texts[3])

    def test_at_a_phone_the_history_is_one_tap_away_and_an_entry_opens_in_view(self):
        browser.emulate(self.driver, 360, 640, mobile=True)
        try:
            self.open("#seed=11")
            self.roll(9)
            self.el("to-history").click()
            # Scrolled to, an element may stand a fraction of a pixel above the top.
            in_view = "const r = arguments[0].getBoundingClientRect(); " \
                "return r.top >= -1 && r.bottom <= innerHeight"
            entry = self.entries()[6]
            self.assertTrue(self.driver.execute_script(in_view, self.entries()[0]))
            entry.click()
            self.assertEqual(self.output(), roller_texts("--seed", "11", "--count", "4")[3])
            self.assertTrue(self.driver.execute_script(in_view, self.el("output")))
            self.assertTrue(self.driver.execute_script(in_view, self.el("where")))
        finally:
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


def json_string(text):
    import json
    return json.dumps(text, ensure_ascii=False)


def deploy(folder, build=None, site=SITE):
    """A copy of the site in folder; with a build number, a new build of it as the build
    script would make one: the page changed, and the worker's cache named anew."""
    shutil.copytree(site, folder)
    if build is not None:
        page = os.path.join(folder, "index.html")
        with open(page) as f:
            html = f.read()
        with open(page, "w") as f:
            f.write(html.replace("<title>", f'<meta name="build" content="{build}">\n<title>'))
        worker = os.path.join(folder, "sw.js")
        with open(worker) as f:
            text = f.read()
        renamed = re.sub(r'^(const (?:BUILD|CACHE) = "[^"]*)"', rf'\1-{build}"', text, count=1,
                         flags=re.M)
        assert renamed != text
        with open(worker, "w") as f:
            f.write(renamed)
    return folder


class Updates(unittest.TestCase):
    """The copy kept on the device, on a host that lets every file be cached for ten
    minutes: each test on a host of its own, so an origin of its own."""

    @classmethod
    def setUpClass(cls):
        cls.driver = browser.chromium()
        cls.folder = tempfile.mkdtemp(prefix="quendrel-deploys-")

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def host(self, name, build=None):
        host = browser.Host(deploy(os.path.join(self.folder, name, "1")))
        self.addCleanup(host.stop)
        return host, deploy(os.path.join(self.folder, name, "2"), build)

    def visit(self, url=None):
        if url:
            self.driver.get("about:blank")
            self.driver.get(url)
        else:
            self.driver.refresh()
        WebDriverWait(self.driver, 20).until(
            lambda d: d.execute_script("return document.documentElement.dataset.ready"))
        WebDriverWait(self.driver, 20).until(
            lambda d: d.execute_script("return navigator.serviceWorker.controller !== null"))

    def js(self, script):
        return self.driver.execute_async_script(
            "const done = arguments[0]; (async () => {" + script + "})().then(done, "
            "(e) => done('error: ' + e));")

    def build(self):
        return self.driver.execute_script(
            "const m = document.querySelector('meta[name=build]'); return m && m.content")

    def rolls(self):
        self.driver.find_element(By.ID, "roll-button").click()
        self.assertRegex(self.driver.find_element(By.ID, "output").get_attribute("value"),
                         r"^\d+ \S")

    def test_a_new_build_is_offered_after_one_reload_and_taken_on_request(self):
        host, new = self.host("new", build=2)
        self.visit(host.url)
        ours = self.js("return caches.keys()")
        self.assertEqual(len(ours), 1)
        # Another app of the origin, and the cache an earlier build of ours named its own.
        self.js("await (await caches.open('another app')).put('x', new Response('kept'));"
                "await caches.open('quendrel-0.0.9-0123456789ab');")
        # An entry the browser dropped is fetched again.
        self.assertIs(self.js(f"return (await caches.open({ours[0]!r})).delete('quendrel.wasm')"),
                      True)
        self.visit()
        self.rolls()
        self.assertIs(self.js(
            f"return !!(await (await caches.open({ours[0]!r})).match('quendrel.wasm'))"), True)
        self.assertFalse(self.driver.find_element(By.ID, "update").is_displayed())
        # A new build: the first reload still shows this one, and says the new one is ready.
        host.root = new
        self.visit()
        WebDriverWait(self.driver, 20).until(
            lambda d: d.find_element(By.ID, "update").is_displayed())
        words = self.driver.find_element(By.ID, "update").get_attribute("textContent")
        self.assertEqual(" ".join(words.split()), "A new version of Quendrel is ready: Reload")
        self.assertIsNone(self.build())
        self.driver.find_element(By.CSS_SELECTOR, "#update button").click()
        WebDriverWait(self.driver, 20).until(lambda d: self.build() == "2")
        self.visit()
        self.assertEqual(self.build(), "2")
        self.rolls()
        names = self.js("return caches.keys()")
        self.assertEqual(sorted(names), sorted(["another app", ours[0] + "-2"]))
        self.assertEqual(self.severe_logs(), [])

    def severe_logs(self):
        return [e for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]

    def test_a_failed_update_keeps_the_working_version(self):
        for fault in ("404", "cut"):
            with self.subTest(fault=fault):
                host, new = self.host("failed-" + fault, build=2)
                self.visit(host.url)
                ours = self.js("return caches.keys()")
                host.root = new
                host.faults["quendrel.wasm"] = fault
                self.visit()
                # The new worker fails its install, and its cache goes with it.
                WebDriverWait(self.driver, 20).until(lambda d: self.js(
                    "const r = await navigator.serviceWorker.getRegistration();"
                    "return r.installing === null && r.waiting === null"))
                self.assertEqual(self.js("return caches.keys()"), ours)
                self.visit()
                self.assertIsNone(self.build())
                self.assertFalse(self.driver.find_element(By.ID, "update").is_displayed())
                self.rolls()
                # Put right, the build arrives.
                del host.faults["quendrel.wasm"]
                self.visit()
                WebDriverWait(self.driver, 20).until(
                    lambda d: d.find_element(By.ID, "update").is_displayed())


POLICY = ("default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; "
          "img-src 'self'; manifest-src 'self'; connect-src 'self'; worker-src 'self'; "
          "base-uri 'none'; form-action 'none'")


class Policy(unittest.TestCase):
    def test_the_page_works_under_the_policy_it_ships_and_the_one_docs_recommend(self):
        driver = browser.chromium()
        folder = tempfile.mkdtemp(prefix="quendrel-policy-")
        try:
            # Every report of the policy, from before the page's first script.
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
                window.__violations = [];
                document.addEventListener('securitypolicyviolation', (e) =>
                  window.__violations.push(e.violatedDirective + ' ' + e.blockedURI));"""})
            with open(os.path.join(SITE, "index.html")) as f:
                self.assertIn(f'content="{POLICY}"', f.read())
            for headers in ({}, {"Content-Security-Policy": POLICY + "; frame-ancestors 'none'"}):
                with self.subTest(headers=headers):
                    host = browser.Host(deploy(os.path.join(folder, str(len(headers)))), headers)
                    try:
                        for _ in range(2):  # the first visit, then under the worker
                            driver.get("about:blank")
                            driver.get(host.url + "#setting=town&light=night&seed=9")
                            WebDriverWait(driver, 20).until(lambda d: d.execute_script(
                                "return document.documentElement.dataset.ready"))
                            WebDriverWait(driver, 20).until(lambda d: d.execute_script(
                                "return navigator.serviceWorker.controller !== null"))
                            driver.find_element(By.ID, "roll-button").click()
                            self.assertEqual(
                                driver.find_element(By.ID, "output").get_attribute("value"),
                                roller_texts("--setting", "town", "--light", "night", "--seed",
                                             "9", "--count", "2")[1])
                            self.assertEqual(driver.execute_script("return window.__violations"),
                                             [])
                        self.assertEqual(
                            [e for e in driver.get_log("browser") if e["level"] == "SEVERE"], [])
                    finally:
                        host.stop()
        finally:
            driver.quit()
            shutil.rmtree(folder, ignore_errors=True)


class Failures(unittest.TestCase):
    """A module that cannot load says why, and tries again when asked."""

    @classmethod
    def setUpClass(cls):
        cls.driver = browser.chromium()
        cls.folder = tempfile.mkdtemp(prefix="quendrel-failures-")

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def message(self):
        WebDriverWait(self.driver, 20).until(lambda d: d.execute_script(
            "return document.documentElement.dataset.failed"))
        return self.driver.find_element(By.ID, "message").text

    def test_each_failure_says_why_and_offers_to_try_again(self):
        cases = [
            ("wasm missing", {"quendrel.wasm": "404"}, {},
             "the server answered 404 Not Found for quendrel.wasm"),
            ("wasm cut", {"quendrel.wasm": "cut"}, {},
             "Quendrel's encounter tables arrived damaged: quendrel.wasm is cut short"),
            ("module missing", {"quendrel.mjs": "404"}, {},
             "the server answered 404 Not Found for quendrel.mjs"),
            ("wasm forbidden", {}, {"Content-Security-Policy": "default-src 'self'"},
             "its Content Security Policy) do not let the page run its encounter tables"),
        ]
        for name, faults, headers, words in cases:
            with self.subTest(name):
                host = browser.Host(deploy(os.path.join(self.folder, name)),
                                    {"Cache-Control": "max-age=600", **headers})
                try:
                    host.faults.update(faults)
                    self.driver.get(host.url)
                    self.assertIn(words, self.message())
                    self.assertTrue(self.driver.find_element(By.ID, "roll-button").get_property(
                        "disabled"))
                    if not faults:
                        # The worker has kept the page, with the policy it came with.
                        WebDriverWait(self.driver, 20).until(lambda d: d.execute_script(
                            "return navigator.serviceWorker.controller !== null"))
                    # Put right, Try again brings the page.
                    host.faults.clear()
                    host.headers = {}
                    self.driver.find_element(By.CSS_SELECTOR, "#message button").click()
                    WebDriverWait(self.driver, 20).until(lambda d: d.execute_script(
                        "return document.documentElement.dataset.ready"))
                    self.assertEqual(self.driver.find_element(By.ID, "message").text, "")
                finally:
                    host.stop()

    def test_while_loading_it_says_so(self):
        host = browser.Host(deploy(os.path.join(self.folder, "slow")))
        self.addCleanup(host.stop)
        host.faults["quendrel.wasm"] = "hold"
        self.driver.get(host.url)
        self.assertEqual(self.driver.find_element(By.ID, "message").text,
                         "Loading the encounter tables…")
        self.assertTrue(self.driver.find_element(By.ID, "roll-button").get_property("disabled"))
        host.release.set()
        WebDriverWait(self.driver, 20).until(lambda d: d.execute_script(
            "return document.documentElement.dataset.ready"))
        self.assertEqual(self.driver.find_element(By.ID, "message").text, "")

    def test_a_page_opened_as_a_file_or_without_webassembly_says_so(self):
        self.driver.get("file://" + os.path.join(SITE, "index.html"))
        self.assertIn("Quendrel was opened as a file", self.message())
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "#message button"), [])
        host = browser.Host(deploy(os.path.join(self.folder, "no-wasm")))
        self.addCleanup(host.stop)
        script = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                             {"source": "delete globalThis.WebAssembly"})
        try:
            self.driver.get(host.url)
            self.assertIn("This browser does not run WebAssembly", self.message())
        finally:
            self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                        {"identifier": script["identifier"]})

    def test_a_partial_copy_offline_says_what_is_missing(self):
        host = browser.Host(deploy(os.path.join(self.folder, "partial")))
        self.driver.get(host.url)
        WebDriverWait(self.driver, 20).until(lambda d: d.execute_script(
            "return navigator.serviceWorker.controller !== null"))
        self.driver.execute_async_script("""
            const done = arguments[0];
            caches.keys().then((names) => caches.open(names[0]))
              .then((cache) => cache.delete('quendrel.wasm')).then(done);""")
        host.stop()
        self.driver.refresh()
        self.assertIn("Quendrel could not fetch quendrel.wasm: the network or the server does "
                      "not answer", self.message())


class KeptAtOnce(PageHelpers, unittest.TestCase):
    """A returning game master's encounter is drawn before the module has loaded: the host
    holds the wasm back, and the worker and the browser's cache are passed by, so that
    the page waits for it as long as the test says."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="quendrel-kept-")
        cls.server = browser.Host(deploy(os.path.join(cls.folder, "site")))
        cls.driver = browser.chromium()

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.stop()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def setUp(self):
        self.server.faults.clear()
        self.server.release.set()

    def held(self, drawn=True):
        """Opens the page in this tab with the wasm held back; gives what the output area
        and the line above it show before the module is ready (once they show something,
        where `drawn`)."""
        for command, params in (("Network.enable", {}),
                                ("Network.setCacheDisabled", {"cacheDisabled": True}),
                                ("Network.setBypassServiceWorker", {"bypass": True})):
            self.driver.execute_cdp_cmd(command, params)
        self.server.release.clear()
        self.server.faults["quendrel.wasm"] = "hold"
        self.driver.get("about:blank")
        # Not get(): it would wait for the load, which waits for the wasm.
        self.driver.execute_script("location.href = arguments[0]", self.server.url)
        WebDriverWait(self.driver, 20).until(lambda d: d.execute_script(
            "return performance.getEntriesByType('navigation')[0]?.domContentLoadedEventEnd > 0"))
        # A tab not its own is drawn once the page has asked for the locks: asked again
        # here, the answer comes after the page's.
        self.driver.execute_async_script(
            "navigator.locks.query().then(() => requestAnimationFrame(arguments[0]))")
        if drawn:
            WebDriverWait(self.driver, 5).until(lambda d: self.output() != "")
        self.assertIsNone(self.driver.execute_script(
            "return document.documentElement.dataset.ready ?? null"))
        self.assertTrue(self.el("roll-button").get_property("disabled"))
        return self.output(), self.el("where").text

    def go_on(self):
        self.server.release.set()
        self.ready()

    def test_the_kept_encounter_is_drawn_before_the_module_and_what_is_typed_stays(self):
        texts = roller_texts("--seed", "9", "--count", "2")
        self.open("#seed=9")
        self.roll()
        self.note("the watch is near")
        self.saved()
        shown = (self.output(), self.el("where").text)
        self.assertEqual(shown[0], texts[1] + "\nthe watch is near")
        self.assertEqual(self.held(), shown)
        self.note("and typed while it loads")
        self.go_on()
        typed = shown[0] + "\nand typed while it loads"
        self.assertEqual(self.output(), typed)
        self.assertEqual(self.el("where").text, shown[1])
        self.assertEqual(self.message(), "")
        self.saved()
        self.driver.refresh()
        self.ready()
        self.assertEqual(self.output(), typed)
        # A copy that the evening as stored no longer shows (its database cleared): what
        # is typed on it is not taken for another encounter's notes, and is said.
        self.driver.get("about:blank")
        self.driver.execute_cdp_cmd("Storage.clearDataForOrigin", {
            "origin": self.server.url.rstrip("/"), "storageTypes": "indexeddb"})
        self.assertEqual(self.held(), (typed, shown[1]))
        self.note("at the gate")
        self.go_on()
        self.assertEqual(self.output(), "")
        self.assertEqual(self.entries(), [])
        self.assertIn("What you typed before the page was ready is not kept: the encounter "
                      "it was typed on is not the one this evening shows now. It was: “",
                      self.message())
        self.assertIn("at the gate", self.message())
        self.roll()
        self.saved()
        # A new evening leaves nothing to draw.
        self.el("new-evening").click()
        self.el("confirm-yes").click()
        self.saved()
        self.assertEqual(self.held(drawn=False), ("", ""))
        self.go_on()

    def test_another_tabs_encounter_is_drawn_only_while_no_tab_uses_the_evening(self):
        text = roller_texts("--seed", "11")[0]
        self.open("#seed=11")
        self.saved()
        first = self.driver.current_window_handle
        try:
            # The first tab uses the evening: a new one draws nothing of it early, and
            # then shows it for looking only.
            self.driver.switch_to.new_window("window")
            self.assertEqual(self.held(drawn=False), ("", ""))
            self.go_on()
            self.assertIn("This evening is open in another tab", self.el("elsewhere").text)
            self.assertEqual(self.output(), text)
            self.driver.close()
            # The first tab closed, a new tab draws it at once, and goes on with it.
            self.driver.switch_to.window(first)
            self.driver.switch_to.new_window("window")
            third = self.driver.current_window_handle
            self.driver.switch_to.window(first)
            self.driver.close()
            first = third
            self.driver.switch_to.window(third)
            self.assertEqual(self.held(), (text, "No. 1: Poor Quarter, Main Street, Day"))
            self.go_on()
            self.assertFalse(self.el("elsewhere").is_displayed())
            self.assertEqual(self.output(), text)
            self.assertTrue(self.el("roll-button").is_enabled())
        finally:
            for handle in self.driver.window_handles:
                if handle != first:
                    self.driver.switch_to.window(handle)
                    self.driver.close()
            self.driver.switch_to.window(first)


if __name__ == "__main__":
    unittest.main(verbosity=2)
