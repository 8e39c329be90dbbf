// What `gaugehost serve` shows in the browser, behind the web server: the
// server knows requests, this knows gauges. One gauge (GaugeWorkbench), or a
// window of a panel.cfg with its many (PanelWorkbench).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "host/panel_edit/panel_editor.h"

namespace gaugehost {

class GaugeCatalog;

// A request the view refuses: the HTTP status and the reason, for the page.
struct Refusal {
    int Status = 0; // 0: no refusal
    std::string Reason;
};

// An edit of the panel.cfg as the API asks for it: what it does to the
// editor, and the window whose gauges it changes (-1: it cannot tell, as an
// undo cannot).
struct EditCall {
    std::string Action; // "place", "add", ...
    int Window = -1;
    std::function<EditAnswer(PanelEditor&)> Apply;
    nlohmann::json Body; // as asked, so that the edit can be made again on another text
};

// Without --edit the panel.cfg is never opened for writing.
inline Refusal NotEditing()
{
    return {403, "this workbench does not edit: start gaugehost serve with a PANEL.CFG and --edit"};
}

class WorkbenchView {
public:
    virtual ~WorkbenchView() = default;
    // Everything the page shows but the picture, as GET /api/state returns
    // it; `load` is the module's start on this port.
    virtual nlohmann::ordered_json State(unsigned load) = 0;
    // A click at pixel (x, y) of the picture; what it hit and sent, or a refusal.
    virtual nlohmann::ordered_json Click(int x, int y, Refusal& refusal) = 0;
    virtual nlohmann::ordered_json Set(uint32_t id, double value, Refusal& refusal) = 0;
    // The picture of the last frame, PNG bytes.
    virtual std::string Picture() = 0;
    // One frame, as the simulator draws one: the update, then the refresh.
    virtual void Frame() = 0;
    // Returns once the module is in no call: while no page asks for frames,
    // the server's sign that the module still returns.
    virtual void Idle() = 0;
    // Shows another window of the panel; a lone gauge has none.
    virtual nlohmann::ordered_json ShowWindow(int number, Refusal& refusal)
    {
        refusal = {404,
                   "this workbench shows one gauge, not a panel's windows (window " + std::to_string(number) + ")"};
        return {};
    }
    // Whether the panel.cfg may be edited here.
    virtual bool Editing() const { return false; }
    // An edit applied, and the panel shown as it is after it; its answer, or a refusal.
    virtual nlohmann::ordered_json Edit(const EditCall&, Refusal& refusal)
    {
        refusal = NotEditing();
        return {};
    }
    // The panel.cfg as a save would write it, as UTF-8 text.
    virtual std::string PanelText(Refusal& refusal)
    {
        refusal = NotEditing();
        return {};
    }
    // Edits made and not saved, which a reload would discard.
    virtual bool UnsavedEdits() { return false; }
    // What an edit may add from the Gauges folder; null where nothing may be added.
    virtual GaugeCatalog* Catalog() { return nullptr; }
    // The edits kept aside when the panel.cfg changed on disk, made on the
    // file as it is now (`apply`) or dropped.
    virtual nlohmann::ordered_json Aside(bool /*apply*/, Refusal& refusal)
    {
        refusal = NotEditing();
        return {};
    }

    // Why this start of the module came about, for the state; empty when
    // the page or the command line asked for it. Set before serving.
    void SetNotice(std::string notice) { notice_ = std::move(notice); }

protected:
    std::string notice_;
};

} // namespace gaugehost
