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
  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    const workers = navigator.serviceWorker;
    // Another tab asked for the new version, or this one did.
    workers.addEventListener("controllerchange", () => (asked ? location.reload() : offer(null)));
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

  import("./app.js");
})();
