"use strict";
// Edit mode: a frame over each gauge of the shown window, in the picture's
// pixels; the panel.cfg's units are the window's, which the picture shows
// one to a pixel, so the only scale is the zoom. A drag moves the frames
// alone and sends one edit on drop: a place for one gauge, a batch of them
// for several, so that the file changes and is undone in one step. Edits go
// one at a time, in order; a state asked before an edit was answered shows
// the gauges where they were, so frames follow the state only when no edit
// is on its way.
function editorView({ status, stage, catalog, loads, elsewhere }) {
  const bar = $("edit-bar"), modeBox = $("edit-mode"), tools = $("edit-tools"), catalogBox = $("catalog");
  const layer = $("frames"), arrangeBar = $("arrange"), state = $("edit-state");
  const undoButton = $("undo"), redoButton = $("redo"), removeButton = $("remove");
  const copyButton = $("copy"), duplicateButton = $("duplicate");
  const conflict = $("conflict"), conflictText = $("conflict-text");
  const lineUps = arrangeBar.querySelectorAll("[data-align]"), spreads = arrangeBar.querySelectorAll("[data-distribute]");
  // shown: the panel state the frames follow; held: a drag has the frames; unsaved: as the server last said;
  // wanted: edit mode is to come on with the next panel shown (a new panel, started from the page).
  let editing = false, shown = null, framesKey = "", held = false, unsaved = false, wanted = false;
  // The largest request body the server takes, as its state says.
  let requestLimit = Infinity;
  // The keys of the selected gauges, in the order they were selected.
  let selection = new Set();
  let editsSent = 0, editsAnswered = 0, queue = Promise.resolve();
  const selected = [];

  // From an edit's answer, and from every state asked once the edits sent were answered.
  function showEditState(answer) {
    undoButton.disabled = !answer.can_undo;
    redoButton.disabled = !answer.can_redo;
    unsaved = answer.unsaved;
    const said = unsaved ? "unsaved changes" : "saved";
    if (state.textContent !== said) state.textContent = said;
  }

  // An edit the server would refuse for its size, said here instead of sent; the frames go back to the state's.
  function tooLarge(body) {
    const size = new TextEncoder().encode(JSON.stringify(body)).length;
    if (size <= requestLimit) return false;
    const what = body.edits ? `${body.edits.length} gauges in one edit are` : "this edit is";
    status.fail(`Not sent: ${what} ${Math.ceil(size / 1024)} KiB, more than the ${Math.floor(requestLimit / 1024)} KiB ` +
      "the workbench takes in one request; do it in smaller parts.");
    framesKey = "";
    showFrames(true);
    return true;
  }

  // Sends one edit after those before it; its answer, or null with the reason shown.
  function edit(action, body) {
    if (tooLarge(body)) return Promise.resolve(null);
    ++editsSent;
    elsewhere.sending();
    const done = queue.then(async () => {
      try {
        const answer = await api("/api/panel/" + action, body);
        elsewhere.answered(answer);
        showEditState(answer);
        status.say(answer.message);
        return answer;
      } catch (error) {
        elsewhere.answered(null, error);
        // A save that failed must not pass for one that was made.
        status.fail(action === "save" ? "The panel.cfg is not saved: " + error.message : error.message);
        if (action === "save" && error.status === 409) {
          conflictText.textContent = error.message + " ";
          conflict.hidden = false;
        }
        return null;
      } finally {
        ++editsAnswered;
        framesKey = ""; // drawn afresh from the next state, wherever the edit left them
      }
    });
    queue = done;
    return done;
  }

  const placement = (key) => shown.gauges.find((gauge) => gauge.key === key);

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
    const window = shown.window;
    if (places.length === 1) return edit("place", { window, ...places[0] });
    return edit("batch", { edits: places.map((place) => ({ edit: "place", window, ...place })) });
  }

  const frameOf = (key) => layer.querySelector(`.frame[data-gauge="${key}"]`);
  const frames = () => [...layer.children];

  function putFrame(frame, rect) {
    const zoom = stage.zoom();
    Object.assign(frame.style, { left: rect.x * zoom + "px", top: rect.y * zoom + "px",
      width: rect.width * zoom + "px", height: rect.height * zoom + "px" });
    Object.assign(frame.dataset, { x: rect.x, y: rect.y, width: rect.width, height: rect.height });
  }

  function showFrames(force) {
    if (!shown || held || editsSent !== editsAnswered) return;
    const key = JSON.stringify([shown.window, shown.gauges.map((g) => [g.key, g.name, g.x, g.y, g.width, g.height, g.parameter]), stage.zoom()]);
    if (key === framesKey && !force) return;
    framesKey = key;
    layer.replaceChildren();
    for (const gauge of shown.gauges) {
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
    for (const frame of layer.children) frame.classList.toggle("selected", selection.has(frame.dataset.gauge));
    removeButton.disabled = selection.size === 0;
    for (const button of lineUps) button.disabled = selection.size < 2;
    for (const button of spreads) button.disabled = selection.size < 3;
    copyButton.disabled = duplicateButton.disabled = selection.size === 0;
    for (const then of selected) then();
  }

  // `answeredBefore`: the edits answered when the state was asked for.
  function showEditing(next, answeredBefore) {
    if (shown && shown.window !== next.window) select([]); // another window's gauges have the same keys
    shown = next.panel !== undefined ? next : null;
    bar.hidden = !next.editing;
    if (!next.editing && editing) setEditMode(false);
    if (wanted && next.editing && shown) {
      wanted = false;
      setEditMode(true);
    }
    if (next.editing) {
      requestLimit = next.request_limit ?? Infinity;
      if (answeredBefore === editsAnswered && editsSent === editsAnswered) showEditState(next);
    } else {
      unsaved = false; // a lone gauge, or a panel whose process is gone with its edits
    }
    if (answeredBefore === editsAnswered) showFrames(false);
  }

  function setEditMode(on) {
    editing = on;
    modeBox.checked = on;
    stage.setEditing(on);
    tools.hidden = !on;
    catalogBox.hidden = !on;
    if (on) catalog.show();
    if (!on) { select([]); catalog.pick(null); }
    showFrames(true);
  }

  const undo = () => edit("undo", {});
  const redo = () => edit("redo", {});
  async function removeSelected() {
    if (selection.size === 0) return;
    const window = shown.window, gauges = [...selection];
    select([]);
    // Gone from the page at once, so that what comes next (a paste) starts from the panel without them.
    for (const gauge of gauges) frameOf(gauge)?.remove();
    if (gauges.length === 1) await edit("remove", { window, gauge: gauges[0] });
    else await edit("batch", { edits: gauges.map((gauge) => ({ edit: "remove", window, gauge })) });
  }
  async function save(overwrite) {
    conflict.hidden = true;
    await edit("save", overwrite ? { overwrite: true } : {});
  }

  modeBox.addEventListener("change", (event) => { setEditMode(event.target.checked); event.target.blur(); });
  undoButton.addEventListener("click", undo);
  redoButton.addEventListener("click", redo);
  removeButton.addEventListener("click", removeSelected);
  $("save").addEventListener("click", () => save(false));
  $("conflict-overwrite").addEventListener("click", () => save(true));
  $("conflict-reload").addEventListener("click", () => { conflict.hidden = true; loads.reload(); });
  stage.whenZoomed(() => showFrames(true));

  return {
    edit, sendPlaces, select, showEditing, undo, redo, removeSelected, save,
    // The panel the server starts next opens in edit mode.
    editNextPanel: () => { wanted = true; },
    frameOf, frames, putFrame, placement,
    editing: () => editing,
    unsaved: () => unsaved,
    requestLimit: () => requestLimit,
    // The shown window's panel state, or null where none is shown.
    shown: () => shown,
    selection: () => selection,
    // While a drag holds the frames, no state redraws them.
    hold: (on) => { held = on; },
    held: () => held,
    // Every edit sent has been answered, and the state asked before that answer is not the one to follow.
    settled: (answeredBefore) => answeredBefore === editsAnswered && editsSent === editsAnswered,
    editsAnswered: () => editsAnswered,
    whenSelected: (then) => selected.push(then),
  };
}

function rectOf(frame) {
  return { x: Number(frame.dataset.x), y: Number(frame.dataset.y), width: Number(frame.dataset.width),
    height: Number(frame.dataset.height) };
}
