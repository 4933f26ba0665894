// The House tables panel: the game master's own tables, opened from a file or pasted;
// the tables in use, and the problems of a file that was refused, each by its line. The
// panel only reads what is given and draws what app.js's state says: the module reads
// the text, and a file with problems changes nothing of the evening.

export class HousePanel {
  #root;
  #drawn = null;

  // `use(name, text)`: a file's or the pasted text, to read; `close()`: no house tables.
  constructor(root, { use, close }) {
    this.#root = root;
    const file = root.querySelector("#house-file");
    file.addEventListener("change", async () => {
      const chosen = file.files[0];
      file.value = "";
      if (!chosen) return;
      let text;
      try {
        text = await chosen.text();
      } catch {
        text = null;
      }
      use(chosen.name, text);
    });
    root.querySelector("#house-paste").addEventListener("submit", (event) => {
      event.preventDefault();
      use("the pasted tables", root.querySelector("#house-text").value);
    });
    root.querySelector("#house-close").addEventListener("click", () => close());
  }

  // What the state holds of house tables: the set in use and its file's name (or null),
  // and the file last refused with its problems (or null); `quoted` shows outside text.
  show({ tables, name, refused, disabled }, quoted) {
    const key = [tables?.digest, name, refused, disabled];
    if (this.#drawn !== null && key.every((value, i) => value === this.#drawn[i])) return;
    this.#drawn = key;
    const $ = (selector) => this.#root.querySelector(selector);
    $("#house-status").textContent =
      tables === null
        ? "No house tables: the built-in tables alone."
        : `In use: ${quoted(name, 60)}, with ${tables.names.length === 1 ? "1 table" : `${tables.names.length} tables`}: ` +
          `${tables.names.map((table) => quoted(table, 40)).join(", ")}.`;
    $("#house-close").hidden = tables === null;
    for (const control of this.#root.querySelectorAll("input, textarea, button")) {
      control.disabled = disabled;
    }
    const list = $("#house-problems");
    $("#house-refused").hidden = refused === null;
    if (refused === null) {
      list.replaceChildren();
      return;
    }
    $("#house-refused-text").textContent =
      `${quoted(refused.name, 60)} is not loaded: ` +
      (refused.problems.length === 1
        ? "it has a problem."
        : `it has ${refused.problems.length} problems.`) +
      (tables === null ? "" : " The tables in use stay in use.");
    list.replaceChildren(
      ...refused.problems.map(({ line, column, message }) => {
        const item = document.createElement("li");
        const where = document.createElement("span");
        where.className = "where";
        where.textContent = `Line ${line}, column ${column}:`;
        item.append(where, ` ${message}`);
        item.dataset.line = String(line);
        return item;
      }),
    );
  }
}
