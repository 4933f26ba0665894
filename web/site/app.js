// The page: the window's desk on the module, plus what a browser adds: the seed, the
// history, links that reopen an encounter, and copying. The URL fragment is data from
// whoever sent the link: it is read by URLSearchParams and checked by the module, and
// only ever reaches the page as text.
import { load } from "./quendrel.mjs";

const $ = (id) => document.getElementById(id);
const rollForm = $("roll");
const rollButton = $("roll-button");
const output = $("output");
const announce = $("announce");
const message = $("message");
const link = $("link");
const history = $("history");
const seedShown = $("seed");
const groups = ["setting", "street", "light"];

let quendrel;
let session;
let shown = null; // the encounter in the output area

function say(text) {
  message.textContent = text;
}

function selection() {
  const chosen = {};
  for (const group of groups) chosen[group] = rollForm.elements[group].value;
  return chosen;
}

function select(chosen) {
  for (const group of groups) rollForm.elements[group].value = chosen[group];
}

// The encounter's own dice: a link that gives exactly this encounter, whatever came
// before it in its session.
function linkOf(encounter) {
  const params = new URLSearchParams({
    setting: encounter.setting,
    street: encounter.street,
    light: encounter.light,
  });
  const faces = encounter.draws.map(([, face]) => face).join(",");
  return `${location.origin}${location.pathname}#${params}&dice=${faces}`;
}

function show(encounter) {
  shown = encounter;
  const text = encounter.lines.join("\n");
  output.value = text;
  announce.textContent = text;
  link.href = linkOf(encounter);
  link.hidden = false;
  $("copy-text").disabled = false;
  $("copy-link").disabled = false;
  for (const item of history.querySelectorAll("button")) {
    item.setAttribute("aria-current", String(item.encounter === encounter));
  }
}

function remember(encounter) {
  const item = document.createElement("li");
  const button = document.createElement("button");
  button.type = "button";
  button.textContent = encounter.lines[0] ?? encounter.kind;
  button.encounter = encounter;
  button.addEventListener("click", () => {
    select(encounter);
    show(encounter);
  });
  item.append(button);
  history.prepend(item);
}

// A value from outside (a link, a typed seed) as the page shows it: cut to a few dozen
// characters, and each control, bidirectional or invisible character written as U+XXXX,
// so that it can neither reorder nor hide the words around it.
const HIDDEN = /[\p{Cc}\p{Cf}\p{Zl}\p{Zp}\p{Cs}]/u;
function quoted(value, limit = 40) {
  let shown = "";
  let count = 0;
  for (const char of String(value)) {
    if (count++ === limit) return `“${shown}…”`;
    const code = char.codePointAt(0).toString(16).toUpperCase().padStart(4, "0");
    shown += HIDDEN.test(char) ? `U+${code}` : char;
  }
  return `“${shown}”`;
}

const MAX_SEED = Number.MAX_SAFE_INTEGER;

// The module takes the seeds a JavaScript number holds exactly; the page says so in its
// own words, since its users type a seed, not a --seed option.
function seedProblem(text) {
  return `a whole number from 0 to ${MAX_SEED}, not ${quoted(text)}`;
}

// A link's setting, street or light as the page's own item, by name in any case or by
// index, as the module takes them; null if there is none.
function itemOf(group, value) {
  const radios = [...rollForm.elements[group]];
  const lower = value.replace(/[A-Z]+/g, (letters) => letters.toLowerCase());
  const index = radios.findIndex((radio, i) => radio.value === lower || String(i) === value);
  return index < 0 ? null : radios[index].value;
}

function itemsOf(group) {
  return [...rollForm.elements[group]].map((radio) => radio.labels[0].textContent.trim());
}

// The module's word on dice that do not give an encounter, said of a link.
function diceProblem(error) {
  const text = String(error.message);
  let m = /^draw (\d+) is a d(\d+), but the script gives (-?\d+)$/.exec(text);
  if (m) return `This link's dice do not fit their encounter: die ${m[1]} is a d${m[2]}, but the link gives it ${m[3]}.`;
  m = /^the dice script ran out at draw (\d+) \(a d(\d+)\)$/.exec(text);
  if (m) return `This link's dice run out before their encounter is whole: die ${m[1]}, a d${m[2]}, has no face.`;
  m = /^the dice script has (\d+) faces? left over/.exec(text);
  if (m) {
    const dice = m[1] === "1" ? "1 die" : `${m[1]} dice`;
    return `This link has ${dice} more than its encounter uses; the encounter they give is shown.`;
  }
  return `This link's dice do not give an encounter: ${quoted(text, 120)}`;
}

function startSession(options) {
  adopt(quendrel.session(options));
}

// A session typed in starts a new history; one a link opens keeps it (newHistory false):
// a navigation, such as Back to an earlier link, never clears it.
function adopt(next, { newHistory = true } = {}) {
  session = next;
  if (newHistory) history.replaceChildren();
  seedShown.textContent = session.seed === null ? "none (a dice script)" : String(session.seed);
}

function roll() {
  if (!session) return;
  try {
    const encounter = session.roll(selection());
    remember(encounter);
    show(encounter);
    say("");
  } catch (error) {
    say(error.message);
  }
}

const linkKeys = new Set(["setting", "street", "light", "seed", "dice"]);
const groupNames = { setting: "settings", street: "streets", light: "lights" };

// What is wrong with a link, in the page's own terms, or null; `chosen` gets its items.
function linkProblem(params, chosen) {
  for (const key of params.keys()) {
    if (!linkKeys.has(key)) {
      return `This link has a part Quendrel does not know: ${quoted(key)}. A link gives a setting, a street, a light, and a seed or dice.`;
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
      const names = groupNames[group];
      return `This link names a ${group} Quendrel does not know: ${quoted(params.get(group))}. ${names[0].toUpperCase()}${names.slice(1)}: ${itemsOf(group).join(", ")}.`;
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
      return `This link's dice must be whole numbers separated by commas; ${quoted(bad)} is not one.`;
    }
  }
  return null;
}

// Opens what the fragment names: a seeded session and its first encounter, or the one
// encounter a dice script gives, each added to the history. Anything else is said and
// the page carries on. It runs on loading and on a navigation to another fragment (a
// link pasted in, Back, Forward); the page's own changes of the fragment go through
// replaceState, which is no navigation.
function openFragment() {
  const fragment = location.hash.slice(1);
  if (fragment === "") return;
  const params = new URLSearchParams(fragment);
  const chosen = { setting: "poor", street: "main", light: "day" };
  const problem = linkProblem(params, chosen);
  if (problem !== null) return say(problem);
  if (params.has("seed")) {
    // Nothing changes until the link's first encounter has been rolled.
    const next = quendrel.session({ seed: params.get("seed") });
    const encounter = next.roll(chosen);
    adopt(next, { newHistory: false });
    select(encounter);
    remember(encounter);
    show(encounter);
    say("");
    return;
  }
  let script;
  let encounter;
  try {
    script = quendrel.session({ dice: params.get("dice") });
    encounter = script.roll(chosen);
  } catch (error) {
    return say(diceProblem(error));
  }
  select(encounter);
  remember(encounter);
  show(encounter);
  try {
    script.finish();
    say("");
  } catch (error) {
    say(diceProblem(error));
  }
}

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
  if (shown) copy(shown.lines.join("\n"), "The encounter's text is copied.");
});
$("copy-link").addEventListener("click", () => {
  if (shown) copy(linkOf(shown), "The link to this encounter is copied.");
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

$("session").addEventListener("submit", (event) => {
  event.preventDefault();
  const typed = $("new-seed").value.trim();
  let next;
  try {
    next = quendrel.session(typed === "" ? {} : { seed: typed });
  } catch {
    say(`No new session: a seed is ${seedProblem(typed)}.`);
    return;
  }
  adopt(next);
  say(`A new session, seed ${session.seed}.`);
});

window.addEventListener("hashchange", openFragment);

quendrel = await load();
say("");
startSession({});
openFragment();
rollButton.disabled = false;
document.documentElement.dataset.ready = "true";
