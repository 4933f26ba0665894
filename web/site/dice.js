// The two panels of shaping: the dice of the encounter shown, each with "Again" and a
// face to choose, and what the street holds, a bar for each kind of its location table.
// They draw what they are given and say which control was used; the page does the rest.

// A draw's name as the page says it: a name that comes more than once in the encounter
// ("workers" four times) is told apart by its place among the draws of that name.
export function drawNames(what) {
  const counts = new Map();
  for (const name of what) counts.set(name, (counts.get(name) ?? 0) + 1);
  const seen = new Map();
  return what.map((name) => {
    const count = counts.get(name);
    if (count === 1) return name;
    const nth = (seen.get(name) ?? 0) + 1;
    seen.set(name, nth);
    return `${name} (${nth} of ${count})`;
  });
}

// Whether an encounter has dice the page can show and shape: a name for each draw, and
// each draw [sides, face] with a face on its die.
export function hasDice(encounter) {
  const { draws, what } = encounter;
  return (
    Array.isArray(draws) &&
    Array.isArray(what) &&
    draws.length > 0 &&
    draws.length === what.length &&
    what.every((name) => typeof name === "string") &&
    draws.every(
      (d) =>
        Array.isArray(d) &&
        d.length === 2 &&
        Number.isInteger(d[0]) &&
        Number.isInteger(d[1]) &&
        d[1] >= 1 &&
        d[1] <= d[0],
    )
  );
}

// Up to this many sides a face is picked from a list; a larger die takes a number.
const LISTED_SIDES = 20;

// The page's words for a die that no face of changes the encounter (the module's code
// "decides-nothing").
const NOTHING = "no face of this die changes this encounter";

function element(tag, className, text) {
  const made = document.createElement(tag);
  if (className) made.className = className;
  if (text !== undefined) made.textContent = text;
  return made;
}

function button(className, text, label) {
  const made = element("button", className, text);
  made.type = "button";
  made.setAttribute("aria-label", label);
  return made;
}

// The words for faces that leave the encounter as it reads.
const AS_IT_READS = "as it reads now";
// An option's words stop here; the line under the row gives them whole.
const OPTION_LENGTH = 72;

// What a face gives, in a game master's words: the lines it changes, as the encounter
// then reads them (quendrel's session.faces()).
function givesOf(outcome) {
  if (outcome.changesNothing) return AS_IT_READS;
  const read = outcome.changed.map(({ text }) => text.trim()).filter((text) => text !== "");
  return read.length > 0 ? read.join(" / ") : `the encounter then reads ${outcome.lineCount} lines`;
}

function shortened(text) {
  return text.length > OPTION_LENGTH ? `${text.slice(0, OPTION_LENGTH - 1)}…` : text;
}

// Faces as a list a reader takes in: runs written as "1–5".
function facesText(faces) {
  const runs = [];
  for (const face of faces) {
    const last = runs.at(-1);
    if (last && face === last[1] + 1) last[1] = face;
    else runs.push([face, face]);
  }
  return runs.map(([from, to]) => (from === to ? `${from}` : `${from}–${to}`)).join(", ");
}

// A draw's row: its number as the roller's --again K counts the draws, its name, die and
// face, its controls, what the face picked gives, and the words for a die that decides
// nothing (hidden). `outcomes` are the die's faces with what each gives, or null.
function row(name, sides, face, index, outcomes) {
  const made = element("li");
  made.dataset.index = String(index);
  made.append(element("span", "number", `${index + 1}.`));
  made.append(element("span", "draw", `${name} · d${sides} · ${face}`));
  const controls = element("span", "controls");
  const gives = element("span", "gives");
  gives.id = `gives-${index}`;
  const picker = facePicker(name, sides, face, outcomes);
  controls.append(
    button("again", "Again", `Roll ${name} again`),
    picker,
    button("set", "Set", `Set ${name} to the face chosen`),
  );
  const nothing = element("span", "nothing", NOTHING);
  nothing.hidden = true;
  made.append(controls, gives, nothing);
  if (outcomes !== null) {
    // What the face picked gives, said under the row and read with the picker.
    const byFace = new Map();
    for (const outcome of outcomes) for (const f of outcome.faces) byFace.set(f, outcome);
    const say = () => {
      const outcome = byFace.get(Number(picker.value));
      gives.textContent = outcome === undefined ? "" : `Face ${picker.value}: ${givesOf(outcome)}`;
    };
    picker.setAttribute("aria-describedby", gives.id);
    picker.addEventListener(picker.tagName === "SELECT" ? "change" : "input", say);
    say();
  }
  return made;
}

// A face to choose: from a list up to LISTED_SIDES sides, typed on a larger die. The list
// offers each face with what it gives, the faces that read alike together, and those that
// change nothing grouped as such.
function facePicker(name, sides, face, outcomes) {
  let picker;
  if (sides <= LISTED_SIDES) {
    picker = element("select", "face");
    if (outcomes === null) {
      for (let f = 1; f <= sides; ++f) picker.append(new Option(String(f), String(f)));
    }
    for (const outcome of outcomes ?? []) {
      const gives = shortened(givesOf(outcome));
      const options = outcome.faces.map((f) => new Option(`${f}: ${gives}`, String(f)));
      if (outcome.faces.length === 1 && !outcome.changesNothing) {
        picker.append(...options);
        continue;
      }
      const group = element("optgroup");
      group.label = outcome.changesNothing
        ? `${facesText(outcome.faces)}: change nothing`
        : `${facesText(outcome.faces)}: ${gives}`;
      group.append(...options);
      picker.append(group);
    }
  } else {
    picker = element("input", "face");
    Object.assign(picker, { type: "number", min: "1", max: String(sides), inputMode: "numeric" });
    picker.addEventListener("input", () => picker.setCustomValidity(""));
  }
  picker.value = String(face);
  picker.setAttribute("aria-label", `Face for ${name}, 1 to ${sides}`);
  return picker;
}

// The dice of the encounter shown: one row per draw, in the order drawn, numbered as the
// roller's --again and --choose count them. `again(index)` and `choose(index, face)` are
// called with the draw's place in encounter.draws, from 0; `faces(encounter, index)` gives
// what each face of a draw gives (session.faces()), or null where it cannot be known.
export class DicePanel {
  #panel;
  #list;
  #count;
  #faces;
  #draws = [];
  #encounter = null;
  #drawn = true; // whether the rows are those of #encounter

  constructor(panel, { again, choose, faces = () => null }) {
    this.#faces = faces;
    this.#panel = panel;
    this.#list = panel.querySelector("ol");
    this.#count = panel.querySelector(".count");
    const chosen = (row) => {
      const index = Number(row.dataset.index);
      const picker = row.querySelector(".face");
      const face = Number(picker.value);
      const sides = this.#draws[index][0];
      if (!Number.isInteger(face) || face < 1 || face > sides) {
        picker.setCustomValidity(`A d${sides} shows 1 to ${sides}.`);
        picker.reportValidity();
        return;
      }
      picker.setCustomValidity("");
      choose(index, face);
    };
    this.#list.addEventListener("click", (event) => {
      const button = event.target.closest("button");
      if (!button) return;
      const row = button.closest("li");
      if (button.classList.contains("again")) again(Number(row.dataset.index));
      else chosen(row);
    });
    // The rows are made when they can be seen: a folded panel costs a roll nothing.
    panel.addEventListener("toggle", () => {
      if (panel.open && !this.#drawn) this.#rows();
    });
    // Enter in a face typed in sets it, as the Set button does.
    this.#list.addEventListener("keydown", (event) => {
      if (event.key !== "Enter" || !event.target.classList.contains("face")) return;
      event.preventDefault();
      chosen(event.target.closest("li"));
    });
  }

  // The encounter's dice, or none: the panel goes where an encounter has no dice to show.
  show(encounter) {
    const shown = encounter !== null && hasDice(encounter);
    this.#encounter = shown ? encounter : null;
    this.#draws = shown ? encounter.draws : [];
    this.#panel.hidden = !shown;
    if (shown) {
      this.#count.textContent =
        encounter.draws.length === 1 ? "1 die" : `${encounter.draws.length} dice`;
    }
    this.#drawn = false;
    if (this.#panel.open) this.#rows();
    else this.#list.replaceChildren();
  }

  #rows() {
    this.#drawn = true;
    const encounter = this.#encounter;
    if (encounter === null) {
      this.#list.replaceChildren();
      return;
    }
    const names = drawNames(encounter.what);
    const rows = document.createDocumentFragment();
    encounter.draws.forEach(([sides, face], index) =>
      rows.append(row(names[index], sides, face, index, this.#faces(encounter, index))),
    );
    this.#list.replaceChildren(rows);
  }

  // Says on its row that the draw decides nothing in this encounter.
  nothing(index) {
    const row = this.#list.children[index];
    if (row) row.querySelector(".nothing").hidden = false;
    return NOTHING;
  }

  // The focus back on a row's control after the encounter it shows was replaced; the
  // page, not the focus, says what is scrolled into view.
  focus(index, control) {
    this.#list.children[index]?.querySelector(`.${control}`)?.focus({ preventScroll: true });
  }
}

// What the street holds: each kind's share of the selection's location table, as
// quendrel.odds() gives it, a bar each, the kind of the encounter shown marked.
export class OddsPanel {
  #list;
  #table;
  #rows = new Map(); // kind → its row

  constructor(panel) {
    this.#list = panel.querySelector("ol");
    this.#table = panel.querySelector(".table");
  }

  // `odds` as quendrel.odds() gives them; `headingOf(kind)` the kind as the page says it.
  // The bars run from none to the largest share of the table, the percent beside each.
  show(odds, headingOf, place) {
    this.#rows.clear();
    const largest = Math.max(1, ...odds.rows.map((row) => row.percent));
    this.#table.textContent = `${place}: the d100 of ${odds.table}`;
    const rows = document.createDocumentFragment();
    for (const { kind, from, to, percent } of odds.rows) {
      const row = element("li");
      row.dataset.kind = kind;
      row.dataset.percent = String(percent);
      const name = element("span", "kind", headingOf(kind));
      const range = element("span", "range", from === to ? `${from}` : `${from}–${to}`);
      const share = element("span", "share", `${percent}%`);
      const bar = element("span", "bar");
      bar.setAttribute("aria-hidden", "true");
      const fill = element("span");
      fill.style.width = `${(100 * percent) / largest}%`;
      bar.append(fill);
      const marked = element("span", "hidden", ", the kind of the encounter shown");
      marked.hidden = true;
      row.append(name, marked, range, share, bar);
      rows.append(row);
      this.#rows.set(kind, row);
    }
    this.#list.replaceChildren(rows);
  }

  // Marks the kind of the encounter shown, where this table has it.
  mark(kind) {
    for (const [rowKind, row] of this.#rows) {
      const marked = rowKind === kind;
      row.classList.toggle("marked", marked);
      row.querySelector(".hidden").hidden = !marked;
      if (marked) row.setAttribute("aria-current", "true");
      else row.removeAttribute("aria-current");
    }
  }
}
