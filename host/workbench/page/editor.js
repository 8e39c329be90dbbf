"use strict";
// Edit mode: a frame over each gauge of the shown window, in the picture's
// pixels; the panel.cfg's units are the window's, which the picture shows
// one to a pixel, so the only scale is the zoom. A drag moves the frame
// alone and sends one place on drop. Edits go one at a time, in order; a
// state asked before an edit was answered shows the gauges where they were,
// so frames follow the state only when no edit is on its way.
let editMode = false, shownState = null, framesShown = "", selected = null, dragging = null;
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
  const key = JSON.stringify([shownState.window, shownState.gauges.map((g) => [g.key, g.name, g.x, g.y, g.width, g.height]), zoom]);
  if (key === framesShown && !force) return;
  framesShown = key;
  const layer = $("frames");
  layer.replaceChildren();
  for (const gauge of shownState.gauges) {
    const frame = document.createElement("div");
    frame.className = "frame" + (gauge.key === selected ? " selected" : "");
    frame.dataset.gauge = gauge.key;
    frame.title = `${gauge.key}=${gauge.name}, ${gauge.x}, ${gauge.y}, ${gauge.width} x ${gauge.height}`;
    putFrame(frame, gauge);
    const handle = document.createElement("div");
    handle.className = "handle";
    frame.appendChild(handle);
    layer.appendChild(frame);
  }
  if (selected && !placement(selected)) select(null);
}

function select(key) {
  selected = key;
  for (const frame of $("frames").children) frame.classList.toggle("selected", frame.dataset.gauge === key);
  $("remove").disabled = key === null;
}

// `answeredBefore`: the edits answered when the state was asked for.
function showEditing(state, answeredBefore) {
  if (shownState && shownState.window !== state.window) select(null); // another window's gauges have the same keys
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
  if (!on) { select(null); pick(null); }
  showFrames(true);
}


$("frames").addEventListener("pointerdown", async (event) => {
  if (event.button !== 0) return;
  event.preventDefault();
  if (picked) {
    const at = unitsAt(event), name = picked;
    pick(null);
    const answer = await edit("add", { window: shownState.window, name, x: at.x, y: at.y });
    if (answer) select(answer.gauge);
    return;
  }
  const frame = event.target.closest(".frame");
  if (!frame) { select(null); return; }
  select(frame.dataset.gauge);
  dragging = { frame, resize: event.target.classList.contains("handle"), start: rectOf(frame),
    x: event.clientX, y: event.clientY, moved: false };
  frame.setPointerCapture(event.pointerId);
});

$("frames").addEventListener("pointermove", (event) => {
  if (!dragging) return;
  const { frame, start } = dragging;
  const dx = Math.round((event.clientX - dragging.x) / zoom), dy = Math.round((event.clientY - dragging.y) / zoom);
  if (dx === 0 && dy === 0 && !dragging.moved) return;
  dragging.moved = true;
  if (!dragging.resize) return putFrame(frame, { ...start, x: start.x + dx, y: start.y + dy });
  const width = Math.max(1, start.width + dx);
  // Shift sets the height apart; else it follows the width, in the gauge's proportions.
  const height = event.shiftKey ? Math.max(1, start.height + dy) : Math.max(1, Math.round(width * start.height / start.width));
  putFrame(frame, { ...start, width, height });
});

async function drop(event) {
  if (!dragging) return;
  const { frame, resize, moved } = dragging;
  dragging = null;
  if (frame.hasPointerCapture(event.pointerId)) frame.releasePointerCapture(event.pointerId);
  if (!moved) return;
  const rect = rectOf(frame);
  const body = { window: shownState.window, gauge: frame.dataset.gauge, x: rect.x, y: rect.y };
  if (resize) Object.assign(body, { width: rect.width, height: rect.height });
  await edit("place", body);
}
$("frames").addEventListener("pointerup", drop);
$("frames").addEventListener("pointercancel", drop);

const arrows = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
document.addEventListener("keydown", async (event) => {
  if (!editMode || dragging || event.target.closest("input:not([type=checkbox]), select, textarea")) return;
  const ctrl = event.ctrlKey || event.metaKey;
  if (ctrl && (event.key === "z" || event.key === "Z") && !event.shiftKey) { event.preventDefault(); return undo(); }
  if (ctrl && (event.key === "y" || event.key === "Y" || ((event.key === "z" || event.key === "Z") && event.shiftKey))) {
    event.preventDefault();
    return redo();
  }
  if (!selected || ctrl) return;
  if (event.key === "Delete") { event.preventDefault(); return removeSelected(); }
  const step = arrows[event.key];
  if (!step) return;
  event.preventDefault();
  const frame = frameOf(selected);
  if (!frame) return;
  const by = event.shiftKey ? 10 : 1;
  const rect = rectOf(frame);
  // The frame moves at once, so that a held key's next step starts from where this one put it.
  putFrame(frame, { ...rect, x: rect.x + step[0] * by, y: rect.y + step[1] * by });
  await edit("place", { window: shownState.window, gauge: selected, x: rect.x + step[0] * by, y: rect.y + step[1] * by });
});

const undo = () => edit("undo", {});
const redo = () => edit("redo", {});
async function removeSelected() {
  if (!selected) return;
  const gauge = selected;
  select(null);
  await edit("remove", { window: shownState.window, gauge });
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
