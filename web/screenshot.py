"""Renders the page after a seeded link and two rolls, on a phone of 360 x 640 and on a
desktop, into docs/web-phone.png and docs/web-desktop.png, and an encounter with one of
its dice rolled again, its dice under it, into docs/web-dice.png, for the README.
Usage (make web-screenshot): /usr/bin/python3 web/screenshot.py"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "web"))
import browser  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402


def main():
    server = browser.Server(os.path.join(browser.WEB, "site"))
    driver = browser.chromium()
    try:
        for name, width, height, mobile in (("web-phone.png", 360, 640, True),
                                            ("web-desktop.png", 1024, 760, False)):
            browser.emulate(driver, width, height, mobile=mobile)
            driver.get("about:blank")
            driver.execute_cdp_cmd("Storage.clearDataForOrigin", {
                "origin": server.url.rstrip("/"), "storageTypes": "indexeddb"})
            driver.get(server.url + "#setting=merchant&street=main&light=evening&seed=2024")
            WebDriverWait(driver, 20).until(
                lambda d: d.execute_script("return document.documentElement.dataset.ready"))
            for _ in range(2):
                driver.find_element("id", "roll-button").click()
            driver.execute_script("document.activeElement.blur(); window.scrollTo(0, 0)")
            driver.save_screenshot(os.path.join(browser.ROOT, "docs", name))
        # The beggar of seed 77 with the die that decides what he does rolled again: the
        # encounter, where it came from, and its dice.
        browser.emulate(driver, 760, 560)
        driver.get("about:blank")
        driver.execute_cdp_cmd("Storage.clearDataForOrigin", {
            "origin": server.url.rstrip("/"), "storageTypes": "indexeddb"})
        driver.get(server.url + "#setting=poor&street=main&light=day&seed=77")
        WebDriverWait(driver, 20).until(
            lambda d: d.execute_script("return document.documentElement.dataset.ready"))
        driver.find_elements("css selector", "#dice .again")[4].click()
        driver.execute_script("""document.activeElement.blur();
            const where = document.getElementById('where');
            window.scrollTo(0, where.getBoundingClientRect().top + scrollY - 8)""")
        driver.save_screenshot(os.path.join(browser.ROOT, "docs", "web-dice.png"))
    finally:
        driver.quit()
        server.stop()


if __name__ == "__main__":
    main()
