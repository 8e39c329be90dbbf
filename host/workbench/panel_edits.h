// The panel.cfg edited from the workbench (--edit): each edit the API asks
// for made on the editor, with the panel as it is after it for its owner to
// show, the text a save would write, what the Gauges folder offers to add,
// the bitmaps a window may show, and the edits kept for the next process
// when the file changes on disk. Its calls may come from any thread; edits
// are made one at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/panel_edit/panel_editor.h"
#include "host/report/workbench_documents.h"
#include "host/text/outcome.h"
#include "host/workbench/bitmap_catalog.h"
#include "host/workbench/edit_journal.h"
#include "host/workbench/edits_aside.h"
#include "host/workbench/gauge_catalog.h"
#include "host/workbench/recovery_file.h"

namespace gaugehost {

// What an edit made: its answer, and, where it changed the panel, the panel
// now, with the window whose gauges changed (-1: every window's).
struct EditMade {
    EditAnswerDocument Answer;
    std::optional<PanelConfig> Changed;
    int Window = -1;
};

// What the page's Undo, Redo and "unsaved changes" follow: the editor's own;
// and the edits made in this process, counted, with the last one's name, so
// that a tab tells an edit another made from its own.
struct EditHistory {
    bool Unsaved = false;
    bool CanUndo = false;
    bool CanRedo = false;
    uint64_t Revision = 0;
    std::string LastEdit; // "place", ..., "aside"; empty before the first
};

class PanelEdits {
public:
    // What it may add comes from `gaugesFolder`.
    PanelEdits(PanelEditor editor, std::string gaugesFolder);

    Outcome<EditMade> Edit(const EditRequest& edit);
    // The panel.cfg as a save would write it, as UTF-8 text.
    std::string PanelText();
    // Why an add of `request` would be refused, or "" where it would be made.
    std::string AddProblem(const AddRequest& request);
    // Edits made and not saved, which a reload would discard.
    bool Unsaved();
    GaugeCatalog& Catalog() { return catalog_; }
    BitmapCatalog& Bitmaps() { return bitmaps_; }
    // The edits kept aside made on the file as it is now (`apply`), or dropped.
    Outcome<EditMade> Aside(bool apply);
    std::size_t AsideCount();
    EditHistory History();

    // Edits kept aside by the process before this one: its unsaved edits,
    // which were made on another text of the panel.cfg.
    void SetAside(std::vector<EditRequest> edits);
    // The edits kept aside and those made since and not saved, oldest first,
    // for the next process; null when the unsaved ones cannot be told apart
    // (an undo went back past a save).
    std::optional<std::vector<EditRequest>> EditsToKeep();
    // From here on every change of the edits to keep (made, undone, saved,
    // applied or discarded) is written to `recovery` as it happens, and the
    // file goes once none are left to keep.
    void KeepForRecovery(RecoveryFile recovery);
    // How many edits the recovery file holds for the next serve, or null when
    // it holds not all of them: none is kept, or the last write failed.
    std::optional<std::size_t> EditsRecovered();
    // Told the bytes a save is about to write to the panel.cfg, before it does.
    void OnSaving(std::function<void(const std::string& path, const std::string& bytes)> saving);

private:
    // The answer to an edit made, with the gauges or window it made; counts it.
    EditAnswerDocument AnswerLocked(std::string edit, const EditAnswer& answer);
    EditHistory HistoryLocked() const;
    std::optional<std::vector<EditRequest>> EditsToKeepLocked() const;
    // The recovery file brought up to the edits to keep; a failure told once on stderr.
    void RecoverLocked();

    std::mutex mutex_;
    PanelEditor editor_;
    GaugeCatalog catalog_;
    BitmapCatalog bitmaps_;
    EditJournal journal_;
    EditsAside aside_;
    uint64_t revision_ = 0;
    std::string lastEdit_;
    std::function<void(const std::string& path, const std::string& bytes)> saving_;
    std::optional<RecoveryFile> recovery_;
    std::optional<std::size_t> recovered_ = 0; // as EditsRecovered() tells it
    std::string recoveryProblem_;              // the last one told
};

} // namespace gaugehost
