"use strict";
// Edit mode's windows: the shown window's settings as the panel.cfg has them,
// each sent as its own edit when changed (an emptied field takes its line
// out), the nine places of position= as a picker, the window taken out, a
// window added over a bitmap of the panel's folder or blank at a size; and,
// in a Panel folder without its panel.cfg, the panel started from a bitmap.
const places = ["top left", "top", "top right", "left", "centre", "right", "bottom left", "bottom", "bottom right"];

const hex = (level) => level.toString(16).padStart(2, "0");
const colourText = (rgb) => "#" + rgb.map(hex).join("");
const colourOf = (text) => [1, 3, 5].map((at) => parseInt(text.slice(at, at + 2), 16));
const textOrNull = (input) => (input.value.trim() === "" ? null : input.value.trim());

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

function windowsEditor({ status, editor }) {
  const settings = $("window-settings"), adding = $("window-add"), section = $("window-section");
  const title = $("window-title"), filePicker = $("window-file"), width = $("window-width"), height = $("window-height");
  const ident = $("window-ident"), visible = $("window-visible"), colour = $("window-colour");
  const colourNone = $("window-colour-none"), position = $("window-position"), removeButton = $("window-remove");
  const bitmapList = $("bitmap-list"), newTitle = $("new-window-title");
  let windowKey = "", bitmapsAsked = false, folderBitmaps = [];

  // The file= picker: none, the folder's bitmaps, and the window's own file where the folder lacks it.
  function fillFilePicker(file) {
    const names = folderBitmaps.map((bitmap) => bitmap.file);
    const listed = file === null || names.some((name) => name.toLowerCase() === file.toLowerCase());
    filePicker.replaceChildren(new Option("(none)", ""), ...names.map((name) => new Option(name, name)),
      ...(listed ? [] : [new Option(`${file} (not in the panel's folder)`, file)]));
    filePicker.value = file === null ? "" : names.find((name) => name.toLowerCase() === file.toLowerCase()) ?? file;
  }

  async function showBitmaps() {
    bitmapsAsked = true;
    const bitmaps = await listBitmaps(bitmapList, addOverBitmap);
    if (bitmaps === null) { bitmapsAsked = false; return; }
    folderBitmaps = bitmaps;
    windowKey = ""; // the file picker again, with them
  }

  // The settings box follows the state, but for a field being typed in, and
  // only a state asked once every edit sent was answered: an older one would
  // put back what an edit just changed, and the next edit of the size would
  // send it again. `answeredBefore`: the edits answered when it was asked.
  function show(state, answeredBefore) {
    const on = editor.editing() && state.panel !== undefined;
    settings.hidden = !on;
    adding.hidden = !on;
    if (!on) return;
    if (!bitmapsAsked) showBitmaps();
    if (!editor.settled(answeredBefore)) return;
    const window = state.windows.find((each) => each.number === state.window);
    const key = JSON.stringify([window, folderBitmaps]);
    if (!window || key === windowKey) return;
    windowKey = key;
    section.textContent = `[${windowName(window.number)}]`;
    const typing = document.activeElement;
    const put = (input, value) => { if (typing !== input) input.value = value; };
    put(title, window.title);
    if (typing !== filePicker) fillFilePicker(window.file);
    put(width, window.size_mm?.[0] ?? "");
    put(height, window.size_mm?.[1] ?? "");
    put(ident, window.ident ?? "");
    visible.checked = window.visible;
    colour.value = colourText(window.background_color ?? [0, 0, 0]);
    colourNone.disabled = window.background_color === null;
    for (const button of position.querySelectorAll("button"))
      button.classList.toggle("chosen", button.dataset.place === window.position);
    removeButton.disabled = state.windows.length < 2;
  }

  // One setting of the shown window, or null to take its line out.
  const setWindow = (changes) => editor.edit("set_window", { window: editor.shown().window, ...changes });

  for (const [input, setting] of [[title, "title"], [ident, "ident"]]) {
    input.addEventListener("change", (event) => setWindow({ [setting]: textOrNull(event.target) }));
  }
  filePicker.addEventListener("change", (event) => setWindow({ file: event.target.value || null }));
  function sendSize() {
    setWindow({ size_mm: width.value === "" ? null : height.value === "" ? [Number(width.value)]
      : [Number(width.value), Number(height.value)] });
  }
  width.addEventListener("change", sendSize);
  height.addEventListener("change", sendSize);
  visible.addEventListener("change", (event) => setWindow({ visible: event.target.checked }));
  colour.addEventListener("change", (event) => setWindow({ background_color: colourOf(event.target.value) }));
  colourNone.addEventListener("click", () => setWindow({ background_color: null }));
  places.forEach((name, place) => {
    const button = Object.assign(document.createElement("button"), { title: name, textContent: "" });
    button.dataset.place = String(place);
    // The place the window has already: a click takes position= out.
    button.addEventListener("click", () => setWindow({ position: button.classList.contains("chosen") ? null : place }));
    position.append(button);
  });
  removeButton.addEventListener("click", () => editor.edit("remove_window", { window: editor.shown().window }));

  // A new window, shown at once.
  async function addWindow(body) {
    const named = newTitle.value.trim();
    const answer = await editor.edit("add_window", named === "" ? body : { ...body, title: named });
    if (answer) await api("/api/window", { number: answer.window }).catch((error) => status.fail(error.message));
  }
  const addOverBitmap = (file) => addWindow({ file });
  $("add-blank").addEventListener("click", () => addWindow({
    size_mm: [Number($("blank-width").value), Number($("blank-height").value)],
    background_color: colourOf($("blank-colour").value) }));

  return { show };
}

// A Panel folder without its panel.cfg: the bitmaps to start it from, and nothing else to show.
function newPanelView({ status, loads, editor }) {
  const box = $("new-panel"), text = $("new-panel-text"), bitmaps = $("new-panel-bitmaps"), title = $("new-panel-title");
  let listed = false;

  function show(state) {
    const waiting = state.new_panel !== undefined;
    box.hidden = !waiting;
    if (!waiting) return;
    text.textContent = `Pick a bitmap of ${state.folder} to start the panel.cfg with a window over it.`;
    if (listed) return;
    listed = true;
    listBitmaps(bitmaps, async (file) => {
      const named = title.value.trim();
      try {
        const answer = await api("/api/panel/new", named === "" ? { file } : { file, title: named });
        status.say(answer.message);
        loads.expectAnother(); // the server starts again on the new file
        editor.editNextPanel();
      } catch (error) {
        status.fail(error.message);
      }
    }).then((list) => { if (list === null) listed = false; });
  }
  return { show };
}
