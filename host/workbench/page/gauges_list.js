"use strict";
// The Gauges folder's modules and gauges, each with its picture, from which
// edit mode adds one where each click goes, until Escape or another pick.
// The server reads the folder behind the page: each module shows as it is read, each face as it is drawn and each
// live picture as it replaces the face, the listing asked for again until it says it is complete.
function catalogView({ status }) {
  const list = $("catalog-list");
  const pollMilliseconds = 250;
  let picked = null, asked = false;

  async function show() {
    if (asked) return;
    asked = true;
    const shownModules = new Map(); // module name → its list element
    const pictures = new Map(); // MODULE!GAUGE → { picture, stage }
    try {
      for (;;) {
        const catalog = await api("/api/panel/gauges");
        if (shownModules.size === 0) list.replaceChildren();
        for (const old of list.querySelectorAll(":scope > .problem, :scope > .note")) old.remove();
        if (catalog.problem) list.prepend(Object.assign(document.createElement("div"), { className: "problem", textContent: catalog.problem }));
        for (const module of catalog.modules) {
          if (!shownModules.has(module.module)) shownModules.set(module.module, moduleItems(module, pictures));
          list.append(shownModules.get(module.module)); // in the listing's order, wherever it came
        }
        for (const [name, shown] of pictures) showStage(name, shown, catalog.pictures[name]);
        if (catalog.complete) {
          if (catalog.modules.length === 0) list.append(Object.assign(document.createElement("div"), { className: "note", textContent: `No modules in ${catalog.folder}.` }));
          return;
        }
        list.append(Object.assign(document.createElement("div"), { className: "note", textContent: "reading the folder…" }));
        await new Promise((done) => setTimeout(done, pollMilliseconds));
      }
    } catch (error) {
      asked = false;
      list.textContent = error.message;
    }
  }

  function moduleItems(module, pictures) {
    const items = document.createElement("ul");
    items.append(Object.assign(document.createElement("li"), { textContent: module.module + ".gau" }));
    if (module.problem) items.append(Object.assign(document.createElement("li"), { className: "problem", textContent: module.problem }));
    for (const gauge of module.gauges) {
      const name = module.module + "!" + gauge;
      const button = document.createElement("button");
      button.dataset.name = name;
      const picture = document.createElement("img");
      picture.alt = "";
      picture.dataset.src = `/api/panel/gauges/picture?module=${encodeURIComponent(module.module)}&gauge=${encodeURIComponent(gauge)}`;
      pictures.set(name, { picture, stage: undefined });
      button.append(picture, name);
      button.addEventListener("click", () => pick(picked === name ? null : name));
      const item = document.createElement("li");
      item.append(button);
      items.append(item);
    }
    return items;
  }

  // A face is asked for as a face; a live picture, or none, as the picture that stays.
  function showStage(name, shown, stage) {
    if (stage === undefined || stage === shown.stage) return;
    shown.stage = stage;
    if (stage === "none") shown.picture.removeAttribute("src");
    else shown.picture.src = shown.picture.dataset.src + (stage === "face" ? "&stage=face" : "");
    shown.picture.title = stage === "none" ? `${name} cannot be drawn` : "";
  }

  function pick(name) {
    picked = name;
    for (const button of list.querySelectorAll("button")) button.classList.toggle("picked", button.dataset.name === name);
    // A pick lasts until Escape or another; what it asked for goes with it.
    status.say(name ? `click on the panel where each ${name} goes; Escape stops` : "");
  }

  return { show, pick, picked: () => picked };
}
