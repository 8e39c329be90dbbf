// The panel.cfg's edits as the API asked for them, kept beside the editor's
// own undo, so that the edits not yet saved can be made again on another
// text of the file: the one a builder saved in another program meanwhile.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "host/panel_edit/panel_editor.h"

namespace gaugehost {

class EditJournal {
public:
    // An edit done: a change is kept, an undo or a redo steps through those
    // kept, a save marks what the file on disk holds.
    void Took(const EditRequest& edit);
    // The edits since the file was read or saved, oldest first; null when
    // an undo went back past the save, which no list of edits on the saved
    // text can make.
    std::optional<std::vector<EditRequest>> Unsaved() const;

private:
    void Done(const EditRequest& edit);
    void Undone();
    void Redone();
    void Saved();

    std::vector<EditRequest> done_;
    std::vector<EditRequest> undone_;
    std::size_t saved_ = 0; // how many of done_ the file on disk holds
    bool savedUnreachable_ = false;
};

} // namespace gaugehost
