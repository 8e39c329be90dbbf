// The workbench's answers as types: GET /api/state for a gauge and for a
// panel's window, and the answers to a click, a setting, a window shown, a
// reload and an edit of the panel.cfg.
// Each declares its fields once, in the order the JSON shows them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/report/panel_check_report.h"
#include "host/report/state_documents.h"

namespace gaugehost {

// One of variables: id, value, name (what the model calls it, or null).
struct VariableEntry {
    uint32_t Id = 0;
    double Value = 0;
    std::optional<std::string> Name;
};
void to_json(nlohmann::ordered_json& json, const VariableEntry& entry);

// One of mouse_boxes, in the picture's pixels: in a panel the gauge's key,
// then record, x, y, width, height, cursor.
struct MouseBoxEntry {
    std::optional<std::string> Gauge;
    int Record = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    int32_t Cursor = 0;
};
void to_json(nlohmann::ordered_json& json, const MouseBoxEntry& entry);

// One of a panel's windows: number, title, visible, and its other settings
// as the file has them, each null where it has none: file,
// size_mm ([width] or [width, height]), position (as written), ident,
// background_color ([r, g, b]).
struct WindowEntry {
    int Number = 0;
    std::string Title;
    bool Visible = false;
    std::optional<std::string> File;
    std::vector<int> SizeMm; // empty: none
    std::optional<std::string> Position;
    std::optional<std::string> Ident;
    std::optional<uint32_t> BackgroundColour; // 0x00RRGGBB
};
void to_json(nlohmann::ordered_json& json, const WindowEntry& entry);

// GET /api/state of a gauge: its gauge document's fields, then variables,
// mouse_boxes, frame, crashed, fault, draw_error, load, editing (false: a
// lone gauge has no panel.cfg to edit), notice (why this load began when the
// page did not ask for it, else null). After a crash the same fields, empty.
struct GaugeWorkbenchState {
    GaugeDocument Gauge;
    std::vector<VariableEntry> Variables;
    std::vector<MouseBoxEntry> MouseBoxes;
    uint64_t Frame = 0;
    bool Crashed = false;
    std::optional<std::string> Fault;
    std::optional<std::string> DrawError;
    unsigned Load = 0;
    std::optional<std::string> Notice;
};
void to_json(nlohmann::ordered_json& json, const GaugeWorkbenchState& state);

// GET /api/state of a panel's window: panel, window, title, width, height,
// windows, gauges (as `panel --json`, without their key events), mouse_boxes,
// problems, findings, modules_checking (how many of the modules the panel
// places still have their own checks running behind the page, their
// findings still to come), module_check_runs (the modules whose checks this
// load has run), key_events, variables, frame, crashed, fault (null: a gauge's
// fault boxes that gauge alone), draw_error, load, editing (serve runs with
// --edit, and the page may offer its edit mode), notice, edits_aside (how
// many unsaved edits were kept aside when the panel.cfg changed on disk),
// unsaved, can_undo and can_redo (the editor's, as an edit's answer has them;
// false while not editing), revision (the edits made in this load, as an
// edit's answer counts them) and last_edit (the last one's name, else null),
// request_limit (the largest body a request may carry, so that the page
// refuses a larger edit before sending it).
struct PanelWorkbenchState {
    PanelWindowDocument Shown;
    std::vector<WindowEntry> Windows;
    std::vector<MouseBoxEntry> MouseBoxes;
    std::vector<std::string> Problems;
    std::vector<PanelFinding> Findings;
    std::size_t ModulesChecking = 0;
    unsigned ModuleCheckRunCount = 0;
    std::vector<KeyEventEntry> KeyEvents;
    std::vector<VariableEntry> Variables;
    uint64_t Frame = 0;
    std::optional<std::string> DrawError;
    unsigned Load = 0;
    bool Editing = false;
    std::optional<std::string> Notice;
    std::size_t EditsAside = 0;
    bool Unsaved = false;
    bool CanUndo = false;
    bool CanRedo = false;
    uint64_t Revision = 0;
    std::optional<std::string> LastEdit;
    std::size_t RequestLimit = 0;
};
void to_json(nlohmann::ordered_json& json, const PanelWorkbenchState& state);

// POST /api/click on a gauge: record (null: none hit), key_events, fault.
struct GaugeClickAnswer {
    std::optional<int> Record;
    std::vector<KeyEventEntry> KeyEvents;
    std::optional<std::string> Fault;
};
void to_json(nlohmann::ordered_json& json, const GaugeClickAnswer& answer);

// POST /api/click on a panel's window: gauge (null: none under it), record,
// key_events, problem (why the gauge hit is not shown, else null).
struct PanelClickAnswer {
    std::optional<std::string> Gauge;
    std::optional<int> Record;
    std::vector<KeyEventEntry> KeyEvents;
    std::optional<std::string> Problem;
};
void to_json(nlohmann::ordered_json& json, const PanelClickAnswer& answer);

// POST /api/set: id, value.
struct SetAnswer {
    uint32_t Id = 0;
    double Value = 0;
};
void to_json(nlohmann::ordered_json& json, const SetAnswer& answer);

// POST /api/window: window.
struct WindowAnswer {
    int Window = 0;
};
void to_json(nlohmann::ordered_json& json, const WindowAnswer& answer);

// POST /api/reload: reloading, discarded_edits (edits of the panel.cfg not
// saved, which the new process does not have).
struct ReloadAnswer {
    bool DiscardedEdits = false;
};
void to_json(nlohmann::ordered_json& json, const ReloadAnswer& answer);

// One of a frame's tiles, in the picture's pixels: x, y, width, height, and
// png (the tile as a PNG, in base64).
struct PictureTileEntry {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    std::string Png;
};
void to_json(nlohmann::ordered_json& json, const PictureTileEntry& entry);

// GET /api/frame's picture: draw (the draws so far), width, height, and the
// tiles the page lacks.
struct FramePictureDocument {
    uint64_t Draw = 0;
    int Width = 0;
    int Height = 0;
    std::vector<PictureTileEntry> Tiles;
};
void to_json(nlohmann::ordered_json& json, const FramePictureDocument& document);

// POST /api/panel/place, add, remove, batch, add_window, remove_window,
// set_window, undo, redo, save and aside: edit (which of them), gauge (the
// key an add made, else null), added (the keys every add of the edit made, a
// batch's too, in order), window (the number an add_window made, else null),
// message, unsaved (the panel differs from the file on disk), can_undo,
// can_redo, revision (this edit's number among those made in its load: one
// for the first) and load (the load it was made in, as the state's), so that
// a page tells its own edits from those another page or a script made.
struct EditAnswerDocument {
    std::string Edit;
    std::optional<std::string> Gauge;
    std::vector<std::string> Added;
    std::optional<int> Window;
    std::string Message;
    bool Unsaved = false;
    bool CanUndo = false;
    bool CanRedo = false;
    uint64_t Revision = 0;
    unsigned Load = 0;
};
void to_json(nlohmann::ordered_json& json, const EditAnswerDocument& answer);

// One of the Gauges folder's modules: module (its file's name without
// .gau, as MODULE!GAUGE names it), gauges (their names), problem (why its
// gauges cannot be listed, else null).
struct CatalogModuleEntry {
    std::string Module;
    std::vector<std::string> Gauges;
    std::optional<std::string> Problem;
};
void to_json(nlohmann::ordered_json& json, const CatalogModuleEntry& entry);

// GET /api/panel/gauges: folder, problem (why the folder cannot be listed,
// else null), modules (those read so far, in the folder's order), pictures
// (by MODULE!GAUGE, what its picture is now: "face", "live", or "none" where
// none could be drawn; a gauge not in it has none yet), complete (nothing
// more will come: every module read, every gauge that runs drawn).
struct GaugeCatalogDocument {
    std::string Folder;
    std::optional<std::string> Problem;
    std::vector<CatalogModuleEntry> Modules;
    std::map<std::string, std::string> Pictures;
    bool Complete = false;
};
void to_json(nlohmann::ordered_json& json, const GaugeCatalogDocument& document);

// One of the panel folder's bitmaps: file (its name, as file= names it),
// width and height (its pixels; null where it cannot be read), problem (why
// not, else null).
struct BitmapEntry {
    std::string File;
    std::optional<int> Width;
    std::optional<int> Height;
    std::optional<std::string> Problem;
};
void to_json(nlohmann::ordered_json& json, const BitmapEntry& entry);

// GET /api/panel/bitmaps: folder, bitmaps.
struct BitmapCatalogDocument {
    std::string Folder;
    std::vector<BitmapEntry> Bitmaps;
};
void to_json(nlohmann::ordered_json& json, const BitmapCatalogDocument& document);

// GET /api/state while a Panel folder waits for its panel.cfg (serve
// FOLDER --edit): a lone gauge's state, empty, as after a crash, so that
// the page needs no second form of it, with new_panel (the panel.cfg a
// start makes) and folder (where its bitmaps are).
struct NewPanelState {
    GaugeWorkbenchState Empty;
    std::string NewPanel;
    std::string Folder;
};
void to_json(nlohmann::ordered_json& json, const NewPanelState& state);

// GET /api/state of whichever workbench is served.
using WorkbenchStateDocument = std::variant<GaugeWorkbenchState, PanelWorkbenchState, NewPanelState>;
void to_json(nlohmann::ordered_json& json, const WorkbenchStateDocument& state);

// GET /api/frame: state (as GET /api/state gives it), picture.
struct FrameAnswer {
    WorkbenchStateDocument State;
    FramePictureDocument Picture;
};
void to_json(nlohmann::ordered_json& json, const FrameAnswer& answer);

// GET /api/frame as the server sends it: state_id (the number of the state
// it brings), that state either whole (state) or as what changed since the
// state the page named (state_changes, a JSON Patch), the other null, and
// picture.
struct SentFrameAnswer {
    uint64_t StateId = 0;
    std::optional<nlohmann::ordered_json> State;
    std::optional<nlohmann::ordered_json> StateChanges;
    FramePictureDocument Picture;
};
void to_json(nlohmann::ordered_json& json, const SentFrameAnswer& answer);

// POST /api/click on a gauge or on a panel's window.
using ClickAnswerDocument = std::variant<GaugeClickAnswer, PanelClickAnswer>;
void to_json(nlohmann::ordered_json& json, const ClickAnswerDocument& answer);

// POST /api/panel/new: new_panel (the panel.cfg made), window (its one
// window's number), message; the server then starts again on it.
struct NewPanelAnswer {
    std::string NewPanel;
    int Window = 0;
    std::string Message;
};
void to_json(nlohmann::ordered_json& json, const NewPanelAnswer& answer);

// POST /api/panel/gauge_lines: the gauge lines of a text from elsewhere,
// each read as the panel.cfg reader reads one and checked as an add of it
// to the window is; every other line with why it adds nothing.
struct PastedGaugeEntry {
    int Line = 0; // of the text, from 1
    std::string Name;
    int X = 0;
    int Y = 0;
    std::optional<int> Width;
    std::optional<int> Height;
    std::optional<std::string> Parameter;
};
struct RefusedLineEntry {
    int Line = 0;
    std::string Text;
    std::string Reason;
};
struct PastedGaugesDocument {
    std::vector<PastedGaugeEntry> Gauges;
    std::vector<RefusedLineEntry> Refused;
};
void to_json(nlohmann::ordered_json& json, const PastedGaugesDocument& document);

} // namespace gaugehost
