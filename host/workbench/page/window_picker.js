"use strict";
// A panel's window picker, and what is not shown and why.
function windowPicker({ status }) {
  const bar = $("windows"), picker = $("window"), section = $("not-shown"), problems = $("problems");
  let windowsKey = "", problemsKey = "";

  function show(state) {
    bar.hidden = state.panel === undefined; // a lone gauge, or a panel that crashed
    if (state.panel === undefined) return;
    const key = JSON.stringify(state.windows);
    if (windowsKey !== key) {
      windowsKey = key;
      picker.replaceChildren();
      for (const window of state.windows) {
        const name = windowName(window.number);
        const title = window.title ? ` "${window.title}"` : "";
        picker.add(new Option(name + title + (window.visible ? "" : " (hidden at start)"), window.number));
      }
    }
    if (document.activeElement !== picker) picker.value = state.window;
    const listed = JSON.stringify(state.problems);
    if (problemsKey !== listed) {
      problemsKey = listed;
      problems.replaceChildren(...state.problems.map((problem) => Object.assign(document.createElement("li"), { textContent: problem })));
    }
    section.hidden = state.problems.length === 0;
  }

  picker.addEventListener("change", async (event) => {
    try {
      await api("/api/window", { number: Number(event.target.value) });
      status.say("");
    } catch (error) {
      status.say(error.message);
    }
    event.target.blur();
  });
  return { show };
}
