// The unsaved edits of a panel.cfg that one serving process hands the next
// when the file changed on disk (EditJournal's form), and every message
// about them: the page's notice on the new load, and what became of them
// once made on the file as it is now, or dropped.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "host/panel_edit/panel_editor.h"
#include "host/workbench/edit_journal.h"
#include "host/workbench/refusal.h"

namespace gaugehost {

class EditsAside {
public:
    // Anything but a list keeps none.
    void Keep(nlohmann::json edits);
    std::size_t Count() const { return edits_.size(); }
    const nlohmann::json& Edits() const { return edits_; }
    // Each made on `editor` as it is now, those done told to `journal`; one
    // whose gauge or window is gone is told in the message, not fatal. None
    // are kept aside after, as after Discard().
    std::string ApplyTo(PanelEditor& editor, EditJournal& journal);
    std::string Discard();

private:
    nlohmann::json edits_ = nlohmann::json::array();
};

inline Refusal NoEditsAside() { return {400, "no edits are kept aside"}; }

// The page's notice on the load after `changed` (a file's name) changed on disk.
std::string LoadedAgainNotice(const std::string& changed);
// The same for a panel.cfg being edited, saying what became of its unsaved
// edits: kept aside, or, when null, lost.
std::string LoadedAgainNotice(const std::string& changed, const std::optional<nlohmann::json>& aside);

// The page's notice on a serve that found `count` edits of `panelPath` kept
// in its recovery file by a serve before that did not save them.
std::string RecoveredNotice(const std::string& panelPath, std::size_t count);
// What Ctrl-C says of the `count` edits kept in the recovery file for the next serve.
std::string KeptForNextTimeNote(const std::string& panelPath, std::size_t count);

} // namespace gaugehost
