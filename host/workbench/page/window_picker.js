"use strict";
// A panel's window picker, and what is not shown and why.
// The window shown is kept for the tab (sessionStorage), with the load it was
// shown in: a load the page did not ask for (the panel.cfg changed on disk, a
// gauge crashed the panel's process) starts at the first window, and the page
// asks for the one it showed; a page reloaded finds the server's own.
function windowPicker({ status, loads }) {
  const bar = $("windows"), picker = $("window"), section = $("not-shown"), problems = $("problems");
  let windowsKey = "", problemsKey = "", asking = null; // asking: the load for which the kept window is asked back

  const keptKey = (state) => "gaugehost window " + state.panel;
  function kept(state) {
    try { return JSON.parse(sessionStorage.getItem(keptKey(state))); } catch { return null; }
  }

  function keepShown(state) {
    if (asking !== null) return;
    const was = kept(state);
    const back = was && was.load !== state.load && !loads.waiting() && was.window !== state.window &&
      state.windows.some((window) => window.number === was.window);
    if (!back) {
      if (!was || was.load !== state.load || was.window !== state.window)
        sessionStorage.setItem(keptKey(state), JSON.stringify({ load: state.load, window: state.window }));
      return;
    }
    asking = state.load;
    api("/api/window", { number: was.window })
      .catch(() => sessionStorage.setItem(keptKey(state), JSON.stringify({ load: asking, window: state.window })))
      .finally(() => { asking = null; });
  }

  function show(state) {
    bar.hidden = state.panel === undefined; // a lone gauge, or a panel that crashed
    if (state.panel === undefined) return;
    keepShown(state);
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
      status.fail(error.message);
    }
    event.target.blur();
  });
  return { show };
}
