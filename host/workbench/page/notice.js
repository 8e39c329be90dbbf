"use strict";
// Why this load began, when files changed on disk; with the panel.cfg's
// unsaved edits kept aside, what to do with them, and then what became of them.
function noticeView({ loads }) {
  const box = $("notice"), text = $("notice-text"), aside = $("aside"), close = $("notice-close");
  let closedFor = null, settled = null; // each for one load

  function show(state) {
    const kept = state.edits_aside ?? 0;
    const message = settled && settled.load === state.load ? settled.message : null;
    text.textContent = message ?? state.notice ?? "";
    aside.hidden = kept === 0;
    close.hidden = kept !== 0;
    box.hidden = !state.notice || (kept === 0 && closedFor === state.load);
  }

  async function settle(apply) {
    try {
      settled = { load: loads.shown(), message: (await api("/api/panel/aside", { apply })).message };
    } catch (error) {
      settled = { load: loads.shown(), message: error.message };
    }
  }

  $("aside-apply").addEventListener("click", () => settle(true));
  $("aside-discard").addEventListener("click", () => settle(false));
  close.addEventListener("click", () => { closedFor = loads.shown(); box.hidden = true; });
  return { show };
}
