// A panel.cfg edited as a panel builder edits it in the workbench: gauges
// moved, resized, added and removed, one at a time or several as one edit,
// each edit undone and redone, and the
// file saved with every byte the builder did not change as it was. The file
// is held as its lines, the bytes as read with each line's end; the panel is
// a view read from them again after each edit, which rewrites, inserts or
// removes one line. Unchanged lines are never decoded, so the file keeps its
// encoding, its comments, its spacing and whatever the reader does not know.
// The only files written are the panel.cfg it was opened with and, before
// the first save, its backup NAME.bak.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "host/panel_config/panel_config.h"
#include "host/panel_config/panel_text.h"
#include "host/panel_edit/file_replace.h"

namespace gaugehost {

// What a place request does to a width or height: leaves it as written,
// takes it out (a null in the request) or sets it.
struct SizeEdit {
    SizeEdit() = default;
    SizeEdit(int value) : Value(value), Given(true) {} // NOLINT: a number sets the size
    static SizeEdit Removed()
    {
        SizeEdit removed;
        removed.Given = true;
        return removed;
    }
    std::optional<int> After(std::optional<int> written) const { return Given ? Value : written; }

    std::optional<int> Value;
    bool Given = false;
};

// gaugeNN of [WindowNN] to X, Y; with its size and parameter changed where asked.
struct PlaceRequest {
    int Window = 0;
    std::string Gauge; // "gauge01", whatever its case
    int X = 0;
    int Y = 0;
    SizeEdit Width;
    SizeEdit Height;
    std::optional<std::string> Parameter; // UTF-8; null: as written; "": taken out
};

// A new gaugeNN in [WindowNN], numbered after the highest there; with a
// size and a parameter where given, as a copy of another gauge has them.
struct AddRequest {
    int Window = 0;
    std::string Name; // MODULE!GAUGE, or MODULE for its first gauge; UTF-8
    int X = 0;
    int Y = 0;
    std::optional<int> Width;
    std::optional<int> Height; // only with a width, which stands before it
    std::string Parameter;     // UTF-8; "" for none, else only with both width and height
};

struct RemoveRequest {
    int Window = 0;
    std::string Gauge;
};

// What may be done to gauges together, as one edit.
using GaugeEdit = std::variant<PlaceRequest, AddRequest, RemoveRequest>;

struct SaveRequest {
    bool Overwrite = false;   // over a change made to the file on disk since it was read
    bool RenewBackup = false; // NAME.bak made again from the file on disk
    BeforeReplace Stop;       // for tests: see ReplaceFileContents
};

// Each answer maps to one HTTP status: 200, 400, 409 and 500.
enum class EditStatus { Done, Refused, Conflict, Failed };

struct EditAnswer {
    EditStatus Status = EditStatus::Done;
    std::string Message;            // why not, or, for a save, what was written
    std::string Gauge;              // the key an add made: "gauge06"
    std::vector<std::string> Added; // the keys every add of the edit made, in their order
};

class PanelEditor {
public:
    // Null with `error` when the file cannot be read.
    static std::optional<PanelEditor> Open(const std::string& path, std::string& error);

    const std::string& Path() const { return path_; }
    std::string BackupPath() const { return path_ + ".bak"; }
    // The panel the lines hold now.
    const PanelConfig& Config() const { return config_; }
    // The file as a save would write it, in its own encoding.
    std::string Bytes() const;
    // Whether Bytes() differs from the file as read or last saved.
    bool Changed() const { return Bytes() != onDisk_; }
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }

    EditAnswer Place(const PlaceRequest& request);
    EditAnswer Add(const AddRequest& request);
    EditAnswer Remove(const RemoveRequest& request);
    // Place, Add or Remove, as `edit` is.
    EditAnswer Make(const GaugeEdit& edit);
    // Every edit made, in order, each on the panel the one before it left,
    // and undone as one; or, where one is refused, none, with its refusal.
    EditAnswer Batch(const std::vector<GaugeEdit>& edits);
    EditAnswer Undo();
    EditAnswer Redo();
    // Refused as a conflict when the file on disk is no longer what was
    // read or last saved, unless asked to overwrite.
    EditAnswer Save(const SaveRequest& request = {});

private:
    struct Line {
        std::string Text; // bytes as read, without the line end
        std::string End;  // "\r\n", "\n", or "" for a last line without one
        bool operator==(const Line&) const = default;
    };
    using Lines = std::vector<Line>;

    PanelEditor(std::string path, std::string bytes);
    // The window, or a refusal naming the windows there are.
    const PanelWindow* FindWindow(int number, EditAnswer& refusal) const;
    // The gauge of that window, or a refusal.
    const GaugePlacement* FindGauge(int window, const std::string& key, EditAnswer& refusal) const;
    // `text` (UTF-8) in the file's encoding, or a refusal naming it as `what`.
    std::optional<std::string> InFileEncoding(const char* what, const std::string& text, EditAnswer& refusal) const;
    // Keeps the lines as they are for Undo, then takes `edited`.
    void ApplyEdit(Lines edited);
    void Reread();
    // Undo and Redo: the lines back from `from`, the present kept on `to`.
    EditAnswer Step(std::vector<Lines>& from, std::vector<Lines>& to, const char* none);
    // The line end a new line takes after `line` (0-based).
    std::string EndAfter(std::size_t line) const;

    std::string path_;
    PanelEncoding encoding_;
    Lines lines_;
    PanelConfig config_;
    std::string onDisk_; // as read or last saved: what a save expects to replace
    bool backupChecked_ = false;
    std::vector<Lines> undo_;
    std::vector<Lines> redo_;
};

} // namespace gaugehost
