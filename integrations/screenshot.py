"""Renders the Foundry VTT module and the Owlbear Rodeo extension in headless chromium on
the tests' stand-ins of their hosts, into docs/foundry.png (the window and a card, its
dice open) and docs/owlbear-popover.png (the game master's popover after a roll).
Usage, after make foundry: /usr/bin/python3 integrations/screenshot.py"""

import json
import os
import shutil
import sys
import tempfile
import zipfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "integrations"))
from hosts import BUILT, browser, build_owlbear_on_standin  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

STANDINS = os.path.join(ROOT, "tests", "integrations")


def foundry(driver, folder):
    os.makedirs(folder)
    for name in ("index.html", "standin.js"):
        shutil.copy(os.path.join(STANDINS, "foundry", name), folder)
    zips = [n for n in os.listdir(os.path.join(BUILT, "foundry")) if n.endswith(".zip")]
    with zipfile.ZipFile(os.path.join(BUILT, "foundry", zips[0])) as z:
        z.extractall(os.path.join(folder, "modules", "quendrel"))
    server = browser.Server(folder)
    try:
        browser.emulate(driver, 860, 620)
        driver.get(server.url + "index.html")
        WebDriverWait(driver, 20).until(
            lambda d: d.execute_script("return document.documentElement.dataset.ready"))
        # A world whose evening has the seed 2024.
        world = {"settings": {"quendrel.evening": {"seed": "2024", "rolled": []}},
                 "messages": [], "journal": []}
        driver.execute_script("sessionStorage.setItem('quendrel-foundry-standin', arguments[0])",
                              json.dumps(world))
        driver.get(server.url + "index.html")
        WebDriverWait(driver, 20).until(
            lambda d: d.execute_script("return document.documentElement.dataset.ready"))
        driver.find_element(By.CSS_SELECTOR, ".quendrel-open").click()
        for name, value in (("setting", "merchant"), ("light", "evening")):
            driver.find_element(By.CSS_SELECTOR, f"input[name={name}][value={value}]").click()
        driver.find_element(By.CSS_SELECTOR, "[data-action=roll]").click()
        WebDriverWait(driver, 10).until(
            lambda d: d.find_elements(By.CSS_SELECTOR, ".quendrel-dice summary"))
        driver.find_element(By.CSS_SELECTOR, ".quendrel-dice summary").click()
        driver.execute_script("document.activeElement.blur()")
        driver.save_screenshot(os.path.join(ROOT, "docs", "foundry.png"))
    finally:
        server.stop()


def owlbear(driver, folder):
    server = browser.Server(build_owlbear_on_standin(folder))
    try:
        browser.emulate(driver, 360, 560, scheme="dark")
        driver.get(server.url + "popover.html")
        driver.execute_script("localStorage.setItem('quendrel-owlbear-evening', "
                              "JSON.stringify({ seed: '2024', rolled: [] }))")
        driver.get(server.url + "popover.html")
        WebDriverWait(driver, 20).until(lambda d: d.find_element(By.ID, "roll-button").is_enabled())
        driver.find_element(By.CSS_SELECTOR, "input[name=setting][value=wealthy]").click()
        driver.find_element(By.ID, "roll-button").click()
        WebDriverWait(driver, 10).until(lambda d: d.find_element(By.ID, "output").text != "")
        driver.execute_script("document.activeElement.blur()")
        driver.save_screenshot(os.path.join(ROOT, "docs", "owlbear-popover.png"))
    finally:
        server.stop()


def main():
    driver = browser.chromium()
    scratch = tempfile.mkdtemp(prefix="quendrel-screenshots-")
    try:
        foundry(driver, os.path.join(scratch, "foundry"))
        owlbear(driver, os.path.join(scratch, "owlbear"))
    finally:
        driver.quit()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
