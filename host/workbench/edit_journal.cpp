/*
 * Follows edits as two stacks, done and undone, with saved_ as the done count at the last save.
 * Unsaved returns the edits made since.
 */
#include "host/workbench/edit_journal.h"

#include "host/workbench/edit_requests.h"

namespace gaugehost {

void EditJournal::Took(const EditRequest& edit)
{
    switch (ActionOf(edit)) {
    case EditAction::Place:
    case EditAction::Add:
    case EditAction::Remove:
    case EditAction::Batch:
    case EditAction::AddWindow:
    case EditAction::RemoveWindow:
    case EditAction::SetWindow: return Done(edit);
    case EditAction::Undo: return Undone();
    case EditAction::Redo: return Redone();
    case EditAction::Save: return Saved();
    }
}

void EditJournal::Done(const EditRequest& edit)
{
    // Saved at 3 edits, undone to 2, then a new edit: the count is 3 again but the third edit
    // differs, so the count alone cannot tell.
    if (done_.size() < saved_) savedUnreachable_ = true;
    done_.push_back(edit);
    undone_.clear();
}

void EditJournal::Undone()
{
    if (done_.empty()) return;
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
}

void EditJournal::Redone()
{
    if (undone_.empty()) return;
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
}

void EditJournal::Saved()
{
    saved_ = done_.size();
    savedUnreachable_ = false;
}

std::optional<std::vector<EditRequest>> EditJournal::Unsaved() const
{
    // Undone below the save, no list of edits leads on from it; redoing up to it makes one
    // possible again.
    if (savedUnreachable_ || done_.size() < saved_) return std::nullopt;
    return std::vector<EditRequest>(done_.begin() + static_cast<std::ptrdiff_t>(saved_), done_.end());
}

} // namespace gaugehost
