"use strict";
// The page shows what the server's frames produce; all gauge work is the
// server's. It asks for the frame after the one it shows, and the server
// answers as soon as that one is drawn: every frame is shown, each when it is
// ready (a click's in the next), and a slow server is never asked twice at
// once. A server that does not answer is asked again a frame's time later.
const period = 1000 / 18;

// The loads of the module: the one the page shows, and, while the page waits
// for the next, the one it asked to leave.
function loadsView({ status }) {
  let shown = null, leaving = null;

  async function reload() {
    leaving = shown;
    status.awaiting("loading the module again…");
    try {
      await api("/api/reload", {});
    } catch (error) {
      leaving = null;
      status.fail(error.message);
    }
  }

  return {
    reload,
    shown: () => shown,
    // The server starts again by itself (a new panel.cfg): the page waits for the next load.
    expectAnother: () => { leaving = shown; },
    waiting: () => leaving !== null,
    isAnother: (load) => shown !== null && load !== shown,
    // Another load's first answer, whose picture the page asks for again whole.
    arrived: (load) => { shown = load; },
    // Until the module's next load answers, the old one may still, or none.
    showing(load) {
      shown = load;
      if (leaving === null || load !== leaving) {
        leaving = null;
        status.passed();
      }
    },
  };
}

function frameLoop({ status, loads, stage, readouts, picker, editor, windows, newPanel, notice, findings, frameState,
  elsewhere }) {
  const module = $("module"), fault = $("fault"), faultText = $("fault-text");

  function moduleText(state) {
    if (state.new_panel !== undefined) return `${state.new_panel} is not there yet`;
    return state.panel !== undefined
      ? `${state.panel}, ${state.width} x ${state.height}, ${state.gauges.length} gauge${state.gauges.length === 1 ? "" : "s"}`
      : `${state.module}, version ${state.version ?? "none"}, gauge ${state.gauge ?? "none"}`;
  }

  async function showNextFrame() {
    try {
      const answeredBefore = editor.editsAnswered();
      const answer = await api("/api/frame?after=" + stage.drawShown() + frameState.query());
      const state = frameState.take(answer), picture = answer.picture;
      // The draws of another load of the module: its picture afresh, whole.
      if (loads.isAnother(state.load) && stage.drawShown() !== 0) {
        stage.forgetDraw();
        loads.arrived(state.load);
        return;
      }
      module.textContent = moduleText(state);
      picker.show(state);
      const faulted = state.fault || state.draw_error;
      // A crash's text says what happened itself: "...: the module crashed the host process (signal 11)".
      // A picture that cannot be drawn (a window larger than gaugehost draws) is no module's fault.
      faultText.textContent = !faulted ? "" : state.crashed ? faulted
        : state.fault ? "The module faulted: " + state.fault : "Not drawn: gaugehost " + state.draw_error;
      fault.className = faulted ? "shown" : "";
      stage.hide(state.crashed || state.new_panel !== undefined);
      if (state.crashed) readouts.forgetVariables();
      await stage.showPicture(picture, state.frame);
      stage.showBoxes(state.mouse_boxes);
      readouts.showVariables(state.variables);
      readouts.showEvents(state.key_events);
      readouts.showElements(state.gauges ? panelElements(state.gauges) : state.elements);
      editor.showEditing(state, answeredBefore);
      findings.show(state);
      windows.show(state, answeredBefore);
      newPanel.show(state);
      notice.show(state);
      elsewhere.show(state);
      loads.showing(state.load);
    } catch (error) {
      if (!loads.waiting()) status.trouble("The workbench does not answer: " + error.message);
      await new Promise((resume) => setTimeout(resume, period));
    }
  }

  // Loading again discards the unsaved edits, which the user must choose.
  function reloadAsked() {
    if (editor.unsaved() && !confirm("The panel.cfg has unsaved changes, which loading it again discards. Load it again?")) {
      status.say("Not loaded again: the unsaved changes are kept.");
      return;
    }
    loads.reload();
  }
  $("reload").addEventListener("click", reloadAsked);
  $("reload-panel").addEventListener("click", reloadAsked);
  return async () => {
    for (;;) await showNextFrame();
  };
}

// The page's views, each handed what it works with.
(() => {
  const status = statusLine();
  const loads = loadsView({ status });
  const stage = stageView({ status });
  const catalog = catalogView({ status });
  const elsewhere = editsElsewhereView({ status });
  const editor = editorView({ status, stage, catalog, loads, elsewhere });
  const pointer = framePointer({ stage, editor, catalog, grid: gridView({ stage }) });
  const clipboard = clipboardView({ status, editor });
  selectionCommands({ editor, clipboard, pointer, catalog });
  fieldsBox({ editor });
  const run = frameLoop({ status, loads, stage, readouts: readoutsView({ status }), picker: windowPicker({ status, loads }), editor,
    windows: windowsEditor({ status, editor }), newPanel: newPanelView({ status, loads, editor }),
    notice: noticeView({ elsewhere }), findings: panelFindings({ status, stage, editor }), frameState: frameStateView(),
    elsewhere });
  run();
})();
