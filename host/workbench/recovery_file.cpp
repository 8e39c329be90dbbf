/*
 * Keeps the unsaved edits of a panel.cfg in a JSON file beside it and reads them back. Take comes
 * first at a start: it returns the edits of a file that passes ParseRecovery and tries to rename
 * one that does not. Keep then writes the whole list anew each time, or removes the file when the
 * list is empty, so a Keep before Take would lose what was there. When a damaged file cannot be
 * renamed, blocked_ makes Keep refuse.
 */
#include "host/workbench/recovery_file.h"

#include <filesystem>
#include <system_error>

#include "host/panel_edit/file_replace.h"
#include "host/text/file_bytes.h"
#include "host/text/module_text.h"
#include "host/workbench/edit_requests.h"

namespace gaugehost {
namespace {

namespace fs = std::filesystem;

std::string AbsolutePath(const std::string& path)
{
    std::error_code unknown;
    // weakly_canonical also takes a path whose last parts do not exist; on an error from it the
    // path is kept as given.
    const fs::path canonical = fs::weakly_canonical(fs::absolute(path, unknown), unknown);
    return unknown ? path : canonical.string();
}

// Where a file is the same as the panel.cfg, whatever the spelling of its path.
bool SamePanel(const std::string& kept, const std::string& panelPath)
{
    std::error_code unknown;
    // Asks the file system whether both are one file, so a missing file counts as no match.
    return fs::equivalent(kept, panelPath, unknown) && !unknown;
}

RecoveredEdits Damaged(std::string why) { return {.Edits = {}, .Damage = std::move(why)}; }

} // namespace

std::string RecoveryPathOf(const std::string& panelPath) { return panelPath + ".recover"; }

std::string RecoveryBytes(const std::string& panelPath, const std::vector<EditRequest>& edits)
{
    nlohmann::json written = nlohmann::json::array();
    for (const EditRequest& edit : edits)
        written.push_back(edit);
    const nlohmann::ordered_json kept = {
        {"recovery_of", AbsolutePath(panelPath)}, {"version", RecoveryVersion}, {"edits", std::move(written)}};
    // With the replace handler, bytes that are not UTF-8 become replacement characters; the
    // default handler would throw.
    return kept.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

RecoveredEdits ParseRecovery(std::string_view bytes, const std::string& panelPath)
{
    if (bytes.empty()) return Damaged("it is empty");
    // The false turns exceptions off, so broken text comes back as a discarded value.
    const nlohmann::json kept = nlohmann::json::parse(bytes, nullptr, false);
    if (kept.is_discarded()) return Damaged("it is not whole JSON: cut short, or written over");
    if (!kept.is_object() || !kept.contains("version") || !kept.contains("recovery_of") || !kept.contains("edits"))
        return Damaged("it is no recovery file of gaugehost's");
    // The type is tested first, as get would throw on a string; a version written as 1.5 is
    // refused too.
    if (!kept["version"].is_number_integer() || kept["version"].get<long long>() != RecoveryVersion) {
        return Damaged("it is of version " + ShownFileText(kept["version"].dump()) + "; this gaugehost reads version " +
                       std::to_string(RecoveryVersion));
    }
    if (!kept["recovery_of"].is_string()) return Damaged("it names no panel.cfg");
    const std::string of = kept["recovery_of"].get<std::string>();
    if (!SamePanel(of, panelPath)) return Damaged("it keeps the edits of another panel.cfg, " + ShownFileText(of));
    const nlohmann::json& edits = kept["edits"];
    if (!edits.is_array()) return Damaged("its edits are no list");
    RecoveredEdits read;
    for (const nlohmann::json& edit : edits) {
        // Each read as its route reads it: a field of the wrong type is no edit.
        Outcome<EditRequest> request = edit.is_object() ? NamedEditRequest(edit) : BadRequest("not an object");
        // One bad entry refuses the file whole, and the edits read before it are dropped with it.
        if (!request) return Damaged("it holds something that is no edit of a panel.cfg: " + request.Refused().Reason);
        if (!IsChange(ActionOf(*request)))
            return Damaged("it holds something that is no edit of a panel.cfg: " +
                           std::string(NameOf(ActionOf(*request))));
        read.Edits.push_back(std::move(*request));
    }
    return read;
}

RecoveryFile::RecoveryFile(std::string panelPath) : panelPath_(std::move(panelPath)), path_(RecoveryPathOf(panelPath_))
{
}

std::vector<EditRequest> RecoveryFile::Take(std::string& notice)
{
    std::error_code unknown;
    if (!fs::exists(path_, unknown)) return {};
    std::string why;
    const std::optional<std::string> bytes = ReadFileBytes(path_, why);
    RecoveredEdits found = bytes ? ParseRecovery(*bytes, panelPath_) : Damaged("it cannot be read: " + why);
    // A good file stays on disk; the next Keep replaces or removes it.
    if (found.Damage.empty()) return std::move(found.Edits);
    // Kept for whoever wants to look: renamed to a name no serve takes.
    std::string aside = path_ + ".damaged";
    // rename could replace a file of that name, so a free one is looked for: with .damaged and
    // .damaged-2 there, it is .damaged-3.
    for (int number = 2; fs::exists(aside, unknown); ++number)
        aside = path_ + ".damaged-" + std::to_string(number);
    fs::rename(path_, aside, unknown);
    if (unknown) {
        blocked_ = true;
        notice = ShownFileText(path_) + " cannot be trusted (" + found.Damage + ") and cannot be set aside (" +
                 unknown.message() + "); it is left as it is, and unsaved edits are not kept for recovery until it " +
                 "is moved";
    } else {
        notice = ShownFileText(path_) + " cannot be trusted (" + found.Damage + "); set aside as " +
                 ShownFileText(aside) + ", and no edits taken from it";
    }
    return {};
}

std::string RecoveryFile::Keep(const std::vector<EditRequest>& edits)
{
    if (blocked_) return ShownFileText(path_) + " is a damaged file not yet set aside; nothing written over it";
    if (edits.empty()) {
        std::error_code unknown;
        // Removing a file that is not there sets no error, so an empty list with no file is a
        // success.
        fs::remove(path_, unknown);
        return unknown ? "cannot remove " + ShownFileText(path_) + ": " + unknown.message() : "";
    }
    const Completion written = ReplaceFileContents(path_, RecoveryBytes(panelPath_, edits));
    return written ? "" : written.Refused().Reason;
}

} // namespace gaugehost
