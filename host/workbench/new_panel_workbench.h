// The workbench of a Panel folder without a panel.cfg (serve FOLDER
// --edit): no gauges and no picture, only the folder's bitmaps, one of which
// the page picks to start the panel.cfg from. Once it is made the server
// starts again on it, as a panel edited with --edit.
#pragma once

#include <mutex>
#include <string>

#include "host/workbench/bitmap_catalog.h"
#include "host/workbench/gaugeless_workbench.h"

namespace gaugehost {

class NewPanelWorkbench : public GaugelessWorkbench {
public:
    // `panelPath`: the panel.cfg a start makes, beside the bitmaps it offers;
    // `notice` as a panel's.
    NewPanelWorkbench(std::string panelPath, std::string notice);

    WorkbenchStateDocument State(unsigned load) override;
    BitmapCatalog* Bitmaps() override { return &bitmaps_; }
    Outcome<NewPanelAnswer> StartPanel(const AddWindowRequest& window) override;
    // Whether the panel.cfg was started here: its file then changed on disk by this process's hand.
    bool Started();

private:
    Refusal NothingToRun() const override;

    std::mutex mutex_; // one start at a time
    std::string panelPath_;
    std::string notice_;
    BitmapCatalog bitmaps_;
    bool started_ = false;
};

} // namespace gaugehost
