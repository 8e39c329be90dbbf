// The unsaved edits of a panel.cfg kept, as they are made, in NAME.recover
// beside it (where its save's NAME.lock goes), as a text editor keeps its
// swap file: however the serve ends, Ctrl-C, a crash, kill -9 or a power
// cut, the next serve of that panel.cfg finds them and offers them back.
// Never the panel.cfg itself: the builder's file changes only on a save.
// The edits are the requests as the API took them, as the edits kept aside
// are, in the JSON of their requests; the file
// names its panel.cfg and its version, and one that is damaged, of another
// version or another panel is set aside under a new name, not trusted and
// never deleted.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/panel_edit/panel_editor.h"

namespace gaugehost {

inline constexpr int RecoveryVersion = 1;

// NAME.recover beside the panel.cfg at `panelPath`.
std::string RecoveryPathOf(const std::string& panelPath);

// The file's bytes keeping `edits` of the panel.cfg at `panelPath`.
std::string RecoveryBytes(const std::string& panelPath, const std::vector<EditRequest>& edits);

struct RecoveredEdits {
    std::vector<EditRequest> Edits;
    std::string Damage; // why the bytes cannot be trusted; "" when they can
};

// The edits `bytes` keep for the panel.cfg at `panelPath`, or why they
// cannot be taken for its edits.
RecoveredEdits ParseRecovery(std::string_view bytes, const std::string& panelPath);

class RecoveryFile {
public:
    explicit RecoveryFile(std::string panelPath);

    const std::string& Path() const { return path_; }

    // What a serve starting on the panel.cfg finds: the edits the last one
    // kept, or none; a file it cannot trust is renamed aside, and `notice`
    // says so and where it went.
    std::vector<EditRequest> Take(std::string& notice);

    // "" once the file holds `edits`, written in one step, or is gone for
    // none; else what failed. While a damaged file could not be set aside,
    // nothing is written over it.
    std::string Keep(const std::vector<EditRequest>& edits);

private:
    std::string panelPath_;
    std::string path_;
    bool blocked_ = false; // a damaged file stays where this one would go
};

} // namespace gaugehost
