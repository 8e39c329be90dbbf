"use strict";
// Edit mode: a frame over each gauge of the shown window, in the picture's
// pixels; the panel.cfg's units are the window's, which the picture shows
// one to a pixel, so the only scale is the zoom. A drag moves the frames
// alone and sends one edit on drop: a place for one gauge, a batch of them
// for several, so that the file changes and is undone in one step. Edits go
// one at a time, in order; a state asked before an edit was answered shows
// the gauges where they were, so frames follow the state only when no edit
// is on its way.
let editMode = false, shownState = null, framesShown = "", dragging = null;
// The keys of the selected gauges, in the order they were selected.
let selection = new Set();
let editsSent = 0, editsAnswered = 0, editQueue = Promise.resolve();

function showEditState(answer) {
  $("undo").disabled = !answer.can_undo;
  $("redo").disabled = !answer.can_redo;
  $("edit-state").textContent = answer.unsaved ? "unsaved changes" : "saved";
}

// Sends one edit after those before it; its answer, or null with the reason shown.
function edit(action, body) {
  ++editsSent;
  const done = editQueue.then(async () => {
    try {
      const answer = await api("/api/panel/" + action, body);
      showEditState(answer);
      $("status").textContent = answer.message;
      return answer;
    } catch (error) {
      $("status").textContent = error.message;
      if (action === "save" && error.status === 409) {
        $("conflict-text").textContent = error.message + " ";
        $("conflict").hidden = false;
      }
      return null;
    } finally {
      ++editsAnswered;
      framesShown = ""; // drawn afresh from the next state, wherever the edit left them
    }
  });
  editQueue = done;
  return done;
}

function placement(key) { return shownState.gauges.find((gauge) => gauge.key === key); }

// New places for gauges of the shown window, [{gauge, x, y, ...}], as one
// edit. Their frames go there at once, so that what comes next (a held
// key's next step, another line-up, a copy) starts from where this puts
// them, not from the state before it.
function sendPlaces(places) {
  for (const { gauge, x, y, width, height, parameter } of places) {
    const frame = frameOf(gauge);
    if (!frame) continue;
    const rect = rectOf(frame);
    putFrame(frame, { x, y, width: width ?? rect.width, height: height ?? rect.height });
    if (parameter !== undefined) frame.dataset.parameter = parameter ?? "";
  }
  const window = shownState.window;
  if (places.length === 1) return edit("place", { window, ...places[0] });
  return edit("batch", { edits: places.map((place) => ({ edit: "place", window, ...place })) });
}

function frameOf(key) { return $("frames").querySelector(`.frame[data-gauge="${key}"]`); }

function putFrame(frame, rect) {
  Object.assign(frame.style, { left: rect.x * zoom + "px", top: rect.y * zoom + "px",
    width: rect.width * zoom + "px", height: rect.height * zoom + "px" });
  Object.assign(frame.dataset, { x: rect.x, y: rect.y, width: rect.width, height: rect.height });
}

function rectOf(frame) {
  return { x: Number(frame.dataset.x), y: Number(frame.dataset.y), width: Number(frame.dataset.width),
    height: Number(frame.dataset.height) };
}

function showFrames(force) {
  if (!shownState || dragging || editsSent !== editsAnswered) return;
  const key = JSON.stringify([shownState.window, shownState.gauges.map((g) => [g.key, g.name, g.x, g.y, g.width, g.height, g.parameter]), zoom]);
  if (key === framesShown && !force) return;
  framesShown = key;
  const layer = $("frames");
  layer.replaceChildren();
  for (const gauge of shownState.gauges) {
    const frame = document.createElement("div");
    frame.className = "frame";
    frame.dataset.gauge = gauge.key;
    frame.title = `${gauge.key}=${gauge.name}, ${gauge.x}, ${gauge.y}, ${gauge.width} x ${gauge.height}`;
    putFrame(frame, gauge);
    frame.dataset.parameter = gauge.parameter ?? "";
    const handle = document.createElement("div");
    handle.className = "handle";
    frame.appendChild(handle);
    layer.appendChild(frame);
  }
  select([...selection].filter((key) => placement(key)));
}

function select(keys) {
  selection = new Set(keys);
  for (const frame of $("frames").children) frame.classList.toggle("selected", selection.has(frame.dataset.gauge));
  $("remove").disabled = selection.size === 0;
  for (const button of $("arrange").querySelectorAll("[data-align]")) button.disabled = selection.size < 2;
  for (const button of $("arrange").querySelectorAll("[data-distribute]")) button.disabled = selection.size < 3;
  $("copy").disabled = $("duplicate").disabled = selection.size === 0;
  showFields();
}

// `answeredBefore`: the edits answered when the state was asked for.
function showEditing(state, answeredBefore) {
  if (shownState && shownState.window !== state.window) select([]); // another window's gauges have the same keys
  shownState = state.panel !== undefined ? state : null;
  $("edit-bar").hidden = !state.editing;
  if (!state.editing && editMode) setEditMode(false);
  if (answeredBefore === editsAnswered) showFrames(false);
}

function setEditMode(on) {
  editMode = on;
  $("edit-mode").checked = on;
  $("stage").classList.toggle("editing", on);
  $("edit-tools").hidden = !on;
  $("catalog").hidden = !on;
  if (on && !catalogAsked) showCatalog();
  if (!on) { select([]); pick(null); }
  showFrames(true);
}

const undo = () => edit("undo", {});
const redo = () => edit("redo", {});
async function removeSelected() {
  if (selection.size === 0) return;
  const window = shownState.window, gauges = [...selection];
  select([]);
  if (gauges.length === 1) await edit("remove", { window, gauge: gauges[0] });
  else await edit("batch", { edits: gauges.map((gauge) => ({ edit: "remove", window, gauge })) });
}
async function save(overwrite) {
  $("conflict").hidden = true;
  await edit("save", overwrite ? { overwrite: true } : {});
}

$("edit-mode").addEventListener("change", (event) => { setEditMode(event.target.checked); event.target.blur(); });
$("undo").addEventListener("click", undo);
$("redo").addEventListener("click", redo);
$("remove").addEventListener("click", removeSelected);
$("save").addEventListener("click", () => save(false));
$("conflict-overwrite").addEventListener("click", () => save(true));
$("conflict-reload").addEventListener("click", () => { $("conflict").hidden = true; reload(); });
