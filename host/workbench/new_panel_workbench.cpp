/*
 * Stands in for a panel until its panel.cfg is made: the state names the file and the bitmap
 * folder, and StartPanel has PanelEditor create the file. Success sets started_, which Started
 * reports under the same mutex.
 */
#include "host/workbench/new_panel_workbench.h"

#include <utility>

#include "host/panel_edit/panel_bitmaps.h"
#include "host/panel_edit/panel_editor.h"
#include "host/report/workbench_documents.h"
#include "host/workbench/panel_edits.h"

namespace gaugehost {

// bitmaps_ reads the member panelPath_, as the parameter is already moved from; panelPath_ must
// stay declared before it.
NewPanelWorkbench::NewPanelWorkbench(std::string panelPath, std::string notice)
    : panelPath_(std::move(panelPath)), notice_(std::move(notice)), bitmaps_(PanelFolderOf(panelPath_))
{
}

WorkbenchStateDocument NewPanelWorkbench::State(unsigned load)
{
    GaugeWorkbenchState empty = EmptyState(panelPath_, load);
    empty.Notice = UnlessEmpty(notice_);
    return NewPanelState{.Empty = std::move(empty), .NewPanel = panelPath_, .Folder = bitmaps_.Folder()};
}

Refusal NewPanelWorkbench::NothingToRun() const
{
    return {409, panelPath_ + " is not there yet: start it from a bitmap of " + bitmaps_.Folder() +
                     " (POST /api/panel/new) first"};
}

Outcome<NewPanelAnswer> NewPanelWorkbench::StartPanel(const AddWindowRequest& window)
{
    const std::lock_guard lock(mutex_);
    const EditOutcome answer = PanelEditor::Create(panelPath_, window);
    // A refused start leaves started_ false, and another may be tried.
    if (!answer) return answer.Refused();
    started_ = true;
    return NewPanelAnswer{.NewPanel = panelPath_, .Window = answer->Window.value_or(0), .Message = answer->Message};
}

bool NewPanelWorkbench::Started()
{
    const std::lock_guard lock(mutex_);
    return started_;
}

} // namespace gaugehost
