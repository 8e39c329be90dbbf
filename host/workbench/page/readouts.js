"use strict";
// What the module reads and does, beside the picture: its variables (which the page can set), its key events, its elements.
function readoutsView({ status }) {
  const variables = $("variables").tBodies[0], events = $("events"), elements = $("elements").tBodies[0];
  let elementsKey = "", newestEvent = -1;

  function showVariables(list) {
    for (const variable of list) {
      let input = variables.querySelector(`input[data-id="${variable.id}"]`);
      if (!input) {
        const row = variables.insertRow();
        cell(row, "var " + variable.id + (variable.name ? " " + variable.name : ""));
        input = document.createElement("input");
        input.dataset.id = variable.id;
        const field = input;
        field.addEventListener("keydown", (event) => { if (event.key === "Enter") setVariable(field); });
        row.insertCell().appendChild(input);
      }
      if (document.activeElement !== input) input.value = variable.value;
    }
  }

  async function setVariable(input) {
    try {
      await api("/api/set", { id: Number(input.dataset.id), value: input.value.trim() });
      input.classList.remove("refused");
      input.title = "";
      input.blur();
      status.say("");
    } catch (error) {
      input.classList.add("refused");
      input.title = error.message;
      status.fail(`var ${input.dataset.id}: ${error.message}`);
    }
  }

  function showEvents(list) {
    const newest = list.length ? list[0].number : 0;
    if (newest === newestEvent) return;
    newestEvent = newest;
    events.replaceChildren();
    for (const event of list) {
      const item = document.createElement("li");
      item.textContent = (event.gauge ? windowName(event.window) + " " + event.gauge + ": " : "") + event.id + " value " + event.value +
        (event.effect ? ": " + event.effect : "");
      if (event.variable === undefined) item.className = "none";
      events.appendChild(item);
    }
  }

  function showElements(list) {
    const key = JSON.stringify(list);
    if (key === elementsKey) return;
    elementsKey = key;
    elements.replaceChildren();
    for (const element of list) {
      const row = elements.insertRow();
      row.dataset.place = element.place;
      cell(row, element.place); cell(row, element.kind); cell(row, element.x + "," + element.y); cell(row, element.shows);
    }
  }

  // A module that took its process down reads nothing.
  const forgetVariables = () => variables.replaceChildren();

  return { showVariables, showEvents, showElements, forgetVariables };
}

// A panel's elements, each under its gauge's name and the parameter the panel.cfg hands it.
function panelElements(gauges) {
  return gauges.flatMap((gauge) => {
    const name = gauge.key + (gauge.parameter === undefined ? "" : ` (parameter "${gauge.parameter}")`);
    return (gauge.elements || []).map((element) => ({ ...element, place: name + " " + element.place }));
  });
}
