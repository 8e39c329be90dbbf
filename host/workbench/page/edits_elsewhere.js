"use strict";
// Edits of the panel this tab did not make, said in a message: another tab's,
// or a script's. The server counts the edits made in each load of the panel
// (the state's revision) and gives each edit's answer its number and load;
// the tab keeps the numbers of its own, and any other the states pass is
// another's. An edit on its way has no number yet, so the states are judged
// only once every edit this tab sent has been answered.
const editDone = {
  place: "a gauge placed", add: "a gauge added", remove: "a gauge removed", batch: "gauges changed in one edit",
  add_window: "a window added", remove_window: "a window removed", set_window: "a window's settings changed",
  undo: "an edit undone", redo: "an edit redone", save: "the panel.cfg saved",
  aside: "the edits kept aside applied or discarded",
};

function editsElsewhereView({ status }) {
  // known: the load and revision up to which every edit is accounted for; null until a state of a panel edited.
  let known = null, unanswered = 0, unsure = false;
  const own = new Set(); // "LOAD:REVISION" of this tab's edits that no state has passed yet
  const ownKey = (load, revision) => `${load}:${revision}`;

  function said(count, last) {
    const what = count === 1 ? last : `${count} edits` + (last ? `, the last ${last}` : "");
    status.say(`Edited in another tab or by a script: ${what ?? "an edit"}.`);
  }

  return {
    // Before each edit this tab asks for.
    sending: () => { ++unanswered; },
    // Its answer, or the error it failed with.
    answered(answer, error) {
      --unanswered;
      if (answer) own.add(ownKey(answer.load, answer.revision));
      // A failure of the server's may come after the edit was made, which then counts without a number known
      // here: the revisions up to the next state are taken for this tab's, rather than said to be another's.
      else if (error?.status >= 500) unsure = true;
    },
    show(state) {
      if (state.revision === undefined) {
        known = null;
        return;
      }
      if (unanswered > 0 || (known !== null && state.load < known.load)) return;
      const from = known === null ? state.revision : state.load === known.load ? known.revision : 0;
      if (known !== null && state.load !== known.load) {
        for (const key of own) if (!key.startsWith(`${state.load}:`)) own.delete(key);
      }
      if (state.revision < from) return;
      let others = 0, lastIsOthers = false;
      for (let revision = from + 1; revision <= state.revision; ++revision) {
        const mine = own.delete(ownKey(state.load, revision)) || unsure;
        if (!mine) ++others;
        lastIsOthers = !mine;
      }
      known = { load: state.load, revision: state.revision };
      unsure = false;
      if (others > 0) said(others, lastIsOthers ? editDone[state.last_edit] : null);
    },
  };
}
