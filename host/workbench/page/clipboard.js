"use strict";
// Copy, paste and duplicate: the selected gauges kept with what their lines
// say (name, place, size, parameter), and added again as one batch, into the
// shown window, whichever it is; the copies come out selected. The page
// keeps them, not the system's clipboard, since they are a panel's lines.

// How far each paste into the copied gauges' own window lies from the one before, so that none hides another.
const pasteStep = 10;

function clipboardView({ status, editor }) {
  const pasteButton = $("paste");
  let clipboard = null; // { window, gauges, pastes: { window: how many pastes there } }

  // The selected gauges as their frames have them, which an edit not yet in the state has moved already.
  function copiedGauges() {
    return [...editor.selection()].filter((key) => editor.placement(key) && editor.frameOf(key)).map((key) => {
      const frame = editor.frameOf(key);
      return { name: editor.placement(key).name, ...rectOf(frame), parameter: frame.dataset.parameter || undefined };
    });
  }

  function copySelected() {
    if (editor.selection().size === 0) return;
    clipboard = { window: editor.shown().window, gauges: copiedGauges(), pastes: {} };
    pasteButton.disabled = false;
    status.say(`copied ${clipboard.gauges.length} gauge${clipboard.gauges.length === 1 ? "" : "s"}`);
  }

  // `gauges` added to the shown window, `offset` units right and down of where they were.
  async function addCopies(gauges, offset) {
    const window = editor.shown().window;
    const edits = gauges.map(({ name, x, y, width, height, parameter }) => {
      const add = { edit: "add", window, name, x: x + offset, y: y + offset };
      // A gauge drawn as a box has no size of its own to keep.
      if (width > 0 && height > 0) Object.assign(add, { width, height });
      if (parameter !== undefined && add.height !== undefined) add.parameter = parameter;
      return add;
    });
    const answer = await editor.edit("batch", { edits });
    if (answer) editor.select(answer.added);
  }

  async function paste() {
    const shown = editor.shown();
    if (!clipboard || !shown) return;
    const window = shown.window;
    const pastes = (clipboard.pastes[window] ?? 0) + 1;
    clipboard.pastes[window] = pastes;
    // Into another window at the same places; into their own, each paste a step further on.
    await addCopies(clipboard.gauges, pasteStep * (window === clipboard.window ? pastes : pastes - 1));
  }

  // A copy of each selected gauge beside it, the clipboard left as it was.
  async function duplicateSelected() {
    if (editor.selection().size > 0) await addCopies(copiedGauges(), pasteStep);
  }

  $("copy").addEventListener("click", copySelected);
  pasteButton.addEventListener("click", paste);
  $("duplicate").addEventListener("click", duplicateSelected);
  return { copySelected, paste, duplicateSelected };
}
