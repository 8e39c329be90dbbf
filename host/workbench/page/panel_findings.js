"use strict";
// What the panel's checks find, those of `gaugehost check`, listed beside
// the window; the modules' own checks run behind the server, and until they
// are in the list says so, never passing the panel early. A click on a
// finding shows its window and marks its gauge on the picture, selecting it
// in edit mode.
function panelFindings({ status, stage, editor }) {
  const section = $("findings"), list = $("findings-list"), checking = $("findings-checking"), mark = $("finding-mark");
  let listed = "", shownWindow = null, pending = null, marked = null;

  function text(finding) {
    const where = (finding.line !== null ? `line ${finding.line}: ` : "") + (finding.key !== null ? `${finding.key}: ` : "");
    return `${finding.severity === "failed" ? "FAILED" : "warning"} ${finding.check}: ${where}${finding.message}`;
  }

  async function choose(finding) {
    if (finding.window === null) return;
    pending = { window: finding.window, gauge: finding.gauge };
    if (finding.window === shownWindow) return;
    try {
      await api("/api/window", { number: finding.window });
    } catch (error) {
      pending = null;
      status.fail(error.message);
    }
  }

  function showMark(state) {
    const gauge = marked && marked.window === state.window && state.gauges.find((g) => g.key === marked.gauge);
    mark.hidden = !gauge;
    if (!gauge) return;
    const zoom = stage.zoom();
    Object.assign(mark.style, { left: gauge.x * zoom + "px", top: gauge.y * zoom + "px",
      width: gauge.width * zoom + "px", height: gauge.height * zoom + "px" });
  }

  function show(state) {
    const findings = state.panel !== undefined && state.findings ? state.findings : [];
    const unchecked = state.panel !== undefined ? state.modules_checking ?? 0 : 0;
    section.hidden = findings.length === 0 && unchecked === 0;
    checking.hidden = unchecked === 0;
    checking.textContent = unchecked === 0 ? "" :
      `checking the modules' own code… (${unchecked} ${unchecked === 1 ? "module" : "modules"} to go)`;
    const key = JSON.stringify(findings);
    if (key !== listed) {
      listed = key;
      list.replaceChildren(...findings.map((finding) => {
        const item = document.createElement("li");
        item.className = "finding " + finding.severity;
        item.textContent = text(finding);
        if (finding.window !== null) {
          item.classList.add("chooses");
          Object.assign(item.dataset, { window: finding.window, gauge: finding.gauge ?? "" });
          item.addEventListener("click", () => choose(finding));
        }
        return item;
      }));
    }
    shownWindow = state.window ?? null;
    if (pending && pending.window === shownWindow) {
      marked = pending;
      pending = null;
      if (marked.gauge !== null && editor.editing()) editor.select([marked.gauge]);
    }
    if (state.panel === undefined) mark.hidden = true;
    else showMark(state);
  }

  return { show };
}
