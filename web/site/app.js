// The page: the window's desk on the module, plus what a browser adds: the seed, the
// evening (its history with the notes, kept on this device, exported and imported as
// the window's log), links that reopen an encounter, copying, the encounter's dice to
// roll again or choose one by one, and what the street holds. The URL fragment and
// an imported file are data from whoever sent them: read as data, checked, and only ever
// shown as text.
//
// One state object holds what the page shows; the functions below change it, and one
// render() draws it. The keeper stores it; the panels of dice.js draw their parts.
import { load } from "./quendrel.mjs";
import { Entries, Entry, resume, rolled, useModule } from "./evening.js";
import { DicePanel, OddsPanel } from "./dice.js";
import { Keeper } from "./keeper.js";
import { exportBlob, goOn, readFile, stepCount } from "./importer.js";
import { HousePanel } from "./house.js";
import { keepGlance, keptFacts } from "./glance.js";
import { diceProblem, isSeed, itemOf, linkOf, quoted, readLink, seedProblem } from "./links.js";

const $ = (id) => document.getElementById(id);
const rollForm = $("roll");
const output = $("output");
const message = $("message");
const history = $("history");
const GROUPS = ["setting", "street", "light"];
const GROUP_LEGENDS = { setting: "Setting", street: "Street", light: "Light" };
// The history lists the newest entries, a hundred more at each "Show older".
const PAGE = 100;

let quendrel;
// The module's items and first selection, read once.
let items;
let defaults;

const state = {
  session: null, // the session the next roll comes from
  rolled: 0, // encounters it has rolled
  entries: new Entries(), // the evening, oldest first; an entry's number is its place, from 1
  shown: null, // the entry in the output area
  nothing: null, // the draw of the entry shown found to decide nothing, if any
  listing: PAGE, // how many of the newest entries the history may list
  evening: 0, // counts the evenings this page has shown: a new one is drawn anew
  message: "",
  holding: false, // whether this tab uses the evening; else another tab does
  handed: null, // why not: "open-elsewhere", "went-on", or "asking"
  reading: null, // what a file being imported says of how far it has come
  restoring: null, // the same of the evening kept, while it is read back
  tables: null, // the house tables every session rolls with (quendrel.tables()), or none
  tablesName: null, // the name of their file
  refused: null, // the house file last refused: { name, problems }
  sheet: null, // the sheet to print, if one is open: { heading, about, entries }
  known: null, // the entries as of a revision of the evening kept: { entries, revision }
};

// ---- Changing the state

function say(text) {
  state.message = text;
}

// The one way an evening starts on this page, new, restored or taken from another tab:
// everything of the one before goes from the view.
function startEvening({ entries = new Entries(), session, rolled = 0 }) {
  stopNotesTimer();
  freeShapers();
  state.entries = entries;
  state.shown = entries.at(-1) ?? null;
  state.nothing = null;
  state.listing = PAGE;
  state.sheet = null;
  ++state.evening;
  adopt(session, rolled);
}

function adopt(session, rolled = 0) {
  state.session = session;
  state.rolled = rolled;
}

function showEntry(entry) {
  keepNotes();
  state.shown = entry;
  state.nothing = null;
}

// Entries into the evening: numbered, newest first in the list, and kept.
function addEntries(found, sessionState = stateOfSession()) {
  for (const entry of found) state.entries.push(entry);
  keeper.put(found.map(record), sessionState);
}

// The parts of a file read by the worker (readFile() of importer.js) into the evening,
// each stored as one record: their reshapings named by number in this evening.
function addParts(parts, sessionState) {
  const base = state.entries.length;
  const records = [];
  for (const part of parts) {
    let from = null;
    if (part.from.size > 0) {
      from = new Map();
      for (const [at, place] of part.from) from.set(at, base + place + 1);
    }
    const first = state.entries.length;
    state.entries.addPart({ ...part, notes: part.notes.size > 0 ? part.notes : null, from });
    records.push(state.entries.partRecord(first));
  }
  keeper.put(records, sessionState);
}

const stateOfSession = () => ({ seed: state.session.seed, count: state.rolled });

// Every session of the page rolls with the house tables in use.
const sessionOf = (options) => quendrel.session({ ...options, tables: state.tables });

// An entry as the keeper stores it (Entries of evening.js reads it back): its seed and
// place, so that a reload finds its session without reading a line.
const record = (entry) => ({
  id: entry.number,
  line: entry.line,
  notes: entry.notes,
  from: entry.from?.number ?? null,
  seed: typeof entry.encounter.seed === "number" ? entry.encounter.seed : null,
  n: typeof entry.encounter.n === "number" ? entry.encounter.n : null,
});

// ---- The items and what the page calls them

function buildGroups() {
  const groups = $("groups");
  for (const group of GROUPS) {
    const fieldset = document.createElement("fieldset");
    const legend = document.createElement("legend");
    legend.textContent = GROUP_LEGENDS[group];
    fieldset.append(legend);
    for (const { name, caption } of items[group]) {
      const label = document.createElement("label");
      const radio = document.createElement("input");
      Object.assign(radio, { type: "radio", name: group, value: name });
      radio.checked = name === defaults[group];
      label.append(radio, ` ${caption}`);
      fieldset.append(label);
    }
    groups.append(fieldset);
  }
}

function selection() {
  const chosen = {};
  for (const group of GROUPS) chosen[group] = rollForm.elements[group].value;
  return chosen;
}

function select(chosen) {
  for (const group of GROUPS) {
    const item = itemOf(items[group], String(chosen?.[group] ?? ""));
    if (item !== null) rollForm.elements[group].value = item;
  }
  showOdds();
}

function labelOf(group, value) {
  const item = items[group].find(({ name }) => name === value);
  return item?.caption ?? quoted(value, 20);
}

// Where an encounter was rolled, in the page's words.
function placeOf(encounter) {
  return GROUPS.map((group) => labelOf(group, encounter[group])).join(", ");
}

// A reshaped encounter's mark: the entry it came from, where the page knows it.
function reshapedMark(entry) {
  if (entry.from) return ` · reshaped from No. ${entry.from.number}`;
  return entry.encounter.reshapes === undefined ? "" : " · reshaped";
}

const linkHere = (entry) => linkOf(entry.encounter, `${location.origin}${location.pathname}`);

// ---- Rendering

const drawn = {
  evening: -1,
  shown: undefined,
  nothing: null,
  count: 0,
  listing: 0,
  sheet: undefined,
  notes: undefined,
};

// Draws the state: the output area, the history, the controls and the notices; and
// scrolls what the action produced and what it says into view (`reveal`, elements).
function render(reveal = []) {
  renderShown();
  renderHistory();
  renderControls();
  renderStorage();
  renderReading();
  house.show(
    {
      tables: state.tables,
      name: state.tablesName,
      refused: state.refused,
      disabled: !state.holding,
    },
    quoted,
  );
  renderSheet();
  glance();
  message.textContent = state.message;
  $("seed").textContent = state.session === null ? "…" : String(state.session.seed);
  drawn.evening = state.evening;
  revealAll(reveal);
}

function renderShown() {
  const entry = state.shown;
  if (drawn.shown === entry && drawn.evening === state.evening) return renderNothing();
  drawn.shown = entry;
  drawn.nothing = null;
  output.value = entry?.shown ?? "";
  grow();
  $("announce").textContent = entry?.text ?? "";
  $("where").textContent = entry === null ? "" : whereOf(entry);
  dice.show(entry?.encounter ?? null);
  odds.mark(entry?.encounter.kind ?? null);
  const href = entry === null ? null : linkHere(entry);
  $("link").hidden = href === null;
  if (href !== null) $("link").href = href;
  $("copy-text").disabled = entry === null;
  $("copy-link").disabled = href === null;
  renderNothing();
}

const whereOf = (entry) => `No. ${entry.number}: ${placeOf(entry.encounter)}${reshapedMark(entry)}`;

// What the next visit shows before its module runs (glance.js): the newest entry, which
// a restored evening shows first, as drawn here; nothing where the evening is not kept.
// Said open while this page uses the evening, and not as it goes away.
function glance(open = true) {
  if (!state.holding || keeper.status === "elsewhere") return;
  const entry = state.entries.at(-1);
  const tables = state.tables !== null;
  // Nothing to show where the evening is not kept; whether a page uses it, all the same.
  if (entry === undefined || keeper.status === "refused") {
    return keepGlance(folder, { open, tables });
  }
  keepGlance(folder, {
    number: entry.number,
    text: entry.shown,
    where: whereOf(entry),
    open,
    tables,
  });
}

// What boot.js drew from the glance, if anything, and what was typed there before the
// module was ready: notes of that entry, where the evening as stored shows it as drawn.
function takeTyped({ number, text, typed }) {
  if (number === undefined || typed === text) return;
  const entry = Number(number) >= 1 ? state.entries.at(Number(number) - 1) : undefined;
  if (state.holding && entry !== undefined && entry.shown === text) {
    entry.notes = typed === entry.text ? null : typed;
    keeper.put([record(entry)]);
    drawn.shown = undefined; // drawn anew with the notes
    return;
  }
  const why = state.holding
    ? "the encounter it was typed on is not the one this evening shows now"
    : "another tab uses this evening";
  say(
    `What you typed before the page was ready is not kept: ${why}. It was: ${quoted(typed, 400)}`,
  );
}

// A die of the entry shown that decides nothing, said on its row and to a screen reader.
function renderNothing() {
  if (state.nothing === drawn.nothing || state.shown === null) return;
  drawn.nothing = state.nothing;
  const words = dice.nothing(state.nothing);
  $("announce").textContent = `${state.shown.encounter.what[state.nothing]}: ${words}.`;
}

// The newest entries, `listing` of them: a roll adds one item and takes the oldest listed
// away, so that it costs the same however long the evening.
function renderHistory() {
  const entries = state.entries;
  const added = entries.length - drawn.count;
  if (drawn.evening !== state.evening || drawn.listing !== state.listing || added > PAGE) {
    const items = document.createDocumentFragment();
    for (const entry of entries.slice(-state.listing).reverse()) items.append(item(entry));
    history.replaceChildren(items);
  } else {
    for (const entry of entries.slice(drawn.count)) history.prepend(item(entry));
    while (history.children.length > state.listing) history.lastElementChild.remove();
  }
  drawn.count = entries.length;
  drawn.listing = state.listing;
  const rest = entries.length - history.children.length;
  $("older").hidden = rest <= 0;
  $("older").textContent = `Show ${Math.min(PAGE, rest)} older of ${rest}`;
  history.querySelector("[aria-current]")?.removeAttribute("aria-current");
  if (state.shown?.button?.isConnected) state.shown.button.setAttribute("aria-current", "true");
}

function item(entry) {
  const li = document.createElement("li");
  const button = document.createElement("button");
  button.type = "button";
  const part = (className, text) => {
    const span = document.createElement("span");
    span.className = className;
    span.textContent = text;
    return span;
  };
  button.append(
    part("number", String(entry.number)),
    " ",
    part("heading", entry.encounter.lines[0] ?? entry.encounter.kind ?? ""),
    " ",
    part("place", placeOf(entry.encounter) + reshapedMark(entry)),
  );
  // Reopening an encounter shows it and where it was rolled; the selection for the next
  // roll stays as it is, as in the window.
  button.addEventListener("click", () => {
    showEntry(entry);
    say("");
    render([$("where"), output]);
  });
  entry.button = button;
  li.append(button);
  return li;
}

// What this tab may do: everything while it uses the evening; while another tab does,
// look, copy and export.
function renderControls() {
  const holding = state.holding;
  $("roll-button").disabled = quendrel === undefined || !holding;
  output.readOnly = !holding;
  for (const id of ["new-evening", "import", "new-seed", "prepare-sheet"]) {
    $(id).disabled = !holding;
  }
  const notice = $("elsewhere");
  notice.hidden = state.handed === null;
  $("take-over").hidden = state.handed === "asking";
  $("elsewhere-text").textContent = ELSEWHERE[state.handed] ?? "";
}

const ELSEWHERE = {
  "open-elsewhere":
    "This evening is open in another tab, which stores what is done there; here you can " +
    "look, copy and export. To go on here, use it here: the other tab stores everything " +
    "first and then stops, and nothing of it is lost.",
  "went-on":
    "This evening went on in another tab. Everything done here was stored first and is " +
    "there; here you can look, copy and export.",
  asking: "Asking the other tab to store its evening and hand it over…",
};

const STORAGE = {
  opening: ["", null],
  kept: [
    "Kept on this device: the browser has promised to keep it until you clear this " +
      "site's data. An export keeps it anywhere.",
    null,
  ],
  stored: [
    "Stored in this browser, which has promised nothing: it may clear it when space " +
      "runs short, and a private window clears it when it closes. Export the evening " +
      "to keep it safe.",
    null,
  ],
  waiting: [
    "Not kept yet: the browser refuses to store more (its storage may be full).",
    "Not kept yet: the browser refuses to store the latest changes (its storage may be " +
      "full). They wait here and are tried again every few seconds; until they are " +
      "stored, export the evening to keep it.",
  ],
  refused: [
    "Not kept on this device: the browser refuses to store it. Export it to keep it.",
    "This browser does not let Quendrel keep the evening on this device (a private " +
      "window, or its storage is turned off). Rolling works as ever; the evening lasts " +
      "until the page closes, unless you export it.",
  ],
  elsewhere: [
    "Not kept: another tab changed the evening.",
    "Another tab changed this evening, and this browser cannot hand an evening from tab " +
      "to tab: what this tab did since is not stored. Export it to keep it.",
  ],
};

function renderStorage() {
  const [kept, notice] = STORAGE[keeper.status];
  $("kept").textContent = kept;
  $("storage").hidden = notice === null;
  $("storage-text").textContent = notice ?? "";
  document.documentElement.dataset.saving = String(keeper.pending + (notesTimer === null ? 0 : 1));
  document.documentElement.dataset.storage = keeper.status;
}

// How far a big file, or the evening kept, has been read: the page answers meanwhile.
function renderReading() {
  const text = state.restoring ?? state.reading;
  $("reading").hidden = text === null;
  $("reading").textContent = text ?? "";
  document.documentElement.dataset.reading = String(text !== null);
}

const counted = (count) => count.toLocaleString("en-US");
// What printing gives: the sheet open, or else the encounter shown, each encounter with
// its number and place, its lines, the notes typed under them, and its link as text.
function renderSheet() {
  const sheet = state.sheet;
  const printed = sheet?.entries ?? (state.shown === null ? [] : [state.shown]);
  const notes = sheet === null ? state.shown?.notes : undefined;
  if (drawn.sheet === (sheet ?? state.shown) && drawn.notes === notes) return;
  drawn.sheet = sheet ?? state.shown;
  drawn.notes = notes;
  $("sheet").dataset.open = String(sheet !== null);
  $("sheet-heading").textContent = sheet?.heading ?? "";
  $("sheet-about").textContent = sheet?.about ?? "";
  const list = document.createDocumentFragment();
  for (const entry of printed) list.append(sheetItem(entry));
  $("sheet-list").replaceChildren(list);
}

function sheetItem(entry) {
  const part = (tag, className, text) => {
    const made = document.createElement(tag);
    if (className) made.className = className;
    made.textContent = text;
    return made;
  };
  const li = document.createElement("li");
  li.append(
    part("h3", "", `No. ${entry.number} · ${placeOf(entry.encounter)}${reshapedMark(entry)}`),
  );
  // The notes are what the output area held: the encounter's lines and what was typed
  // under them. Where its lines were changed, the text shown is printed as the encounter.
  const text = entry.text;
  const shown = entry.shown;
  const own = shown.startsWith(text);
  const [heading, ...rest] = (own ? text : shown).split("\n");
  li.append(part("p", "", ""));
  li.lastChild.append(part("strong", "", heading));
  if (rest.length > 0) li.append(part("pre", "", rest.join("\n")));
  const typed = own ? shown.slice(text.length).replace(/^\n+/, "") : "";
  if (typed.trim() !== "") li.append(part("pre", "notes", typed));
  li.append(part("p", "link", linkHere(entry) ?? ""));
  return li;
}

// The output area is as tall as what it holds, so the whole encounter shows and the
// page, not the area, scrolls.
function grow() {
  output.style.height = "auto";
  const border = output.offsetHeight - output.clientHeight;
  output.style.height = `${output.scrollHeight + border}px`;
}

// Scrolls the page so that the elements shown among `elements` are in view, the first
// of them at the top where they do not all fit.
function revealAll(elements) {
  const boxes = elements
    .filter((element) => element && !element.hidden && element.getClientRects().length > 0)
    .map((element) => element.getBoundingClientRect());
  if (boxes.length === 0) return;
  const top = Math.min(...boxes.map((box) => box.top));
  const bottom = Math.max(...boxes.map((box) => box.bottom));
  if (top >= 0 && bottom <= innerHeight) return;
  const margin = 8;
  const fits = bottom - top <= innerHeight - 2 * margin;
  scrollBy(0, fits && top >= 0 ? bottom - innerHeight + margin : top - margin);
}

// What an action says and shows: the message, the notices, and where it stands.
const said = () => [message, $("storage"), $("elsewhere")];
const shownArea = () => [...said(), $("where"), output];

// ---- Rolling

function roll() {
  if (state.session === null || !state.holding || state.restoring !== null) return;
  let encounter;
  try {
    encounter = state.session.roll(selection());
  } catch (error) {
    say(`This roll did not work: ${quoted(error.message, 120)}`);
    return render(said());
  }
  ++state.rolled;
  const entry = rolled(encounter);
  addEntries([entry]);
  showEntry(entry);
  say("");
  render(shownArea());
}

// ---- Shaping: a die of the encounter shown rolled again, or set to a face

const dice = new DicePanel($("dice"), {
  again: (index) => shape(index, null),
  choose: (index, face) => shape(index, face),
  faces: facesOf,
});
// Open where there is room for it; on a phone the encounter comes first, its dice a tap
// away.
$("dice").open = !matchMedia("(max-width: 32rem)").matches;

// Shaping needs a session of the encounter's own seed, whose line then names it: the
// page's session for its own encounters, one kept for each other seed of the evening,
// and one of no seed for an encounter of dice (a link's), whose line has none.
const shapers = new Map();
function shaperFor(encounter) {
  const seed = Number.isSafeInteger(encounter.seed) ? encounter.seed : null;
  if (seed !== null && seed === state.session.seed) return state.session;
  let shaper = shapers.get(seed);
  if (shaper === undefined) {
    shaper = seed === null ? sessionOf({ dice: [1] }) : sessionOf({ seed });
    shapers.set(seed, shaper);
  }
  return shaper;
}

function freeShapers() {
  for (const shaper of shapers.values()) shaper.free();
  shapers.clear();
}

// What each face of a draw gives the encounter, for the face picker; null where the
// module refuses the encounter, whose shaping then says why.
function facesOf(encounter, index) {
  try {
    return shaperFor(encounter).faces(handed(encounter), index);
  } catch {
    return null;
  }
}

// What shaping reads of an encounter: a line read from a file may hold keys another
// writer added, which the module refuses. An encounter of dice with no place in a session
// is the first of its dice, as a link's is (quendrel-roll --dice F --again K).
function handed(encounter) {
  const { setting, street, light, lines, draws, what, seed, n, tables } = encounter;
  const given = { setting, street, light, lines, draws, what };
  if (typeof tables === "string") given.tables = tables;
  if (Number.isSafeInteger(seed)) given.seed = seed;
  if (Number.isSafeInteger(n)) given.n = n;
  else if (!Number.isSafeInteger(seed)) given.n = 1;
  return given;
}

// The draw at `index` of the encounter shown rolled again (face null) or set to `face`:
// the result is a new entry of the evening, marked with the one it came from, and shown.
// Shaping is no roll: the session's next roll stays the roller's next one.
function shape(index, face) {
  if (state.session === null || state.shown === null) return;
  if (!state.holding) {
    say("Another tab uses this evening: “Use it here” first, then shape its dice here.");
    return render(said());
  }
  const from = state.shown;
  if (face !== null && face === from.encounter.draws[index][1]) {
    say("That is the face this die shows already.");
    return render(said());
  }
  let shaped;
  try {
    const shaper = shaperFor(from.encounter);
    const given = handed(from.encounter);
    shaped = face === null ? shaper.again(given, index) : shaper.choose(given, index, face);
  } catch (error) {
    if (error?.code === "decides-nothing") state.nothing = index;
    else if (error?.code === "other-tables") say(OTHER_TABLES);
    else say(`This die cannot be shaped: ${quoted(error?.message, 160)}`);
    return render(said());
  }
  const entry = new Entry(JSON.stringify(shaped), shaped);
  entry.from = from;
  addEntries([entry]);
  showEntry(entry);
  say("");
  render(shownArea());
  dice.focus(index, face === null ? "again" : "set");
}

const OTHER_TABLES =
  "This encounter was rolled with house tables that are not in use here: open that file " +
  "under House tables to shape its dice.";

// ---- House tables: a file opened or pasted is read by the module; one with problems
// changes nothing, and the tables in use stay in use.

const house = new HousePanel($("house"), { use: useTables, close: () => changeTables(null) });

function useTables(name, text) {
  if (!state.holding) return;
  if (text === null) {
    say(`The file ${quoted(name)} cannot be read.`);
    return render(said());
  }
  let tables;
  try {
    tables = quendrel.tables(text);
  } catch (error) {
    if (error?.code !== "bad-tables") {
      say(`These house tables cannot be read: ${quoted(error?.message, 120)}`);
      return render(said());
    }
    state.refused = { name, problems: error.problems };
    say(
      `${quoted(name)} is not loaded: its problems are listed under House tables, by line.` +
        (state.tables === null ? "" : " The tables in use stay in use."),
    );
    return render([...said(), $("house-refused")]);
  }
  state.refused = null;
  changeTables(tables, name);
}

// The house tables every roll uses from now on (null: none), with a new session of the
// evening, whose seed with the same file gives the same encounters again.
function changeTables(tables, name = null) {
  if (!state.holding) return;
  setTables(tables, name);
  adopt(sessionOf({}));
  keeper.put([], { ...stateOfSession(), tables: keptTables() });
  say(
    tables === null
      ? `No house tables: a new session, seed ${state.session.seed}, rolls the built-in tables.`
      : `${quoted(name)} is in use: a new session, seed ${state.session.seed}, rolls with it.`,
  );
  showOdds();
  render(said());
}

function setTables(tables, name) {
  freeShapers();
  state.tables?.free();
  state.tables = tables;
  state.tablesName = tables === null ? null : name;
}

const keptTables = () =>
  state.tables === null ? null : { name: state.tablesName, text: state.tables.text };

// The house tables the evening kept, in use again; gives what went wrong, if anything.
function restoreTables(kept) {
  if (typeof kept?.text !== "string") {
    setTables(null);
    return null;
  }
  const name = typeof kept.name === "string" ? kept.name : "the house tables";
  try {
    const tables = quendrel.tables(kept.text);
    if (tables.digest === state.tables?.digest) tables.free();
    else setTables(tables, name);
    return null;
  } catch (error) {
    setTables(null);
    if (error?.code === "bad-tables") state.refused = { name, problems: error.problems };
    return `its house tables ${quoted(name)} cannot be read again`;
  }
}

// ---- What this street holds: the selection's location table, a bar per kind

const odds = new OddsPanel($("odds"));
let headings = new Map();

function showOdds() {
  if (quendrel === undefined) return;
  const chosen = selection();
  odds.show(
    (state.tables ?? quendrel).odds(chosen),
    (kind) => headings.get(kind) ?? kind,
    placeOf(chosen),
  );
  odds.mark(state.shown?.encounter.kind ?? null);
}

// ---- The evening kept on this device

const folder = new URL(".", location.href).pathname;
const keeper = new Keeper(folder, {
  onStatus: statusChanged,
  onChanged: () => reloadStored(),
  onWanted: () => handOver(),
});

let refusedSaid = false;
let lastStatus = null;
// Storage that starts failing is brought into view once; its notice then stays where it
// is, and the page does not jump at each try.
function statusChanged() {
  // Nothing is drawn before the evening is: the output area may hold the glance, and what
  // was typed there (takeTyped).
  if (state.session === null) return;
  const changed = keeper.status !== lastStatus;
  lastStatus = keeper.status;
  if (keeper.status === "refused" && !refusedSaid) {
    refusedSaid = true;
    say(STORAGE.refused[1]);
    return render(said());
  }
  if (keeper.again) {
    keeper.again = false;
    say("The evening is stored again: everything done meanwhile is kept.");
  }
  render(changed && keeper.status === "waiting" ? said() : []);
}

// Notes are kept as they are typed, a moment after the last key, and at once when the
// output area shows another encounter or the page goes away.
let notesTimer = null;
function keepNotes() {
  if (notesTimer === null) return;
  stopNotesTimer();
  if (state.shown !== null) keeper.put([record(state.shown)]);
}

function stopNotesTimer() {
  clearTimeout(notesTimer);
  notesTimer = null;
}

output.addEventListener("input", () => {
  if (state.shown === null || !state.holding) return;
  state.shown.notes = output.value === state.shown.text ? null : output.value;
  grow();
  clearTimeout(notesTimer);
  notesTimer = setTimeout(() => {
    keepNotes();
    render();
  }, 400);
  renderStorage();
});
addEventListener("pagehide", () => {
  keepNotes();
  glance(false);
});
addEventListener("pageshow", (event) => {
  if (event.persisted) glance();
});
document.addEventListener("visibilitychange", () => {
  if (document.visibilityState !== "hidden") return;
  keepNotes();
  glance();
});

rollForm.addEventListener("change", () => {
  keeper.select(selection());
  showOdds();
});

// The evening as stored, in place of the one shown: its history and notes, its selection,
// and its session rolled again to where it stood, so the next roll is the roller's next
// one for that seed. Without one, a new evening starts. Gives what resume said, if any.
// A big evening is read back in slices, the page saying how far it has come.
let restores = 0; // counts the restores begun: a later one wins over one still reading
let restoresRunning = 0;
async function restore(stored) {
  const generation = ++restores;
  ++restoresRunning;
  try {
    return await restoreAs(stored, generation);
  } finally {
    --restoresRunning;
    // A change another tab stored meanwhile is followed now.
    if (restoresRunning === 0 && followAgain && !following) follow();
  }
}

async function restoreAs(stored, generation) {
  const kept = stored?.state;
  const tablesSaid = restoreTables(kept?.tables);
  showOdds();
  if (!kept || !Number.isSafeInteger(kept.seed)) {
    startEvening({ session: sessionOf({}) });
    state.known = { entries: state.entries, revision: kept?.revision ?? 0 };
    if (state.holding) keeper.put([], stateOfSession());
    return null;
  }
  try {
    const entries = await entriesOf(stored.entries);
    select(kept.selection);
    const resumed =
      kept.count > 0 ? await resumeKept(entries.session(kept.seed, kept.count)) : null;
    if (generation !== restores) {
      resumed?.session.free();
      return null;
    }
    startEvening({
      entries,
      session: resumed?.session ?? sessionOf({ seed: kept.seed }),
      rolled: resumed?.count ?? 0,
    });
    state.known = { entries, revision: kept.revision ?? 0 };
    return [tablesSaid, resumed?.said].filter((words) => words != null).join("; ") || null;
  } finally {
    if (generation === restores) state.restoring = null;
  }
}

// The rolls of a session this long are read again in a worker, a slice at a time.
const BIG_SESSION = 2000;

// `ofSession`: the lines of the session's encounters, { texts, count } (Entries.session()).
async function resumeKept(ofSession) {
  const open = (seed) => sessionOf({ seed });
  if (ofSession.count <= BIG_SESSION) return resume(ofSession.texts.join(""), open);
  const steps = counted(ofSession.count);
  let read;
  try {
    read = await readFile(ofSession, {
      entries: false,
      onProgress: (lines) => restoring(`Checking the session kept: ${counted(lines)} of ${steps}`),
    });
  } catch {
    // No worker here (a browser without module workers): read on the page's thread.
    return resume(ofSession.texts.join(""), open);
  }
  return goOn(read.resume, open, (rolled) =>
    restoring(`Going on with the session kept: ${counted(rolled)} of ${steps} rolled again`),
  );
}

function restoring(text) {
  state.restoring = text;
  renderReading();
}

// The stored records as the evening's entries (Entries of evening.js), kept as their
// lines, a slice at a time; a record of an earlier page, which kept each encounter as
// read, gives its line and its seed and place alone.
async function entriesOf(records) {
  const entries = new Entries();
  let start = performance.now();
  for (let i = 0; i < records.length; ++i) {
    entries.addRecord(records[i]);
    if (performance.now() - start >= 25) {
      restoring(`Reading the evening kept on this device: ${counted(entries.length)} encounters`);
      await new Promise((resolve) => setTimeout(resolve, 0));
      start = performance.now();
    }
  }
  entries.endRecords();
  return entries;
}

// Another tab stored a change: this one, which only shows the evening, follows it, a
// moment after the last of a run of changes.
let reloading = null;
function reloadStored() {
  clearTimeout(reloading);
  reloading = setTimeout(() => {
    reloading = null;
    follow();
  }, 200);
}

// What this tab shows follows the evening as stored: what changed since the revision it
// shows is read and taken in (Entries.apply()), and the whole evening is read again only
// where that cannot be told (a new evening, a write of an earlier page, a new session or
// other house tables, whose session is rolled again). One reading at a time, none while
// a restore reads the evening, and none before the first: a change heard meanwhile is
// followed after it. The session is rolled again only when this tab takes the evening over.
let following = false;
let followAgain = false;
async function follow() {
  if (following || restoresRunning > 0 || state.known === null) {
    followAgain = true;
    return;
  }
  following = true;
  try {
    do {
      followAgain = false;
      if (state.holding) return;
      const known = state.known;
      let changes = null;
      try {
        changes = await keeper.changes(known.revision, sameSession);
      } catch {
        changes = null; // read whole, which says what went wrong
      }
      if (state.holding) return;
      if (state.known !== known) {
        followAgain = true; // another reading came first: follow from it
        continue;
      }
      const taken = changes !== null && (await followed(changes, known));
      if (state.holding) return;
      if (!taken) {
        await restore(await keeper.load(storedProgress));
      }
      render();
    } while (followAgain);
  } finally {
    following = false;
  }
}

// Whether the evening as stored goes on with the session and the house tables this tab
// has (whose session a whole reading would roll again).
const sameSession = (kept) =>
  Number.isSafeInteger(kept?.seed) && kept.seed === state.session?.seed && sameTables(kept.tables);

// Encounters taken in at once: a big import in the other tab is taken in a slice at a
// time, the page answering between them.
const FOLLOW_WEIGHT = 4000;

// The changes read (Keeper.changes()) taken into the evening shown; false where they
// cannot be, and the evening is then read whole.
async function followed({ state: kept, revision, records }, known) {
  if (!sameSession(kept)) return false;
  const weightOf = (record) => (typeof record.lines === "string" ? (record.count ?? 1) : 1);
  let added = 0;
  let shownChanged = false;
  let start = performance.now();
  for (let i = 0; i < records.length;) {
    let end = i;
    for (let weight = 0; end < records.length && (end === i || weight < FOLLOW_WEIGHT); ++end) {
      weight += weightOf(records[end]);
    }
    const taken = state.entries.apply(records.slice(i, end));
    if (taken === null) return false;
    added += taken.added;
    shownChanged ||= state.shown !== null && taken.changed.includes(state.shown.number - 1);
    i = end;
    if (i < records.length && performance.now() - start >= 25) {
      await new Promise((resolve) => setTimeout(resolve, 0));
      if (state.holding || state.known !== known) return true; // read anew meanwhile
      start = performance.now();
    }
  }
  state.known = { entries: state.entries, revision };
  select(kept.selection);
  if (added > 0) {
    // As a whole reading did: the newest is shown.
    showEntry(state.entries.at(-1));
  } else if (shownChanged) {
    drawn.shown = undefined; // drawn anew with its notes
  }
  return true;
}

// Whether the house tables kept are those in use here, as restoreTables() took them.
function sameTables(kept) {
  if (typeof kept?.text !== "string") return state.tables === null;
  const name = typeof kept.name === "string" ? kept.name : "the house tables";
  return kept.text === state.tables?.text && name === state.tablesName;
}

// Another tab asks for the evening: everything is stored first, then it goes. Nothing
// can be changed here meanwhile, so that nothing is left behind unstored.
async function handOver() {
  keepNotes();
  state.holding = false;
  render();
  if (!(await keeper.handOver())) {
    state.holding = true;
    say(
      "Another tab asked for this evening, but what was done here is not stored yet, so " +
        "this tab keeps it. Export it to keep it safe.",
    );
    return render(said());
  }
  state.handed = "went-on";
  // What this tab shows is the evening as it stored it.
  state.known = { entries: state.entries, revision: keeper.revision };
  say("");
  render(said());
}

$("take-over").addEventListener("click", async () => {
  state.handed = "asking";
  render(said());
  if (!(await keeper.takeOver())) {
    state.handed = "open-elsewhere";
    say(
      "The other tab cannot store what was done there yet (its storage refuses it), so it " +
        "keeps the evening. Export it there, or try again.",
    );
    return render(said());
  }
  state.holding = true;
  state.handed = null;
  restoring("Reading the evening kept on this device…");
  await restore(await keeper.load(storedProgress));
  say("This tab goes on with the evening: everything done in the other tab is here.");
  render(shownArea());
  openFragment();
});

// How far the evening kept has been read from the device.
function storedProgress(read, count) {
  if (count > BIG_SESSION) {
    restoring(
      `Reading the evening kept on this device: ${counted(read)} of ${counted(count)} encounters`,
    );
  }
}

$("storage-export").addEventListener("click", () => exportAs("jsonl"));

$("new-evening").addEventListener("click", () => {
  const count = state.entries.length === 1 ? "1 encounter" : `${state.entries.length} encounters`;
  $("confirm-text").textContent =
    `Clear this evening (${count} and their notes) from this device, and start a new ` +
    "session? Export it first to keep a copy.";
  $("confirm").hidden = false;
  $("confirm-yes").focus();
});

$("confirm-no").addEventListener("click", () => {
  $("confirm").hidden = true;
});

$("confirm-yes").addEventListener("click", () => {
  $("confirm").hidden = true;
  if (!state.holding) return;
  startEvening({ session: sessionOf({}) });
  keeper.replace([], { ...stateOfSession(), selection: selection(), tables: keptTables() });
  say(`A new evening, seed ${state.session.seed}.`);
  render(shownArea());
});

// ---- A sheet to print: encounters rolled for it, or a part of the evening

// Rolls `count` encounters on the session for the selection, as that many rolls: they
// join the evening, and the next roll goes on after them.
function prepareSheet(count) {
  if (state.session === null || !state.holding) return;
  if (!(Number.isInteger(count) && count >= 1 && count <= 100)) {
    say(
      Number.isNaN(count)
        ? "A sheet holds 1 to 100 encounters: give how many."
        : `A sheet holds 1 to 100 encounters, not ${count}.`,
    );
    return render(said());
  }
  const chosen = selection();
  const found = [];
  let failed = null;
  for (let i = 0; i < count && failed === null; ++i) {
    try {
      found.push(new Entry(state.session.line(chosen)));
      ++state.rolled;
    } catch (error) {
      failed = error;
    }
  }
  if (found.length === 0) {
    say(`This sheet could not be rolled: ${quoted(failed?.message, 120)}`);
    return render(said());
  }
  addEntries(found);
  showEntry(found.at(-1));
  const first = state.rolled - found.length + 1;
  const seed = state.session.seed;
  state.sheet = {
    heading: `${found.length === 1 ? "1 encounter" : `${found.length} encounters`}: ${placeOf(chosen)}`,
    about:
      seed === null
        ? ""
        : `Rolled on the session of seed ${seed}: its encounters ${first} to ${state.rolled}.`,
    entries: found,
  };
  say(failed === null ? "" : `The sheet stops early: ${quoted(failed.message, 120)}`);
  render([message, $("sheet")]);
}

// Encounters No. `from` to No. `to` of the evening as a sheet (both absent: all of them).
function showPart(from, to) {
  const last = state.entries.length;
  const first = from ?? 1;
  const end = to ?? last;
  if (last === 0) {
    say("The evening has no encounter to print yet.");
    return render(said());
  }
  if (![first, end].every(Number.isInteger) || first < 1 || end > last || first > end) {
    say(`This evening holds No. 1 to No. ${last}: print a part of it between them.`);
    return render(said());
  }
  state.sheet = {
    heading:
      first === end ? `No. ${first} of the evening` : `No. ${first} to ${end} of the evening`,
    about: "",
    entries: state.entries.slice(first - 1, end),
  };
  say("");
  render([$("sheet")]);
}

const typedNumber = (id) => {
  const text = $(id).value.trim();
  return text === "" ? undefined : Number(text);
};

$("prepare").addEventListener("submit", (event) => {
  event.preventDefault();
  const text = $("sheet-count").value.trim();
  prepareSheet(text === "" ? NaN : Number(text));
});
$("print-part").addEventListener("submit", (event) => {
  event.preventDefault();
  showPart(typedNumber("part-from"), typedNumber("part-to"));
});
$("sheet-print").addEventListener("click", () => print());
$("sheet-close").addEventListener("click", () => {
  state.sheet = null;
  render();
});
// Notes typed a moment ago are printed too.
addEventListener("beforeprint", () => {
  keepNotes();
  render();
});

// ---- Export and import

function download(blob, name) {
  const url = URL.createObjectURL(blob);
  const a = document.createElement("a");
  a.href = url;
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

const FORMS = {
  text: ["txt", "text/plain"],
  markdown: ["md", "text/markdown"],
  jsonl: ["jsonl", "application/jsonl"],
};
// Written a slice at a time, the page saying how far, into the parts of one file.
async function exportAs(form) {
  keepNotes();
  const [extension, type] = FORMS[form];
  if (state.entries.length === 0) {
    say("The evening has no encounter to export yet.");
    return render(said());
  }
  if (state.reading !== null) {
    say("The evening is exported once the file being read is in.");
    return render(said());
  }
  // The evening as it stands now: a new one started meanwhile leaves this one whole.
  const entries = state.entries;
  const total = counted(entries.length);
  state.reading = "Writing the export…";
  renderReading();
  let blob;
  try {
    blob = await exportBlob(quendrel, entries, form, `${type};charset=utf-8`, (done) => {
      state.reading = `Writing the export: ${counted(done)} of ${total} encounters`;
      renderReading();
    });
  } catch (error) {
    say(`The evening could not be exported: ${quoted(String(error?.message), 160)}.`);
    return render(said());
  } finally {
    state.reading = null;
  }
  const name = `quendrel-evening-${new Date().toISOString().slice(0, 10)}.${extension}`;
  download(blob, name);
  say(`The evening is exported as ${name}.`);
  render(said());
}
for (const form of Object.keys(FORMS)) {
  $(`export-${form}`).addEventListener("click", () => exportAs(form));
}

$("import").addEventListener("change", (event) => {
  const file = event.target.files[0];
  event.target.value = "";
  if (!file || !state.holding) return;
  if (state.reading !== null) {
    say(`${quoted(file.name)} is not read: one file at a time, and another is being read.`);
    return render(said());
  }
  importFile(file);
});

// The encounters of a file added to the evening, the last one shown, and its session
// going on where the file's left off. The file is read in a worker, its session rolled
// again here in slices: the page rolls and keeps notes meanwhile, and says how far the
// reading has come.
async function importFile(file) {
  const name = quoted(file.name);
  const reading = (text) => {
    state.reading = text;
    renderReading();
  };
  reading(`Reading ${name}…`);
  let read;
  let resumed;
  let own;
  try {
    read = await readFile(file, {
      onProgress: (lines, total) =>
        reading(`Reading ${name}: ${counted(lines)} of ${counted(total)} lines`),
    });
    // The file's own house tables, where none are in use: its session rolls on with them,
    // so they are taken into use before it is rolled again.
    own =
      read.tables !== null &&
      state.tables === null &&
      restoreTables({ name: `the house tables of ${name}`, text: read.tables.text }) === null &&
      state.tables !== null;
    const steps = counted(stepCount(read.resume.steps));
    resumed = await goOn(
      read.resume,
      (seed) => sessionOf({ seed }),
      (rolled) => reading(`Going on with the session of ${name}: ${counted(rolled)} of ${steps}`),
    );
  } catch (error) {
    state.reading = null;
    say(`The file ${name} cannot be read: ${quoted(String(error?.message), 160)}.`);
    return render(said());
  }
  state.reading = null;
  if (!state.holding) {
    resumed?.session.free();
    say(`${name} is not added: another tab took the evening while it was read.`);
    return render(said());
  }
  keepNotes();
  const words = [];
  const found = read.count;
  const count = found === 1 ? "1 encounter" : `${counted(found)} encounters`;
  words.push(`${name}: ${count} (${counted(read.withNotes)} with notes) added to the history.`);
  if (resumed !== null) adopt(resumed.session, resumed.count);
  addParts(read.parts, own ? { ...stateOfSession(), tables: keptTables() } : stateOfSession());
  if (own) {
    words.push("Its house tables are in use.");
    showOdds();
  }
  if (found > 0) showEntry(state.entries.at(-1));
  if (resumed !== null) {
    words.push(
      resumed.said === null
        ? `The session goes on with seed ${resumed.seed} after encounter ${resumed.count}.`
        : `The session: ${resumed.said}.`,
    );
  } else if (found > 0) {
    words.push("It holds no seeded session; the page's session goes on.");
  }
  const other = read.digests.find((digest) => digest !== state.tables?.digest);
  if (other !== undefined) {
    words.push(
      "Some of its encounters were rolled with house tables that are not in use here (their " +
        `file's digest begins ${other.slice(0, 12)}): open that file under House tables to ` +
        "roll or shape them again.",
    );
  }
  const { problems } = read;
  if (problems.length > 0) {
    const more = problems.length > 3 ? `; and ${problems.length - 3} more lines` : "";
    words.push(`Skipped: ${problems.slice(0, 3).join("; ")}${more}.`);
  }
  say(words.join(" "));
  render(shownArea());
}

// ---- Links

// Opens what the fragment names: a seeded session and its first encounter, or the one
// encounter a dice script gives, each added to the evening. Anything else is said and
// the page carries on. It runs on loading and on a navigation to another fragment (a
// link pasted in, Back, Forward); the page's own changes of the fragment go through
// replaceState, which is no navigation. A tab that does not use the evening opens it
// once it does.
function openFragment(leave = leaveLink) {
  const fragment = location.hash.slice(1);
  if (fragment === "") return;
  if (!state.holding) {
    say("This link opens once this tab uses the evening: use it here first.");
    return render(said());
  }
  // Opened once: a reload then brings back the evening as it stands, not the link again.
  leave();
  const link = readLink(fragment, items, defaults);
  if (link.problem !== undefined) {
    say(link.problem);
    return render(said());
  }
  if (link.seed !== undefined) openSeed(link);
  else openDice(link);
}

// A link's encounter painted as soon as the module and the lock allow, before the evening
// is read back (which takes a few round trips to the device's storage): openFragment then
// adds that very encounter to the evening. Only where nothing can make it another: a link
// of dice without house tables, or a seed where the evening kept here rolls with none
// (glance.js knows), and nothing drawn by boot.js. The output area waits read-only, so
// that nothing typed there before the evening is drawn is lost.
function foretell(kept) {
  const fragment = location.hash.slice(1);
  if (fragment === "" || output.value !== "" || output.dataset.drawn !== undefined) return false;
  const link = readLink(fragment, items, defaults);
  if (link.problem !== undefined || link.tables !== undefined) return false;
  if (link.seed !== undefined && kept.tables) return false;
  let session = null;
  try {
    session = quendrel.session(link.seed !== undefined ? { seed: link.seed } : { dice: link.dice });
    output.value = rolled(session.roll(link.selection)).shown;
  } catch {
    return false; // openFragment says why
  } finally {
    session?.free();
  }
  output.readOnly = true;
  grow();
  return true;
}

// Resolves once the page has painted what it shows, or at once where it paints nothing
// (a hidden tab); a frame that does not come is waited for briefly.
const nextFrame = () =>
  new Promise((painted) => {
    if (document.visibilityState === "visible") requestAnimationFrame(() => setTimeout(painted));
    setTimeout(painted, document.visibilityState === "visible" ? 100 : 0);
  });

const leaveLink = () => window.history.replaceState(null, "", location.pathname + location.search);

function openSeed({ seed, selection: chosen }) {
  // Nothing changes until the link's first encounter has been rolled.
  const next = sessionOf({ seed });
  const entry = rolled(next.roll(chosen));
  adopt(next, 1);
  select(chosen);
  addEntries([entry], { ...stateOfSession(), selection: chosen });
  showEntry(entry);
  say("");
  render(shownArea());
}

function openDice({ dice: faces, selection: chosen, tables }) {
  // A house encounter's dice give it only with the same tables; any other link's, only
  // with none.
  if (tables !== undefined && tables !== state.tables?.digest) {
    say(
      "This link is to an encounter of house tables that are not in use here (their " +
        `file's digest begins ${tables.slice(0, 12)}): open that file under House tables, ` +
        "then open the link again.",
    );
    return render([...said(), $("house")]);
  }
  let script;
  let entry;
  try {
    script = quendrel.session({ dice: faces, tables: tables === undefined ? null : state.tables });
    entry = rolled(script.roll(chosen));
  } catch (error) {
    say(diceProblem(error));
    return render(said());
  }
  select(chosen);
  addEntries([entry], { selection: chosen });
  showEntry(entry);
  say("");
  try {
    script.finish();
  } catch (error) {
    say(diceProblem(error));
  }
  render(shownArea());
}

// ---- The controls

async function copy(text, done) {
  try {
    await navigator.clipboard.writeText(text);
    say(done);
  } catch {
    say("The browser would not copy. Select the text and copy it by hand.");
  }
  render(said());
}

rollForm.addEventListener("submit", (event) => {
  event.preventDefault();
  roll();
});

// Enter rolls, as the window's default button does, except where Enter has a meaning
// of its own: a new line in the notes, or the control that has the focus.
document.addEventListener("keydown", (event) => {
  if (event.key !== "Enter" || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) {
    return;
  }
  const target = event.target;
  if (target === document.body || (target.type === "radio" && rollForm.contains(target))) {
    event.preventDefault();
    roll();
  }
});

// What the output area shows: the encounter and the notes under it, as the window copies it.
$("copy-text").addEventListener("click", () => {
  if (state.shown) copy(state.shown.shown, "The encounter's text and its notes are copied.");
});
$("copy-link").addEventListener("click", () => {
  const href = state.shown && linkHere(state.shown);
  if (href) copy(href, "The link to this encounter is copied.");
});

$("older").addEventListener("click", () => {
  state.listing = history.children.length + PAGE;
  render();
});

// On a phone the history is below the fold: one tap away, on the entry shown.
$("to-history").addEventListener("click", () => {
  const current = state.shown?.button?.isConnected ? state.shown.button : null;
  (current ?? $("history-heading")).scrollIntoView({ block: "center" });
  current?.focus({ preventScroll: true });
});

// The page's own link: following it would only open the encounter shown once more, so a
// plain click or Enter puts it in the address bar (to bookmark or share) in place of the
// address there, and nothing is rolled. Opening it in a new tab or window is left to the
// browser.
$("link").addEventListener("click", (event) => {
  if (event.button !== 0 || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) {
    return;
  }
  event.preventDefault();
  window.history.replaceState(null, "", $("link").href);
});

// A new session goes on in the same evening: its history stays, as a link's does.
$("session").addEventListener("submit", (event) => {
  event.preventDefault();
  if (!state.holding) return;
  const typed = $("new-seed").value.trim();
  if (typed !== "" && !isSeed(typed)) {
    say(`No new session: a seed is ${seedProblem(typed)}.`);
    return render(said());
  }
  adopt(sessionOf(typed === "" ? {} : { seed: typed }));
  keeper.put([], stateOfSession());
  say(`A new session, seed ${state.session.seed}.`);
  render(said());
});

window.addEventListener("hashchange", () => openFragment());
window.addEventListener("resize", grow);

// The evening is read while the module loads; this tab uses it unless another does.
// It is read once this tab knows whether it uses it, so that no other tab's change comes
// between the reading and this tab's first write.
const holding = keeper.hold();
const opening = holding.then(async (held) => ({ held, stored: await keeper.open(storedProgress) }));
performance.mark("quendrel app");
// The wasm boot.js began compiling, where it could (a server that sends it as another
// type cannot be compiled as it streams): load() fetches it itself otherwise.
const booted = window.quendrelEarly ?? {};
const compiled = await booted.wasm?.catch(() => undefined);
quendrel = await load(compiled === undefined ? {} : { wasmModule: compiled });
performance.mark("quendrel loaded");
({ items, defaults } = quendrel);
useModule(quendrel);
headings = new Map(quendrel.kinds.map((kind) => [kind.name, kind.heading]));
buildGroups();
showOdds();
performance.mark("quendrel drawn");
// Painted before the evening is read back, which would hold the frame otherwise: at once
// where the glance says that no page uses the evening, else once this tab holds it.
const kept = keptFacts(folder);
if ((kept.free || (await holding)) && foretell(kept)) await nextFrame();
performance.mark("quendrel foretold");
const { stored, held } = await opening;
performance.mark("quendrel evening opened");
const early = { number: output.dataset.drawn, text: output.defaultValue, typed: output.value };
state.holding = held;
state.handed = held ? null : "open-elsewhere";
const resumed = await restore(stored);
say(resumed === null ? "" : `The evening is back, but ${resumed}.`);
takeTyped(early);
if (keeper.status === "refused") {
  refusedSaid = true;
  say(STORAGE.refused[1]);
}
render(said());
performance.mark("quendrel evening drawn");
// The link the page was opened with leaves the address bar once its encounter is
// painted: changing the address takes as long as drawing it, and nothing needs it sooner.
let leaving = false;
openFragment(() => (leaving = true));
performance.mark("quendrel link opened");
if (leaving) {
  await nextFrame();
  leaveLink();
}
document.documentElement.dataset.ready = "true";
