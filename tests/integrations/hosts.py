"""What the integrations' tests, the accessibility guard and the screenshots share: the
real roller, where `make foundry` and `make owlbear` build, and the Owlbear extension
built with the SDK's stand-in in the SDK's place."""

import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "web"))
import browser  # noqa: E402

ROLLER = os.path.join(browser.ROOT, os.environ.get("QUENDREL_ROLL", "build/cli/quendrel-roll"))
BUILT = os.path.join(browser.ROOT, os.environ.get("QUENDREL_INTEGRATIONS", "build-integrations"))
TSC = os.path.join(browser.ROOT, "integrations", "node_modules", "typescript", "bin", "tsc")


def roller(*args):
    """The roller's --json lines for ARGS, as objects."""
    run = subprocess.run([ROLLER, *args, "--json"], capture_output=True, text=True, check=True)
    return [json.loads(line) for line in run.stdout.splitlines()]


def type_check(stand_in):
    """tsc on a stand-in's folder (its tsconfig.json): it is held to its host's types."""
    subprocess.run(["node", TSC, "-p", os.path.join(HERE, stand_in, "tsconfig.json")], check=True)


def build_owlbear_on_standin(folder):
    """The extension as `make owlbear` builds it, into FOLDER/site/, with the SDK's
    stand-in (type-checked first) bundled in the SDK's place."""
    type_check("owlbear")
    subprocess.run(["node", os.path.join(browser.ROOT, "integrations", "build.mjs"), "owlbear",
                    browser.WEB, folder], check=True, stdout=subprocess.DEVNULL,
                   env={**os.environ,
                        "QUENDREL_OWLBEAR_SDK": os.path.join(HERE, "owlbear", "sdk-standin.js")})
    return os.path.join(folder, "site")
