// What the popover and the background page share: the channel the game master's
// encounters go out on, and how one received is checked before it is shown.
export const CHANNEL = "rodeo.quendrel/encounter";

/** The lines of an encounter as broadcast: a list of at most 64 texts of at most 2000
 * characters each, or null for anything else (it comes from another client). */
export function receivedLines(/** @type {unknown} */ data) {
  if (typeof data !== "object" || data === null) return null;
  const lines = /** @type {{ lines?: unknown }} */ (data).lines;
  if (!Array.isArray(lines) || lines.length === 0 || lines.length > 64) return null;
  if (!lines.every((line) => typeof line === "string" && line.length <= 2000)) return null;
  return /** @type {string[]} */ (lines);
}

/** A notification's text: the heading and the first paragraph, cut to fit. */
export function summary(/** @type {string[]} */ lines) {
  const [heading, ...rest] = lines;
  const first = rest.find((line) => line.trim() !== "") ?? "";
  const text = first ? `${heading}: ${first}` : heading;
  return text.length > 240 ? text.slice(0, 239) + "…" : text;
}
