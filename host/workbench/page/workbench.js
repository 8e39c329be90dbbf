"use strict";
// The page shows what the server's frames produce; all gauge work is the
// server's. It asks for the frame after the one it shows, and the server
// answers as soon as that one is drawn: every frame is shown, each when it is
// ready (a click's in the next), and a slow server is never asked twice at
// once. A server that does not answer is asked again a frame's time later.
const period = 1000 / 18;
// The load of the module the page shows; while it asks for the next one, the load it asked to leave.
let shownLoad = null, reloadingFrom = null;

// A panel's window: the picker, and what is not shown and why.
function showPanel(state) {
  const picker = $("window");
  const key = JSON.stringify(state.windows);
  if (picker.dataset.windows !== key) {
    picker.dataset.windows = key;
    picker.replaceChildren();
    for (const window of state.windows) {
      const name = windowName(window.number);
      const title = window.title ? ` "${window.title}"` : "";
      picker.add(new Option(name + title + (window.visible ? "" : " (hidden at start)"), window.number));
    }
  }
  if (document.activeElement !== picker) picker.value = state.window;
  $("windows").hidden = false;
  const problems = $("problems");
  if (problems.dataset.shown !== JSON.stringify(state.problems)) {
    problems.dataset.shown = JSON.stringify(state.problems);
    problems.replaceChildren(...state.problems.map((problem) => Object.assign(document.createElement("li"), { textContent: problem })));
  }
  $("not-shown").hidden = state.problems.length === 0;
}

// Why this load began, when files changed on disk; with the panel.cfg's unsaved edits kept aside, what to do
// with them, and then what became of them.
let noticeClosed = null, asideSettled = null; // each for one load
function showNotice(state) {
  const aside = state.edits_aside ?? 0;
  const settled = asideSettled && asideSettled.load === state.load ? asideSettled.message : null;
  $("notice-text").textContent = settled ?? state.notice ?? "";
  $("aside").hidden = aside === 0;
  $("notice-close").hidden = aside !== 0;
  $("notice").hidden = !state.notice || (aside === 0 && noticeClosed === state.load);
}
async function settleAside(apply) {
  try {
    asideSettled = { load: shownLoad, message: (await api("/api/panel/aside", { apply })).message };
  } catch (error) {
    asideSettled = { load: shownLoad, message: error.message };
  }
}

async function showNextFrame() {
  try {
    const answeredBefore = editsAnswered;
    const { state, picture } = await api("/api/frame?after=" + shownDraw);
    // The draws of another load of the module: its picture afresh, whole.
    if (shownLoad !== null && state.load !== shownLoad && shownDraw !== 0) {
      shownDraw = 0;
      shownLoad = state.load;
      return;
    }
    $("module").textContent = state.panel !== undefined
      ? `${state.panel}, ${state.width} x ${state.height}, ${state.gauges.length} gauge${state.gauges.length === 1 ? "" : "s"}`
      : `${state.module}, version ${state.version ?? "none"}, gauge ${state.gauge ?? "none"}`;
    if (state.panel !== undefined) showPanel(state);
    else $("windows").hidden = true; // a lone gauge, or a panel that crashed
    const fault = state.fault || state.draw_error;
    // A crash's text says what happened itself: "...: the module crashed the host process (signal 11)".
    $("fault-text").textContent = !fault ? "" : state.crashed ? fault : "The module faulted: " + fault;
    $("fault").className = fault ? "shown" : "";
    $("stage").style.display = state.crashed ? "none" : "";
    if (state.crashed) $("variables").tBodies[0].replaceChildren();
    await showPicture(picture, state.frame);
    showBoxes(state.mouse_boxes);
    showVariables(state.variables);
    showEvents(state.key_events);
    showElements(state.gauges ? panelElements(state.gauges) : state.elements);
    showEditing(state, answeredBefore);
    showWindowSettings(state, answeredBefore);
    showNewPanel(state);
    showNotice(state);
    shownLoad = state.load;
    // Until the module's next load answers, the old one may still, or none.
    if (reloadingFrom === null || state.load !== reloadingFrom) {
      reloadingFrom = null;
      $("status").textContent = "";
    }
  } catch (error) {
    if (reloadingFrom === null) $("status").textContent = "The workbench does not answer: " + error.message;
    await new Promise((resume) => setTimeout(resume, period));
  }
}

$("window").addEventListener("change", async (event) => {
  try {
    await api("/api/window", { number: Number(event.target.value) });
    $("status").textContent = "";
  } catch (error) {
    $("status").textContent = error.message;
  }
  event.target.blur();
});
async function reload() {
  reloadingFrom = shownLoad;
  $("status").textContent = "loading the module again…";
  try {
    await api("/api/reload", {});
  } catch (error) {
    reloadingFrom = null;
    $("status").textContent = error.message;
  }
}
$("reload").addEventListener("click", reload);
$("aside-apply").addEventListener("click", () => settleAside(true));
$("aside-discard").addEventListener("click", () => settleAside(false));
$("notice-close").addEventListener("click", () => { noticeClosed = shownLoad; $("notice").hidden = true; });
$("reload-panel").addEventListener("click", reload);

(async () => {
  for (;;) await showNextFrame();
})();
