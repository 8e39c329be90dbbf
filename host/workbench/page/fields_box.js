"use strict";
// The box of the selected gauges' fields, for exact values: x, y, width,
// height and the parameter, as the state has them. With several selected, a
// field they share shows its value and one they differ in shows "mixed";
// Set (or Enter) sends one place for each, or a batch, with only the fields
// typed changed. A size or parameter left as shown stays as each line
// writes it. The box keeps its room with none selected, so that nothing
// around it moves.
const fieldNames = ["x", "y", "width", "height", "parameter"];

function fieldsBox({ editor }) {
  const box = $("fields"), title = $("fields-gauge"), setButton = box.querySelector("button[type=submit]");
  let shownGauges = []; // the gauges the box shows, as the state had them when shown
  const valueOf = (gauge, name) => (name === "parameter" ? gauge.parameter ?? "" : gauge[name]);

  function show() {
    const selection = editor.selection();
    const gauges = editor.shown() ? [...selection].map(editor.placement).filter(Boolean) : [];
    // What is being typed is not overwritten by the next state.
    const typing = box.contains(document.activeElement);
    const sameGauges = JSON.stringify(gauges.map((g) => g.key)) === JSON.stringify(shownGauges.map((g) => g.key));
    if (typing && sameGauges && gauges.length > 0) return;
    shownGauges = gauges;
    box.classList.toggle("empty", gauges.length === 0);
    for (const input of box.querySelectorAll("input")) input.disabled = gauges.length === 0;
    setButton.disabled = gauges.length === 0;
    title.textContent = gauges.length === 0 ? "no gauge selected" : gauges.length === 1
      ? `${gauges[0].key}=${gauges[0].name}` : `${gauges.length} gauges`;
    for (const name of fieldNames) {
      const input = box.elements[name];
      const values = new Set(gauges.map((gauge) => valueOf(gauge, name)));
      const mixed = values.size > 1;
      input.value = values.size === 1 ? [...values][0] : "";
      input.placeholder = mixed ? "mixed" : "";
      input.classList.toggle("mixed", mixed);
      input.dataset.shown = input.value;
    }
  }

  box.addEventListener("submit", async (event) => {
    event.preventDefault();
    if (shownGauges.length === 0) return;
    const gauges = shownGauges;
    // A field counts as typed where it no longer shows what it was shown with.
    const typed = (name) => (box.elements[name].value !== box.elements[name].dataset.shown
      ? box.elements[name].value : null);
    const number = (name, gauge) => (typed(name) === null || typed(name) === "" ? gauge[name] : Number(typed(name)));
    const parameter = typed("parameter");
    const places = gauges.map((gauge) => {
      const place = { gauge: gauge.key, x: number("x", gauge), y: number("y", gauge) };
      const width = number("width", gauge), height = number("height", gauge);
      const parameterChanged = parameter !== null && parameter !== (gauge.parameter ?? "");
      // A parameter stands after both width and height, so a new one writes them too.
      if (width !== gauge.width || height !== gauge.height || (parameterChanged && parameter !== "")) {
        Object.assign(place, { width, height });
      }
      if (parameterChanged) place.parameter = parameter === "" ? null : parameter;
      return place;
    });
    if (box.contains(document.activeElement)) document.activeElement.blur(); // the next state fills the box again
    await editor.sendPlaces(places);
  });

  editor.whenSelected(show);
  show();
}
