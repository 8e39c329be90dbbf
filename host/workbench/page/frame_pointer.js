"use strict";
// The pointer on the edit mode's frames: a gauge picked from the Gauges
// folder's list placed where each click is, until Escape; a frame dragged
// with the others selected (snapping, with a guide, to the window's edges,
// the edges and centres of the gauges that stay and the grid, unless Alt is
// held; Shift keeps it to one axis) or resized by its corner, snapping so
// too; Shift-click and a band over the window to select. Escape puts back
// what a drag holds.

// How near, in screen pixels, a moving frame's edge or centre must come to a line to snap to it.
const snapReach = 4;

function framePointer({ stage, editor, catalog, grid }) {
  const layer = $("frames"), guides = $("guides");
  let dragging = null;

  function grab(drag) {
    dragging = drag;
    editor.hold(drag !== null);
  }

  layer.addEventListener("pointerdown", async (event) => {
    if (event.button !== 0) return;
    event.preventDefault();
    // The keys go to the gauges from now on, not to a field left focused.
    if (document.activeElement?.matches("input, select, textarea")) document.activeElement.blur();
    const picked = catalog.picked();
    if (picked) {
      const at = stage.unitsAt(event);
      const answer = await editor.edit("add", { window: editor.shown().window, name: picked, x: at.x, y: at.y });
      if (answer) editor.select([answer.gauge]);
      return;
    }
    const frame = event.target.closest(".frame");
    if (!frame) return startBand(event);
    const key = frame.dataset.gauge, selection = editor.selection();
    const resize = event.target.classList.contains("handle");
    // What a press without a drag does to the selection is settled on release:
    // a click on one of several selects that one, a Shift-click on a selected one takes it out.
    let onClick = null;
    if (resize) editor.select([key]);
    else if (!selection.has(key)) editor.select(event.shiftKey ? [...selection, key] : [key]);
    else if (event.shiftKey) onClick = () => editor.select([...selection].filter((each) => each !== key));
    else if (selection.size > 1) onClick = () => editor.select([key]);
    const chosen = editor.selection();
    const moving = [...chosen].map(editor.frameOf).filter(Boolean);
    const staying = editor.frames().filter((each) => !chosen.has(each.dataset.gauge)).map(rectOf);
    grab({ frame, resize, onClick, moving: moving.map((each) => ({ frame: each, start: rectOf(each) })),
      targets: snapTargets(editor.shown(), staying), x: event.clientX, y: event.clientY, moved: false,
      holder: frame, pointer: event.pointerId });
    frame.setPointerCapture(event.pointerId);
  });

  // A band dragged over the window from where no gauge is selects the gauges it
  // touches; with Shift, those beside the ones selected already.
  function startBand(event) {
    const from = stage.unitsAt(event);
    const band = document.createElement("div");
    band.id = "band";
    guides.appendChild(band);
    const before = [...editor.selection()];
    grab({ band, from, before, kept: event.shiftKey ? before : [], moved: false, holder: layer, pointer: event.pointerId });
    if (!event.shiftKey) editor.select([]);
    layer.setPointerCapture(event.pointerId);
  }

  function bandMoved(event) {
    const { band, from, kept } = dragging;
    const to = stage.unitsAt(event);
    const rect = { x: Math.min(from.x, to.x), y: Math.min(from.y, to.y), width: Math.abs(to.x - from.x),
      height: Math.abs(to.y - from.y) };
    dragging.moved = true;
    editor.putFrame(band, rect);
    const touched = editor.frames().filter((frame) => {
      const r = rectOf(frame);
      return r.x <= rect.x + rect.width && rect.x <= r.x + r.width && r.y <= rect.y + rect.height && rect.y <= r.y + r.height;
    }).map((frame) => frame.dataset.gauge);
    editor.select([...new Set([...kept, ...touched])]);
  }

  // Where the snap lines met are, drawn over the window while a move snaps.
  function showGuides(lines) {
    guides.querySelectorAll(".guide").forEach((guide) => guide.remove());
    const zoom = stage.zoom();
    for (const guide of lines) {
      const line = document.createElement("div");
      line.className = "guide " + (guide.x !== undefined ? "upright" : "level");
      if (guide.x !== undefined) line.style.left = guide.x * zoom + "px";
      else line.style.top = guide.y * zoom + "px";
      guides.appendChild(line);
    }
  }

  // The snap lines of this drag: those of the panel, and the grid's where it snaps.
  const snapping = (event) => (event.altKey ? null : { targets: dragging.targets, reach: snapReach / stage.zoom(),
    grid: grid.snaps() ? grid.size() : 0 });

  function moved(event, dx, dy) {
    // Shift: along the axis the pointer has gone further.
    if (event.shiftKey) {
      if (Math.abs(dx) >= Math.abs(dy)) dy = 0;
      else dx = 0;
    }
    const group = bounds(dragging.moving.map(({ start }) => start));
    group.x += dx;
    group.y += dy;
    const rules = snapping(event);
    const snap = rules ? snappedMove(group, rules) : { dx: 0, dy: 0, guides: [] };
    if (event.shiftKey) {
      if (dx === 0) snap.dx = 0;
      if (dy === 0) snap.dy = 0;
    }
    showGuides(snap.guides);
    for (const { frame, start } of dragging.moving) {
      editor.putFrame(frame, { ...start, x: start.x + dx + snap.dx, y: start.y + dy + snap.dy });
    }
  }

  // The corner's new place, snapped: in the gauge's proportions the width
  // leads and the height follows; with Shift, each apart.
  function resized(event, dx, dy) {
    const { frame, moving: [{ start }] } = dragging;
    const rules = snapping(event);
    const apart = event.shiftKey;
    let right = start.x + Math.max(1, start.width + dx), bottom = start.y + Math.max(1, start.height + dy);
    const lines = [];
    const snapEdge = (axis, edge) => {
      if (!rules) return edge;
      const to = snappedLine(edge, axis, rules);
      if (to === null) return edge;
      if (to.guide) lines.push(to.guide);
      return to.at;
    };
    right = snapEdge("x", right);
    const width = Math.max(1, right - start.x);
    let height;
    if (apart) height = Math.max(1, snapEdge("y", bottom) - start.y);
    else height = Math.max(1, Math.round(width * start.height / start.width));
    showGuides(lines);
    editor.putFrame(frame, { ...start, width, height });
  }

  layer.addEventListener("pointermove", (event) => {
    if (!dragging) return;
    if (dragging.band) return bandMoved(event);
    const zoom = stage.zoom();
    const dx = Math.round((event.clientX - dragging.x) / zoom), dy = Math.round((event.clientY - dragging.y) / zoom);
    if (dx === 0 && dy === 0 && !dragging.moved) return;
    dragging.moved = true;
    if (dragging.resize) resized(event, dx, dy);
    else moved(event, dx, dy);
  });

  function letGo() {
    const { holder, pointer } = dragging;
    grab(null);
    if (holder.hasPointerCapture(pointer)) holder.releasePointerCapture(pointer);
    showGuides([]);
  }

  async function drop() {
    if (!dragging) return;
    const { band, resize, moving, moved: hasMoved, onClick } = dragging;
    letGo();
    if (band) return band.remove();
    if (!hasMoved) return onClick?.();
    await editor.sendPlaces(moving.map(({ frame: each }) => {
      const rect = rectOf(each);
      const place = { gauge: each.dataset.gauge, x: rect.x, y: rect.y };
      return resize ? { ...place, width: rect.width, height: rect.height } : place;
    }));
  }

  // Escape: every frame back where the drag took it from, and the band's selection as it was.
  function cancel() {
    if (!dragging) return false;
    const { band, before, moving } = dragging;
    letGo();
    if (band) {
      band.remove();
      editor.select(before);
    } else {
      for (const { frame, start } of moving) editor.putFrame(frame, start);
    }
    return true;
  }

  layer.addEventListener("pointerup", drop);
  layer.addEventListener("pointercancel", cancel);
  return { cancel };
}
