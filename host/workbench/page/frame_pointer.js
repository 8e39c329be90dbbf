"use strict";
// The pointer on the edit mode's frames: a gauge picked from the Gauges
// folder's list placed where the click is; a frame dragged with the others
// selected (snapping, with a guide, to the window's edges and the edges and
// centres of the gauges that stay, unless Alt is held) or resized by its
// corner; Shift-click and a band over the window to select.

// How near, in screen pixels, a moving frame's edge or centre must come to a line to snap to it.
const snapReach = 4;

function framePointer({ stage, editor, catalog }) {
  const layer = $("frames"), guides = $("guides");
  let dragging = null;

  function grab(drag) {
    dragging = drag;
    editor.hold(drag !== null);
  }

  layer.addEventListener("pointerdown", async (event) => {
    if (event.button !== 0) return;
    event.preventDefault();
    const picked = catalog.picked();
    if (picked) {
      const at = stage.unitsAt(event);
      catalog.pick(null);
      const answer = await editor.edit("add", { window: editor.shown().window, name: picked, x: at.x, y: at.y });
      if (answer) editor.select([answer.gauge]);
      return;
    }
    const frame = event.target.closest(".frame");
    if (!frame) return startBand(event);
    const key = frame.dataset.gauge, selection = editor.selection();
    if (event.shiftKey) {
      editor.select(selection.has(key) ? [...selection].filter((each) => each !== key) : [...selection, key]);
      return;
    }
    const resize = event.target.classList.contains("handle");
    if (resize || !selection.has(key)) editor.select([key]);
    const chosen = editor.selection();
    const moving = [...chosen].map(editor.frameOf).filter(Boolean);
    const staying = editor.frames().filter((each) => !chosen.has(each.dataset.gauge)).map(rectOf);
    grab({ frame, resize, moving: moving.map((each) => ({ frame: each, start: rectOf(each) })),
      targets: snapTargets(editor.shown(), staying), x: event.clientX, y: event.clientY, moved: false });
    frame.setPointerCapture(event.pointerId);
  });

  // A band dragged over the window from where no gauge is selects the gauges it
  // touches; with Shift, those beside the ones selected already.
  function startBand(event) {
    const from = stage.unitsAt(event);
    const band = document.createElement("div");
    band.id = "band";
    guides.appendChild(band);
    grab({ band, from, kept: event.shiftKey ? [...editor.selection()] : [], moved: false });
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

  layer.addEventListener("pointermove", (event) => {
    if (!dragging) return;
    if (dragging.band) return bandMoved(event);
    const zoom = stage.zoom();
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
        editor.putFrame(frame, { ...start, x: start.x + dx + snap.dx, y: start.y + dy + snap.dy });
      }
      return;
    }
    const { frame, moving: [{ start }] } = dragging;
    const width = Math.max(1, start.width + dx);
    // Shift sets the height apart; else it follows the width, in the gauge's proportions.
    const height = event.shiftKey ? Math.max(1, start.height + dy) : Math.max(1, Math.round(width * start.height / start.width));
    editor.putFrame(frame, { ...start, width, height });
  });

  async function drop(event) {
    if (!dragging) return;
    const { frame, band, resize, moving, moved } = dragging;
    grab(null);
    const holder = band ? layer : frame;
    if (holder.hasPointerCapture(event.pointerId)) holder.releasePointerCapture(event.pointerId);
    showGuides([]);
    if (band) return band.remove();
    if (!moved) return;
    await editor.sendPlaces(moving.map(({ frame: each }) => {
      const rect = rectOf(each);
      const place = { gauge: each.dataset.gauge, x: rect.x, y: rect.y };
      return resize ? { ...place, width: rect.width, height: rect.height } : place;
    }));
  }
  layer.addEventListener("pointerup", drop);
  layer.addEventListener("pointercancel", drop);
}
