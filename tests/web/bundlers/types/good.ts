// What a program in TypeScript writes with the package, under --strict: it must compile.
import { load, QuendrelError, type Encounter, type Kind, type Odds, type Selection }
  from "quendrel";
import { load as loadInline } from "quendrel/inline";

const quendrel = await load();
const selections: Selection[] = [
  { setting: "town" },
  { setting: "Wealthy", street: "lesser", light: "night" },
  { setting: 2, street: 1, light: "2" },
  { kind: "Aristocrat" },
  { kind: "town watch" },
];
{
  using session = quendrel.session({ seed: 5 });
  for (const selection of selections) {
    const encounter: Encounter = session.roll(selection);
    const line: string = session.line(selection);
    const lines: string[] = session.lines(8, selection);
    console.log(encounter.lines.join("\n"), line, lines, encounter.kind, session.count);
  }
}
const scripted = quendrel.session({ dice: [45, 6, 1, 3] });
try {
  scripted.finish();
} catch (error) {
  if (error instanceof QuendrelError && error.code === "faces-left-over") console.log(error.value);
  if (error instanceof QuendrelError) console.log(error.lines?.length);
}
scripted.free();
{
  using shaping = quendrel.session({ seed: 5 });
  const rolled = shaping.roll({ kind: "Townsperson: Peasant" });
  const again: Encounter = shaping.again(rolled, 1);
  const chosen: Encounter = shaping.choose(again, 0, 1);
  try {
    shaping.again(chosen, 1);
  } catch (error) {
    if (error instanceof QuendrelError && error.code === "decides-nothing") console.log(error);
  }
  const odds: Odds = quendrel.odds({ setting: "poor", street: "lesser", light: "night" });
  console.log(chosen.reshapes, odds.rows.map((row) => `${row.kind} ${row.percent}`));
}
{
  try {
    using tables = quendrel.tables("table Alley: d2\n1-2 A rat.\n");
    using house = quendrel.session({ seed: 5, tables });
    const rolled: Encounter = house.roll({ kind: "Alley" });
    console.log(rolled.tables, tables.digest, tables.names, tables.odds().rows[0].house);
    console.log(house.tables?.text, quendrel.session({ dice: "1", tables: null }).tables);
  } catch (error) {
    if (error instanceof QuendrelError && error.code === "bad-tables") {
      for (const { line, column, code, message } of error.problems ?? []) {
        console.log(line + column, code, message);
      }
    }
  }
}
const kinds: readonly Kind[] = quendrel.kinds;
console.log(kinds.map((kind) => kind.heading), quendrel.memoryBytes, quendrel.session().seed);
await loadInline({ wasmURL: new URL("https://example.invalid/quendrel.wasm") });
await load({ wasmBinary: new Uint8Array() });
