// A small stand-in of the Foundry VTT calls the Quendrel module makes, for its tests in
// headless chromium: Hooks, game.settings, game.users, game.messages, ChatMessage.create
// (with whisper), message.update and setFlag, JournalEntry.create, foundry.utils.getRoute,
// CONST, ui.notifications and ApplicationV2. Each call refuses, as Foundry's types do
// (`tsc --checkJs` holds the module to them), arguments of another shape: a whisper that
// is not a list of user ids, flags outside the module's declared ones, a setting never
// registered, a journal page of another type. The world (settings, messages, journal
// entries) is kept in sessionStorage, so a reload is Foundry's reload of the same world.
"use strict";
(() => {
  const KEY = "quendrel-foundry-standin";
  const world = JSON.parse(sessionStorage.getItem(KEY) ?? '{"settings":{},"messages":[],"journal":[]}');
  const save = () => sessionStorage.setItem(KEY, JSON.stringify(world));
  const fault = (message) => {
    const error = new TypeError(`stand-in: ${message}`);
    window.standin.faults.push(error.message);
    throw error;
  };
  let nextId = world.messages.length + world.journal.length;
  const newId = () => `id${String(++nextId).padStart(14, "0")}`;

  const hooks = new Map();
  const Hooks = {
    on(name, fn) {
      if (typeof fn !== "function") fault(`Hooks.on("${name}") takes a function`);
      if (!hooks.has(name)) hooks.set(name, []);
      hooks.get(name).push({ fn, once: false });
      return hooks.get(name).length;
    },
    once(name, fn) {
      const id = Hooks.on(name, fn);
      hooks.get(name)[id - 1].once = true;
      return id;
    },
    // Foundry calls each function without waiting for a promise it returns; the
    // stand-in keeps them, so the harness can wait for "ready" to have finished.
    callAll(name, ...args) {
      const pending = [];
      for (const hook of [...(hooks.get(name) ?? [])]) {
        if (hook.once) hooks.get(name).splice(hooks.get(name).indexOf(hook), 1);
        pending.push(hook.fn(...args));
      }
      return Promise.all(pending);
    },
  };

  const users = [
    { id: "gm00000000000001", name: "Game Master", isGM: true },
    { id: "gm00000000000002", name: "Assistant GM", isGM: true },
    { id: "pl00000000000001", name: "Player", isGM: false },
  ];
  const isId = (id) => typeof id === "string" && /^[A-Za-z0-9]{16}$/.test(id);

  // game.settings: register first, then get and set; world settings only for a GM.
  const registered = new Map();
  const settings = {
    register(namespace, key, config) {
      if (typeof namespace !== "string" || typeof key !== "string") fault("register(namespace, key, config)");
      if (!["world", "client", "user"].includes(config?.scope)) fault(`${namespace}.${key}: scope must be world, client or user`);
      if (![Boolean, Number, String, Object, Array].includes(config.type)) fault(`${namespace}.${key}: a type Foundry knows`);
      registered.set(`${namespace}.${key}`, config);
    },
    get(namespace, key) {
      const config = registered.get(`${namespace}.${key}`);
      if (config === undefined) fault(`"${namespace}.${key}" is not a registered game setting`);
      const value = world.settings[`${namespace}.${key}`];
      return structuredClone(value === undefined ? config.default : value);
    },
    async set(namespace, key, value) {
      const config = registered.get(`${namespace}.${key}`);
      if (config === undefined) fault(`"${namespace}.${key}" is not a registered game setting`);
      if (config.scope === "world" && !game.user.isGM) fault("only a game master sets a world setting");
      const types = { [Boolean]: "boolean", [Number]: "number", [String]: "string" };
      const want = types[config.type] ?? "object";
      if (typeof value !== want || value === null) fault(`${namespace}.${key} takes a ${want}`);
      world.settings[`${namespace}.${key}`] = structuredClone(value);
      save();
      return value;
    },
  };

  // The module's flags as its declaration gives them.
  const FLAGS = { line: "string", notes: "string", from: "string" };
  function checkFlags(flags) {
    for (const [scope, values] of Object.entries(flags ?? {})) {
      if (scope !== "quendrel") fault(`flags.${scope} is not declared`);
      for (const [key, value] of Object.entries(values)) {
        if (FLAGS[key] === undefined || typeof value !== FLAGS[key]) fault(`flags.quendrel.${key}: ${typeof value}`);
      }
    }
  }
  function checkWhisper(whisper) {
    if (!Array.isArray(whisper) || !whisper.every((id) => users.some((u) => u.id === id))) {
      fault(`whisper takes the ids of users, not ${JSON.stringify(whisper)}`);
    }
  }

  const chat = () => document.getElementById("chat-log");
  class ChatMessage {
    constructor(source) {
      this._source = source;
    }
    get id() { return this._source._id; }
    get content() { return this._source.content; }
    get whisper() { return [...this._source.whisper]; }
    get flags() { return structuredClone(this._source.flags); }
    get visible() {
      return this.whisper.length === 0 || this.whisper.includes(game.user.id) ||
        this._source.author === game.user.id;
    }
    getFlag(scope, key) {
      if (scope !== "quendrel") fault(`getFlag: scope ${scope}`);
      return this._source.flags?.[scope]?.[key];
    }
    async setFlag(scope, key, value) {
      checkFlags({ [scope]: { [key]: value } });
      this._source.flags[scope] = { ...this._source.flags[scope], [key]: value };
      save();
      queueMicrotask(() => render(this));
      return this;
    }
    async update(changes) {
      for (const key of Object.keys(changes)) if (key !== "whisper") fault(`update: ${key} is not changed by the module`);
      checkWhisper(changes.whisper);
      if (!game.user.isGM && this._source.author !== game.user.id) fault("only its author or a GM updates a message");
      this._source.whisper = [...changes.whisper];
      save();
      queueMicrotask(() => render(this));
      return this;
    }
    static async create(data) {
      const known = ["content", "speaker", "whisper", "flags"];
      for (const key of Object.keys(data)) if (!known.includes(key)) fault(`ChatMessage.create: ${key}`);
      if (typeof data.content !== "string") fault("content is a string of HTML");
      if (data.whisper !== undefined) checkWhisper(data.whisper);
      checkFlags(data.flags);
      const source = { _id: newId(), author: game.user.id, content: data.content,
        speaker: data.speaker ?? {}, whisper: [...(data.whisper ?? [])],
        flags: structuredClone(data.flags ?? {}), timestamp: Date.now() };
      world.messages.push(source);
      save();
      const message = new ChatMessage(source);
      messages.set(source._id, message);
      render(message);
      return message;
    }
  }
  const messages = new Map(world.messages.map((source) => [source._id, new ChatMessage(source)]));

  // A message as the chat log shows it to the user viewing: the posted HTML, then the
  // render hook; a message whispered to others is not shown.
  function render(message) {
    const old = chat().querySelector(`[data-message-id="${message.id}"]`);
    if (!message.visible) {
      old?.remove();
      return;
    }
    const li = document.createElement("li");
    li.className = "chat-message" + (message.whisper.length ? " whisper" : "");
    li.dataset.messageId = message.id;
    li.innerHTML = `<div class="message-content">${message.content}</div>`;
    Hooks.callAll("renderChatMessageHTML", message, li, {});
    if (old?.isConnected) old.replaceWith(li);
    else chat().append(li);
  }

  class JournalEntry {
    constructor(source) { Object.assign(this, source); }
    static async create(data) {
      if (typeof data.name !== "string" || data.name === "") fault("a journal entry needs a name");
      for (const page of data.pages ?? []) {
        if (page.type !== "text" || typeof page.text?.content !== "string" ||
            ![1, 2].includes(page.text.format)) fault("a text page: { type: 'text', text: { content, format } }");
      }
      const source = { _id: newId(), ...structuredClone(data) };
      world.journal.push(source);
      save();
      return new JournalEntry(source);
    }
  }

  // ApplicationV2: a frame with its title, drawn by _renderHTML and _replaceHTML, and
  // clicks on [data-action] sent to its actions.
  class ApplicationV2 {
    constructor(options = {}) {
      this.options = { ...options, window: { ...options.window }, actions: { ...options.actions } };
      this.element = null;
    }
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
        frame.querySelector("h1").textContent = this.options.window.title ?? "";
        frame.addEventListener("click", (event) => {
          const target = event.target.closest("[data-action]");
          if (target === null) return;
          const action = target.dataset.action;
          if (action === "close") return void this.close();
          const handler = this.options.actions[action];
          if (typeof handler !== "function") fault(`no action ${action}`);
          window.standin.pending.push(Promise.resolve(handler.call(this, event, target)));
        });
        document.getElementById("windows").append(frame);
        this.element = frame;
      }
      const result = await this._renderHTML({}, options);
      this._replaceHTML(result, this.element.querySelector(".window-content"), options);
      return this;
    }
    async _renderHTML() { return ""; }
    _replaceHTML() {}
    async close() {
      this.element?.remove();
      this.element = null;
    }
  }

  const notices = [];
  const note = (level) => (message) => {
    notices.push({ level, message });
    return { id: notices.length };
  };

  const collection = (map) => ({
    get contents() { return [...map.values()]; },
    get: (id) => map.get(id),
    filter: (fn) => [...map.values()].filter(fn),
    map: (fn) => [...map.values()].map(fn),
  });
  const game = {
    user: users[0],
    users: collection(new Map(users.map((u) => [u.id, u]))),
    messages: collection(messages),
    settings,
  };

  Object.assign(window, {
    Hooks, game, ChatMessage, JournalEntry,
    CONST: { JOURNAL_ENTRY_PAGE_FORMATS: { HTML: 1, MARKDOWN: 2 } },
    ui: { notifications: { info: note("info"), warn: note("warn"), error: note("error") } },
    foundry: {
      applications: { api: { ApplicationV2 } },
      utils: { getRoute: (path) => "/" + path.replace(/^\/+/, "") },
    },
    standin: {
      world, notices, faults: [], pending: [],
      // The world as another user sees it: the chat drawn again for them.
      viewAs(id) {
        game.user = users.find((u) => u.id === id);
        chat().replaceChildren();
        for (const message of messages.values()) render(message);
      },
      // Foundry's start: init, then ready, then the sidebar's roll tables drawn.
      async start() {
        await Hooks.callAll("init");
        await Hooks.callAll("setup");
        await Hooks.callAll("ready");
        for (const message of messages.values()) render(message);
        await Hooks.callAll("renderRollTableDirectory", {}, document.getElementById("tables"));
      },
      // Every action started by a click, finished.
      async settle() {
        while (window.standin.pending.length) await window.standin.pending.shift();
      },
    },
  });
})();
