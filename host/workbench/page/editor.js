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
// How near, in screen pixels, a moving frame's edge or centre must come to a line to snap to it.
const snapReach = 4;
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

// New places for gauges of the shown window, [{gauge, x, y, ...}], as one edit.
function sendPlaces(places) {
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


$("frames").addEventListener("pointerdown", async (event) => {
  if (event.button !== 0) return;
  event.preventDefault();
  if (picked) {
    const at = unitsAt(event), name = picked;
    pick(null);
    const answer = await edit("add", { window: shownState.window, name, x: at.x, y: at.y });
    if (answer) select([answer.gauge]);
    return;
  }
  const frame = event.target.closest(".frame");
  if (!frame) return startBand(event);
  const key = frame.dataset.gauge;
  if (event.shiftKey) {
    select(selection.has(key) ? [...selection].filter((each) => each !== key) : [...selection, key]);
    return;
  }
  const resize = event.target.classList.contains("handle");
  if (resize || !selection.has(key)) select([key]);
  const moving = [...selection].map(frameOf).filter(Boolean);
  const staying = [...$("frames").children].filter((each) => !selection.has(each.dataset.gauge)).map(rectOf);
  dragging = { frame, resize, moving: moving.map((each) => ({ frame: each, start: rectOf(each) })),
    targets: snapTargets(shownState, staying), x: event.clientX, y: event.clientY, moved: false };
  frame.setPointerCapture(event.pointerId);
});

// A band dragged over the window from where no gauge is selects the gauges it
// touches; with Shift, those beside the ones selected already.
function startBand(event) {
  const from = unitsAt(event);
  const band = document.createElement("div");
  band.id = "band";
  $("guides").appendChild(band);
  dragging = { band, from, kept: event.shiftKey ? [...selection] : [], moved: false };
  if (!event.shiftKey) select([]);
  $("frames").setPointerCapture(event.pointerId);
}

function bandMoved(event) {
  const { band, from, kept } = dragging;
  const to = unitsAt(event);
  const rect = { x: Math.min(from.x, to.x), y: Math.min(from.y, to.y), width: Math.abs(to.x - from.x),
    height: Math.abs(to.y - from.y) };
  dragging.moved = true;
  putFrame(band, rect);
  const touched = [...$("frames").children].filter((frame) => {
    const r = rectOf(frame);
    return r.x <= rect.x + rect.width && rect.x <= r.x + r.width && r.y <= rect.y + rect.height && rect.y <= r.y + r.height;
  }).map((frame) => frame.dataset.gauge);
  select([...new Set([...kept, ...touched])]);
}

// Where the snap lines met are, drawn over the window while a move snaps.
function showGuides(guides) {
  $("guides").querySelectorAll(".guide").forEach((guide) => guide.remove());
  for (const guide of guides) {
    const line = document.createElement("div");
    line.className = "guide " + (guide.x !== undefined ? "upright" : "level");
    if (guide.x !== undefined) line.style.left = guide.x * zoom + "px";
    else line.style.top = guide.y * zoom + "px";
    $("guides").appendChild(line);
  }
}

$("frames").addEventListener("pointermove", (event) => {
  if (!dragging) return;
  if (dragging.band) return bandMoved(event);
  const dx = Math.round((event.clientX - dragging.x) / zoom), dy = Math.round((event.clientY - dragging.y) / zoom);
  if (dx === 0 && dy === 0 && !dragging.moved) return;
  dragging.moved = true;
  if (!dragging.resize) {
    const moved = bounds(dragging.moving.map(({ start }) => start));
    moved.x += dx;
    moved.y += dy;
    // Alt held: placed where the pointer puts them, to the unit.
    const snap = event.altKey ? { dx: 0, dy: 0, guides: [] } : snapped(moved, dragging.targets, snapReach / zoom);
    showGuides(snap.guides);
    for (const { frame, start } of dragging.moving) {
      putFrame(frame, { ...start, x: start.x + dx + snap.dx, y: start.y + dy + snap.dy });
    }
    return;
  }
  const { frame, moving: [{ start }] } = dragging;
  const width = Math.max(1, start.width + dx);
  // Shift sets the height apart; else it follows the width, in the gauge's proportions.
  const height = event.shiftKey ? Math.max(1, start.height + dy) : Math.max(1, Math.round(width * start.height / start.width));
  putFrame(frame, { ...start, width, height });
});

async function drop(event) {
  if (!dragging) return;
  const { frame, band, resize, moving, moved } = dragging;
  dragging = null;
  const holder = band ? $("frames") : frame;
  if (holder.hasPointerCapture(event.pointerId)) holder.releasePointerCapture(event.pointerId);
  showGuides([]);
  if (band) return band.remove();
  if (!moved) return;
  await sendPlaces(moving.map(({ frame: each }) => {
    const rect = rectOf(each);
    const place = { gauge: each.dataset.gauge, x: rect.x, y: rect.y };
    return resize ? { ...place, width: rect.width, height: rect.height } : place;
  }));
}
$("frames").addEventListener("pointerup", drop);
$("frames").addEventListener("pointercancel", drop);

const arrows = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
// Keys with Ctrl (or Cmd) held, by the key's letter.
const commandKeys = { z: (event) => (event.shiftKey ? redo() : undo()), y: () => redo(), a: () => selectAll(),
  c: () => copySelected(), v: () => paste(), d: () => duplicateSelected() };
document.addEventListener("keydown", async (event) => {
  if (!editMode || dragging || event.target.closest("input:not([type=checkbox]), select, textarea")) return;
  const ctrl = event.ctrlKey || event.metaKey;
  const command = ctrl && !event.altKey ? commandKeys[event.key.toLowerCase()] : undefined;
  if (command) { event.preventDefault(); return command(event); }
  if (selection.size === 0 || ctrl) return;
  if (event.key === "Delete") { event.preventDefault(); return removeSelected(); }
  if (event.key === "Escape") return select([]);
  const step = arrows[event.key];
  if (!step) return;
  event.preventDefault();
  const by = event.shiftKey ? 10 : 1;
  const places = [];
  for (const frame of [...selection].map(frameOf).filter(Boolean)) {
    const rect = rectOf(frame);
    const x = rect.x + step[0] * by, y = rect.y + step[1] * by;
    // The frame moves at once, so that a held key's next step starts from where this one put it.
    putFrame(frame, { ...rect, x, y });
    places.push({ gauge: frame.dataset.gauge, x, y });
  }
  await sendPlaces(places);
});

function selectAll() { select(shownState.gauges.map((gauge) => gauge.key)); }

// The selected gauges lined up along the edge or centre line `side` (see alignments), or spread
// evenly along `axis`; those that do not move take no edit.
async function arrange(moved) {
  const rects = [...selection].map(frameOf).filter(Boolean).map((frame) => ({ key: frame.dataset.gauge, ...rectOf(frame) }));
  const places = moved(rects).filter((rect) => {
    const before = rects.find((r) => r.key === rect.key);
    return rect.x !== before.x || rect.y !== before.y;
  }).map(({ key, x, y }) => ({ gauge: key, x, y }));
  if (places.length > 0) await sendPlaces(places);
}
for (const button of $("arrange").querySelectorAll("[data-align]")) {
  button.addEventListener("click", () => arrange(alignments[button.dataset.align]));
}
for (const button of $("arrange").querySelectorAll("[data-distribute]")) {
  button.addEventListener("click", () => arrange((rects) => distributed(rects, button.dataset.distribute)));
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
