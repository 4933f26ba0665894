// The extension's popover: the game master rolls here, sees the encounter, and shows it
// to the players (a broadcast their background page turns into a notification) or puts
// it on the map as text. A player sees here the encounters the game master shows.
import OBR, { buildText } from "@owlbear-rodeo/sdk";
import { load } from "./quendrel.mjs";
import { CHANNEL, receivedLines, summary } from "./shared.js";

/** @typedef {import("./quendrel.mjs").Encounter} Encounter */
/** @typedef {import("./quendrel.mjs").Session} Session */
/** @typedef {import("./quendrel.mjs").Selection} Selection */

const KEPT = "quendrel-owlbear-evening";
const $ = (/** @type {string} */ id) => /** @type {HTMLElement} */ (document.getElementById(id));
const form = /** @type {HTMLFormElement} */ ($("roll"));
const rollButton = /** @type {HTMLButtonElement} */ ($("roll-button"));
const showButton = /** @type {HTMLButtonElement} */ ($("show-players"));
const mapButton = /** @type {HTMLButtonElement} */ ($("to-map"));

/** @type {Session | null} */
let session = null;
/** @type {string[] | null} */
let shown = null;

function say(/** @type {string} */ text) {
  $("message").textContent = text;
}

function show(/** @type {string[]} */ lines) {
  shown = lines;
  $("output").textContent = lines.join("\n");
  $("encounter-heading").textContent = "Encounter";
  $("announce").textContent = lines.join("\n");
}

/** The evening kept on this device: the seed and the selections rolled, so that the
 * popover, opened again, goes on with the same session. Storage refused is no fault. */
function kept() {
  try {
    const value = JSON.parse(localStorage.getItem(KEPT) ?? "null");
    if (value && typeof value.seed === "string" && Array.isArray(value.rolled)) return value;
  } catch {
    // Not kept, or not readable: a new session.
  }
  return null;
}

function keep(/** @type {{ seed: string, rolled: string[][] }} */ value) {
  try {
    localStorage.setItem(KEPT, JSON.stringify(value));
  } catch {
    // Storage refused: the session lasts as long as the popover.
  }
}

async function startGameMaster() {
  form.hidden = false;
  $("tools").hidden = false;
  let quendrel;
  try {
    quendrel = await load();
  } catch {
    say("Quendrel cannot load its encounter tables here. Reload the room; if it stays, " +
      "the extension's host is missing quendrel.wasm.");
    return;
  }
  const evening = kept();
  /** @type {string[][]} */
  let rolled = [];
  try {
    session = quendrel.session(evening ? { seed: evening.seed } : {});
    rolled = evening ? evening.rolled : [];
    for (const [setting, street, light] of rolled) {
      session.roll(/** @type {Selection} */ ({ setting, street, light }));
    }
  } catch {
    // A kept evening of another build: a new session.
    session = quendrel.session({});
    rolled = [];
  }
  const seed = String(session.seed);
  keep({ seed, rolled });
  $("seed").hidden = false;
  $("seed").textContent = `Session seed: ${seed}`;
  say("");
  rollButton.disabled = false;
  form.addEventListener("submit", (event) => {
    event.preventDefault();
    if (session === null) return;
    const data = new FormData(form);
    const place = { setting: String(data.get("setting")), street: String(data.get("street")),
      light: String(data.get("light")) };
    const e = session.roll(/** @type {Selection} */ (place));
    rolled.push([e.setting, e.street, e.light]);
    keep({ seed, rolled });
    show(e.lines);
    showButton.disabled = false;
    mapButton.disabled = false;
  });
  showButton.addEventListener("click", async () => {
    if (shown === null) return;
    await OBR.broadcast.sendMessage(CHANNEL, { lines: shown }, { destination: "REMOTE" });
    await OBR.notification.show(`Shown to the players: ${shown[0]}`, "SUCCESS");
  });
  mapButton.addEventListener("click", async () => {
    if (shown === null) return;
    // In the middle of what the game master sees.
    const [width, height] = await Promise.all([OBR.viewport.getWidth(), OBR.viewport.getHeight()]);
    const at = await OBR.viewport.inverseTransformPoint({ x: width / 2, y: height / 2 });
    const item = buildText()
      .plainText(shown.join("\n"))
      .textType("PLAIN")
      .width(420)
      .height("AUTO")
      .fontSize(18)
      .fillColor("#ffffff")
      .strokeColor("#000000")
      .strokeWidth(2)
      .position(at)
      .layer("TEXT")
      .name(`Quendrel: ${shown[0]}`)
      .build();
    await OBR.scene.items.addItems([item]);
    await OBR.notification.show(`On the map: ${shown[0]}`, "SUCCESS");
  });
}

function startPlayer() {
  say("The encounters the game master shows to the players appear here.");
  OBR.broadcast.onMessage(CHANNEL, (event) => {
    const lines = receivedLines(event.data);
    if (lines === null) return;
    say("");
    show(lines);
    $("announce").textContent = summary(lines);
  });
}

if (!OBR.isAvailable) {
  say("This is Quendrel's extension for Owlbear Rodeo: add it to a room with the address " +
    "of its manifest.json, and open it there.");
} else {
  OBR.onReady(async () => {
    const role = await OBR.player.getRole();
    if (role === "GM") await startGameMaster();
    else startPlayer();
  });
}
