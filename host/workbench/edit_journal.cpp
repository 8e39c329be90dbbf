#include "host/workbench/edit_journal.h"

namespace gaugehost {

void EditJournal::Took(EditAction action, const nlohmann::json& body)
{
    switch (action) {
    case EditAction::Place:
    case EditAction::Add:
    case EditAction::Remove:
    case EditAction::Batch: return Done(action, body);
    case EditAction::AddWindow:
    case EditAction::RemoveWindow:
    case EditAction::SetWindow: return Done(action, body);
    case EditAction::Undo: return Undone();
    case EditAction::Redo: return Redone();
    case EditAction::Save: return Saved();
    }
}

void EditJournal::Done(EditAction action, const nlohmann::json& body)
{
    if (done_.size() < saved_) savedUnreachable_ = true;
    nlohmann::json edit = body;
    edit["edit"] = NameOf(action);
    done_.push_back(std::move(edit));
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

std::optional<nlohmann::json> EditJournal::Unsaved() const
{
    if (savedUnreachable_ || done_.size() < saved_) return std::nullopt;
    nlohmann::json edits = nlohmann::json::array();
    for (std::size_t index = saved_; index < done_.size(); ++index)
        edits.push_back(done_[index]);
    return edits;
}

} // namespace gaugehost
