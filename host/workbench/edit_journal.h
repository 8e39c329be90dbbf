// The panel.cfg's edits as the API asked for them, kept beside the editor's
// own undo, so that the edits not yet saved can be made again on another
// text of the file: the one a builder saved in another program meanwhile.
#pragma once

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/workbench/edit_action.h"

namespace gaugehost {

class EditJournal {
public:
    // An edit done, as the API asked for it: a change is kept, with "edit"
    // naming it, an undo or a redo steps through those kept, a save marks
    // what the file on disk holds.
    void Took(EditAction action, const nlohmann::json& body);
    // The edits since the file was read or saved, oldest first; null when
    // an undo went back past the save, which no list of edits on the saved
    // text can make.
    std::optional<nlohmann::json> Unsaved() const;

private:
    void Done(EditAction action, const nlohmann::json& body);
    void Undone();
    void Redone();
    void Saved();

    std::vector<nlohmann::json> done_;
    std::vector<nlohmann::json> undone_;
    std::size_t saved_ = 0; // how many of done_ the file on disk holds
    bool savedUnreachable_ = false;
};

} // namespace gaugehost
