"use strict";
// Edit mode's windows: the shown window's settings as the panel.cfg has them,
// each sent as its own edit when changed (an emptied field takes its line
// out), the nine places of position= as a picker, the window taken out, a
// window added over a bitmap of the panel's folder or blank at a size; and,
// in a Panel folder without its panel.cfg, the panel started from a bitmap.
const places = ["top left", "top", "top right", "left", "centre", "right", "bottom left", "bottom", "bottom right"];
let windowShown = "", bitmapsAsked = false;

const hex = (level) => level.toString(16).padStart(2, "0");
const colourText = (rgb) => "#" + rgb.map(hex).join("");
const colourOf = (text) => [1, 3, 5].map((at) => parseInt(text.slice(at, at + 2), 16));

// The panel folder's bitmaps, each a button with its small picture, into `list`; a click on one calls `chosen` with its name.
async function listBitmaps(list, chosen) {
  try {
    const { folder, bitmaps } = await api("/api/panel/bitmaps");
    list.replaceChildren();
    if (bitmaps.length === 0) list.append(`No bitmaps (.bmp) in ${folder}.`);
    for (const bitmap of bitmaps) {
      const button = document.createElement("button");
      button.dataset.file = bitmap.file;
      const picture = Object.assign(document.createElement("img"), { alt: "", loading: "lazy",
        src: "/api/panel/bitmaps/picture?file=" + encodeURIComponent(bitmap.file) });
      const size = bitmap.problem ?? `${bitmap.width} x ${bitmap.height}`;
      button.append(picture, `${bitmap.file} (${size})`);
      button.disabled = bitmap.problem !== null;
      button.addEventListener("click", () => chosen(bitmap.file));
      list.append(button);
    }
    return bitmaps;
  } catch (error) {
    list.textContent = error.message;
    return null;
  }
}

// The file= picker: none, the folder's bitmaps, and the window's own file where the folder lacks it.
let folderBitmaps = [];
function fillFilePicker(file) {
  const picker = $("window-file");
  const names = folderBitmaps.map((bitmap) => bitmap.file);
  const listed = file === null || names.some((name) => name.toLowerCase() === file.toLowerCase());
  picker.replaceChildren(new Option("(none)", ""), ...names.map((name) => new Option(name, name)),
    ...(listed ? [] : [new Option(`${file} (not in the panel's folder)`, file)]));
  picker.value = file === null ? "" : names.find((name) => name.toLowerCase() === file.toLowerCase()) ?? file;
}

async function showBitmaps() {
  bitmapsAsked = true;
  const bitmaps = await listBitmaps($("bitmap-list"), addOverBitmap);
  if (bitmaps === null) { bitmapsAsked = false; return; }
  folderBitmaps = bitmaps;
  windowShown = ""; // the file picker again, with them
}

// The settings box follows the state, but for a field being typed in, and
// only a state asked once every edit sent was answered: an older one would
// put back what an edit just changed, and the next edit of the size would
// send it again. `answeredBefore`: the edits answered when it was asked.
function showWindowSettings(state, answeredBefore) {
  const on = editMode && state.panel !== undefined;
  $("window-settings").hidden = !on;
  $("window-add").hidden = !on;
  if (!on) return;
  if (!bitmapsAsked) showBitmaps();
  if (answeredBefore !== editsAnswered || editsSent !== editsAnswered) return;
  const window = state.windows.find((each) => each.number === state.window);
  const key = JSON.stringify([window, folderBitmaps]);
  if (!window || key === windowShown) return;
  windowShown = key;
  $("window-section").textContent = `[${windowName(window.number)}]`;
  const typing = document.activeElement;
  const put = (id, value) => { if (typing !== $(id)) $(id).value = value; };
  put("window-title", window.title);
  if (typing !== $("window-file")) fillFilePicker(window.file);
  put("window-width", window.size_mm?.[0] ?? "");
  put("window-height", window.size_mm?.[1] ?? "");
  put("window-ident", window.ident ?? "");
  $("window-visible").checked = window.visible;
  $("window-colour").value = colourText(window.background_color ?? [0, 0, 0]);
  $("window-colour-none").disabled = window.background_color === null;
  for (const button of $("window-position").querySelectorAll("button"))
    button.classList.toggle("chosen", button.dataset.place === window.position);
  $("window-remove").disabled = state.windows.length < 2;
}

// One setting of the shown window, or null to take its line out.
const setWindow = (settings) => edit("set_window", { window: shownState.window, ...settings });
const textOrNull = (input) => (input.value.trim() === "" ? null : input.value.trim());

for (const [id, setting] of [["window-title", "title"], ["window-ident", "ident"]]) {
  $(id).addEventListener("change", (event) => setWindow({ [setting]: textOrNull(event.target) }));
}
$("window-file").addEventListener("change", (event) => setWindow({ file: event.target.value || null }));
function sendSize() {
  const width = $("window-width").value, height = $("window-height").value;
  setWindow({ size_mm: width === "" ? null : height === "" ? [Number(width)] : [Number(width), Number(height)] });
}
$("window-width").addEventListener("change", sendSize);
$("window-height").addEventListener("change", sendSize);
$("window-visible").addEventListener("change", (event) => setWindow({ visible: event.target.checked }));
$("window-colour").addEventListener("change", (event) => setWindow({ background_color: colourOf(event.target.value) }));
$("window-colour-none").addEventListener("click", () => setWindow({ background_color: null }));
places.forEach((name, place) => {
  const button = Object.assign(document.createElement("button"), { title: name, textContent: "" });
  button.dataset.place = String(place);
  // The place the window has already: a click takes position= out.
  button.addEventListener("click", () => setWindow({ position: button.classList.contains("chosen") ? null : place }));
  $("window-position").append(button);
});
$("window-remove").addEventListener("click", () => edit("remove_window", { window: shownState.window }));

// A new window, shown at once.
async function addWindow(body) {
  const title = $("new-window-title").value.trim();
  const answer = await edit("add_window", title === "" ? body : { ...body, title });
  if (answer) await api("/api/window", { number: answer.window }).catch((error) => { $("status").textContent = error.message; });
}
const addOverBitmap = (file) => addWindow({ file });
$("add-blank").addEventListener("click", () => addWindow({
  size_mm: [Number($("blank-width").value), Number($("blank-height").value)],
  background_color: colourOf($("blank-colour").value) }));

// A Panel folder without its panel.cfg: the bitmaps to start it from, and nothing else to show.
let newPanelListed = false;
function showNewPanel(state) {
  const waiting = state.new_panel !== undefined;
  $("new-panel").hidden = !waiting;
  if (!waiting) return;
  $("module").textContent = `${state.new_panel} is not there yet`;
  $("stage").style.display = "none";
  $("new-panel-text").textContent = `Pick a bitmap of ${state.folder} to start the panel.cfg with a window over it.`;
  if (newPanelListed) return;
  newPanelListed = true;
  listBitmaps($("new-panel-bitmaps"), async (file) => {
    const title = $("new-panel-title").value.trim();
    try {
      const answer = await api("/api/panel/new", title === "" ? { file } : { file, title });
      $("status").textContent = answer.message;
      reloadingFrom = shownLoad; // the server starts again on the new file
    } catch (error) {
      $("status").textContent = error.message;
    }
  }).then((bitmaps) => { if (bitmaps === null) newPanelListed = false; });
}
