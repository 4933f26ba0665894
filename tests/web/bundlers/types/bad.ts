// What --strict refuses: each line marked "refused" must be an error, and no other line.
import { load, type Selection } from "quendrel";

const quendrel = await load();
const session = quendrel.session({ seed: 5 });
session.roll({ setting: "castle" }); // refused
session.roll({ street: "alley" }); // refused
session.roll({ light: "noon" }); // refused
session.roll({ setting: 4 }); // refused
session.roll({ settting: "town" }); // refused
session.roll("wealthy"); // refused
session.lines("8"); // refused
session.lines(8, { setting: "castle" }); // refused
const selection: Selection = { setting: "poor", kind: 7 }; // refused
quendrel.session(5); // refused
quendrel.session({ seed: 5, dice: [1] }); // refused
quendrel.session({ seed: 5, extra: true }); // refused
quendrel.session({ dice: [45, "6"] }); // refused
await load({ wasmURL: "quendrel.wasm", wasmBinary: new Uint8Array() }); // refused
const name: "Town Watch" = quendrel.kinds[0].name; // refused
session.choose(session.roll(), 0); // refused
quendrel.odds({ light: "noon" }); // refused
quendrel.tables(["table Alley: d2"]); // refused
quendrel.session({ seed: 5, tables: "table Alley: d2" }); // refused
console.log(selection, name);
