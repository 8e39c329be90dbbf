"use strict";
// Why this load began, when files changed on disk; with the panel.cfg's
// unsaved edits kept aside, what to do with them, and then what became of
// them. What became of them, and a notice closed, are kept for the tab
// (sessionStorage), so that a page reloaded says neither again.
function noticeView({ elsewhere }) {
  const box = $("notice"), text = $("notice-text"), aside = $("aside"), close = $("notice-close");
  const closedKey = "gaugehost notice closed", settledKey = "gaugehost notice settled";
  let shown = null; // the state the notice is of
  // One notice of one load.
  const noticeOf = (state) => JSON.stringify([state.load, state.notice]);
  const stored = (key) => {
    try { return JSON.parse(sessionStorage.getItem(key)); } catch { return null; }
  };

  function show(state) {
    shown = state;
    const kept = state.edits_aside ?? 0;
    const settled = stored(settledKey);
    const message = settled && settled.notice === noticeOf(state) ? settled.message : null;
    text.textContent = message ?? state.notice ?? "";
    aside.hidden = kept === 0;
    close.hidden = kept !== 0;
    box.hidden = !state.notice || (kept === 0 && sessionStorage.getItem(closedKey) === noticeOf(state));
  }

  async function settle(apply) {
    const notice = noticeOf(shown);
    let message;
    elsewhere.sending();
    try {
      const answer = await api("/api/panel/aside", { apply });
      elsewhere.answered(answer);
      message = answer.message;
    } catch (error) {
      elsewhere.answered(null, error);
      message = error.message;
    }
    sessionStorage.setItem(settledKey, JSON.stringify({ notice, message }));
  }

  $("aside-apply").addEventListener("click", () => settle(true));
  $("aside-discard").addEventListener("click", () => settle(false));
  close.addEventListener("click", () => {
    sessionStorage.setItem(closedKey, noticeOf(shown));
    box.hidden = true;
  });
  return { show };
}
