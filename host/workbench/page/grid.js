"use strict";
// The grid over the picture in edit mode, in the window's units: its size,
// whether it shows and whether moves and resizes snap to it, remembered by
// the browser for the next session.
const gridMemory = "gaugehost.workbench.grid";

function gridView({ stage }) {
  const lines = $("grid"), shownBox = $("grid-shown"), sizeBox = $("grid-size"), snapBox = $("grid-snap");
  let settings = { size: 10, shown: false, snap: false };
  try {
    const kept = JSON.parse(localStorage.getItem(gridMemory) ?? "null");
    if (kept && Number.isInteger(kept.size) && kept.size >= 2) settings = { ...settings, ...kept };
  } catch {
    // Nothing kept that reads: the grid as it starts.
  }

  function show() {
    const step = settings.size * stage.zoom();
    lines.hidden = !settings.shown;
    lines.style.backgroundSize = `${step}px ${step}px`;
  }

  function keep() {
    try {
      localStorage.setItem(gridMemory, JSON.stringify(settings));
    } catch {
      // A browser that keeps nothing forgets the grid; it works all the same.
    }
    show();
  }

  shownBox.checked = settings.shown;
  snapBox.checked = settings.snap;
  sizeBox.value = settings.size;
  shownBox.addEventListener("change", () => { settings.shown = shownBox.checked; keep(); shownBox.blur(); });
  snapBox.addEventListener("change", () => { settings.snap = snapBox.checked; keep(); snapBox.blur(); });
  sizeBox.addEventListener("change", () => {
    const size = Math.round(Number(sizeBox.value));
    if (Number.isFinite(size) && size >= 2 && size <= 1000) settings.size = size;
    sizeBox.value = settings.size;
    keep();
  });
  stage.whenZoomed(show);
  show();

  return { snaps: () => settings.snap, size: () => settings.size };
}
