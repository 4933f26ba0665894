// A stand-in of @owlbear-rodeo/sdk for the extension's tests in headless chromium: the
// calls the extension makes, each recorded in window.obr.calls, typed against the SDK's
// own declarations (tsc checks this file with them), and the room's side driven by the
// test: the player's role (?role=PLAYER), a broadcast arriving from another client
// (window.obr.receive), an extension opened outside Owlbear Rodeo (?available=0).
/** @typedef {typeof import("@owlbear-rodeo/sdk").default} OBR */

const query = new URLSearchParams(location.search);
/** @type {{ api: string, args: unknown[] }[]} */
const calls = [];
/** @type {Map<string, ((event: { data: unknown, connectionId: string }) => void)[]>} */
const listeners = new Map();
const record = (/** @type {string} */ api, /** @type {unknown[]} */ args) => {
  calls.push({ api, args: structuredClone(args) });
};
const LAYERS = ["MAP", "GRID", "DRAWING", "PROP", "MOUNT", "CHARACTER", "ATTACHMENT", "NOTE",
  "TEXT", "RULER", "FOG", "POINTER", "POST_PROCESS", "CONTROL", "POPOVER"];

/** @type {Pick<OBR["broadcast"], "sendMessage" | "onMessage">} */
const broadcast = {
  async sendMessage(channel, data, options) {
    // The SDK refuses messages over 16 kB; so does the stand-in.
    if (JSON.stringify(data).length > 16000) throw new Error("broadcast: the message is over 16 kB");
    record("broadcast.sendMessage", [channel, data, options]);
  },
  onMessage(channel, callback) {
    record("broadcast.onMessage", [channel]);
    listeners.set(channel, [...(listeners.get(channel) ?? []), callback]);
    return () => {};
  },
};

/** @type {Pick<OBR["notification"], "show">} */
const notification = {
  async show(message, variant) {
    record("notification.show", [message, variant]);
    return String(calls.length);
  },
};

/** @type {Pick<OBR["player"], "getRole">} */
const player = {
  async getRole() {
    record("player.getRole", []);
    return query.get("role") === "PLAYER" ? "PLAYER" : "GM";
  },
};

/** A viewport 800 x 600 whose centre is the scene's point (1000, 500). */
/** @type {Pick<OBR["viewport"], "getWidth" | "getHeight" | "inverseTransformPoint">} */
const viewport = {
  async getWidth() { return 800; },
  async getHeight() { return 600; },
  async inverseTransformPoint(point) { return { x: point.x + 600, y: point.y + 200 }; },
};

/** @type {Pick<OBR["scene"]["items"], "addItems">} */
const items = {
  async addItems(added) {
    for (const item of added) {
      const text = /** @type {import("@owlbear-rodeo/sdk").Text} */ (item);
      if (text.type !== "TEXT" || typeof text.text?.plainText !== "string" ||
          typeof item.position?.x !== "number" || !LAYERS.includes(item.layer)) {
        throw new Error(`scene.items.addItems: not an item the SDK builds: ${JSON.stringify(item)}`);
      }
    }
    record("scene.items.addItems", [added]);
  },
};

/** A text item as the SDK's builder makes it, its setters recorded in the item. */
/** @type {typeof import("@owlbear-rodeo/sdk").buildText} */
export const buildText = () => {
  /** @type {Record<string, any>} */
  const item = { id: crypto.randomUUID(), type: "TEXT", name: "Text", visible: true,
    locked: false, position: { x: 0, y: 0 }, rotation: 0, scale: { x: 1, y: 1 },
    metadata: {}, layer: "TEXT",
    text: { type: "PLAIN", plainText: "", width: "AUTO", height: "AUTO", style: {} } };
  const own = ["name", "position", "layer", "locked", "visible", "rotation", "scale"];
  const textKeys = ["plainText", "width", "height"];
  /** @type {any} */
  const builder = new Proxy({}, {
    get(_, key) {
      if (key === "build") return () => structuredClone(item);
      return (/** @type {unknown} */ value) => {
        if (own.includes(String(key))) item[String(key)] = value;
        else if (textKeys.includes(String(key))) item.text[String(key)] = value;
        else if (key === "textType") item.text.type = value;
        else item.text.style[String(key)] = value;
        return builder;
      };
    },
  });
  return builder;
};

const OBR = /** @type {OBR} */ (/** @type {unknown} */ ({
  isAvailable: query.get("available") !== "0",
  onReady(/** @type {() => void} */ callback) {
    setTimeout(callback, 0);
  },
  broadcast, notification, player, viewport, scene: { items },
}));

Object.assign(window, {
  obr: {
    calls,
    // A broadcast from another client of the room.
    receive(/** @type {string} */ channel, /** @type {unknown} */ data) {
      for (const callback of listeners.get(channel) ?? []) callback({ data, connectionId: "other" });
    },
  },
});

export default OBR;
