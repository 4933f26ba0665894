// Quendrel in Foundry VTT: the game master rolls a street encounter in a small window,
// and it is posted to chat as a card, whispered to the game masters until revealed. The
// engine is the npm package's quendrel.mjs and quendrel.wasm, shipped beside this file.
import { load } from "./quendrel.mjs";

const ID = "quendrel";

/** The window's groups, with the items and first selections of the page. */
/** @type {[string, string, [string, string][], string][]} */
const GROUPS = [
  ["setting", "Setting", [["town", "Town"], ["poor", "Poor Quarter"],
    ["merchant", "Merchant Quarter"], ["wealthy", "Wealthy Quarter"]], "poor"],
  ["street", "Street", [["main", "Main Street"], ["lesser", "Lesser Street"]], "main"],
  ["light", "Light", [["day", "Day"], ["evening", "Evening"], ["night", "Night"]], "day"],
];
const LABELS = new Map(GROUPS.flatMap(([, , items]) => items));

/** @typedef {import("./quendrel.mjs").Encounter} Encounter */
/** @typedef {import("./quendrel.mjs").Session} Session */
/** @typedef {{ setting: string, street: string, light: string }} Place */

/** The engine and the evening's session, on a game master's client once ready. */
/** @type {import("./quendrel.mjs").Quendrel | null} */
let engine = null;
/** @type {Session | null} */
let session = null;
/** Sessions that reshape encounters of other seeds (an older evening's cards). */
/** @type {Map<string, Session>} */
const shapers = new Map();

const text = (/** @type {unknown} */ value) =>
  String(value).replace(/[&<>"']/g, (c) => `&#${c.charCodeAt(0)};`);

const gmIds = () => game.users.filter((user) => user.isGM).map((user) => user.id);

/** The address of the Quendrel page shipped in the module, with the encounter's dice:
 * it reopens exactly that encounter. */
function pageLink(/** @type {Encounter} */ e) {
  const faces = e.draws.map(([, face]) => face).join(",");
  const page = new URL(foundry.utils.getRoute(`modules/${ID}/page/`), window.location.href);
  page.hash = `setting=${e.setting}&street=${e.street}&light=${e.light}&dice=${faces}`;
  return page.href;
}

/** The encounter's name for its dice: a name that comes more than once is told by its
 * place ("warriors (2 of 4)"). */
function dieNames(/** @type {Encounter} */ e) {
  return e.what.map((name, i) => {
    const all = e.what.filter((other) => other === name).length;
    if (all === 1) return name;
    const place = e.what.slice(0, i + 1).filter((other) => other === name).length;
    return `${name} (${place} of ${all})`;
  });
}

/** The card's HTML: heading, paragraphs, the dice folded, the link, and the mark of a
 * reshaped encounter. Every text from the engine is escaped. */
function card(/** @type {Encounter} */ e, /** @type {string} */ mark) {
  const [heading = "", ...rest] = e.lines;
  const paragraphs = rest.join("\n").split(/\n\s*\n/).map((p) => p.trim()).filter(Boolean);
  const place = [e.setting, e.street, e.light].map((v) => LABELS.get(v) ?? v).join(", ");
  const names = dieNames(e);
  const dice = e.draws.map(([sides, face], i) =>
    `<li data-die="${i}">${text(names[i])} · d${sides} · ${face}</li>`).join("");
  return `<div class="quendrel-card">` +
    (mark ? `<p class="quendrel-mark">${text(mark)}</p>` : "") +
    `<h3>${text(heading)}</h3>` +
    paragraphs.map((p) => `<p>${text(p).replace(/\n/g, "<br>")}</p>`).join("") +
    `<p class="quendrel-place">${text(place)}${e.n !== undefined ? ` · No. ${e.n}` : ""}</p>` +
    `<details class="quendrel-dice"><summary>Dice of this encounter: ${e.draws.length}</summary>` +
    `<ol start="1">${dice}</ol></details>` +
    `<p><a href="${text(pageLink(e))}" target="_blank" rel="noopener noreferrer">` +
    `Open in Quendrel</a></p></div>`;
}

/** Posts an encounter as a card: whispered to the game masters unless the world's
 * setting makes Quendrel's cards public. */
async function post(/** @type {Encounter} */ e, mark = "", from = "") {
  /** @type {ChatMessage.CreateData} */
  const data = {
    content: card(e, mark),
    speaker: { alias: "Quendrel" },
    flags: { [ID]: { line: JSON.stringify(e), notes: "", from } },
  };
  if (!game.settings.get(ID, "public")) data.whisper = gmIds();
  return ChatMessage.create(data);
}

/** The evening kept in the world: its seed, and the selections rolled on it, so that
 * a reload rolls them again and the next encounter is the session's next. */
function evening() {
  return game.settings.get(ID, "evening");
}

async function startSession(/** @type {string} */ seed) {
  if (engine === null) throw new Error("the encounter tables are not loaded");
  session?.free();
  session = engine.session(seed === "" ? {} : { seed });
  await game.settings.set(ID, "evening", { seed: String(session.seed), rolled: [] });
}

async function roll(/** @type {Place} */ place) {
  if (engine === null || session === null) throw new Error("the encounter tables are not loaded");
  // @ts-expect-error: the window's values are the module's items, checked by the engine.
  const e = session.roll(place);
  const kept = evening();
  await game.settings.set(ID, "evening",
    { seed: kept.seed, rolled: [...kept.rolled, [e.setting, e.street, e.light]] });
  return post(e);
}

/** The session that reshapes an encounter: the evening's for its own, one per other
 * seed, and one of its own dice for an encounter of no seed. */
function shaperFor(/** @type {Encounter} */ e) {
  if (engine === null || session === null) throw new Error("the encounter tables are not loaded");
  if (e.seed === undefined) return engine.session({ dice: e.draws.map(([, face]) => face) });
  if (e.seed === session.seed) return session;
  const key = String(e.seed);
  let shaper = shapers.get(key);
  if (shaper === undefined) {
    shaper = engine.session({ seed: key });
    shapers.set(key, shaper);
  }
  return shaper;
}

/** A die of a card's encounter rolled again (face absent) or set to a face: the
 * reshaped encounter is a new card, marked with where it came from. */
async function reshape(/** @type {ChatMessage.Implementation} */ message, /** @type {number} */ i,
  /** @type {number | undefined} */ face) {
  const line = message.getFlag(ID, "line");
  if (typeof line !== "string") return;
  /** @type {Encounter} */
  const e = JSON.parse(line);
  const name = dieNames(e)[i];
  let shaped;
  try {
    const shaper = shaperFor(e);
    shaped = face === undefined ? shaper.again(e, i) : shaper.choose(e, i, face);
  } catch (error) {
    const code = /** @type {{ code?: string }} */ (error).code;
    ui.notifications?.warn(code === "decides-nothing"
      ? `Quendrel: ${name}: this die decides nothing in this encounter.`
      : `Quendrel: ${/** @type {Error} */ (error).message}`);
    return;
  }
  const what = face === undefined ? `${name} rolled again` : `${name} set to ${face}`;
  const of = e.n !== undefined ? `No. ${e.n}` : "a card";
  return post(shaped, `Reshaped from ${of}: ${what}`, message.id ?? "");
}

/** Every card of the evening's session, oldest first. */
function eveningCards() {
  const seed = evening().seed;
  return game.messages.contents.filter((/** @type {ChatMessage.Implementation} */ message) => {
    const line = message.getFlag(ID, "line");
    if (typeof line !== "string") return false;
    const e = JSON.parse(line);
    return e.seed !== undefined && String(e.seed) === seed;
  });
}

/** The evening as one journal entry: each card's encounter with its notes and link. */
async function writeJournal() {
  const cards = eveningCards();
  if (cards.length === 0) {
    ui.notifications?.info("Quendrel: no encounter has been posted in this session yet.");
    return null;
  }
  const body = cards.map((/** @type {ChatMessage.Implementation} */ message) => {
    const e = JSON.parse(/** @type {string} */ (message.getFlag(ID, "line")));
    const notes = /** @type {string} */ (message.getFlag(ID, "notes") ?? "");
    const mark = e.reshapes !== undefined ? " (reshaped)" : "";
    const [heading = "", ...rest] = e.lines;
    return `<section><h2>${e.n !== undefined ? `No. ${e.n}${mark}: ` : ""}${text(heading)}</h2>` +
      rest.filter((/** @type {string} */ l) => l.trim() !== "")
        .map((/** @type {string} */ l) => `<p>${text(l)}</p>`).join("") +
      (notes.trim() ? `<blockquote><p>${text(notes).replace(/\n/g, "<br>")}</p></blockquote>` : "") +
      `<p><a href="${text(pageLink(e))}">Open in Quendrel</a></p></section>`;
  }).join("");
  const name = `Quendrel: the evening of seed ${evening().seed}`;
  return JournalEntry.create({
    name,
    pages: [{ name, type: "text",
      text: { content: body, format: CONST.JOURNAL_ENTRY_PAGE_FORMATS.HTML } }],
  });
}

/** The small window: Setting, Street, Light and Roll Encounter, and the evening's two
 * tools. Made when first opened, so that Foundry's classes exist by then. */
/** @type {foundry.applications.api.ApplicationV2 | null} */
let shown = null;

function openWindow() {
  if (shown === null) {
    class QuendrelWindow extends foundry.applications.api.ApplicationV2 {
      /** @override */
      async _renderHTML() {
        const form = document.createElement("div");
        form.className = "quendrel-window";
        form.innerHTML = GROUPS.map(([name, legend, items, first]) =>
          `<fieldset><legend>${legend}</legend>` + items.map(([value, label]) =>
            `<label><input type="radio" name="${name}" value="${value}"` +
            `${value === first ? " checked" : ""}> ${label}</label>`).join("") +
          `</fieldset>`).join("") +
          `<button type="button" data-action="roll" class="quendrel-roll">Roll Encounter</button>` +
          `<button type="button" data-action="journal">Write the evening to a journal entry</button>` +
          `<button type="button" data-action="newSession">New session</button>` +
          `<p class="quendrel-seed">Session seed: ${text(evening().seed)}</p>`;
        return form;
      }

      /** @override */
      _replaceHTML(/** @type {unknown} */ result, /** @type {HTMLElement} */ content) {
        const form = /** @type {HTMLElement} */ (result);
        // The selection stays as it was when the window draws again.
        for (const input of content.querySelectorAll("input:checked")) {
          const same = form.querySelector(`input[name="${/** @type {HTMLInputElement} */ (input).name}"]` +
            `[value="${/** @type {HTMLInputElement} */ (input).value}"]`);
          if (same) /** @type {HTMLInputElement} */ (same).checked = true;
        }
        content.replaceChildren(form);
      }
    }
    shown = new QuendrelWindow({
      id: "quendrel-window",
      window: { title: "Quendrel", icon: "fa-solid fa-dice-d20" },
      position: { width: 320 },
      actions: {
        roll: async () => {
          /** @type {Record<string, string>} */
          const place = {};
          for (const [name] of GROUPS) {
            const chosen = /** @type {HTMLInputElement | null} */ (
              shown?.element.querySelector(`input[name="${name}"]:checked`));
            place[name] = chosen?.value ?? "";
          }
          await roll(/** @type {Place} */ (place));
        },
        journal: async () => {
          const entry = await writeJournal();
          if (entry) ui.notifications?.info(`Quendrel: written to the journal entry “${entry.name}”.`);
        },
        newSession: async () => {
          await startSession("");
          await shown?.render();
        },
      },
    });
  }
  void shown.render({ force: true });
}

/** The game master's part of a card: Reveal for a whispered one, Again and a face for
 * each die, and the notes. Players see the card as posted. */
function onRenderMessage(/** @type {ChatMessage.Implementation} */ message, /** @type {HTMLElement} */ html) {
  if (typeof message.getFlag(ID, "line") !== "string" || !game.user.isGM) return;
  const root = html.querySelector(".quendrel-card");
  if (root === null) return;
  const e = JSON.parse(/** @type {string} */ (message.getFlag(ID, "line")));
  const names = dieNames(e);
  for (const item of root.querySelectorAll(".quendrel-dice li[data-die]")) {
    const i = Number(/** @type {HTMLElement} */ (item).dataset.die);
    const sides = e.draws[i][0];
    const again = document.createElement("button");
    again.type = "button";
    again.className = "quendrel-again";
    again.textContent = "Again";
    again.setAttribute("aria-label", `Roll ${names[i]} again`);
    again.addEventListener("click", () => void reshape(message, i, undefined));
    const face = document.createElement("input");
    face.type = "number";
    face.min = "1";
    face.max = String(sides);
    face.value = String(e.draws[i][1]);
    face.className = "quendrel-face";
    face.setAttribute("aria-label", `Face of ${names[i]}, 1 to ${sides}`);
    const set = document.createElement("button");
    set.type = "button";
    set.className = "quendrel-set";
    set.textContent = "Set";
    set.setAttribute("aria-label", `Set ${names[i]} to this face`);
    set.addEventListener("click", () => {
      const chosen = Number(face.value);
      if (!Number.isInteger(chosen) || chosen < 1 || chosen > sides) {
        ui.notifications?.warn(`Quendrel: ${names[i]} is a d${sides}: its faces are 1 to ${sides}.`);
        return;
      }
      void reshape(message, i, chosen);
    });
    item.append(" ", again, " ", face, " ", set);
  }
  const notes = document.createElement("textarea");
  notes.className = "quendrel-notes";
  notes.setAttribute("aria-label", "Notes on this encounter");
  notes.placeholder = "Notes (for the journal entry)";
  notes.value = /** @type {string} */ (message.getFlag(ID, "notes") ?? "");
  notes.addEventListener("change", () => void message.setFlag(ID, "notes", notes.value));
  root.append(notes);
  if (message.whisper.length > 0) {
    const reveal = document.createElement("button");
    reveal.type = "button";
    reveal.className = "quendrel-reveal";
    reveal.textContent = "Reveal";
    reveal.addEventListener("click", () => void message.update({ whisper: [] }));
    root.append(reveal);
  }
}

Hooks.once("init", () => {
  game.settings.register(ID, "public", {
    name: "Post encounters to everyone",
    hint: "Off: each encounter is whispered to the game masters, with Reveal to show it. On: posted for all to see.",
    scope: "world",
    config: true,
    type: Boolean,
    default: false,
  });
  game.settings.register(ID, "evening", {
    scope: "world",
    config: false,
    type: Object,
    default: { seed: "", rolled: [] },
  });
});

Hooks.once("ready", async () => {
  if (!game.user.isGM) return;
  try {
    engine = await load();
  } catch (error) {
    ui.notifications?.error(`Quendrel cannot load its encounter tables: ${/** @type {Error} */ (error).message}`);
    return;
  }
  const kept = evening();
  if (kept.seed === "") {
    await startSession("");
    return;
  }
  // The evening goes on: its encounters rolled again, so the next is the session's next.
  try {
    session = engine.session({ seed: kept.seed });
    for (const [setting, street, light] of kept.rolled) {
      // @ts-expect-error: kept selections are the engine's own item names.
      session.roll({ setting, street, light });
    }
  } catch (error) {
    // A kept evening this build cannot roll again (edited by hand): a new session, said.
    ui.notifications?.warn(`Quendrel cannot go on with the kept session ` +
      `(${/** @type {Error} */ (error).message}); a new one is started.`);
    await startSession("");
  }
});

Hooks.on("renderChatMessageHTML", onRenderMessage);

// The control: a button in the roll tables' sidebar, for game masters.
Hooks.on("renderRollTableDirectory", (/** @type {unknown} */ app, /** @type {HTMLElement} */ html) => {
  if (!game.user.isGM || html.querySelector(".quendrel-open")) return;
  const button = document.createElement("button");
  button.type = "button";
  button.className = "quendrel-open";
  button.innerHTML = `<i class="fa-solid fa-dice-d20" inert></i> Quendrel`;
  button.addEventListener("click", openWindow);
  (html.querySelector(".header-actions") ?? html).append(button);
});
