// Where the web tests find what they test: the repository, the native roller they are
// held against and the web build (QUENDREL_ROLL and QUENDREL_WEB, as `make web-test` sets
// them), and the 24 selections in the roller's order.
import { resolve } from "node:path";

export const root = resolve(import.meta.dirname ?? new URL(".", import.meta.url).pathname, "../..");
export const roller = resolve(root, process.env.QUENDREL_ROLL ?? "build/cli/quendrel-roll");
export const web = resolve(root, process.env.QUENDREL_WEB ?? "build-web");

export const selections = [];
for (const setting of ["town", "poor", "merchant", "wealthy"]) {
  for (const street of ["main", "lesser"]) {
    for (const light of ["day", "evening", "night"]) selections.push({ setting, street, light });
  }
}
