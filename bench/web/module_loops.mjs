// The module's timed loops, the same in Node (module_bench.mjs) and in headless chromium
// (module_browser_bench.py): each rolls one seeded run of `count` encounters a way and
// gives the best of `rounds` in microseconds an encounter. What each way returns is
// summed, so that the JIT cannot leave out what it builds.

export const SELECTION = Object.freeze({ setting: "wealthy", street: "lesser", light: "night" });
export const SEED = 12;
const BATCH = 64;

// Each way: its name, and a function that rolls `count` encounters of the session.
const WAYS = [
  [
    "session.line()",
    (session, count) => {
      let sum = 0;
      for (let i = 0; i < count; ++i) sum += session.line(SELECTION).length;
      return sum;
    },
  ],
  [
    `session.lines(${BATCH}, ...)`,
    (session, count) => {
      let sum = 0;
      for (let i = 0; i < count; i += BATCH) {
        const lines = session.lines(Math.min(BATCH, count - i), SELECTION);
        for (let j = 0; j < lines.length; ++j) sum += lines[j].length;
      }
      return sum;
    },
    (session) => typeof session.lines === "function",
  ],
  [
    "session.roll()",
    (session, count) => {
      let sum = 0;
      for (let i = 0; i < count; ++i) sum += session.roll(SELECTION).lines.length;
      return sum;
    },
  ],
  [
    "JSON.stringify(roll())",
    (session, count) => {
      let sum = 0;
      for (let i = 0; i < count; ++i) sum += JSON.stringify(session.roll(SELECTION)).length;
      return sum;
    },
  ],
];

// `now()` in milliseconds. Gives [[name, microseconds an encounter], ...] for the ways the
// module has (a build before session.lines() skips it).
export function measure(quendrel, now, { count, rounds }) {
  const ways = WAYS.filter(([, , has]) => has === undefined || has(quendrel.session({})));
  const once = (roll) => {
    const session = quendrel.session({ seed: SEED });
    const start = now();
    const sum = roll(session, count);
    const time = ((now() - start) * 1e3) / count;
    session.free?.();
    return sum >= 0 ? time : 0;
  };
  for (const [, roll] of ways) once(roll); // warms the JIT up
  const best = ways.map(() => Infinity);
  // Round after round over every way, so that a busy moment of the machine falls on all.
  for (let round = 0; round < rounds; ++round) {
    ways.forEach(([, roll], i) => {
      best[i] = Math.min(best[i], once(roll));
    });
  }
  return ways.map(([name], i) => [name, best[i]]);
}
