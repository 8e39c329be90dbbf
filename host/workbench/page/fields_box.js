"use strict";
// The box of the one selected gauge's fields, for exact values: x, y, width,
// height and the parameter, as the state has them. Set (or Enter) sends one
// place with what was typed; a size or parameter left as shown stays as the
// line writes it.
function fieldsBox({ editor }) {
  const box = $("fields"), title = $("fields-gauge");
  let shownGauge = null; // the gauge the box shows, as the state had it when shown

  function show() {
    const selection = editor.selection();
    const gauge = selection.size === 1 && editor.shown() ? editor.placement([...selection][0]) : undefined;
    box.hidden = !gauge;
    if (!gauge) { shownGauge = null; return; }
    // What is being typed is not overwritten by the next state.
    const typing = box.contains(document.activeElement);
    if (typing && shownGauge && shownGauge.key === gauge.key) return;
    shownGauge = gauge;
    title.textContent = `${gauge.key}=${gauge.name}`;
    for (const name of ["x", "y", "width", "height"]) box.elements[name].value = gauge[name];
    box.elements.parameter.value = gauge.parameter ?? "";
  }

  box.addEventListener("submit", async (event) => {
    event.preventDefault();
    if (!shownGauge) return;
    const gauge = shownGauge;
    const typed = (name) => Number(box.elements[name].value);
    const place = { gauge: gauge.key, x: typed("x"), y: typed("y") };
    const parameter = box.elements.parameter.value;
    const parameterChanged = parameter !== (gauge.parameter ?? "");
    // A parameter stands after both width and height, so a new one writes them too.
    if (typed("width") !== gauge.width || typed("height") !== gauge.height || (parameterChanged && parameter !== "")) {
      Object.assign(place, { width: typed("width"), height: typed("height") });
    }
    if (parameterChanged) place.parameter = parameter === "" ? null : parameter;
    if (box.contains(document.activeElement)) document.activeElement.blur(); // the next state fills the box again
    await editor.sendPlaces([place]);
  });

  editor.whenSelected(show);
}
