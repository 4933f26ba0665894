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

// The module takes the seeds a JavaScript number holds exactly; the page says so in its
// own words, since its users type a seed, not a --seed option.
function seedProblem(text) {
  return `is a number from 0 to ${Number.MAX_SAFE_INTEGER}, not '${text}'`;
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

// Opens what the fragment names: a seeded session and its first encounter, or the one
// encounter a dice script gives, each added to the history. Anything else is said and
// the page carries on. It runs on loading and on a navigation to another fragment (a
// link pasted in, Back, Forward); the page's own changes of the fragment go through
// replaceState, which is no navigation.
function openFragment() {
  const fragment = location.hash.slice(1);
  if (fragment === "") return;
  const params = new URLSearchParams(fragment);
  const problem = (text) => say(`This link cannot be opened: ${text}`);
  for (const key of params.keys()) {
    if (!linkKeys.has(key)) return problem(`it has '${key}', which is not a link's part.`);
    if (params.getAll(key).length > 1) return problem(`it gives '${key}' twice.`);
  }
  if (params.has("seed") === params.has("dice")) {
    return problem("it must give either a seed or dice.");
  }
  const chosen = { setting: "poor", street: "main", light: "day" };
  for (const group of groups) if (params.has(group)) chosen[group] = params.get(group);
  try {
    if (params.has("seed")) {
      // Nothing changes until the link's first encounter has been rolled.
      let next;
      try {
        next = quendrel.session({ seed: params.get("seed") });
      } catch {
        return problem(`its seed ${seedProblem(params.get("seed"))}.`);
      }
      const encounter = next.roll(chosen);
      adopt(next, { newHistory: false });
      select(encounter);
      remember(encounter);
      show(encounter);
      say("");
    } else {
      const script = quendrel.session({ dice: params.get("dice") });
      const encounter = script.roll(chosen);
      select(encounter);
      remember(encounter);
      show(encounter);
      try {
        script.finish();
        say("");
      } catch (error) {
        say(`This link's dice go beyond its encounter: ${error.message}`);
      }
    }
  } catch (error) {
    problem(error.message);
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
    say(`No new session: a seed ${seedProblem(typed)}.`);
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
