// Runs in every player's room while the extension is on: an encounter the game master
// shows to the players comes up as a notification, whether or not a popover is open.
import OBR from "@owlbear-rodeo/sdk";
import { CHANNEL, receivedLines, summary } from "./shared.js";

OBR.onReady(() => {
  OBR.broadcast.onMessage(CHANNEL, (event) => {
    const lines = receivedLines(event.data);
    if (lines !== null) void OBR.notification.show(summary(lines), "INFO");
  });
});
