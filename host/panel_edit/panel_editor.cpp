#include "host/panel_edit/panel_editor.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "host/panel_edit/gauge_line.h"
#include "host/text/windows_name.h"

namespace gaugehost {
namespace {

EditAnswer Answer(EditStatus status, std::string message)
{
    return {.Status = status, .Message = std::move(message), .Gauge = "", .Added = {}};
}

EditAnswer Refused(std::string why) { return Answer(EditStatus::Refused, std::move(why)); }

EditAnswer Failed(std::string why) { return Answer(EditStatus::Failed, std::move(why)); }

// "" when `value` may stand at a place or size, else why not.
std::string NumberProblem(const char* what, int value, int least)
{
    if (value >= least && value <= MostPanelPlace) return "";
    return std::string(what) + " " + std::to_string(value) + " is not from " + std::to_string(least) + " to " +
           std::to_string(MostPanelPlace);
}

bool IsControlByte(std::string_view text, std::size_t at)
{
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x20 || byte == 0x7F) return true;
    // U+0080 to U+009F, the C1 controls, in UTF-8.
    return byte == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) <= 0x9F;
}

// "" when `name` (UTF-8) can stand as a gauge line's name without changing
// how the file's lines read, else why not.
std::string NameProblem(std::string_view name)
{
    const std::string quoted = "the gauge name \"" + std::string(name) + "\" ";
    if (name.empty()) return "a gauge name is needed: MODULE!GAUGE, or MODULE for its first gauge";
    for (std::size_t at = 0; at < name.size(); ++at) {
        if (IsControlByte(name, at)) return "a gauge name cannot hold a line break or another control character";
    }
    if (name.front() == ' ' || name.back() == ' ') return quoted + "starts or ends with a blank";
    if (name.find_first_of(",=[];") != std::string_view::npos || name.find("//") != std::string_view::npos) {
        return quoted + "holds one of , = [ ] ; // which would change how its line reads";
    }
    const std::size_t bang = name.find('!');
    if (bang != std::string_view::npos && name.find('!', bang + 1) != std::string_view::npos) {
        return quoted + "has more than one '!': it is MODULE!GAUGE";
    }
    const std::string_view module = name.substr(0, bang);
    if (module.empty()) return quoted + "names no module before its '!'";
    // The module is a file in the simulator's Gauges folder.
    if (module.find_first_of("\\/:*?\"<>|") != std::string_view::npos) {
        return quoted + "has a module name that is no file name: none of \\ / : * ? \" < > |";
    }
    return "";
}

// "" when `parameter` (UTF-8) reads back whole as the line's last field, else why not.
std::string ParameterProblem(std::string_view parameter)
{
    for (std::size_t at = 0; at < parameter.size(); ++at) {
        if (IsControlByte(parameter, at)) return "a parameter cannot hold a line break or another control character";
    }
    const std::string quoted = "the parameter \"" + std::string(parameter) + "\" ";
    if (parameter.front() == ' ' || parameter.back() == ' ') return quoted + "starts or ends with a blank";
    if (parameter.find(';') != std::string_view::npos || parameter.find("//") != std::string_view::npos) {
        return quoted + "holds ; or //, which would start a comment";
    }
    return "";
}

// "" when a gauge line can stand with these fields, else why not.
std::string PlacementProblem(int x, int y, std::optional<int> width, std::optional<int> height,
                             std::string_view parameter)
{
    for (const std::string& problem :
         {NumberProblem("X", x, -MostPanelPlace), NumberProblem("Y", y, -MostPanelPlace),
          width ? NumberProblem("the width", *width, 1) : "", height ? NumberProblem("the height", *height, 1) : "",
          parameter.empty() ? "" : ParameterProblem(parameter)}) {
        if (!problem.empty()) return problem;
    }
    if (height && !width) return "a gauge can have a height only with a width, which stands before it";
    if (!parameter.empty() && !(width && height)) {
        return "a gauge can have a parameter only with a width and a height, which stand before it";
    }
    return "";
}

template <class... Edit>
struct EachEdit : Edit... {
    using Edit::operator()...;
};

} // namespace

std::optional<PanelEditor> PanelEditor::Open(const std::string& path, std::string& error)
{
    std::optional<std::string> bytes = ReadPanelBytes(path);
    if (!bytes) {
        error = "cannot read the panel configuration " + path;
        return std::nullopt;
    }
    return PanelEditor(path, std::move(*bytes));
}

PanelEditor::PanelEditor(std::string path, std::string bytes)
    : path_(std::move(path)), encoding_(PanelEncodingOf(bytes)), onDisk_(std::move(bytes))
{
    const std::string_view text = onDisk_;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t newline = text.find('\n', start);
        if (newline == std::string_view::npos) {
            lines_.push_back({std::string(text.substr(start)), ""});
            break;
        }
        const bool crlf = newline > start && text[newline - 1] == '\r';
        lines_.push_back({std::string(text.substr(start, newline - start - crlf)), crlf ? "\r\n" : "\n"});
        start = newline + 1;
    }
    Reread();
}

std::string PanelEditor::Bytes() const
{
    std::string bytes;
    for (const Line& line : lines_)
        bytes.append(line.Text).append(line.End);
    return bytes;
}

void PanelEditor::Reread() { config_ = ParsePanelConfig(Bytes(), path_); }

void PanelEditor::ApplyEdit(Lines edited)
{
    undo_.push_back(std::move(lines_));
    redo_.clear();
    lines_ = std::move(edited);
    Reread();
}

std::string PanelEditor::EndAfter(std::size_t line) const
{
    if (!lines_[line].End.empty()) return lines_[line].End;
    const auto ended = std::ranges::find_if(lines_, [](const Line& each) { return !each.End.empty(); });
    // The files of the era are written on Windows.
    return ended == lines_.end() ? "\r\n" : ended->End;
}

const PanelWindow* PanelEditor::FindWindow(int number, EditAnswer& refusal) const
{
    const PanelWindow* window = config_.Window(number);
    if (window == nullptr) refusal = Refused(config_.NoWindow(number));
    return window;
}

const GaugePlacement* PanelEditor::FindGauge(int windowNumber, const std::string& key, EditAnswer& refusal) const
{
    const PanelWindow* window = FindWindow(windowNumber, refusal);
    if (window == nullptr) return nullptr;
    const std::string lower = LowerCase(key);
    const std::string section = "[" + WindowSectionName(windowNumber) + "]";
    const GaugePlacement* found = nullptr;
    std::string keys;
    for (const GaugePlacement& gauge : window->Gauges) {
        keys += (keys.empty() ? "" : ", ") + gauge.Key;
        if (gauge.Key != lower) continue;
        if (found != nullptr) {
            refusal = Refused(path_ + " places " + lower + " twice in " + section + ", on lines " +
                              std::to_string(found->Line) + " and " + std::to_string(gauge.Line) +
                              "; it is not clear which to change");
            return nullptr;
        }
        found = &gauge;
    }
    if (found == nullptr) {
        refusal = Refused(section + " of " + path_ + " has no gauge \"" + key + "\"" +
                          (keys.empty() ? "; it has none" : "; it has " + keys));
    }
    return found;
}

std::optional<std::string> PanelEditor::InFileEncoding(const char* what, const std::string& text,
                                                       EditAnswer& refusal) const
{
    std::optional<std::string> bytes = PanelBytesFromUtf8(text, encoding_);
    if (!bytes) {
        refusal = Refused(std::string(what) + " \"" + text + "\" has a character " + path_ +
                          (encoding_ == PanelEncoding::Utf8 ? " cannot hold: it is not UTF-8"
                                                            : " cannot hold in its code page, Windows-1252"));
    }
    return bytes;
}

EditAnswer PanelEditor::Place(const PlaceRequest& request)
{
    EditAnswer refusal;
    const GaugePlacement* gauge = FindGauge(request.Window, request.Gauge, refusal);
    if (gauge == nullptr) return refusal;
    const std::optional<int> width = request.Width.After(gauge->Width);
    const std::optional<int> height = request.Height.After(gauge->Height);
    const std::string problem = PlacementProblem(request.X, request.Y, width, height, request.Parameter.value_or(""));
    if (!problem.empty()) return Refused(problem);
    if (!request.Parameter && !gauge->Parameter.empty() && !(width && height)) {
        return Refused(gauge->Key + " keeps its width and height: its parameter, " + gauge->Parameter +
                       ", stands after them");
    }
    std::optional<std::string> written;
    if (request.Parameter) {
        written = InFileEncoding("the parameter", *request.Parameter, refusal);
        if (!written) return refusal;
    }
    const auto index = static_cast<std::size_t>(gauge->Line - 1);
    const std::optional<std::string> moved =
        MovedGaugeLine(lines_[index].Text, request.X, request.Y, width, height, written);
    if (!moved) return Failed(gauge->Key + "'s line of " + path_ + " cannot take that place");
    if (*moved == lines_[index].Text) return {};
    Lines edited = lines_;
    edited[index].Text = *moved;
    ApplyEdit(std::move(edited));
    return {};
}

EditAnswer PanelEditor::Add(const AddRequest& request)
{
    EditAnswer refusal;
    const PanelWindow* window = FindWindow(request.Window, refusal);
    if (window == nullptr) return refusal;
    if (const std::string problem = NameProblem(request.Name); !problem.empty()) return Refused(problem);
    const std::string problem =
        PlacementProblem(request.X, request.Y, request.Width, request.Height, request.Parameter);
    if (!problem.empty()) return Refused(problem);
    const std::optional<std::string> name = InFileEncoding("the gauge name", request.Name, refusal);
    if (!name) return refusal;
    std::vector<std::string> fields = {std::to_string(request.X), std::to_string(request.Y)};
    if (request.Width) fields.push_back(std::to_string(*request.Width));
    if (request.Height) fields.push_back(std::to_string(*request.Height));
    if (!request.Parameter.empty()) {
        const std::optional<std::string> parameter = InFileEncoding("the parameter", request.Parameter, refusal);
        if (!parameter) return refusal;
        fields.push_back(*parameter);
    }
    // After the window's last gauge line, in its style; in a window with no
    // gauges, after its last line.
    const auto last = std::ranges::max_element(window->Gauges, {}, &GaugePlacement::Line);
    const int lastLine = last == window->Gauges.end() ? window->LastLine : last->Line;
    const auto anchor = static_cast<std::size_t>(lastLine - 1);
    const std::string_view pattern = last == window->Gauges.end() ? "" : std::string_view(lines_[anchor].Text);
    if (window->HighestGaugeNumber == std::numeric_limits<int>::max()) {
        return Refused("[" + WindowSectionName(request.Window) + "] has no gauge number left after its highest");
    }
    const int number = window->HighestGaugeNumber + 1;
    Line added{NewGaugeLine(pattern, number, *name, fields), lines_[anchor].End};
    Lines edited = lines_;
    // A last line without a line end keeps the file's end without one.
    if (added.End.empty()) edited[anchor].End = EndAfter(anchor);
    edited.insert(edited.begin() + static_cast<std::ptrdiff_t>(anchor) + 1, std::move(added));
    ApplyEdit(std::move(edited));
    // The key as the reader reads the new line back, which it must.
    const PanelWindow* read = config_.Window(request.Window);
    const auto gauge = std::ranges::find(read->Gauges, lastLine + 1, &GaugePlacement::Line);
    if (gauge == read->Gauges.end()) {
        Undo();
        redo_.clear();
        return Answer(EditStatus::Failed, "the new gauge line of " + path_ + " did not read back as a gauge");
    }
    return {.Status = EditStatus::Done, .Message = "", .Gauge = gauge->Key, .Added = {gauge->Key}};
}

EditAnswer PanelEditor::Remove(const RemoveRequest& request)
{
    EditAnswer refusal;
    const GaugePlacement* gauge = FindGauge(request.Window, request.Gauge, refusal);
    if (gauge == nullptr) return refusal;
    const auto index = static_cast<std::size_t>(gauge->Line - 1);
    Lines edited = lines_;
    if (edited[index].End.empty() && index > 0) edited[index - 1].End.clear();
    edited.erase(edited.begin() + static_cast<std::ptrdiff_t>(index));
    ApplyEdit(std::move(edited));
    return {};
}

EditAnswer PanelEditor::Make(const GaugeEdit& edit)
{
    return std::visit(EachEdit{[this](const PlaceRequest& request) { return Place(request); },
                               [this](const AddRequest& request) { return Add(request); },
                               [this](const RemoveRequest& request) { return Remove(request); }},
                      edit);
}

EditAnswer PanelEditor::Batch(const std::vector<GaugeEdit>& edits)
{
    if (edits.empty()) return Refused("a batch needs at least one edit");
    const Lines before = lines_;
    const std::size_t undoDepth = undo_.size();
    const std::vector<Lines> redo = redo_;
    EditAnswer answer;
    for (std::size_t index = 0; index < edits.size(); ++index) {
        EditAnswer step = Make(edits[index]);
        if (step.Status != EditStatus::Done) {
            lines_ = before;
            undo_.resize(undoDepth);
            redo_ = redo;
            Reread();
            step.Message = "edit " + std::to_string(index + 1) + " of " + std::to_string(edits.size()) +
                           " of the batch: " + step.Message + "; none of them made";
            return step;
        }
        answer.Added.insert(answer.Added.end(), step.Added.begin(), step.Added.end());
    }
    // One step back to the panel before them all.
    undo_.resize(undoDepth);
    if (lines_ == before) {
        redo_ = redo;
    } else {
        undo_.push_back(before);
    }
    return answer;
}

EditAnswer PanelEditor::Undo() { return Step(undo_, redo_, "nothing to undo"); }

EditAnswer PanelEditor::Redo() { return Step(redo_, undo_, "nothing to redo"); }

EditAnswer PanelEditor::Step(std::vector<Lines>& from, std::vector<Lines>& to, const char* none)
{
    if (from.empty()) return Refused(none);
    to.push_back(std::move(lines_));
    lines_ = std::move(from.back());
    from.pop_back();
    Reread();
    return {};
}

EditAnswer PanelEditor::Save(const SaveRequest& request)
{
    const std::optional<std::string> disk = ReadPanelBytes(path_);
    if (!request.Overwrite && disk != onDisk_) {
        return Answer(
            EditStatus::Conflict,
            path_ + (disk ? " changed on disk since it was read, saved by another program" : " can no longer be read") +
                "; nothing saved. Open it again for that change, or save with overwrite to replace it");
    }
    std::string message = "saved " + path_;
    std::error_code unknown;
    const bool noBackup =
        std::filesystem::symlink_status(BackupPath(), unknown).type() == std::filesystem::file_type::not_found;
    if (disk && (request.RenewBackup || (!backupChecked_ && noBackup))) {
        if (const std::string error = ReplaceFileContents(BackupPath(), *disk); !error.empty()) {
            return Answer(EditStatus::Failed,
                          "cannot keep the file as it was in " + BackupPath() + ": " + error + "; nothing saved");
        }
        message += "; as it was before, in " + BackupPath();
    }
    backupChecked_ = true;
    const std::string bytes = Bytes();
    if (const std::string error = ReplaceFileContents(path_, bytes, request.Stop); !error.empty()) {
        return Answer(EditStatus::Failed, error);
    }
    onDisk_ = bytes;
    return Answer(EditStatus::Done, message);
}

} // namespace gaugehost
