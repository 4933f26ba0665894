"""The accessibility guard: axe-core (pinned in integrations/package-lock.json) run in
Debian's headless chromium on the page (build-web/site) and on the Owlbear Rodeo
extension's popover, in each state a game master meets, with zero violations of WCAG
2.0, 2.1 and 2.2 (A and AA) and axe's best practices; and a walk by keyboard alone (Tab
and Shift+Tab) that reaches every control shown. Elements are found by their id and
role, as the page has them. Run by `make test` with /usr/bin/python3 after `make web`
and `make owlbear`."""

import os
import shutil
import sys
import tempfile
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "integrations"))
import browser  # noqa: E402
from hosts import build_owlbear_on_standin  # noqa: E402

SITE = os.path.join(browser.WEB, "site")
HOUSE_FILE = os.path.join(browser.ROOT, "docs", "valmarch.tables")
AXE = os.path.join(browser.ROOT, "integrations", "node_modules", "axe-core", "axe.min.js")
TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22a", "wcag22aa", "best-practice"]

# The controls a keyboard must reach: those shown and enabled. A group of radios is one
# stop (Tab reaches its checked item, the arrows the others), so it counts by its name.
CONTROLS = """
  const shown = (el) => el.checkVisibility({ visibilityProperty: true }) &&
    !el.closest('[hidden], [inert]');
  const controls = [...document.querySelectorAll(
      'a[href], button, input, select, textarea, summary, [tabindex]:not([tabindex="-1"])')]
    .filter((el) => !el.disabled && (shown(el) ||
      // A file field drawn as its label is reached as the field itself.
      (el.type === 'file' && [...el.labels].some(shown))));
  const key = (el) => el.type === 'radio' ? `radio group ${el.name}`
    : el.id ? `#${el.id}` : `${el.tagName.toLowerCase()} "${(el.textContent || el.getAttribute('aria-label') || '').trim().slice(0, 40)}"`;
  return [controls.map(key), controls];
"""


class Accessibility(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(AXE) as f:
            cls.axe = f.read()
        cls.server = browser.Server(SITE)
        # The popover as the extension ships it, with the SDK's stand-in in its place.
        cls.owlbear = tempfile.mkdtemp(prefix="quendrel-a11y-owlbear-")
        cls.popover = browser.Server(build_owlbear_on_standin(cls.owlbear))
        cls.driver = browser.chromium()

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.stop()
        cls.popover.stop()
        shutil.rmtree(cls.owlbear, ignore_errors=True)

    def setUp(self):
        browser.emulate(self.driver, 1024, 900, scheme="light")

    def open_page(self):
        self.driver.get("about:blank")
        self.driver.execute_cdp_cmd("Storage.clearDataForOrigin", {
            "origin": self.server.url.rstrip("/"), "storageTypes": "indexeddb"})
        self.driver.get(self.server.url)
        WebDriverWait(self.driver, 20).until(
            lambda d: d.execute_script("return document.documentElement.dataset.ready"))

    def roll(self):
        before = self.driver.find_element(By.ID, "output").get_attribute("value")
        self.driver.find_element(By.ID, "roll-button").click()
        WebDriverWait(self.driver, 10).until(
            lambda d: d.find_element(By.ID, "output").get_attribute("value") != before)

    def open_details(self, *ids):
        for id_ in ids:
            details = self.driver.find_element(By.ID, id_)
            if details.get_attribute("open") is None:
                details.find_element(By.TAG_NAME, "summary").click()
            self.assertIsNotNone(details.get_attribute("open"), id_)

    def violations(self):
        """axe-core's violations of the page as it stands: rule, impact, help, elements."""
        self.driver.execute_script(self.axe)
        result = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            axe.run(document, { runOnly: { type: 'tag', values: arguments[0] } })
              .then((r) => done(r.violations.map((v) => ({ id: v.id, impact: v.impact,
                help: v.help, nodes: v.nodes.map((n) => n.target.join(' ')) }))),
                    (e) => done([{ id: 'axe failed', help: String(e), nodes: [] }]));""", TAGS)
        return result

    def walk(self):
        """Tab from the top of the page through every control, and Shift+Tab back: what
        neither reaches."""
        keys, controls = self.driver.execute_script(CONTROLS)
        wanted = set(keys)
        for back in (False, True):
            self.driver.execute_script("document.activeElement?.blur(); window.focus();")
            reached = set()
            for _ in range(3 * len(controls) + 5):
                chain = ActionChains(self.driver)
                if back:
                    chain.key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT)
                else:
                    chain.send_keys(Keys.TAB)
                chain.perform()
                active = self.driver.execute_script("return document.activeElement")
                for key, control in zip(keys, controls):
                    if control == active:
                        reached.add(key)
                if reached == wanted:
                    break
            with self.subTest(direction="Shift+Tab" if back else "Tab"):
                self.assertEqual(sorted(wanted - reached), [])

    def check(self, state):
        with self.subTest(state=state):
            self.assertEqual(self.violations(), [], state)
            self.walk()

    def test_the_page_in_each_state(self):
        self.open_page()
        self.check("loaded")
        self.roll()
        self.check("after a roll")
        self.open_details("dice", "odds")
        self.check("with the dice and the odds open")
        browser.emulate(self.driver, 1024, 900, scheme="dark")
        self.check("dark, after a roll, the dice and the odds open")
        browser.emulate(self.driver, 360, 640, mobile=True)
        self.open_page()
        self.roll()
        self.check("at 360 x 640, after a roll")
        self.open_details("dice", "odds")
        self.check("at 360 x 640, the dice and the odds open")
        # The printed sheet: prepared, then as print media show it.
        browser.emulate(self.driver, 1024, 900, scheme="light")
        self.open_page()
        count = self.driver.find_element(By.ID, "sheet-count")
        count.clear()
        count.send_keys("5", Keys.ENTER)
        WebDriverWait(self.driver, 10).until(lambda d: len(
            d.find_elements(By.CSS_SELECTOR, "#sheet-list li")) == 5)
        self.check("a sheet prepared")
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
        try:
            with self.subTest(state="the printed sheet"):
                self.assertEqual(self.violations(), [], "the printed sheet")
        finally:
            self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})
        # House tables loaded and shown in the odds, then a file with problems listed.
        browser.emulate(self.driver, 1024, 900, scheme="light")
        self.open_page()
        self.driver.find_element(By.ID, "house-file").send_keys(HOUSE_FILE)
        WebDriverWait(self.driver, 10).until(
            lambda d: "valmarch" in d.find_element(By.ID, "house-status").text)
        self.roll()
        self.open_details("dice", "odds")
        self.check("with house tables loaded, after a roll")
        self.driver.find_element(By.ID, "house-text").send_keys("table Alley: d6\n1-3 A rat.\n")
        self.driver.find_element(By.CSS_SELECTOR, "#house-paste button").click()
        WebDriverWait(self.driver, 10).until(
            lambda d: d.find_elements(By.CSS_SELECTOR, "#house-problems li"))
        self.check("with a house file's problems listed by line")

    def test_the_owlbear_popover(self):
        for scheme in ("light", "dark"):
            browser.emulate(self.driver, 360, 560, scheme=scheme)
            self.driver.get("about:blank")
            self.driver.execute_cdp_cmd("Storage.clearDataForOrigin", {
                "origin": self.popover.url.rstrip("/"), "storageTypes": "local_storage"})
            self.driver.get(self.popover.url + "popover.html")
            WebDriverWait(self.driver, 20).until(
                lambda d: d.find_element(By.ID, "roll-button").is_enabled())
            self.check(f"the game master's popover, {scheme}")
            self.roll_popover()
            self.check(f"the game master's popover after a roll, {scheme}")
            self.driver.get(self.popover.url + "popover.html?role=PLAYER")
            WebDriverWait(self.driver, 20).until(lambda d: d.execute_script(
                "return window.obr.calls.some((c) => c.api === 'broadcast.onMessage')"))
            self.driver.execute_script("window.obr.receive('rodeo.quendrel/encounter', "
                                       "{ lines: ['12 Town Watch', '', 'A patrol passes.'] })")
            self.check(f"a player's popover with an encounter shown, {scheme}")

    def roll_popover(self):
        self.driver.find_element(By.ID, "roll-button").click()
        WebDriverWait(self.driver, 10).until(
            lambda d: d.find_element(By.ID, "output").text != "")


if __name__ == "__main__":
    unittest.main()
