// What the page does before its module runs, and without it: it keeps the copy kept on
// this device up to date and starts the page. A classic script, so that it runs even
// where a module cannot.
"use strict";

(() => {
  const update = document.getElementById("update");

  // A new build has been fetched whole and waits: the game master says when to change,
  // since a page that changed under their feet could lose what they are typing.
  function offer(worker) {
    if (!navigator.serviceWorker.controller) return; // a first visit: nothing to replace
    update.hidden = false;
    update.querySelector("button").onclick = () => {
      asked = true;
      if (worker) worker.postMessage("take-over");
      else location.reload();
    };
  }

  let asked = false;
  // Looks for a new build, and keeps the copy on this device up to date.
  function keepUpToDate() {
    if ("serviceWorker" in navigator && location.protocol !== "file:") {
      const workers = navigator.serviceWorker;
      // This tab asked for the new version, or another did; on a first visit the worker
      // only takes the page on, and nothing is new.
      const replacing = workers.controller !== null;
      workers.addEventListener("controllerchange", () => {
        if (asked) location.reload();
        else if (replacing) offer(null);
      });
      workers
        .register("sw.js")
        .then((registration) => {
          // A navigation looks for a new build itself, so one may be installing already.
          const watch = (worker) =>
            worker?.addEventListener("statechange", () => {
              if (worker.state === "installed") offer(worker);
            });
          if (registration.waiting) offer(registration.waiting);
          watch(registration.installing);
          registration.addEventListener("updatefound", () => watch(registration.installing));
          // The browser looks for a new build on a navigation, but not on every one: ask on
          // every load, and when the game master comes back to a page left open for hours.
          let checked = Date.now();
          registration.update().catch(() => {});
          document.addEventListener("visibilitychange", () => {
            if (document.visibilityState !== "visible" || Date.now() - checked < 3600e3) return;
            checked = Date.now();
            registration.update().catch(() => {});
          });
        })
        .catch(() => {
          // Without it the page still works; it just needs the network next time.
        });
    }
  }

  // Starting the page: app.js says when it is ready; until then the message says that it
  // is loading, and if it cannot load, why, in the words of someone at the table.
  const message = document.getElementById("message");
  let refused = false;
  document.addEventListener("securitypolicyviolation", (event) => {
    if (/wasm/.test(event.blockedURI)) refused = true;
  });

  function fail(text, again = true) {
    document.documentElement.dataset.failed = "true";
    message.textContent = `${text} `;
    if (!again) return;
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = "Try again";
    // The browser may keep what failed for as long as the host lets it: fetch the page's
    // files anew first, which puts the fresh ones in its cache, then load again.
    button.addEventListener("click", async () => {
      // A copy kept under a policy that refuses it can never start: it goes, and the page
      // comes from the host again, under the policy the host sends now.
      if (refused && "serviceWorker" in navigator) {
        const registration = await navigator.serviceWorker.getRegistration();
        const scope = registration?.scope;
        await registration?.unregister();
        const names = await caches.keys();
        await Promise.all(
          names.filter((n) => n.startsWith(`quendrel ${scope} `)).map((n) => caches.delete(n)),
        );
      }
      const files = [location.href.split("#")[0], "app.js", "quendrel.mjs", "quendrel.wasm"];
      await Promise.allSettled(files.map((file) => fetch(file, { cache: "reload" })));
      location.reload();
    });
    message.append(button);
  }

  // What went wrong, found by asking again for what the page needs: the answer the page
  // got is the answer a fetch gets, through the same worker and cache.
  async function why(error) {
    if (typeof WebAssembly !== "object") {
      return (
        "This browser does not run WebAssembly (its security settings may turn it off), " +
        "and Quendrel's encounter tables need it. Allow it for this site, or open " +
        "Quendrel in another browser."
      );
    }
    if (refused || /Content.Security.Policy|wasm-eval/i.test(String(error))) {
      return (
        "This site's security rules (its Content Security Policy) do not let the page run " +
        "its encounter tables. Whoever hosts Quendrel must allow them: 'wasm-unsafe-eval' " +
        "in script-src."
      );
    }
    for (const file of ["app.js", "quendrel.mjs", "quendrel.wasm"]) {
      let response;
      try {
        response = await fetch(file, { cache: "no-cache" });
      } catch {
        return (
          `Quendrel could not fetch ${file}: the network or the server does not answer, ` +
          "and this device has not kept the file from an earlier visit. Connect to the " +
          "network, then try again."
        );
      }
      if (!response.ok) {
        return (
          "One of Quendrel's files did not arrive: the server answered " +
          `${response.status} ${response.statusText} for ${file}. ` +
          "The copy of Quendrel on this server is incomplete."
        );
      }
      if (file.endsWith(".wasm") && !WebAssembly.validate(await response.arrayBuffer())) {
        return (
          `Quendrel's encounter tables arrived damaged: ${file} is cut short or is not ` +
          "the right file. The copy of Quendrel on this server must be put there again."
        );
      }
    }
    const text = String(error?.message ?? error).slice(0, 200);
    return `Quendrel could not start in this browser: ${text}`;
  }

  // A returning game master sees the newest encounter of the evening at once, from the
  // copy glance.js keeps (the same names), before the module has loaded; app.js then puts
  // the evening as stored in its place, and keeps what was typed meanwhile. The copy is
  // drawn after a reload of the tab that wrote it, or once the page that wrote it went
  // away; else only while no tab uses the evening (its Web Lock, as keeper.js names it):
  // a tab that uses it may show another encounter, or change it, meanwhile.
  // Calls `then(drawn)` once it is known whether it is drawn.
  function glance(then) {
    const folder = new URL(".", location.href).pathname;
    let kept;
    let tab;
    try {
      kept = JSON.parse(localStorage.getItem(`quendrel glance ${folder}`));
      tab = sessionStorage.getItem("quendrel tab");
    } catch {
      return then(false); // storage refused, or a copy that is not one: the module shows it
    }
    if (typeof kept?.text !== "string" || typeof kept.where !== "string") return then(false);
    if (!Number.isSafeInteger(kept.number)) return then(false);
    const output = document.getElementById("output");
    const draw = () => {
      if (document.documentElement.dataset.ready || output.value !== "") return;
      output.defaultValue = kept.text; // app.js tells what was typed by what differs
      output.dataset.drawn = String(kept.number);
      document.getElementById("where").textContent = kept.where;
      output.style.height = "auto"; // as tall as what it holds, as app.js draws it
      output.style.height = `${output.scrollHeight + output.offsetHeight - output.clientHeight}px`;
    };
    if ((tab !== null && kept.tab === tab) || kept.open === false) {
      draw();
      return then(true);
    }
    if (!("locks" in navigator)) return then(false);
    navigator.locks
      .query()
      .then(({ held }) => {
        const free = !held.some(({ name }) => name === `quendrel ${folder}`);
        if (free) draw();
        then(free);
      })
      .catch(() => then(false));
  }

  if (location.protocol === "file:") {
    // A module cannot run from a file: browsers refuse it, before app.js could say so.
    fail(
      "Quendrel was opened as a file, and browsers run its encounter tables only from a " +
        "web address. Serve its folder (make web-serve, or python3 -m http.server in the " +
        "folder) and open the address that prints.",
      false,
    );
  } else {
    const start = () => {
      if (started) return;
      started = true;
      performance.mark("quendrel boot");
      // The wasm is compiled while app.js and the module load, not after them; app.js
      // takes the module compiled here (or, where this failed, loads it itself, and says
      // why that failed too). The preload in the page has its bytes on a first visit.
      const early = {};
      if (typeof WebAssembly === "object" && "compileStreaming" in WebAssembly) {
        early.wasm = WebAssembly.compileStreaming(
          fetch("quendrel.wasm", { credentials: "same-origin" }),
        );
        early.wasm.catch(() => {});
      }
      Object.defineProperty(window, "quendrelEarly", { value: Object.freeze(early) });
      keepUpToDate();
      import("./app.js").catch(async (error) => fail(await why(error)));
    };
    let started = false;
    // The kept encounter is painted first, and the module, its wasm and the look for a
    // new build come after, so that nothing stands before that frame. A hidden tab paints
    // no frame: it starts at once, or in a moment should it be hidden before the frame
    // (or the locks not answer).
    setTimeout(start, 1000);
    glance((drawn) => {
      if (drawn && document.visibilityState === "visible") {
        requestAnimationFrame(() => setTimeout(start));
      } else {
        start();
      }
    });
  }
})();
