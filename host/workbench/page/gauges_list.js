"use strict";
// The Gauges folder's modules and gauges, each with its picture, from which
// edit mode adds one where each click goes, until Escape or another pick.
function catalogView({ status }) {
  const list = $("catalog-list");
  let picked = null, asked = false;

  async function show() {
    if (asked) return;
    asked = true;
    try {
      const catalog = await api("/api/panel/gauges");
      list.replaceChildren();
      if (catalog.problem) list.append(Object.assign(document.createElement("div"), { className: "problem", textContent: catalog.problem }));
      if (catalog.modules.length === 0) list.append(`No modules in ${catalog.folder}.`);
      for (const module of catalog.modules) {
        const items = document.createElement("ul");
        items.append(Object.assign(document.createElement("li"), { textContent: module.module + ".gau" }));
        if (module.problem) items.append(Object.assign(document.createElement("li"), { className: "problem", textContent: module.problem }));
        for (const gauge of module.gauges) {
          const name = module.module + "!" + gauge;
          const button = document.createElement("button");
          button.dataset.name = name;
          const picture = document.createElement("img");
          picture.alt = "";
          picture.loading = "lazy";
          picture.src = `/api/panel/gauges/picture?module=${encodeURIComponent(module.module)}&gauge=${encodeURIComponent(gauge)}`;
          button.append(picture, name);
          button.addEventListener("click", () => pick(picked === name ? null : name));
          const item = document.createElement("li");
          item.append(button);
          items.append(item);
        }
        list.append(items);
      }
    } catch (error) {
      asked = false;
      list.textContent = error.message;
    }
  }

  function pick(name) {
    picked = name;
    for (const button of list.querySelectorAll("button")) button.classList.toggle("picked", button.dataset.name === name);
    // A pick lasts until Escape or another; what it asked for goes with it.
    status.say(name ? `click on the panel where each ${name} goes; Escape stops` : "");
  }

  return { show, pick, picked: () => picked };
}
