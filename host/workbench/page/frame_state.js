"use strict";
// The state the page holds, as the frames bring it: the whole state once,
// then only what changed since the state the page names (a JSON Patch of
// add, remove and replace), applied here. Anything amiss and the next frame
// asks for the whole state again.
function frameStateView() {
  let held = null; // { id, state }

  function unescaped(token) { return token.replaceAll("~1", "/").replaceAll("~0", "~"); }

  function applied(state, changes) {
    for (const { op, path, value } of changes) {
      if (path === "") { state = value; continue; }
      const tokens = path.split("/").slice(1).map(unescaped);
      const last = tokens.pop();
      let parent = state;
      for (const token of tokens) parent = parent[Array.isArray(parent) ? Number(token) : token];
      if (parent === null || typeof parent !== "object") throw new Error(`no ${path} to change`);
      if (Array.isArray(parent)) {
        const index = last === "-" ? parent.length : Number(last);
        if (op === "add") parent.splice(index, 0, value);
        else if (op === "remove") parent.splice(index, 1);
        else parent[index] = value;
      } else if (op === "remove") {
        delete parent[last];
      } else {
        parent[last] = value;
      }
    }
    return state;
  }

  return {
    // The query that names the state held, for the next frame.
    query: () => (held === null ? "" : "&state=" + held.id),
    // The frame's state, whole; views get their own copy, so that the one held stays as the server sent it.
    take(answer) {
      try {
        const state = answer.state !== undefined ? answer.state : applied(held.state, answer.state_changes);
        held = { id: answer.state_id, state };
        return structuredClone(state);
      } catch (error) {
        held = null;
        throw error;
      }
    },
  };
}
