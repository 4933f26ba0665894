// The keeper: stores the evening on this device (store.js) and says how far it is kept.
// What the page changes waits here, in order, until the store has taken it: a write that
// fails (storage full, or refused a moment) is tried again, every few seconds and at the
// next change, so that nothing is dropped while the page is open. One tab at a time uses
// an evening: the tab that holds it (a Web Lock) writes; another shows it, and takes it
// over on request once the holder has stored everything and let go.
import { Stale, Store } from "./store.js";

const RETRY_MS = 3000;
const HOLD_WAIT_MS = 1000;
const ASK_AGAIN_MS = 2000;
const BATCH = 2000; // encounters stored in one transaction (a part of a file's is one record)

// How far the evening is kept, as `status` says it:
//   "opening"  not yet known;
//   "kept"     stored, and the browser has promised to keep its storage (persisted);
//   "stored"   stored, but the browser may clear its storage when space runs short, or
//              when a private window closes;
//   "waiting"  changes are not stored yet: storage failed and is tried again;
//   "refused"  the browser lets nothing be stored;
//   "elsewhere" another tab has changed the evening under this one (without Web Locks).
export class Keeper {
  #folder;
  #store = null;
  #opening = null; // the database being opened
  #persisted = false;
  #unsaved = new Map(); // id → record, in the order first changed
  #state = {}; // the state's values not yet stored
  #clear = false; // whether the stored entries go before the unsaved ones are written
  #writing = null;
  #retry = null;
  #channel;
  #release = null; // lets go of the evening's lock
  status = "opening";
  holding = false;

  // `onStatus()` when status or pending changes; `onChanged()` when another tab stored a
  // change; `onWanted()` when another tab asks for the evening.
  constructor(folder, { onStatus, onChanged, onWanted }) {
    this.#folder = folder;
    this.onStatus = onStatus;
    this.onChanged = onChanged;
    this.onWanted = onWanted;
    const name = `quendrel ${folder}`;
    this.#channel = "BroadcastChannel" in globalThis ? new BroadcastChannel(name) : null;
    this.#channel?.addEventListener("message", ({ data }) => this.#heard(data));
  }

  // Opens the store and gives the evening as stored ({ state, entries }), or null where
  // the browser refuses storage; `onProgress(read, count)` as it is read.
  async open(onProgress) {
    try {
      this.#store = await this.#openStore();
      const stored = await this.#store.load(onProgress);
      this.#persisted = await persist();
      this.#set(this.#persisted ? "kept" : "stored");
      return stored;
    } catch {
      this.#set("refused");
      return null;
    }
  }

  // The evening as stored now (after another tab's changes); `onProgress(read, count)`.
  async load(onProgress) {
    return this.#store === null ? null : this.#store.load(onProgress);
  }

  // What another tab stored since revision `since` (Store.changes()), or null where only
  // reading the whole evening again tells it.
  async changes(since, wanted) {
    return this.#store === null ? null : this.#store.changes(since, wanted);
  }

  // The revision of the evening this tab last read whole or wrote.
  get revision() {
    return this.#store?.revision ?? 0;
  }

  // Changes not yet stored: 0 when what the page shows is what the device keeps.
  get pending() {
    return this.#unsaved.size + (this.#writing === null ? 0 : 1);
  }

  // Entries new or changed (records { id, ... }: an entry's, or a part of a file's, as
  // Entries of evening.js makes them) and the state's new values.
  put(records, state = {}) {
    for (const record of records) {
      this.#unsaved.delete(record.id);
      this.#unsaved.set(record.id, record);
    }
    Object.assign(this.#state, state);
    this.#write();
  }

  // The whole evening in place of what is stored: a new evening, which the game master
  // asked for in words that said what goes.
  replace(records, state) {
    this.#unsaved.clear();
    this.#state = { ...state };
    this.#clear = true;
    this.put(records);
  }

  // The selection is this tab's, and is no change of the evening.
  select(selection) {
    if (this.#store === null || !this.holding) return;
    this.#store.select(selection).catch(() => {});
  }

  // Resolves once everything waiting is stored, or false if it cannot be now.
  // A batch at a time, until all is stored or a write fails.
  async flush() {
    for (;;) {
      while (this.#writing !== null) await this.#writing;
      if (this.#unsaved.size === 0 && !this.#clear && Object.keys(this.#state).length === 0) {
        return true;
      }
      const writing = this.#write();
      if (writing === null) return false;
      await writing;
      if (this.#retry !== null || this.status === "elsewhere") return this.pending === 0;
    }
  }

  #write() {
    if (this.#writing !== null || !this.holding || this.#store === null) return this.#writing;
    if (this.status === "elsewhere") return null;
    const nothing = this.#unsaved.size === 0 && !this.#clear;
    if (nothing && Object.keys(this.#state).length === 0) return null;
    // A big evening goes in batches, each a transaction of its own, so that none holds
    // the page for long; the state goes with the last, once its entries are stored.
    const records = [];
    let weight = 0;
    for (const [id, record] of this.#unsaved) {
      const more = record.count ?? 1;
      if (records.length > 0 && weight + more > BATCH) break;
      records.push(record);
      weight += more;
      this.#unsaved.delete(id);
    }
    const last = this.#unsaved.size === 0;
    const state = last ? this.#state : {};
    const clear = this.#clear;
    if (last) this.#state = {};
    this.#clear = false;
    const store = this.#store;
    this.#writing = (clear ? store.replace(records, state) : store.put(records, state))
      .then((revision) => this.#written(revision))
      .catch((error) => this.#failed(error, records, state, clear))
      .finally(() => {
        this.#writing = null;
        this.onStatus();
        if (this.#unsaved.size > 0 && this.#retry === null) this.#write();
      });
    this.onStatus();
    return this.#writing;
  }

  #written(revision) {
    this.#channel?.postMessage({ changed: revision });
    if (this.status === "waiting") this.#set(this.#persisted ? "kept" : "stored", true);
  }

  // What was not written waits again, under anything changed since, and is retried.
  #failed(error, records, state, clear) {
    for (const record of records) {
      if (!this.#unsaved.has(record.id)) this.#unsaved.set(record.id, record);
    }
    this.#state = { ...state, ...this.#state };
    this.#clear ||= clear;
    if (error instanceof Stale) {
      this.#set("elsewhere");
      return;
    }
    this.#set("waiting");
    clearTimeout(this.#retry);
    this.#retry = setTimeout(() => {
      this.#retry = null;
      this.#write();
    }, RETRY_MS);
  }

  #set(status, again = false) {
    this.status = status;
    this.again = again; // storage works again after it failed
    this.onStatus();
  }

  // ---- One tab at a time

  // Takes the evening if no other tab holds it; gives whether this tab now holds it. A
  // page that is going away (a reload) lets go a moment after the next one asks, so the
  // lock is waited for briefly before another tab is taken to hold it.
  async hold() {
    this.#openStore().catch(() => {}); // open() says so
    if (!("locks" in navigator)) return (this.holding = true);
    return new Promise((resolve) => {
      const signal = AbortSignal.timeout(HOLD_WAIT_MS);
      navigator.locks
        .request(this.#lockName, { signal }, () => this.#held(resolve))
        .catch(() => resolve(false));
    });
  }

  // Asks the tab that holds the evening to store everything and let go, and resolves
  // when this tab holds it; or false if the other tab cannot store what it has.
  takeOver() {
    const asking = new AbortController();
    const refused = new Promise((resolve) => {
      this.#onRefused = () => {
        asking.abort();
        resolve(false);
      };
    });
    const taken = new Promise((resolve) => {
      navigator.locks
        .request(this.#lockName, { signal: asking.signal }, () => this.#held(resolve))
        .catch(() => {});
    });
    // Asked again now and then: a tab that took the evening from another after this one
    // first asked has not heard it.
    const ask = () => this.#channel?.postMessage({ wanted: true });
    ask();
    const again = setInterval(ask, ASK_AGAIN_MS);
    return Promise.race([taken, refused]).finally(() => clearInterval(again));
  }

  // Stores everything and lets the evening go to the tab that asked: false, and this tab
  // keeps it, where what it has cannot be stored now.
  async handOver() {
    if (!(await this.flush())) {
      this.#channel?.postMessage({ refused: true });
      return false;
    }
    this.holding = false;
    this.#release?.();
    this.#release = null;
    return true;
  }

  // The database is opened while the lock is asked for, each a round trip of its own:
  // only reading it waits for the lock.
  #openStore() {
    this.#opening ??= Store.open(this.#folder);
    return this.#opening;
  }

  get #lockName() {
    return `quendrel ${this.#folder}`;
  }

  #onRefused = () => {};

  // Holds the lock until handOver() lets it go. Nothing is written here: the page reads
  // the evening as stored first, so that it writes over the revision it knows.
  #held(resolve) {
    this.holding = true;
    resolve(true);
    return new Promise((release) => (this.#release = release));
  }

  #heard(data) {
    if (data?.wanted && this.holding) this.onWanted();
    else if (data?.refused) this.#onRefused();
    else if (data?.changed !== undefined && !this.holding) this.onChanged();
    else if (data?.changed !== undefined && "locks" in navigator === false) {
      this.#set("elsewhere");
    }
  }
}

// Asks the browser to keep this site's storage until the user clears it; gives whether
// it does. A browser may say no (or decide later), which the page then says.
async function persist() {
  const storage = navigator.storage;
  if (!storage?.persisted) return false;
  try {
    return (await storage.persisted()) || (await storage.persist());
  } catch {
    return false;
  }
}
