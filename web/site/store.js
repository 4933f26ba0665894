// The evening kept on this device, in the browser's IndexedDB (nothing is sent
// anywhere): each encounter rolled a record of its own, so that a roll writes one record
// however long the evening, the encounters of a file a record for each part of them
// (their lines in one text: Entries of evening.js says how they are kept), and one
// record of the rest (the session's seed and count, the selection). Every change of the
// evening counts a revision: a tab writes only over the revision it knows, so that two tabs
// never overwrite each other's evening unseen. Each write also leaves a change record, the
// ids it wrote under its revision (in the state store, whose other key is a text), so that
// a tab that only shows the evening reads what changed since the revision it shows and not
// the whole evening; the last CHANGES_KEPT are kept.

export class Stale extends Error {}

// Records read at once: as many as hold about LOAD_WEIGHT encounters, from one (a part of
// a file's) to LOAD_SLICE (each its own).
const LOAD_SLICE = 2000;
const LOAD_WEIGHT = 4000;

// Change records kept: a tab that fell further behind reads the whole evening again.
const CHANGES_KEPT = 1000;

// How many encounters a record holds.
const weightOf = (value) => (typeof value?.lines === "string" ? (value.count ?? 1) : 1);

const request = (r) =>
  new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });

export class Store {
  #db;
  revision = 0;

  constructor(db) {
    this.#db = db;
  }

  // One store per copy of the page: another Quendrel in another folder of the same
  // host keeps its own evening.
  static async open(folder) {
    const opening = indexedDB.open(`quendrel ${folder}`, 1);
    opening.onupgradeneeded = () => {
      opening.result.createObjectStore("entries");
      opening.result.createObjectStore("state");
    };
    return new Store(await request(opening));
  }

  // The evening as stored: { state, entries: [{ id, ...record }] } in the order of their
  // keys, as the page wrote them (Entries.addRecord() of evening.js reads them). Read a
  // slice at a time, so that a big evening never holds the page for long;
  // `onProgress(read, count)` is told after each slice, in encounters.
  async load(onProgress = () => {}) {
    const tx = this.#db.transaction(["entries", "state"]);
    const entries = tx.objectStore("entries");
    const [state, count, last] = await Promise.all([
      request(tx.objectStore("state").get("evening")),
      request(entries.count()),
      request(entries.openCursor(null, "prev")),
    ]);
    this.revision = state?.revision ?? 0;
    // The encounters stored, as the last record's key counts them (a part's is just
    // below its first encounter's number).
    const total = last === null ? 0 : Math.ceil(last.key) + weightOf(last.value) - 1;
    const found = [];
    let read = 0;
    let slice = 16;
    let range = null;
    while (found.length < count) {
      const [keys, values] = await Promise.all([
        request(entries.getAllKeys(range, slice)),
        request(entries.getAll(range, slice)),
      ]);
      if (keys.length === 0) break;
      let weight = 0;
      for (let i = 0; i < keys.length; ++i) {
        found.push({ id: keys[i], ...values[i] });
        weight += weightOf(values[i]);
      }
      read += weight;
      range = IDBKeyRange.lowerBound(keys[keys.length - 1], true);
      onProgress(read, total);
      const fits = Math.round((slice * LOAD_WEIGHT) / Math.max(weight, 1));
      slice = Math.max(1, Math.min(LOAD_SLICE, fits));
    }
    return { state: state ?? null, entries: found };
  }

  // What changed since revision `since`, as the change records of the writes after it
  // tell: { state, revision, records }, records being each one written since, once, as it
  // stands now ({ id, ...record }, in the order of their keys). Null where that cannot be
  // told: the evening was cleared (a new one), a write left no change record (a page of
  // an earlier version wrote it), or its record is no longer kept; and where
  // `wanted(state)` says that the state as stored asks for a whole reading anyway.
  async changes(since, wanted = () => true) {
    const tx = this.#db.transaction(["entries", "state"]);
    const states = tx.objectStore("state");
    const [state, logged] = await Promise.all([
      request(states.get("evening")),
      request(states.getAll(IDBKeyRange.bound(since, Infinity, true))),
    ]);
    const revision = state?.revision ?? 0;
    if (!Number.isSafeInteger(revision) || revision < since || logged.length !== revision - since) {
      return null;
    }
    if (revision > since && !wanted(state)) return null;
    const ids = new Set();
    for (let i = 0; i < logged.length; ++i) {
      const change = logged[i];
      if (change?.revision !== since + 1 + i || change.clear !== false) return null;
      if (!Array.isArray(change.ids)) return null;
      for (const id of change.ids) ids.add(id);
    }
    const keys = Array.from(ids).sort((a, b) => a - b);
    const entries = tx.objectStore("entries");
    const values = await Promise.all(keys.map((id) => request(entries.get(id))));
    const records = [];
    for (let i = 0; i < keys.length; ++i) {
      if (values[i] === undefined) return null;
      records.push({ id: keys[i], ...values[i] });
    }
    return { state, revision, records };
  }

  // Applies `change(entries)` and the state's new values in one transaction, over the
  // revision this tab knows, or throws Stale and changes nothing; `ids` are those it
  // writes, for the change record.
  #write(state, ids, change, force = false) {
    return new Promise((resolve, reject) => {
      const tx = this.#db.transaction(["entries", "state"], "readwrite");
      const states = tx.objectStore("state");
      let stale = false;
      let revision;
      request(states.get("evening")).then((stored) => {
        if (!force && (stored?.revision ?? 0) !== this.revision) {
          stale = true;
          tx.abort();
          return;
        }
        change(tx.objectStore("entries"));
        revision = (stored?.revision ?? 0) + 1;
        states.put({ ...stored, ...state, revision }, "evening");
        states.put({ revision, ids, clear: force }, revision);
        states.delete(IDBKeyRange.upperBound(revision - CHANGES_KEPT));
      });
      tx.oncomplete = () => resolve((this.revision = revision));
      tx.onabort = () => reject(stale ? new Stale() : tx.error);
    });
  }

  // New encounters (or their notes), and the session as it stands after them.
  put(records, state = {}) {
    const ids = records.map(({ id }) => id);
    return this.#write(state, ids, (entries) => {
      for (const { id, ...value } of records) entries.put(value, id);
    });
  }

  // The whole evening, in place of what is stored, whatever another tab wrote: a new
  // evening, or this tab's kept over another's.
  replace(records, state) {
    return this.#write(
      state,
      records.map(({ id }) => id),
      (entries) => {
        entries.clear();
        for (const { id, ...value } of records) entries.put(value, id);
      },
      true,
    );
  }

  // The selection is this tab's, and changes no revision: the last one chosen is the one
  // the next visit starts with.
  select(selection) {
    const tx = this.#db.transaction("state", "readwrite");
    const states = tx.objectStore("state");
    request(states.get("evening")).then((stored) => {
      states.put({ revision: 0, ...stored, selection }, "evening");
    });
    return new Promise((resolve, reject) => {
      tx.oncomplete = resolve;
      tx.onabort = () => reject(tx.error);
    });
  }
}
