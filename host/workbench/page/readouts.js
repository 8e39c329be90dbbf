"use strict";
// What the module reads and does, beside the picture: its variables (which the page can set), its key events, its elements.
let elementsShown = "", eventsShown = -1;

function showVariables(variables) {
  const body = $("variables").tBodies[0];
  for (const variable of variables) {
    let input = body.querySelector(`input[data-id="${variable.id}"]`);
    if (!input) {
      const row = body.insertRow();
      cell(row, "var " + variable.id + (variable.name ? " " + variable.name : ""));
      input = document.createElement("input");
      input.dataset.id = variable.id;
      input.addEventListener("keydown", (event) => { if (event.key === "Enter") setVariable(input); });
      row.insertCell().appendChild(input);
    }
    if (document.activeElement !== input) input.value = variable.value;
  }
}

async function setVariable(input) {
  try {
    await api("/api/set", { id: Number(input.dataset.id), value: input.value.trim() });
    input.classList.remove("refused");
    input.blur();
  } catch (error) {
    input.classList.add("refused");
    input.title = error.message;
  }
}

function windowName(number) { return "Window" + String(number).padStart(2, "0"); }

function showEvents(events) {
  const newest = events.length ? events[0].number : 0;
  if (newest === eventsShown) return;
  eventsShown = newest;
  const list = $("events");
  list.replaceChildren();
  for (const event of events) {
    const item = document.createElement("li");
    item.textContent = (event.gauge ? windowName(event.window) + " " + event.gauge + ": " : "") + event.id + " value " + event.value +
      (event.effect ? ": " + event.effect : "");
    if (event.variable === undefined) item.className = "none";
    list.appendChild(item);
  }
}

function showElements(elements) {
  const key = JSON.stringify(elements);
  if (key === elementsShown) return;
  elementsShown = key;
  const body = $("elements").tBodies[0];
  body.replaceChildren();
  for (const element of elements) {
    const row = body.insertRow();
    row.dataset.place = element.place;
    cell(row, element.place); cell(row, element.kind); cell(row, element.x + "," + element.y); cell(row, element.shows);
  }
}

// A panel's elements, each under its gauge's name and the parameter the panel.cfg hands it.
function panelElements(gauges) {
  return gauges.flatMap((gauge) => {
    const name = gauge.key + (gauge.parameter === undefined ? "" : ` (parameter "${gauge.parameter}")`);
    return (gauge.elements || []).map((element) => ({ ...element, place: name + " " + element.place }));
  });
}
