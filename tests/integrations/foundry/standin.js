// A small stand-in of the Foundry VTT calls the Quendrel module makes, for its tests in
// headless chromium: Hooks, game.settings, game.users, game.messages, ChatMessage.create
// (with whisper), message.update and setFlag, JournalEntry.create, foundry.utils.getRoute,
// CONST, ui.notifications and ApplicationV2. Each call refuses, as Foundry's types do
// (`tsc --checkJs` holds the module to them), arguments of another shape: a whisper that
// is not a list of user ids, flags outside the module's declared ones, a setting never
// registered, a journal page of another type. The world (settings, messages, journal
// entries) is kept in sessionStorage, so a reload is Foundry's reload of the same world.
// The stand-in is held to the same definitions: tsc checks each part against the Foundry
// type it stands for (the @type, @satisfies and @implements tags), with tsconfig.json here.
// @ts-check
"use strict";
(() => {
  const KEY = "quendrel-foundry-standin";
  const world = JSON.parse(sessionStorage.getItem(KEY) ?? '{"settings":{},"messages":[],"journal":[]}');
  const save = () => sessionStorage.setItem(KEY, JSON.stringify(world));
  /** @type {string[]} */
  const faults = [];
  /** @type {Promise<unknown>[]} */
  const pending = [];
  /** @returns {never} */
  const fault = (/** @type {string} */ message) => {
    const error = new TypeError(`stand-in: ${message}`);
    faults.push(error.message);
    throw error;
  };
  let nextId = world.messages.length + world.journal.length;
  const newId = () => `id${String(++nextId).padStart(14, "0")}`;

  // Every hook and action started, finished.
  async function settle() {
    while (pending.length) await pending.shift();
  }

  /** @type {Map<string, { fn: Function, once: boolean }[]>} */
  const hooks = new Map();
  /** @type {Pick<typeof Hooks, "on" | "once" | "callAll">} */
  const StandinHooks = {
    /** @param {any} name @param {any} fn */
    on(name, fn) {
      if (typeof fn !== "function") fault(`Hooks.on("${name}") takes a function`);
      const list = hooks.get(name) ?? [];
      hooks.set(name, list);
      list.push({ fn, once: false });
      return list.length;
    },
    /** @param {any} name @param {any} fn */
    once(name, fn) {
      const id = StandinHooks.on(name, fn);
      (hooks.get(name) ?? [])[id - 1].once = true;
      return id;
    },
    // Foundry calls each function without waiting for a promise it returns; the
    // stand-in keeps them, so the harness can wait for "ready" to have finished.
    /** @param {any} name @param {any[]} args @returns {true} */
    callAll(name, ...args) {
      const list = hooks.get(name) ?? [];
      for (const hook of [...list]) {
        if (hook.once) list.splice(list.indexOf(hook), 1);
        pending.push(Promise.resolve(hook.fn(...args)));
      }
      return true;
    },
  };

  const users = [
    { id: "gm00000000000001", name: "Game Master", isGM: true },
    { id: "gm00000000000002", name: "Assistant GM", isGM: true },
    { id: "pl00000000000001", name: "Player", isGM: false },
  ];

  // game.settings: register first, then get and set; world settings only for a GM.
  const registered = new Map();
  /** @type {Pick<ClientSettings, "register" | "get" | "set">} */
  const settings = {
    /** @param {any} namespace @param {any} key @param {any} config */
    register(namespace, key, config) {
      if (typeof namespace !== "string" || typeof key !== "string") fault("register(namespace, key, config)");
      if (!["world", "client", "user"].includes(config?.scope)) fault(`${namespace}.${key}: scope must be world, client or user`);
      if (![Boolean, Number, String, Object, Array].includes(config.type)) fault(`${namespace}.${key}: a type Foundry knows`);
      registered.set(`${namespace}.${key}`, config);
    },
    /** @param {any} namespace @param {any} key @returns {any} */
    get(namespace, key) {
      const config = registered.get(`${namespace}.${key}`);
      if (config === undefined) fault(`"${namespace}.${key}" is not a registered game setting`);
      const value = world.settings[`${namespace}.${key}`];
      return structuredClone(value === undefined ? config.default : value);
    },
    /** @param {any} namespace @param {any} key @param {any} value @returns {Promise<any>} */
    async set(namespace, key, value) {
      const config = registered.get(`${namespace}.${key}`);
      if (config === undefined) fault(`"${namespace}.${key}" is not a registered game setting`);
      if (config.scope === "world" && !standinGame.user.isGM) fault("only a game master sets a world setting");
      /** @type {[Function, string][]} */
      const types = [[Boolean, "boolean"], [Number, "number"], [String, "string"]];
      const want = new Map(types).get(config.type) ?? "object";
      if (typeof value !== want || value === null) fault(`${namespace}.${key} takes a ${want}`);
      world.settings[`${namespace}.${key}`] = structuredClone(value);
      save();
      return value;
    },
  };

  // The module's flags as its declaration gives them.
  /** @type {Record<string, string>} */
  const FLAGS = { line: "string", notes: "string", from: "string" };
  function checkFlags(/** @type {any} */ flags) {
    for (const [scope, values] of Object.entries(flags ?? {})) {
      if (scope !== "quendrel") fault(`flags.${scope} is not declared`);
      for (const [key, value] of Object.entries(/** @type {object} */ (values))) {
        if (FLAGS[key] === undefined || typeof value !== FLAGS[key]) fault(`flags.quendrel.${key}: ${typeof value}`);
      }
    }
  }
  function checkWhisper(/** @type {any} */ whisper) {
    if (!Array.isArray(whisper) || !whisper.every((id) => users.some((u) => u.id === id))) {
      fault(`whisper takes the ids of users, not ${JSON.stringify(whisper)}`);
    }
  }

  const chat = () => /** @type {HTMLElement} */ (document.getElementById("chat-log"));
  /** @implements {Pick<ChatMessage.Implementation, "id" | "whisper" | "getFlag" | "setFlag" | "update">} */
  class StandinChatMessage {
    constructor(/** @type {any} */ source) {
      this._source = source;
    }
    /** @returns {string} */
    get id() { return this._source._id; }
    get content() { return this._source.content; }
    /** @returns {string[]} */
    get whisper() { return [...this._source.whisper]; }
    get flags() { return structuredClone(this._source.flags); }
    get visible() {
      return this.whisper.length === 0 || this.whisper.includes(standinGame.user.id) ||
        this._source.author === standinGame.user.id;
    }
    /** @param {any} scope @param {any} key @returns {any} */
    getFlag(scope, key) {
      if (scope !== "quendrel") fault(`getFlag: scope ${scope}`);
      return this._source.flags?.[scope]?.[key];
    }
    /** @param {any} scope @param {any} key @param {any} value @returns {Promise<any>} */
    async setFlag(scope, key, value) {
      checkFlags({ [scope]: { [key]: value } });
      this._source.flags[scope] = { ...this._source.flags[scope], [key]: value };
      save();
      queueMicrotask(() => render(this));
      return this;
    }
    /** @param {any} changes @returns {Promise<any>} */
    async update(changes) {
      for (const key of Object.keys(changes)) if (key !== "whisper") fault(`update: ${key} is not changed by the module`);
      checkWhisper(changes.whisper);
      if (!standinGame.user.isGM && this._source.author !== standinGame.user.id) fault("only its author or a GM updates a message");
      this._source.whisper = [...changes.whisper];
      save();
      queueMicrotask(() => render(this));
      return this;
    }
    /** @param {any} data @returns {Promise<any>} */
    static async create(data) {
      const known = ["content", "speaker", "whisper", "flags"];
      for (const key of Object.keys(data)) if (!known.includes(key)) fault(`ChatMessage.create: ${key}`);
      if (typeof data.content !== "string") fault("content is a string of HTML");
      if (data.whisper !== undefined) checkWhisper(data.whisper);
      checkFlags(data.flags);
      const source = { _id: newId(), author: standinGame.user.id, content: data.content,
        speaker: data.speaker ?? {}, whisper: [...(data.whisper ?? [])],
        flags: structuredClone(data.flags ?? {}), timestamp: Date.now() };
      world.messages.push(source);
      save();
      const message = new StandinChatMessage(source);
      messages.set(source._id, message);
      render(message);
      return message;
    }
  }
  /** @satisfies {Pick<typeof ChatMessage, "create">} */
  const chatMessageClass = StandinChatMessage;
  /** @type {Map<string, StandinChatMessage>} */
  const messages = new Map(world.messages.map(
    (/** @type {any} */ source) => [source._id, new StandinChatMessage(source)]));

  // A message as the chat log shows it to the user viewing: the posted HTML, then the
  // render hook; a message whispered to others is not shown.
  function render(/** @type {StandinChatMessage} */ message) {
    const old = chat().querySelector(`[data-message-id="${message.id}"]`);
    if (!message.visible) {
      old?.remove();
      return;
    }
    const li = document.createElement("li");
    li.className = "chat-message" + (message.whisper.length ? " whisper" : "");
    li.dataset.messageId = message.id;
    li.innerHTML = `<div class="message-content">${message.content}</div>`;
    StandinHooks.callAll("renderChatMessageHTML", message, li, {});
    if (old?.isConnected) old.replaceWith(li);
    else chat().append(li);
  }

  class StandinJournalEntry {
    constructor(/** @type {any} */ source) { Object.assign(this, source); }
    /** @param {any} data @returns {Promise<any>} */
    static async create(data) {
      if (typeof data.name !== "string" || data.name === "") fault("a journal entry needs a name");
      for (const page of data.pages ?? []) {
        if (page.type !== "text" || typeof page.text?.content !== "string" ||
            ![1, 2].includes(page.text.format)) fault("a text page: { type: 'text', text: { content, format } }");
      }
      const source = { _id: newId(), ...structuredClone(data) };
      world.journal.push(source);
      save();
      return new StandinJournalEntry(source);
    }
  }
  /** @satisfies {Pick<typeof JournalEntry, "create">} */
  const journalEntryClass = StandinJournalEntry;

  // ApplicationV2: a frame with its title, drawn by _renderHTML and _replaceHTML, and
  // clicks on [data-action] sent to its actions. (The module's window is checked against
  // Foundry's ApplicationV2 itself, which the stand-in, far smaller, does not claim to be.)
  class StandinApplicationV2 {
    constructor(/** @type {any} */ options = {}) {
      /** @type {any} */
      this.options = { ...options, window: { ...options.window }, actions: { ...options.actions } };
      /** @type {any} */
      this.element = null;
    }
    /** @param {any} options @returns {Promise<this>} */
    async render(options = {}) {
      if (this.element === null) {
        if (!options.force) return this;
        const frame = document.createElement("section");
        frame.className = "application";
        frame.id = this.options.id ?? newId();
        frame.setAttribute("role", "dialog");
        frame.setAttribute("aria-labelledby", `${frame.id}-title`);
        frame.innerHTML = `<header class="window-header"><h1 class="window-title" id="${frame.id}-title"></h1>` +
          `<button type="button" class="header-control" data-action="close" aria-label="Close">×</button></header>` +
          `<div class="window-content"></div>`;
        /** @type {HTMLElement} */ (frame.querySelector("h1")).textContent = this.options.window.title ?? "";
        frame.addEventListener("click", (event) => {
          const target = /** @type {HTMLElement | null} */ (
            /** @type {HTMLElement} */ (event.target).closest("[data-action]"));
          if (target === null) return;
          const action = target.dataset.action ?? "";
          if (action === "close") return void this.close();
          const handler = this.options.actions[action];
          if (typeof handler !== "function") fault(`no action ${action}`);
          pending.push(Promise.resolve(handler.call(this, event, target)));
        });
        /** @type {HTMLElement} */ (document.getElementById("windows")).append(frame);
        this.element = frame;
      }
      const result = await this._renderHTML({}, options);
      this._replaceHTML(result, this.element.querySelector(".window-content"), options);
      return this;
    }
    /** @param {any} context @param {any} options @returns {Promise<unknown>} */
    async _renderHTML(context, options) { return ""; }
    /** @param {unknown} result @param {HTMLElement} content @param {any} options */
    _replaceHTML(result, content, options) {}
    /** @returns {Promise<this>} */
    async close() {
      this.element?.remove();
      this.element = null;
      return this;
    }
  }

  /** @type {{ level: string, message: string }[]} */
  const notices = [];
  const note = (/** @type {string} */ level) => (/** @type {string} */ message) => {
    notices.push({ level, message });
    return { id: notices.length };
  };

  const collection = (/** @type {Map<string, any>} */ map) => ({
    get contents() { return [...map.values()]; },
    get: (/** @type {string} */ id) => map.get(id),
    filter: (/** @type {(value: any) => boolean} */ fn) => [...map.values()].filter(fn),
    map: (/** @type {(value: any) => any} */ fn) => [...map.values()].map(fn),
  });
  /** @type {typeof foundry.utils.getRoute} */
  const getRoute = (path) => "/" + path.replace(/^\/+/, "");
  const standinGame = {
    user: users[0],
    users: collection(new Map(users.map((u) => [u.id, u]))),
    messages: collection(messages),
    settings,
  };

  Object.assign(window, {
    Hooks: StandinHooks, game: standinGame, ChatMessage: chatMessageClass,
    JournalEntry: journalEntryClass,
    CONST: { JOURNAL_ENTRY_PAGE_FORMATS: { HTML: 1, MARKDOWN: 2 } },
    ui: { notifications: { info: note("info"), warn: note("warn"), error: note("error") } },
    foundry: {
      applications: { api: { ApplicationV2: StandinApplicationV2 } },
      utils: { getRoute },
    },
    standin: {
      world, notices, faults, settle,
      // The world as another user sees it: the chat drawn again for them.
      viewAs(/** @type {string} */ id) {
        standinGame.user = users.find((u) => u.id === id) ?? fault(`no user ${id}`);
        chat().replaceChildren();
        for (const message of messages.values()) render(message);
      },
      // Foundry's start: init, then ready, then the sidebar's roll tables drawn.
      async start() {
        for (const hook of ["init", "setup", "ready"]) {
          StandinHooks.callAll(hook);
          await settle();
        }
        for (const message of messages.values()) render(message);
        StandinHooks.callAll("renderRollTableDirectory", {}, document.getElementById("tables"));
        await settle();
      },
    },
  });
})();
