// A tiny app as a tool author writes one: load the module, roll a seeded session, and
// show the lines. The test reads them from the page, and the title says when they are in.
import { load, QuendrelError } from "quendrel";

async function main() {
  const params = new URLSearchParams(location.search);
  const quendrel = await load();
  const session = quendrel.session({ seed: Number(params.get("seed")) });
  const lines = [];
  for (let i = 0; i < 3; ++i) {
    lines.push(session.line({ setting: "merchant", street: "lesser", light: "night" }));
  }
  // The error class comes through the bundle as the one the module throws.
  try {
    session.roll({ setting: "castle" });
  } catch (error) {
    lines.push(error instanceof QuendrelError ? error.code : `not a QuendrelError: ${error}`);
  }
  return lines;
}

main().then(
  (lines) => {
    document.getElementById("out").textContent = lines.join("\n");
    document.title = "rolled";
  },
  (error) => {
    document.getElementById("out").textContent = String(error?.stack ?? error);
    document.title = "failed";
  },
);
