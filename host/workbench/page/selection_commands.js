"use strict";
// What the keys and the line-up buttons do to the selected gauges: each a
// single edit, however many gauges it moves.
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
    places.push({ gauge: frame.dataset.gauge, x: rect.x + step[0] * by, y: rect.y + step[1] * by });
  }
  await sendPlaces(places);
});

function selectAll() { select((shownState?.gauges ?? []).map((gauge) => gauge.key)); }

// The selected gauges where `moved` (an alignment, or a spread) puts them;
// those it leaves where they are take no edit.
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
