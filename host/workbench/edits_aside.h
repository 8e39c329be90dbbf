// The unsaved edits of a panel.cfg that one serving process hands the next
// when the file changed on disk, and every message about them: the page's
// notice on the new load, and what became of them once made on the file as
// it is now, or dropped.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "host/panel_edit/panel_editor.h"
#include "host/text/outcome.h"
#include "host/workbench/edit_journal.h"

namespace gaugehost {

class EditsAside {
public:
    void Keep(std::vector<EditRequest> edits) { edits_ = std::move(edits); }
    std::size_t Count() const { return edits_.size(); }
    const std::vector<EditRequest>& Edits() const { return edits_; }
    // Each made on `editor` as it is now, those done told to `journal`; one
    // whose gauge or window is gone is named in the message, not fatal. None
    // are kept aside after, as after Discard().
    std::string ApplyTo(PanelEditor& editor, EditJournal& journal);
    std::string Discard();

private:
    std::vector<EditRequest> edits_;
};

inline Refusal NoEditsAside() { return {400, "no edits are kept aside"}; }

// The page's notice on the load after `changed` (a file's name) changed on disk.
std::string LoadedAgainNotice(const std::string& changed);
// The same for a panel.cfg being edited, saying what became of its unsaved
// edits: how many are kept aside, or, when null, that they are lost.
std::string LoadedAgainNotice(const std::string& changed, std::optional<std::size_t> aside);

// The page's notice on a serve that found `count` edits of `panelPath` kept
// in its recovery file by a serve before that did not save them.
std::string RecoveredNotice(const std::string& panelPath, std::size_t count);
// What Ctrl-C says of the `count` edits kept in the recovery file for the next serve.
std::string KeptForNextTimeNote(const std::string& panelPath, std::size_t count);

} // namespace gaugehost
