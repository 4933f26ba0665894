// A program with neither `using` nor a top-level await: it must compile with no lib but
// its target's (es2022) and no skipLibCheck, as an ES module and as CommonJS, where it is
// also run. It prints the first encounter of seed 5, and whether a refused call threw a
// QuendrelError.
import { load, QuendrelError, type Encounter } from "quendrel";

async function main(): Promise<void> {
  const quendrel = await load();
  const session = quendrel.session({ seed: 5 });
  const encounter: Encounter = session.roll({ setting: "poor", street: "main", light: "day" });
  console.log(JSON.stringify(encounter));
  try {
    session.again(encounter, encounter.draws.length);
  } catch (error) {
    console.log(error instanceof QuendrelError && typeof error.code === "string");
  }
  session.free();
}

main();
