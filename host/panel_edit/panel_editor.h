// A panel.cfg edited as a panel builder edits it in the workbench: gauges
// moved, resized, added and removed, one at a time or several as one edit,
// windows added, removed and set up, each edit undone and redone, and the
// file saved with every byte the builder did not change as it was. The file
// is held as its lines, the bytes as read with each line's end; the panel is
// a view read from them again after each edit, which rewrites, inserts or
// removes one line. Unchanged lines are never decoded, so the file keeps its
// encoding, its comments, its spacing and whatever the reader does not know.
// The only files written are the panel.cfg it was opened with and, before
// the first save, its backup NAME.bak.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "host/panel_config/panel_config.h"
#include "host/panel_config/panel_text.h"
#include "host/panel_edit/file_replace.h"
#include "host/panel_edit/panel_bitmaps.h"
#include "host/text/outcome.h"

namespace gaugehost {

// What a request does to a value of the file: leaves it as written, takes
// it out (a null in the request) or sets it.
template <typename T>
struct FieldEdit {
    FieldEdit() = default;
    FieldEdit(T value) : Value(std::move(value)), Given(true) {} // NOLINT: a value sets it
    FieldEdit(const char* text)                                  // NOLINT: so does text, for text fields
        requires std::is_same_v<T, std::string> : FieldEdit(std::string(text))
    {
    }
    static FieldEdit Removed()
    {
        FieldEdit removed;
        removed.Given = true;
        return removed;
    }
    std::optional<T> After(std::optional<T> written) const { return Given ? Value : written; }

    std::optional<T> Value;
    bool Given = false;
};

// A gauge's width or height.
using SizeEdit = FieldEdit<int>;

// gaugeNN of [WindowNN] to X, Y; with its size and parameter changed where asked.
struct PlaceRequest {
    int Window = 0;
    std::string Gauge; // "gauge01", whatever its case
    int X = 0;
    int Y = 0;
    SizeEdit Width;
    SizeEdit Height;
    std::optional<std::string> Parameter; // UTF-8; null: as written; "": taken out
    std::optional<int> Line;              // which line, where the window uses the key twice
    std::optional<std::string> NewKey;    // "gauge07": the line's key renamed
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
    std::optional<int> Line; // which line, where the window uses the key twice
};

// What may be done to gauges together, as one edit.
using GaugeEdit = std::variant<PlaceRequest, AddRequest, RemoveRequest>;

// size_mm=WIDTH[,HEIGHT]: the window's size in its design units.
struct WindowSize {
    int Width = 0;
    std::optional<int> Height;
};

// A new [WindowNN], numbered after the highest there: over a bitmap of the
// panel's folder, at the bitmap's size unless one is given, or at a size
// with a colour; with its [Window Titles] entry where a title is given.
struct AddWindowRequest {
    std::string File; // the bitmap's name in the panel's folder, UTF-8; empty for none
    std::optional<WindowSize> Size;
    std::optional<uint32_t> BackgroundColour; // 0x00RRGGBB
    std::string Title;                        // UTF-8; empty for no entry
};

// The window's section and its [Window Titles] entries taken out.
struct RemoveWindowRequest {
    int Window = 0;
};

// The settings of [WindowNN] and its title: each line changed, added or
// taken out as asked, every other line as it was.
struct WindowSettingsRequest {
    int Window = 0;
    FieldEdit<std::string> Title; // UTF-8, as the rest
    FieldEdit<std::string> File;  // a bitmap of the panel's folder
    FieldEdit<WindowSize> Size;
    FieldEdit<int> Position; // where the simulator places the window: 0 top left ... 8 bottom right
    FieldEdit<bool> Visible;
    FieldEdit<std::string> Ident;
    FieldEdit<uint32_t> BackgroundColour;
};

// The nine places a window's position= names, in reading order: 0 top
// left, 1 top centre ... 8 bottom right.
inline constexpr int WindowPlaces = 9;

struct SaveRequest {
    bool Overwrite = false;   // over a change made to the file on disk since it was read
    bool RenewBackup = false; // NAME.bak made again from the file on disk
    BeforeReplace Stop;       // for tests: see ReplaceFileContents
};

struct BatchRequest {
    std::vector<GaugeEdit> Edits;
};
struct UndoRequest {};
struct RedoRequest {};

// Any one edit, as the editor takes it.
using EditRequest = std::variant<PlaceRequest, AddRequest, RemoveRequest, BatchRequest, AddWindowRequest,
                                 RemoveWindowRequest, WindowSettingsRequest, UndoRequest, RedoRequest, SaveRequest>;

// The window whose gauges an edit changes, to load again alone; -1 when it
// cannot tell (a batch over several windows, an undo) or adds one.
int WindowOf(const GaugeEdit& edit);
int WindowOf(const EditRequest& edit);

// What an edit made, or its refusal: 400 for one the panel cannot take, 409
// for a save over a change made on disk, 500 for what could not be carried out.
struct EditAnswer {
    std::string Message;            // for a save, what was written
    std::string Gauge;              // the key an add made: "gauge06"
    std::vector<std::string> Added; // the keys every add of the edit made, in their order
    std::optional<int> Window;      // the number an add of a window made
};
using EditOutcome = Outcome<EditAnswer>;

class PanelEditor {
public:
    // Null with `error` when the file cannot be read.
    static std::optional<PanelEditor> Open(const std::string& path, std::string& error);
    // A new panel.cfg at `path` with the one window asked for, made in one
    // step; refused as a conflict where a file of that name is, even one
    // that appeared while it was written.
    static EditOutcome Create(const std::string& path, const AddWindowRequest& window);

    const std::string& Path() const { return path_; }
    std::string BackupPath() const { return path_ + ".bak"; }
    // Where the panel's bitmaps are: the panel.cfg's folder.
    std::string Folder() const;
    // The panel the lines hold now.
    const PanelConfig& Config() const { return config_; }
    // The file as a save would write it, in its own encoding.
    std::string Bytes() const;
    // Whether Bytes() differs from the file as read or last saved.
    bool Changed() const { return Bytes() != onDisk_; }
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }

    EditOutcome Place(const PlaceRequest& request);
    EditOutcome Add(const AddRequest& request);
    // Why Add would refuse `request`, or "" where it would make it.
    std::string AddProblem(const AddRequest& request) const;
    EditOutcome Remove(const RemoveRequest& request);
    // Place, Add or Remove, as `edit` is.
    EditOutcome Make(const GaugeEdit& edit);
    // Every edit made, in order, each on the panel the one before it left,
    // and undone as one; or, where one is refused, none, with its refusal.
    EditOutcome Batch(const std::vector<GaugeEdit>& edits);
    EditOutcome AddWindow(const AddWindowRequest& request);
    EditOutcome RemoveWindow(const RemoveWindowRequest& request);
    EditOutcome SetWindow(const WindowSettingsRequest& request);
    EditOutcome Undo();
    EditOutcome Redo();
    // Refused as a conflict when the file on disk is no longer what was
    // read or last saved, unless asked to overwrite.
    EditOutcome Save(const SaveRequest& request = {});
    // Whichever edit `edit` is.
    EditOutcome Make(const EditRequest& edit);

private:
    struct Line {
        std::string Text; // bytes as read, without the line end
        std::string End;  // "\r\n", "\n", or "" for a last line without one
        bool operator==(const Line&) const = default;
    };
    using Lines = std::vector<Line>;

    PanelEditor(std::string path, std::string bytes);
    // The window, or a refusal naming the windows there are.
    Outcome<const PanelWindow*> FindWindow(int number) const;
    // The gauge of that window, or a refusal; `line` picks one of a key used twice.
    Outcome<const GaugePlacement*> FindGauge(int window, const std::string& key, std::optional<int> line) const;
    // "" when `gauge` of that window may take `key`, else why not.
    std::string NewKeyProblem(int window, const GaugePlacement& gauge, const std::string& key) const;
    // Keeps the lines as they are for Undo, then takes `edited`.
    void ApplyEdit(Lines edited);
    void Reread();
    // Undo and Redo: the lines back from `from`, the present kept on `to`.
    EditOutcome Step(std::vector<Lines>& from, std::vector<Lines>& to, const char* none);
    static std::string Joined(const Lines& lines);
    // `text` as a new line after line `after` (0-based; -1 before the first),
    // ended as the file's lines are.
    static void InsertLine(Lines& lines, std::ptrdiff_t after, std::string text);
    // Line `index` (0-based) taken out, a last line's missing end kept so.
    static void EraseLine(Lines& lines, std::size_t index);
    // UTF-8 `text` as the file's bytes, or a refusal saying which file cannot hold it.
    Outcome<std::string> FileBytes(const std::string& text, const std::string& what) const;
    // A setting of window `number` in `lines`: its line rewritten, added after
    // the section's last setting, or, for a null value, taken out.
    void SetKey(Lines& lines, int number, std::string_view key, const std::optional<std::string>& value) const;
    void SetTitle(Lines& lines, int number, const std::optional<std::string>& title) const;
    // The window's settings as asked, as the file's bytes, each checked;
    // null with a refusal naming the first that cannot stand.
    struct SettingChange;
    Outcome<std::vector<SettingChange>> SettingChanges(const WindowSettingsRequest& request) const;
    // "" when window `number` of `lines` is no larger than gaugehost draws,
    // else why not: refused before the picture would fail to draw it.
    std::string DrawnSizeProblem(const Lines& lines, int number) const;
    // A bitmap of the panel's folder by its name, whatever its case, or a refusal.
    Outcome<FolderBitmap> FolderBitmapNamed(const std::string& name) const;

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
