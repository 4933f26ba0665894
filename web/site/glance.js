// What the next visit shows before its module runs: the newest encounter of the evening
// as this page draws it (its text or notes, and where it was rolled), in localStorage,
// which boot.js reads at once. The evening itself stays in IndexedDB (store.js): this is
// a copy of what a restored evening shows first, a few KB at most, and the page puts
// the evening as stored in its place once the module runs.
//
// boot.js reads it under the same names: `quendrel glance <folder>` in localStorage, and
// `quendrel tab` in sessionStorage, which names this tab so that a reload of it knows the
// glance for its own.

// Notes longer than this are left to the module to show: the glance stays small.
const LIMIT = 8000;

// This tab's name, made on its first visit and kept while the tab lives.
function tab() {
  let name = sessionStorage.getItem("quendrel tab");
  if (name === null) {
    name = `${Date.now().toString(36)}-${Math.random().toString(36).slice(2)}`;
    sessionStorage.setItem("quendrel tab", name);
  }
  return name;
}

// Keeps `shown` ({ number, text, where, open, tables }) as what the next visit shows, or
// nothing (null); `open` says whether this page still uses the evening (false as it goes
// away), `tables` whether it rolls with house tables, which is kept without the text
// where there is none to show. Storage that refuses it only costs the next visit its head
// start.
export function keepGlance(folder, shown) {
  try {
    let kept = shown;
    // Without a text to show (none, or too long), only the tables are kept, if in use.
    if (kept !== null && !(kept.text?.length <= LIMIT)) {
      kept = kept.tables ? { tables: true } : null;
    }
    const value = kept === null ? null : JSON.stringify({ tab: tab(), ...kept });
    const key = `quendrel glance ${folder}`;
    // Read back, not remembered: another tab may have written it since.
    if (value === localStorage.getItem(key)) return;
    if (value === null) localStorage.removeItem(key);
    else localStorage.setItem(key, value);
  } catch {
    // A private window or storage turned off: the next visit waits for the module.
  }
}

// Whether the evening kept here may roll with house tables: true unless nothing is kept
// (a first visit) or the glance says it rolls with none. A link's seed is rolled on those
// tables, so app.js paints it only once the evening is read where they may be in use.
export function mayRollWithTables(folder) {
  try {
    const kept = localStorage.getItem(`quendrel glance ${folder}`);
    return kept !== null && JSON.parse(kept)?.tables !== false;
  } catch {
    return true;
  }
}
