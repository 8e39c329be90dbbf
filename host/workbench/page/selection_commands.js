"use strict";
// What the keys and the line-up buttons do to the selected gauges: each a
// single edit, however many gauges it moves.
const arrows = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };

function selectionCommands({ editor, clipboard, pointer, catalog }) {
  const arrangeBar = $("arrange");
  // Keys with Ctrl (or Cmd) held, by the key's letter; Ctrl+C and Ctrl+V
  // are the browser's copy and paste, whose events carry the system's clipboard.
  const commandKeys = { z: (event) => (event.shiftKey ? editor.redo() : editor.undo()), y: () => editor.redo(),
    a: () => selectAll(), d: () => clipboard.duplicateSelected() };

  document.addEventListener("keydown", async (event) => {
    if (!editor.editing()) return;
    const ctrl = event.ctrlKey || event.metaKey;
    // Saved from anywhere, a field being typed in too, as desktop tools save.
    if (ctrl && !event.altKey && event.key.toLowerCase() === "s") {
      event.preventDefault();
      return editor.save(false);
    }
    if (event.key === "Escape" && pointer.cancel()) return event.preventDefault();
    const typing = event.target.closest?.("input:not([type=checkbox]), select, textarea");
    if (typing) {
      // Escape leaves the field; what it shows comes again from the state.
      if (event.key === "Escape") {
        event.target.blur();
        editor.select([...editor.selection()]);
      }
      return;
    }
    if (editor.held()) return;
    if (event.key === "Escape" && catalog.picked()) return catalog.pick(null);
    const command = ctrl && !event.altKey ? commandKeys[event.key.toLowerCase()] : undefined;
    if (command) { event.preventDefault(); return command(event); }
    const selection = editor.selection();
    if (selection.size === 0 || ctrl) return;
    if (event.key === "Delete") { event.preventDefault(); return editor.removeSelected(); }
    if (event.key === "Escape") return editor.select([]);
    const step = arrows[event.key];
    if (!step) return;
    event.preventDefault();
    const by = event.shiftKey ? 10 : 1;
    const places = [];
    for (const frame of [...selection].map(editor.frameOf).filter(Boolean)) {
      const rect = rectOf(frame);
      places.push({ gauge: frame.dataset.gauge, x: rect.x + step[0] * by, y: rect.y + step[1] * by });
    }
    await editor.sendPlaces(places);
  });

  function selectAll() { editor.select((editor.shown()?.gauges ?? []).map((gauge) => gauge.key)); }

  // The selected gauges where `moved` (an alignment, or a spread) puts them;
  // those it leaves where they are take no edit.
  async function arrange(moved) {
    const rects = [...editor.selection()].map(editor.frameOf).filter(Boolean)
      .map((frame) => ({ key: frame.dataset.gauge, ...rectOf(frame) }));
    const places = moved(rects).filter((rect) => {
      const before = rects.find((r) => r.key === rect.key);
      return rect.x !== before.x || rect.y !== before.y;
    }).map(({ key, x, y }) => ({ gauge: key, x, y }));
    if (places.length > 0) await editor.sendPlaces(places);
  }
  for (const button of arrangeBar.querySelectorAll("[data-align]")) {
    button.addEventListener("click", () => arrange(alignments[button.dataset.align]));
  }
  for (const button of arrangeBar.querySelectorAll("[data-distribute]")) {
    button.addEventListener("click", () => arrange((rects) => distributed(rects, button.dataset.distribute)));
  }
}
