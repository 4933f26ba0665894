// The lint of the project's JavaScript: ESLint's recommended rules, with the globals of
// where each file runs. Run from the repository's root: make lint-js.
import js from "@eslint/js";
import globals from "globals";

export default [
  {
    ignores: ["**/node_modules/**", "build*/**", "tests/web/bundlers/**", "integrations/**"],
  },
  js.configs.recommended,
  {
    files: ["**/*.js", "**/*.mjs"],
    languageOptions: { ecmaVersion: 2024, sourceType: "module" },
    rules: {
      // A caught error that is not used is the usual form of "this failure is expected".
      // Keys left out of an object by a rest pattern are meant to be unused.
      "no-unused-vars": ["error", { caughtErrors: "none", ignoreRestSiblings: true }],
    },
  },
  // The page and its workers, in the browser.
  {
    files: ["web/site/**/*.js"],
    languageOptions: { globals: { ...globals.browser, ...globals.serviceworker } },
  },
  {
    files: ["web/site/boot.js", "web/site/sw.js"],
    languageOptions: { sourceType: "script" },
  },
  // The module's API and its entries are appended to the emscripten glue, which defines
  // createEngine; each entry calls the API's start(). They run in browsers and in Node.
  {
    files: ["web/api.js", "web/entries/*.js"],
    languageOptions: {
      globals: { ...globals.browser, ...globals.node, createEngine: "readonly", start: "readonly" },
    },
    rules: {
      "no-unused-vars": [
        "error",
        { caughtErrors: "none", ignoreRestSiblings: true, varsIgnorePattern: "^(start|load)$" },
      ],
    },
  },
  // The build's scripts and the tests, in Node.
  {
    files: ["web/*.mjs", "tests/web/*.mjs", "web/tooling/*.mjs"],
    languageOptions: { globals: globals.node },
  },
];
