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
// away), `tables` whether it rolls with house tables. Without a text to show (none, or
// one too long) the rest is kept all the same. Storage that refuses it only costs the
// next visit its head start.
export function keepGlance(folder, shown) {
  try {
    let kept = shown;
    if (kept !== null && !(kept.text?.length <= LIMIT)) {
      kept = { open: kept.open, tables: kept.tables };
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

// What the glance says of the evening kept here, without asking anyone: `free` where no
// page uses it (nothing is kept, as on a first visit, or the page that kept it went
// away), `tables` unless it is known to roll with no house tables. A link's seed rolls on
// those tables, so app.js paints it before the evening is read only where both allow.
export function keptFacts(folder) {
  try {
    const kept = JSON.parse(localStorage.getItem(`quendrel glance ${folder}`));
    return {
      free: kept === null || kept.open === false,
      tables: kept !== null && kept.tables !== false,
    };
  } catch {
    return { free: false, tables: true };
  }
}
