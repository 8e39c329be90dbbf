"use strict";
// Copy, paste and duplicate: the selected gauges kept with what their lines
// say (name, place, size, parameter), and added again as one batch, into the
// shown window, whichever it is; the copies come out selected. The page
// keeps them, not the system's clipboard, since they are a panel's lines.
let clipboard = null; // { window, gauges, pastes: { window: how many pastes there } }
// How far each paste into the copied gauges' own window lies from the one before, so that none hides another.
const pasteStep = 10;

// The selected gauges as their frames have them, which an edit not yet in the state has moved already.
function copiedGauges() {
  return [...selection].filter((key) => placement(key) && frameOf(key)).map((key) => {
    const frame = frameOf(key);
    return { name: placement(key).name, ...rectOf(frame), parameter: frame.dataset.parameter || undefined };
  });
}

function copySelected() {
  if (selection.size === 0) return;
  clipboard = { window: shownState.window, gauges: copiedGauges(), pastes: {} };
  $("paste").disabled = false;
  $("status").textContent = `copied ${clipboard.gauges.length} gauge${clipboard.gauges.length === 1 ? "" : "s"}`;
}

// `gauges` added to the shown window, `offset` units right and down of where they were.
async function addCopies(gauges, offset) {
  const window = shownState.window;
  const edits = gauges.map(({ name, x, y, width, height, parameter }) => {
    const add = { edit: "add", window, name, x: x + offset, y: y + offset };
    // A gauge drawn as a box has no size of its own to keep.
    if (width > 0 && height > 0) Object.assign(add, { width, height });
    if (parameter !== undefined && add.height !== undefined) add.parameter = parameter;
    return add;
  });
  const answer = await edit("batch", { edits });
  if (answer) select(answer.added);
}

async function paste() {
  if (!clipboard || !shownState) return;
  const window = shownState.window;
  const pastes = (clipboard.pastes[window] ?? 0) + 1;
  clipboard.pastes[window] = pastes;
  // Into another window at the same places; into their own, each paste a step further on.
  await addCopies(clipboard.gauges, pasteStep * (window === clipboard.window ? pastes : pastes - 1));
}

// A copy of each selected gauge beside it, the clipboard left as it was.
async function duplicateSelected() {
  if (selection.size > 0) await addCopies(copiedGauges(), pasteStep);
}

$("copy").addEventListener("click", copySelected);
$("paste").addEventListener("click", paste);
$("duplicate").addEventListener("click", duplicateSelected);
