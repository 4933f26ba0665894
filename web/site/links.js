// What the page reads from outside and says of it: a value quoted so that it cannot
// disguise the words around it, the checks of a link (the URL fragment), and what the
// module's codes mean when a link's dice do not give an encounter. No DOM here, so that
// Node tests it as it is.

// The seeds a JavaScript number holds exactly, as the module takes them.
export const MAX_SEED = Number.MAX_SAFE_INTEGER;

// A value from outside (a link, a typed seed, a file) as the page shows it: cut to a few
// dozen characters, and each control, bidirectional or invisible character written as
// U+XXXX, so that it can neither reorder nor hide the words around it.
const HIDDEN = /[\p{Cc}\p{Cf}\p{Zl}\p{Zp}\p{Cs}]/u;
export function quoted(value, limit = 40) {
  let text = "";
  let count = 0;
  for (const char of String(value)) {
    if (count++ === limit) return `“${text}…”`;
    const code = char.codePointAt(0).toString(16).toUpperCase().padStart(4, "0");
    text += HIDDEN.test(char) ? `U+${code}` : char;
  }
  return `“${text}”`;
}

// Whether a typed seed is one the module takes; the page says so in its own words, since
// its users type a seed, not a --seed option.
export const isSeed = (text) => /^[0-9]+$/.test(text) && Number(text) <= MAX_SEED;
export function seedProblem(text) {
  return `a whole number from 0 to ${MAX_SEED}, not ${quoted(text)}`;
}

// An item of a group (`items` as quendrel.items gives them) by name in any case or by
// index, as the module takes them: its name, or null if there is none.
export function itemOf(items, value) {
  const lower = String(value).replace(/[A-Z]+/g, (letters) => letters.toLowerCase());
  const index = items.findIndex(({ name }, i) => name === lower || String(i) === value);
  return index < 0 ? null : items[index].name;
}

// What the module's error means for a link whose dice did not give an encounter, by its
// code and the draw, die and face it names.
export function diceProblem(error) {
  const { code, draw, die, face, value } = error ?? {};
  if (code === "face-not-on-die") {
    return (
      "This link's dice do not fit their encounter: " +
      `die ${draw} is a d${die}, but the link gives it ${face}.`
    );
  }
  if (code === "dice-run-out") {
    return (
      "This link's dice run out before their encounter is whole: " +
      `die ${draw}, a d${die}, has no face.`
    );
  }
  if (code === "faces-left-over") {
    const dice = value === 1 ? "1 die" : `${value} dice`;
    return `This link has ${dice} more than its encounter uses; the encounter they give is shown.`;
  }
  if (code === "bad-face") {
    return "This link's dice are no faces of any die; a face is a whole number from 1.";
  }
  return `This link's dice do not give an encounter: ${quoted(error?.message, 120)}`;
}

const LINK_KEYS = new Set(["setting", "street", "light", "seed", "dice", "tables"]);
const GROUP_NAMES = { setting: "Settings", street: "Streets", light: "Lights" };

// What a link's fragment asks for: { problem } in the page's own words, or
// { selection, seed } or { selection, dice } (with `tables`, the digest of the house file
// a house encounter's dice need), its items filled in from `defaults`.
// `items` and `defaults` as quendrel.items and quendrel.defaults give them.
export function readLink(fragment, items, defaults) {
  const params = new URLSearchParams(fragment);
  const problem = keysProblem(params);
  if (problem !== null) return { problem };
  const selection = { ...defaults };
  for (const group of Object.keys(GROUP_NAMES)) {
    if (!params.has(group)) continue;
    const item = itemOf(items[group], params.get(group));
    if (item === null) {
      const names = items[group].map(({ caption }) => caption).join(", ");
      return {
        problem:
          `This link names a ${group} Quendrel does not know: ${quoted(params.get(group))}. ` +
          `${GROUP_NAMES[group]}: ${names}.`,
      };
    }
    selection[group] = item;
  }
  if (params.has("seed")) {
    const seed = params.get("seed");
    if (!isSeed(seed)) return { problem: `This link's seed must be ${seedProblem(seed)}.` };
    return { selection, seed };
  }
  const tables = params.get("tables");
  if (tables !== null && !/^[0-9a-f]{64}$/.test(tables)) {
    return {
      problem: `This link's house tables are named by a digest of 64 hex digits, not ${quoted(tables)}.`,
    };
  }
  const dice = params.get("dice");
  const bad = dice.split(",").find((face) => !/^[0-9]+$/.test(face));
  if (bad !== undefined) {
    return {
      problem:
        "This link's dice must be whole numbers separated by commas; " +
        `${quoted(bad)} is not one.`,
    };
  }
  return tables === null ? { selection, dice } : { selection, dice, tables };
}

// What is wrong with a link's keys, or null.
function keysProblem(params) {
  for (const key of params.keys()) {
    if (!LINK_KEYS.has(key)) {
      return (
        `This link has a part Quendrel does not know: ${quoted(key)}. ` +
        "A link gives a setting, a street, a light, and a seed or dice."
      );
    }
    if (params.getAll(key).length > 1) return `This link gives the ${key} twice.`;
  }
  if (params.has("tables") && !params.has("dice")) {
    return "This link names house tables but no dice; a house encounter's link gives its dice.";
  }
  if (params.has("seed") && params.has("dice")) {
    return "This link gives both a seed and dice; a link gives one or the other.";
  }
  if (!params.has("seed") && !params.has("dice")) {
    return "This link gives neither a seed nor dice, so it names no encounter.";
  }
  return null;
}

// The encounter's own dice as a link from `base` (the page's address without its
// fragment): it gives exactly this encounter, whatever came before it in its session.
// An imported line may hold anything: only dice it really has make a link, else null.
export function linkOf(encounter, base) {
  const draws = encounter?.draws;
  if (!Array.isArray(draws) || !draws.every((d) => Array.isArray(d) && Number.isInteger(d[1]))) {
    return null;
  }
  const params = new URLSearchParams({
    setting: encounter.setting,
    street: encounter.street,
    light: encounter.light,
  });
  const faces = draws.map(([, face]) => face).join(",");
  // A house encounter's dice give it only with its tables: the link names them.
  const tables =
    typeof encounter.tables === "string" ? `&tables=${encodeURIComponent(encounter.tables)}` : "";
  return `${base}#${params}&dice=${faces}${tables}`;
}
