// The page: the window's desk on the module, plus what a browser adds: the seed, the
// evening (its history with the notes, kept on this device, exported and imported as
// the window's log), links that reopen an encounter, copying, the encounter's dice to
// roll again or choose one by one, and what the street holds. The URL fragment and
// an imported file are data from whoever sent them: read as data, checked, and only ever
// shown as text.
import { load } from "./quendrel.mjs";
import { Entry, asMarkdown, asText, read, resume, useModule, write } from "./evening.js";
import { DicePanel, OddsPanel } from "./dice.js";
import { Stale, Store } from "./store.js";

const $ = (id) => document.getElementById(id);
const rollForm = $("roll");
const rollButton = $("roll-button");
const output = $("output");
const where = $("where");
const announce = $("announce");
const message = $("message");
const link = $("link");
const history = $("history");
const seedShown = $("seed");
const kept = $("kept");
const elsewhere = $("elsewhere");
const groups = ["setting", "street", "light"];

let quendrel;
let session;
let rolled = 0; // encounters the session has rolled
let entries = []; // the evening, oldest first; an entry's number is its place, from 1
let shown = null; // the entry in the output area
let current = null; // its history button

function say(text) {
  message.textContent = text;
}

// A value from outside (a link, a typed seed, a file) as the page shows it: cut to a few
// dozen characters, and each control, bidirectional or invisible character written as
// U+XXXX, so that it can neither reorder nor hide the words around it.
const HIDDEN = /[\p{Cc}\p{Cf}\p{Zl}\p{Zp}\p{Cs}]/u;
function quoted(value, limit = 40) {
  let text = "";
  let count = 0;
  for (const char of String(value)) {
    if (count++ === limit) return `“${text}…”`;
    const code = char.codePointAt(0).toString(16).toUpperCase().padStart(4, "0");
    text += HIDDEN.test(char) ? `U+${code}` : char;
  }
  return `“${text}”`;
}

function selection() {
  const chosen = {};
  for (const group of groups) chosen[group] = rollForm.elements[group].value;
  return chosen;
}

function select(chosen) {
  for (const group of groups) {
    const item = itemOf(group, String(chosen?.[group] ?? ""));
    if (item !== null) rollForm.elements[group].value = item;
  }
  if (quendrel) showOdds();
}

const radios = (group) => [...rollForm.elements[group]];

// A setting, street or light as the page's own item, by name in any case or by index,
// as the module takes them; null if there is none.
function itemOf(group, value) {
  const lower = value.replace(/[A-Z]+/g, (letters) => letters.toLowerCase());
  const index = radios(group).findIndex((r, i) => r.value === lower || String(i) === value);
  return index < 0 ? null : radios(group)[index].value;
}

// The items' captions, read once: a radio's labels are looked up through the document.
const captions = Object.fromEntries(
  groups.map((group) => [
    group,
    new Map(radios(group).map((r) => [r.value, r.labels[0].textContent.trim()])),
  ]),
);

function labelOf(group, value) {
  return captions[group].get(value) ?? quoted(value, 20);
}

function itemsOf(group) {
  return [...captions[group].values()];
}

// Where an encounter was rolled, in the page's words.
function placeOf(encounter) {
  return groups.map((group) => labelOf(group, encounter[group])).join(", ");
}

// A reshaped encounter's mark: the entry it came from, where the page knows it.
function reshapedMark(entry) {
  if (entry.from) return ` · reshaped from No. ${entry.from.number}`;
  return entry.encounter.reshapes === undefined ? "" : " · reshaped";
}

// The encounter's own dice: a link that gives exactly this encounter, whatever came
// before it in its session.
function linkOf(encounter) {
  // An imported line may hold anything: only dice it really has make a link.
  const draws = encounter.draws;
  if (!Array.isArray(draws) || !draws.every((d) => Array.isArray(d) && Number.isInteger(d[1]))) {
    return null;
  }
  const params = new URLSearchParams({
    setting: encounter.setting,
    street: encounter.street,
    light: encounter.light,
  });
  const faces = draws.map(([, face]) => face).join(",");
  return `${location.origin}${location.pathname}#${params}&dice=${faces}`;
}

// The output area is as tall as what it holds, so the whole encounter shows and the
// page, not the area, scrolls.
function grow() {
  output.style.height = "auto";
  const border = output.offsetHeight - output.clientHeight;
  output.style.height = `${output.scrollHeight + border}px`;
}

function show(entry) {
  keepNotes();
  shown = entry;
  output.value = entry.shown;
  grow();
  announce.textContent = entry.text;
  where.textContent = `No. ${entry.number}: ${placeOf(entry.encounter)}${reshapedMark(entry)}`;
  dice.show(entry.encounter);
  odds.mark(entry.encounter.kind);
  const href = linkOf(entry.encounter);
  link.hidden = href === null;
  if (href !== null) link.href = href;
  $("copy-text").disabled = false;
  $("copy-link").disabled = href === null;
  // Only the two buttons that change: a roll costs the same however long the evening.
  current?.removeAttribute("aria-current");
  current = entry.button?.isConnected ? entry.button : null;
  current?.setAttribute("aria-current", "true");
}

// The history lists the newest entries, a hundred more at each "Show older": a roll adds
// one entry and takes the oldest listed away, so that it costs the same however long the
// evening.
const PAGE = 100;
const older = $("older");
let listing = PAGE; // how many entries the list may hold
let listed = 0; // how many it holds: the newest ones

function showOlder() {
  const rest = entries.length - listed;
  older.hidden = rest <= 0;
  older.textContent = `Show ${Math.min(PAGE, rest)} older of ${rest}`;
}

function prepend(entry) {
  history.prepend(item(entry));
  if (++listed > listing) {
    history.lastElementChild.remove();
    --listed;
  }
}

older.addEventListener("click", () => {
  listing = listed + PAGE;
  const items = document.createDocumentFragment();
  for (let i = entries.length - listed - 1; i >= 0 && listed < listing; --i, ++listed) {
    items.append(item(entries[i]));
  }
  history.append(items);
  showOlder();
});

function clearHistory() {
  history.replaceChildren();
  listed = 0;
  listing = PAGE;
  showOlder();
}

function item(entry) {
  const li = document.createElement("li");
  const button = document.createElement("button");
  button.type = "button";
  const number = document.createElement("span");
  number.className = "number";
  number.textContent = String(entry.number);
  const heading = document.createElement("span");
  heading.className = "heading";
  heading.textContent = entry.encounter.lines[0] ?? entry.encounter.kind ?? "";
  const place = document.createElement("span");
  place.className = "place";
  place.textContent = placeOf(entry.encounter) + reshapedMark(entry);
  button.append(number, " ", heading, " ", place);
  // Reopening an encounter shows it and where it was rolled; the selection for the next
  // roll stays as it is, as in the window.
  button.addEventListener("click", () => {
    show(entry);
    say("");
    const top = where.getBoundingClientRect().top;
    const bottom = output.getBoundingClientRect().bottom;
    if (top < 0 || bottom > innerHeight) where.scrollIntoView({ block: "start" });
  });
  entry.button = button;
  li.append(button);
  return li;
}

// Entries into the evening: numbered, newest first in the list, and kept.
function add(found, state) {
  for (const entry of found) {
    entries.push(entry);
    entry.number = entries.length;
    prepend(entry);
  }
  showOlder();
  keep(found, state);
}

function adopt(next, count = 0) {
  session = next;
  rolled = count;
  seedShown.textContent = String(session.seed);
}

const sessionState = () => ({ seed: session.seed, count: rolled });

function roll() {
  if (!session) return;
  let line;
  try {
    line = session.line(selection());
  } catch (error) {
    say(`This roll did not work: ${quoted(error.message, 120)}`);
    return;
  }
  ++rolled;
  const entry = new Entry(line);
  add([entry], sessionState());
  show(entry);
  say("");
}

// ---- Shaping: a die of the encounter shown rolled again, or set to a face

const dice = new DicePanel($("dice"), {
  again: (index) => shape(index, null),
  choose: (index, face) => shape(index, face),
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
  if (seed !== null && seed === session.seed) return session;
  let shaper = shapers.get(seed);
  if (shaper === undefined) {
    shaper = seed === null ? quendrel.session({ dice: [1] }) : quendrel.session({ seed });
    shapers.set(seed, shaper);
  }
  return shaper;
}

function freeShapers() {
  for (const shaper of shapers.values()) shaper.free();
  shapers.clear();
}

// What shaping reads of an encounter: a line read from a file may hold keys another
// writer added, which the module refuses. An encounter of dice with no place in a session
// is the first of its dice, as a link's is (quendrel-roll --dice F --again K).
function handed(encounter) {
  const { setting, street, light, lines, draws, what, seed, n } = encounter;
  const given = { setting, street, light, lines, draws, what };
  if (Number.isSafeInteger(n)) given.n = n;
  else if (!Number.isSafeInteger(seed)) given.n = 1;
  return given;
}

// The draw at `index` of the encounter shown rolled again (face null) or set to `face`:
// the result is a new entry of the evening, marked with the one it came from, and shown.
// Shaping is no roll: the session's next roll stays the roller's next one.
function shape(index, face) {
  if (!session || shown === null) return;
  const from = shown;
  const draw = from.encounter.draws[index];
  if (face !== null && face === draw[1]) {
    say("That is the face this die shows already.");
    return;
  }
  let shaped;
  try {
    const shaper = shaperFor(from.encounter);
    const given = handed(from.encounter);
    shaped = face === null ? shaper.again(given, index) : shaper.choose(given, index, face);
  } catch (error) {
    if (error?.code === "decides-nothing") {
      const words = dice.nothing(index);
      say("");
      announce.textContent = `${from.encounter.what[index]}: ${words}.`;
      return;
    }
    say(`This die cannot be shaped: ${quoted(error?.message, 160)}`);
    return;
  }
  const entry = new Entry(JSON.stringify(shaped), shaped);
  entry.from = from;
  add([entry], sessionState());
  show(entry);
  say("");
  dice.focus(index, face === null ? "again" : "set");
}

// ---- What this street holds: the selection's location table, a bar per kind

const odds = new OddsPanel($("odds"));
let headings = new Map();

function showOdds() {
  const chosen = selection();
  odds.show(quendrel.odds(chosen), (kind) => headings.get(kind) ?? kind, placeOf(chosen));
  odds.mark(shown?.encounter.kind ?? null);
}

// ---- The evening kept on this device

let store = null;
let refusedOnce = false;
let saving = Promise.resolve();
let pending = 0;
let staleShown = false;
const folder = new URL(".", location.href).pathname;
const channel = "BroadcastChannel" in window ? new BroadcastChannel(`quendrel ${folder}`) : null;

const record = (entry) => ({
  id: entry.number,
  line: entry.line,
  notes: entry.notes,
  from: entry.from?.number ?? null,
});

const REFUSED =
  "This browser does not let Quendrel keep the evening on this device (a private " +
  "window, or its storage is full or turned off). Rolling works as ever; the evening " +
  "lasts until the page closes, unless you export it.";

function refused() {
  store = null;
  kept.textContent =
    "Not kept on this device: the browser refuses to store it. Export it to keep it.";
  if (refusedOnce) return;
  refusedOnce = true;
  say(REFUSED);
}

// The writes go one after another, in the order the evening changed.
function queue(write) {
  if (store === null || staleShown) return;
  const using = store;
  ++pending;
  marked();
  saving = saving
    .then(() => write(using))
    .then((revision) => channel?.postMessage(revision))
    .catch((error) => (error instanceof Stale ? changedElsewhere() : refused()))
    .finally(() => {
      --pending;
      marked();
    });
}

// How many changes are not yet written, notes still being typed included: 0 when what the
// page shows is what the device keeps.
function marked() {
  document.documentElement.dataset.saving = String(pending + (notesTimer === null ? 0 : 1));
}

function keep(found, state = {}) {
  queue((using) => using.put(found.map(record), state));
}

// Notes are kept as they are typed, a moment after the last key, and at once when the
// output area shows another encounter or the page goes away.
let notesTimer = null;
function keepNotes() {
  if (notesTimer === null) return;
  clearTimeout(notesTimer);
  notesTimer = null;
  if (shown !== null) keep([shown]);
  marked();
}

output.addEventListener("input", () => {
  if (shown === null) return;
  shown.notes = output.value === shown.text ? null : output.value;
  grow();
  clearTimeout(notesTimer);
  notesTimer = setTimeout(keepNotes, 400);
  marked();
});
addEventListener("pagehide", keepNotes);
document.addEventListener("visibilitychange", () => {
  if (document.visibilityState === "hidden") keepNotes();
});

rollForm.addEventListener("change", () => {
  store?.select(selection()).catch(refused);
  showOdds();
});

function changedElsewhere() {
  staleShown = true;
  elsewhere.hidden = false;
}

channel?.addEventListener("message", (event) => {
  if (store !== null && event.data !== store.revision) changedElsewhere();
});

$("load-elsewhere").addEventListener("click", async () => {
  elsewhere.hidden = true;
  staleShown = false;
  await restore();
  say("The evening is as the other tab left it.");
});

$("keep-this").addEventListener("click", () => {
  elsewhere.hidden = true;
  staleShown = false;
  queue((using) =>
    using.replace(entries.map(record), { ...sessionState(), selection: selection() }),
  );
  say("This tab's evening is kept, in place of the other tab's.");
});

// Opens the evening kept on this device: its history and notes, its selection, and its
// session rolled again to where it stood, so the next roll is the roller's next one for
// that seed. Without one, a new evening starts.
async function readKept() {
  try {
    store ??= await Store.open(folder);
    return await store.load();
  } catch {
    refused();
    return null;
  }
}

async function restore(reading = readKept()) {
  const stored = await reading;
  entries = [];
  shown = null;
  current = null;
  dice.show(null);
  clearHistory();
  output.value = "";
  grow();
  where.textContent = "";
  const state = stored?.state;
  if (!state || !Number.isSafeInteger(state.seed)) {
    adopt(quendrel.session({}));
    if (store !== null) kept.textContent = "Kept on this device.";
    keep([], sessionState());
    return;
  }
  const found = [];
  const byId = new Map();
  for (const { id, line, notes, from } of stored.entries) {
    try {
      const entry = new Entry(line, undefined, typeof notes === "string" ? notes : null);
      entry.from = byId.get(from) ?? null;
      byId.set(id, entry);
      found.push(entry);
    } catch {
      // A record that is no longer a line of JSON is no encounter; the rest is the evening.
    }
  }
  for (const entry of found) {
    entries.push(entry);
    entry.number = entries.length;
  }
  for (const entry of entries.slice(-PAGE)) prepend(entry);
  showOlder();
  select(state.selection);
  const ofSession = found.filter(
    ({ encounter: e }) => e.seed === state.seed && Number.isSafeInteger(e.n) && e.n <= state.count,
  );
  const resumed =
    state.count > 0 ? resume(ofSession, (seed) => quendrel.session({ seed })) : null;
  adopt(resumed?.session ?? quendrel.session({ seed: state.seed }), resumed?.count ?? 0);
  if (resumed?.said) say(`The evening is back, but ${resumed.said}.`);
  if (entries.length > 0) show(entries.at(-1));
  kept.textContent = "Kept on this device.";
}

$("new-evening").addEventListener("click", () => {
  const count = entries.length === 1 ? "1 encounter" : `${entries.length} encounters`;
  $("confirm-text").textContent =
    `Clear this evening (${count} and their notes) from this device, and start a new session?`;
  $("confirm").hidden = false;
  $("confirm-yes").focus();
});

$("confirm-no").addEventListener("click", () => {
  $("confirm").hidden = true;
});

$("confirm-yes").addEventListener("click", () => {
  $("confirm").hidden = true;
  clearTimeout(notesTimer);
  notesTimer = null;
  entries = [];
  shown = null;
  current = null;
  dice.show(null);
  odds.mark(null);
  freeShapers();
  clearHistory();
  output.value = "";
  grow();
  where.textContent = "";
  link.hidden = true;
  $("copy-text").disabled = true;
  $("copy-link").disabled = true;
  adopt(quendrel.session({}));
  staleShown = false;
  elsewhere.hidden = true;
  queue((using) => using.replace([], { ...sessionState(), selection: selection() }));
  say(`A new evening, seed ${session.seed}.`);
});

// ---- Export and import

function download(text, name, type) {
  const url = URL.createObjectURL(new Blob([text], { type }));
  const a = document.createElement("a");
  a.href = url;
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
  say(`The evening is exported as ${name}.`);
}

const forms = {
  text: [asText, "txt", "text/plain"],
  markdown: [asMarkdown, "md", "text/markdown"],
  jsonl: [write, "jsonl", "application/jsonl"],
};
for (const [form, [writer, extension, type]] of Object.entries(forms)) {
  $(`export-${form}`).addEventListener("click", () => {
    keepNotes();
    if (entries.length === 0) return say("The evening has no encounter to export yet.");
    const day = new Date().toISOString().slice(0, 10);
    download(writer(entries), `quendrel-evening-${day}.${extension}`, `${type};charset=utf-8`);
  });
}

$("import").addEventListener("change", async (event) => {
  const file = event.target.files[0];
  event.target.value = "";
  if (!file) return;
  let text;
  try {
    text = new Uint8Array(await file.arrayBuffer()); // read as bytes: one rule for broken UTF-8
  } catch {
    return say(`The file ${quoted(file.name)} cannot be read.`);
  }
  const { entries: found, problems } = read(text);
  keepNotes();
  const said = [];
  const withNotes = found.filter((entry) => entry.notes !== null).length;
  const count = found.length === 1 ? "1 encounter" : `${found.length} encounters`;
  said.push(`${quoted(file.name)}: ${count} (${withNotes} with notes) added to the history.`);
  const resumed = resume(found, (seed) => quendrel.session({ seed }));
  if (resumed !== null) adopt(resumed.session, resumed.count);
  add(found, sessionState());
  if (found.length > 0) show(found.at(-1));
  if (resumed !== null) {
    said.push(
      resumed.said === null
        ? `The session goes on with seed ${resumed.seed} after encounter ${resumed.count}.`
        : `The session: ${resumed.said}.`,
    );
  } else if (found.length > 0) {
    said.push("It holds no seeded session; the page's session goes on.");
  }
  if (problems.length > 0) {
    const more = problems.length > 3 ? `; and ${problems.length - 3} more lines` : "";
    said.push(`Skipped: ${problems.slice(0, 3).join("; ")}${more}.`);
  }
  say(said.join(" "));
});

// ---- Links

const MAX_SEED = Number.MAX_SAFE_INTEGER;

// The module takes the seeds a JavaScript number holds exactly; the page says so in its
// own words, since its users type a seed, not a --seed option.
function seedProblem(text) {
  return `a whole number from 0 to ${MAX_SEED}, not ${quoted(text)}`;
}

// The module's word on dice that do not give an encounter, said of a link.
function diceProblem(error) {
  const text = String(error.message);
  let m = /^draw (\d+) is a d(\d+), but the script gives (-?\d+)$/.exec(text);
  if (m) {
    return (
      "This link's dice do not fit their encounter: " +
      `die ${m[1]} is a d${m[2]}, but the link gives it ${m[3]}.`
    );
  }
  m = /^the dice script ran out at draw (\d+) \(a d(\d+)\)$/.exec(text);
  if (m) {
    return (
      "This link's dice run out before their encounter is whole: " +
      `die ${m[1]}, a d${m[2]}, has no face.`
    );
  }
  m = /^the dice script has (\d+) faces? left over/.exec(text);
  if (m) {
    const dice = m[1] === "1" ? "1 die" : `${m[1]} dice`;
    return `This link has ${dice} more than its encounter uses; the encounter they give is shown.`;
  }
  return `This link's dice do not give an encounter: ${quoted(text, 120)}`;
}

const linkKeys = new Set(["setting", "street", "light", "seed", "dice"]);
const groupNames = { setting: "Settings", street: "Streets", light: "Lights" };

// What is wrong with a link, in the page's own terms, or null; `chosen` gets its items.
function linkProblem(params, chosen) {
  for (const key of params.keys()) {
    if (!linkKeys.has(key)) {
      return (
        `This link has a part Quendrel does not know: ${quoted(key)}. ` +
        "A link gives a setting, a street, a light, and a seed or dice."
      );
    }
    if (params.getAll(key).length > 1) return `This link gives the ${key} twice.`;
  }
  if (params.has("seed") && params.has("dice")) {
    return "This link gives both a seed and dice; a link gives one or the other.";
  }
  if (!params.has("seed") && !params.has("dice")) {
    return "This link gives neither a seed nor dice, so it names no encounter.";
  }
  for (const group of groups) {
    if (!params.has(group)) continue;
    const item = itemOf(group, params.get(group));
    if (item === null) {
      return (
        `This link names a ${group} Quendrel does not know: ${quoted(params.get(group))}. ` +
        `${groupNames[group]}: ${itemsOf(group).join(", ")}.`
      );
    }
    chosen[group] = item;
  }
  if (params.has("seed")) {
    const seed = params.get("seed");
    if (!/^[0-9]+$/.test(seed) || Number(seed) > MAX_SEED) {
      return `This link's seed must be ${seedProblem(seed)}.`;
    }
  } else {
    const bad = params
      .get("dice")
      .split(",")
      .find((face) => !/^[0-9]+$/.test(face));
    if (bad !== undefined) {
      return (
        "This link's dice must be whole numbers separated by commas; " +
        `${quoted(bad)} is not one.`
      );
    }
  }
  return null;
}

// Opens what the fragment names: a seeded session and its first encounter, or the one
// encounter a dice script gives, each added to the evening. Anything else is said and
// the page carries on. It runs on loading and on a navigation to another fragment (a
// link pasted in, Back, Forward); the page's own changes of the fragment go through
// replaceState, which is no navigation.
function openFragment() {
  const fragment = location.hash.slice(1);
  if (fragment === "") return;
  // Opened once: a reload then brings back the evening as it stands, not the link again.
  window.history.replaceState(null, "", location.pathname + location.search);
  const params = new URLSearchParams(fragment);
  const chosen = { setting: "poor", street: "main", light: "day" };
  const problem = linkProblem(params, chosen);
  if (problem !== null) return say(problem);
  if (params.has("seed")) {
    // Nothing changes until the link's first encounter has been rolled.
    const next = quendrel.session({ seed: params.get("seed") });
    const entry = new Entry(next.line(chosen));
    adopt(next, 1);
    select(chosen);
    add([entry], { ...sessionState(), selection: chosen });
    show(entry);
    say("");
    return;
  }
  let script;
  let entry;
  try {
    script = quendrel.session({ dice: params.get("dice") });
    entry = new Entry(script.line(chosen));
  } catch (error) {
    return say(diceProblem(error));
  }
  select(chosen);
  add([entry], { selection: chosen });
  show(entry);
  try {
    script.finish();
    say("");
  } catch (error) {
    say(diceProblem(error));
  }
}

// ---- The controls

async function copy(text, done) {
  try {
    await navigator.clipboard.writeText(text);
    say(done);
  } catch {
    say("The browser would not copy. Select the text and copy it by hand.");
  }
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

$("copy-text").addEventListener("click", () => {
  if (shown) copy(shown.text, "The encounter's text is copied.");
});
$("copy-link").addEventListener("click", () => {
  const href = shown && linkOf(shown.encounter);
  if (href) copy(href, "The link to this encounter is copied.");
});

// On a phone the history is below the fold: one tap away, on the entry shown.
$("to-history").addEventListener("click", () => {
  const target = current ?? $("history-heading");
  target.scrollIntoView({ block: "center" });
  current?.focus({ preventScroll: true });
});

// The page's own link: following it would only open the encounter shown once more, so a
// plain click or Enter puts it in the address bar (to bookmark or share) in place of the
// address there, and nothing is rolled. Opening it in a new tab or window is left to the
// browser.
link.addEventListener("click", (event) => {
  if (event.button !== 0 || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) {
    return;
  }
  event.preventDefault();
  window.history.replaceState(null, "", link.href);
});

// A new session goes on in the same evening: its history stays, as a link's does.
$("session").addEventListener("submit", (event) => {
  event.preventDefault();
  const typed = $("new-seed").value.trim();
  let next;
  try {
    if (typed !== "" && !/^[0-9]+$/.test(typed)) throw new RangeError();
    next = quendrel.session(typed === "" ? {} : { seed: typed });
  } catch {
    say(`No new session: a seed is ${seedProblem(typed)}.`);
    return;
  }
  adopt(next);
  keep([], sessionState());
  say(`A new session, seed ${session.seed}.`);
});

window.addEventListener("hashchange", openFragment);
window.addEventListener("resize", grow);

// The evening is read while the module loads.
const reading = readKept();
quendrel = await load();
useModule(quendrel);
headings = new Map(quendrel.kinds.map((kind) => [kind.name, kind.heading]));
showOdds();
say("");
await restore(reading);
openFragment();
// Said once, and not lost under what a link says on the same load.
if (refusedOnce && message.textContent === "") say(REFUSED);
rollButton.disabled = false;
document.documentElement.dataset.ready = "true";
