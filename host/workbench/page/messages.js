"use strict";
// The page's messages: the line under the picture, which nothing else writes,
// and the last few said before it. What the user's action brought (a note, or
// a refusal or failure, which stands out) stays until the user dismisses it
// or a later action says something else; only what the page says of itself
// while it lasts (loading again, a server that does not answer) goes by
// itself, once that has passed.
const messagesKept = 10;

function statusLine() {
  const line = $("status"), dismiss = $("status-dismiss"), past = $("messages-past"), list = $("messages-list");
  const count = $("messages-count");
  // shown: the line's message; covered: the one a passing message of the page's own stands over, back once it passes.
  let shown = { text: "", kind: "note" }, covered = null;

  function show(message) {
    shown = message;
    // The same text again changes nothing, so that watchers see each message once.
    if (line.textContent !== message.text) line.textContent = message.text;
    line.className = message.text === "" ? "" : message.kind;
    dismiss.hidden = message.text === "" || message.kind === "passing";
  }

  function keep({ text, kind }) {
    if (text === "") return;
    const item = document.createElement("li");
    item.className = kind;
    item.textContent = `${new Date().toLocaleTimeString()} ${text}`;
    list.prepend(item);
    while (list.children.length > messagesKept) list.lastElementChild.remove();
    count.textContent = String(list.children.length);
    past.hidden = false;
  }

  function said(message) {
    covered = null;
    keep(message);
    show(message);
  }

  dismiss.addEventListener("click", () => said({ text: "", kind: "note" }));
  return {
    // What an action of the user's brought; "" where it brought nothing to say.
    say: (text) => said({ text, kind: "note" }),
    // A refusal or a failure.
    fail: (text) => said({ text, kind: "failure" }),
    // An action of the user's under way, until passed().
    awaiting: (text) => { covered = null; show({ text, kind: "passing" }); },
    // What the page says of itself while it lasts, over the message it covers until passed().
    trouble: (text) => {
      if (shown.kind !== "passing") covered = shown;
      show({ text, kind: "passing" });
    },
    passed: () => {
      if (shown.kind !== "passing") return;
      show(covered ?? { text: "", kind: "note" });
      covered = null;
    },
  };
}
