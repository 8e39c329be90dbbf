"use strict";
// The state the page holds, as the frames bring it: the whole state once,
// then only what changed since the state the page names (a JSON Patch of
// add, remove and replace), applied here. Anything amiss and the next frame
// asks for the whole state again.
function frameStateView() {
  let held = null; // { id, state }

  function unescaped(token) { return token.replaceAll("~1", "/").replaceAll("~0", "~"); }

  // The changes made on copies of the containers on their paths only, so
  // that a state handed to the views before is never changed under them.
  function applied(state, changes) {
    const copied = new Set();
    const own = (value) => {
      if (copied.has(value)) return value;
      const copy = Array.isArray(value) ? [...value] : { ...value };
      copied.add(copy);
      return copy;
    };
    for (const { op, path, value } of changes) {
      if (path === "") { state = value; continue; }
      const tokens = path.split("/").slice(1).map(unescaped);
      const last = tokens.pop();
      state = own(state);
      let parent = state;
      for (const token of tokens) {
        const key = Array.isArray(parent) ? Number(token) : token;
        if (parent[key] === null || typeof parent[key] !== "object") throw new Error(`no ${path} to change`);
        parent = parent[key] = own(parent[key]);
      }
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
    // The frame's state, whole; the views only read it.
    take(answer) {
      try {
        const state = answer.state !== null ? answer.state : applied(held.state, answer.state_changes);
        held = { id: answer.state_id, state };
        return state;
      } catch (error) {
        held = null;
        throw error;
      }
    },
  };
}
