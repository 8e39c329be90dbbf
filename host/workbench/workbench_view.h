// What `gaugehost serve` shows in the browser, behind the web server: the
// server knows requests, this knows gauges. One gauge (GaugeWorkbench), a
// window of a panel.cfg with its many (PanelWorkbench), what is left after
// a crash (CrashedWorkbench), or a Panel folder waiting for its panel.cfg
// (NewPanelWorkbench). What an editor of the panel.cfg does is
// PanelEdits', which only a panel edited with --edit has.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "host/panel_edit/panel_editor.h"
#include "host/report/workbench_documents.h"
#include "host/text/outcome.h"

namespace gaugehost {

class BitmapCatalog;
class PanelEdits;

// Why a workbench does not edit: without --edit the panel.cfg is never
// opened for writing.
inline Refusal NotEditing()
{
    return {403, "this workbench does not edit: start gaugehost serve with a PANEL.CFG and --edit"};
}

// Each call answers a typed document, or a refusal; the server alone makes
// JSON and HTTP of them.
class WorkbenchView {
public:
    virtual ~WorkbenchView() = default;
    // Everything the page shows but the picture, as GET /api/state returns
    // it; `load` is the module's start on this port.
    virtual WorkbenchStateDocument State(unsigned load) = 0;
    // The state with the picture of the same moment, as GET /api/frame
    // gives them: what a page that shows draw `since` lacks to show the last.
    virtual FrameAnswer FrameSince(unsigned load, uint64_t since) = 0;
    // The draws so far: each frame's, and those an edit or another window
    // makes; a page waits for this to pass the draw it shows.
    virtual uint64_t Draws() = 0;
    // A click at pixel (x, y) of the picture: what it hit and sent.
    virtual Outcome<ClickAnswerDocument> Click(int x, int y) = 0;
    virtual Outcome<SetAnswer> Set(uint32_t id, double value) = 0;
    // Shows another window of the panel.
    virtual Outcome<WindowAnswer> ShowWindow(int number) = 0;
    // The picture of the last frame, PNG bytes.
    virtual std::string Picture() = 0;
    // One frame, as the simulator draws one: the update, then the refresh.
    virtual void Frame() = 0;
    // Returns once the module is in no call: while no page asks for frames,
    // the server's sign that the module still returns.
    virtual void Idle() = 0;
    // The panel.cfg's editor; null unless the panel.cfg may be edited here.
    virtual PanelEdits* Edits() { return nullptr; }
    // An edit of the panel.cfg made, and the panel shown as it is after it;
    // its answer, or a refusal, which may come after the edit was made.
    virtual Outcome<EditAnswerDocument> Edit(const EditRequest&) { return NotEditing(); }
    // The edits kept aside made on the file as it is now (`apply`), or dropped.
    virtual Outcome<EditAnswerDocument> SettleAside(bool /*apply*/) { return NotEditing(); }
    // The panel folder's bitmaps; null unless its panel.cfg may be edited,
    // or started, here.
    virtual BitmapCatalog* Bitmaps() { return nullptr; }
    // The panel.cfg made with the one window asked for, where none is yet.
    // The server then starts again, on the new file.
    virtual Outcome<NewPanelAnswer> StartPanel(const AddWindowRequest&)
    {
        return Refusal{403, "this workbench starts no panel: gaugehost serve FOLDER --edit does, on a Panel folder "
                            "without a panel.cfg"};
    }
};

} // namespace gaugehost
