/*
 * Edits a panel.cfg as a list of its raw lines and parses them anew after each change. A gauge or
 * window edit is checked against the parsed config_, has its text turned into the file's encoding,
 * changes a copy of lines_ and hands that to ApplyEdit, so a refused edit leaves the panel as it
 * was. Line numbers in config_ count from 1 and match lines_ only until the lines change. Undo and
 * Redo swap whole line lists, and nothing reaches the disk until Save, which first compares the
 * file with onDisk_, the bytes last read or saved.
 */
#include "host/panel_edit/panel_editor.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>

#include "host/panel_config/config_line.h"
#include "host/panel_config/window_size.h"
#include "host/panel_edit/gauge_line.h"
#include "host/panel_edit/setting_line.h"
#include "host/resources/bmp_file.h"
#include "host/text/module_text.h"
#include "host/text/path_text.h"
#include "host/text/windows_name.h"

namespace gaugehost {
namespace {

EditAnswer Answer(std::string message)
{
    return {.Message = std::move(message), .Gauge = "", .Added = {}, .Window = std::nullopt};
}

// The refusals an edit answers: one the panel cannot take, one the file on
// disk stands against, and one the editor or the disk could not carry out.
Refusal Refused(std::string why) { return {400, std::move(why)}; }

Refusal Conflict(std::string why) { return {409, std::move(why)}; }

Refusal Failed(std::string why) { return {500, std::move(why)}; }

// "" when `value` may stand at a place or size, else why not.
std::string NumberProblem(const char* what, int value, int least)
{
    // Both ends of the range are allowed. Places pass the negative limit as `least` and sizes pass
    // 1, so a gauge may start left of or above the window but a size of 0 is refused.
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

// "" when `text` (UTF-8) can stand as a value of its line and read back
// the same: no line break or other control, no comment, no blanks at its
// ends, which the reader trims; else why not, `quoted` naming it.
std::string LineTextProblem(std::string_view text, const std::string& quoted)
{
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (IsControlByte(text, at)) return quoted + "cannot hold a line break or another control character";
    }
    // front() and back() need a text that is not empty, which the callers see to first. A tab at
    // either end needs no test here, since the loop above refuses it as a control character.
    if (text.front() == ' ' || text.back() == ' ') return quoted + "starts or ends with a blank";
    // One slash is allowed, as in "a/b"; only two in a row start a comment, which is where
    // ValueEnd cuts the value.
    if (text.find(';') != std::string_view::npos || text.find("//") != std::string_view::npos) {
        return quoted + "holds ; or //, which would start a comment";
    }
    return "";
}

// "" when `name` (UTF-8) can stand as a gauge line's name without changing
// how the file's lines read, else why not.
std::string NameProblem(std::string_view name)
{
    const std::string quoted = "the gauge name \"" + std::string(name) + "\" ";
    if (name.empty()) return "a gauge name is needed: MODULE!GAUGE, or MODULE for its first gauge";
    if (std::string problem = LineTextProblem(name, quoted); !problem.empty()) return problem;
    // A comma would end the name early: "MOD!A,B" would be split into the name "MOD!A" and an X of
    // "B".
    if (name.find_first_of(",=[]") != std::string_view::npos) {
        return quoted + "holds one of , = [ ] ; // which would change how its line reads";
    }
    const std::size_t bang = name.find('!');
    if (bang != std::string_view::npos && name.find('!', bang + 1) != std::string_view::npos) {
        return quoted + "has more than one '!': it is MODULE!GAUGE";
    }
    // Without a '!' `bang` is npos and the substring is the whole name, so a bare MODULE passes
    // through the same checks.
    const std::string_view module = name.substr(0, bang);
    if (module.empty()) return quoted + "names no module before its '!'";
    // The module is a file in the simulator's Gauges folder.
    if (module.find_first_of("\\/:*?\"<>|") != std::string_view::npos) {
        return quoted + "has a module name that is no file name: none of \\ / : * ? \" < > |";
    }
    return "";
}

// "" when `text`, a window's title or ident (UTF-8), can stand in its line, else why not.
std::string SettingTextProblem(const char* what, std::string_view text)
{
    if (text.empty()) return std::string("a window's ") + what + " is not empty; null takes it out";
    return LineTextProblem(text, std::string("the ") + what + " \"" + std::string(text) + "\" ");
}

// "" when `parameter` (UTF-8) reads back whole as the line's last field, else why not.
std::string ParameterProblem(std::string_view parameter)
{
    return LineTextProblem(parameter, "the parameter \"" + std::string(parameter) + "\" ");
}

// "" when a gauge line can stand with these fields, else why not.
std::string PlacementProblem(int x, int y, std::optional<int> width, std::optional<int> height,
                             std::string_view parameter)
{
    // The whole list is built before the loop starts, and the first problem in it is the one
    // reported, so a bad X is named before a bad width. An absent width, height or parameter
    // counts as no problem.
    for (const std::string& problem :
         {NumberProblem("X", x, -MostPanelPlace), NumberProblem("Y", y, -MostPanelPlace),
          width ? NumberProblem("the width", *width, 1) : "", height ? NumberProblem("the height", *height, 1) : "",
          parameter.empty() ? "" : ParameterProblem(parameter)}) {
        if (!problem.empty()) return problem;
    }
    // The fields are told apart only by their order. A height written without a width would stand
    // fourth, after the name, X and Y, and be read back as the width.
    if (height && !width) return "a gauge can have a height only with a width, which stands before it";
    if (!parameter.empty() && !(width && height)) {
        return "a gauge can have a parameter only with a width and a height, which stand before it";
    }
    return "";
}

// Joins the call operators of several lambdas in one object, so that std::visit picks the one for
// the request held. A kind of request that none of them takes is a compile error, not a silent
// miss.
template <class... Edit>
struct EachEdit : Edit... {
    using Edit::operator()...;
};

// The height is optional, and a size without one is judged by its width alone.
std::string SizeProblem(const WindowSize& size)
{
    if (std::string problem = NumberProblem("the window's width", size.Width, 1); !problem.empty()) return problem;
    return size.Height ? NumberProblem("the window's height", *size.Height, 1) : "";
}

// size_mm=W,H as the reader reads it.
std::string SizeText(const WindowSize& size)
{
    // 640 and 480 give "640,480", and 640 without a height gives "640".
    return std::to_string(size.Width) + (size.Height ? "," + std::to_string(*size.Height) : "");
}

// background_color=R,G,B from 0x00RRGGBB.
std::string ColourText(uint32_t colour)
{
    // The shifts bind tighter than the masks, so 0x00FF8000 gives "255,128,0".
    return std::to_string(colour >> 16 & 0xFF) + "," + std::to_string(colour >> 8 & 0xFF) + "," +
           std::to_string(colour & 0xFF);
}

std::string ColourProblem(uint32_t colour)
{
    // ColourText masks out three bytes and would drop a higher one without a word, so a value
    // above 0xFFFFFF has to be refused before it is written.
    return colour <= 0xFFFFFF ? "" : "a background colour is R,G,B, each from 0 to 255";
}

bool IsBlankLine(std::string_view text) { return Trim(text).empty(); }

// The highest window number a section name can carry as WindowNN.
constexpr int MostWindowNumber = 99;

} // namespace

// Only a failed read is refused here, and `error` is set only then. The bytes are handed on as
// read, since Save later compares the disk with exactly these.
std::optional<PanelEditor> PanelEditor::Open(const std::string& path, std::string& error)
{
    std::optional<std::string> bytes = ReadPanelBytes(path);
    if (!bytes) {
        error = "cannot read the panel configuration " + ShownFileText(path);
        return std::nullopt;
    }
    return PanelEditor(path, std::move(*bytes));
}

// Members are initialised in the order the class declares them, whatever the order written here.
// encoding_ must be declared before onDisk_, or it would be judged from bytes already moved away.
PanelEditor::PanelEditor(std::string path, std::string bytes)
    : path_(std::move(path)), encoding_(PanelEncodingOf(bytes)), onDisk_(std::move(bytes))
{
    const std::string_view text = onDisk_;
    // Splits so that Joined gives back the same bytes: each line keeps its own end, and a text
    // that ends in a newline gets no empty line after it. Only the last line can have an empty
    // End, a rule InsertLine and EraseLine keep up.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t newline = text.find('\n', start);
        if (newline == std::string_view::npos) {
            lines_.push_back({std::string(text.substr(start)), ""});
            break;
        }
        // `crlf` counts as 1 in the length below, which leaves the '\r' out of the text: in
        // "ab\r\n" the newline is at 3, so the text is 3 - 0 - 1 = 2 bytes. The test against
        // `start` keeps an empty line from looking at the byte before it.
        const bool crlf = newline > start && text[newline - 1] == '\r';
        lines_.push_back({std::string(text.substr(start, newline - start - crlf)), crlf ? "\r\n" : "\n"});
        start = newline + 1;
    }
    Reread();
}

// Undoes the constructor's split. It also serves lines that are not yet the editor's own, so that
// a proposed change can be parsed and judged before ApplyEdit takes it.
std::string PanelEditor::Joined(const Lines& lines)
{
    std::string bytes;
    for (const Line& line : lines)
        bytes.append(line.Text).append(line.End);
    return bytes;
}

std::string PanelEditor::Bytes() const { return Joined(lines_); }

std::string PanelEditor::Folder() const { return PanelFolderOf(path_); }

// Replaces config_ as a whole. Pointers that FindWindow and FindGauge gave out earlier must not be
// used after this, and must be looked up again.
void PanelEditor::Reread() { config_ = ParsePanelConfig(Bytes(), path_); }

// Takes finished lines and checks nothing, so callers refuse before they come here. The lines as
// they were become the next undo step, and the redo steps go, because they led on from a panel
// that this edit has now changed.
void PanelEditor::ApplyEdit(Lines edited)
{
    undo_.push_back(std::move(lines_));
    redo_.clear();
    lines_ = std::move(edited);
    Reread();
}

// `after` is an index from 0, not a line number of the reader, and the new line goes below it; -1
// puts it at the top. `text` must already be in the file's encoding and hold no line end.
void PanelEditor::InsertLine(Lines& lines, std::ptrdiff_t after, std::string text)
{
    // The first line that has an end decides for the file. The end is copied into `fileEnd`, as
    // the insertions below would leave `ended` pointing at moved elements.
    const auto ended = std::ranges::find_if(lines, [](const Line& each) { return !each.End.empty(); });
    // The files of the era are written on Windows.
    const std::string fileEnd = ended == lines.end() ? "\r\n" : ended->End;
    if (after < 0) {
        lines.insert(lines.begin(), Line{std::move(text), lines.empty() ? "" : fileEnd});
        return;
    }
    const auto anchor = static_cast<std::size_t>(after);
    // The new line takes the end of the line above it, so a file with mixed ends stays as it is
    // around the change.
    Line added{std::move(text), lines[anchor].End};
    // A last line without a line end keeps the file's end without one.
    if (added.End.empty()) lines[anchor].End = fileEnd;
    lines.insert(lines.begin() + after + 1, std::move(added));
}

// When the last line has no end and is erased, the line before it loses its own, so the file still
// finishes without one: "a\r\nb" without its second line is "a". Later lines move up by one, so
// callers that erase several go from the bottom up.
void PanelEditor::EraseLine(Lines& lines, std::size_t index)
{
    if (lines[index].End.empty() && index > 0) lines[index - 1].End.clear();
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index));
}

// lines_ holds bytes in the file's encoding while requests come in UTF-8, so names, titles and
// parameters pass through here before they go into a line. `what` opens the refusal and tells the
// user which value was at fault.
Outcome<std::string> PanelEditor::FileBytes(const std::string& text, const std::string& what) const
{
    std::optional<std::string> bytes = PanelBytesFromUtf8(text, encoding_);
    if (bytes) return std::move(*bytes);
    return Refused(what + " \"" + text + "\" has a character " + path_ +
                   (encoding_ == PanelEncoding::Utf8 ? " cannot hold: it is not UTF-8"
                                                     : " cannot hold in its code page, Windows-1252"));
}

// The pointer leads into config_ and lasts until the next Reread.
Outcome<const PanelWindow*> PanelEditor::FindWindow(int number) const
{
    const PanelWindow* window = config_.Window(number);
    if (window == nullptr) return Refused(config_.NoWindow(number));
    return window;
}

// Goes through all the gauges of the window even after a match, to find out whether the key is
// there twice. The keys met on the way are collected for the refusal, so that a wrong key is
// answered with those that exist.
Outcome<const GaugePlacement*> PanelEditor::FindGauge(int windowNumber, const std::string& key,
                                                      std::optional<int> line) const
{
    const Outcome<const PanelWindow*> found = FindWindow(windowNumber);
    if (!found) return found.Refused();
    const PanelWindow* window = *found;
    const std::string lower = LowerCase(key);
    const std::string section = "[" + WindowSectionName(windowNumber) + "]";
    const GaugePlacement* gauge = nullptr;
    std::string keys;
    for (const GaugePlacement& each : window->Gauges) {
        keys += (keys.empty() ? "" : ", ") + each.Key;
        // The parsed keys are compared in lower case, so the caller may write the key in either. A
        // line given picks out one of several gauges with the same key; without it the second
        // match is refused, not guessed at.
        if (each.Key != lower || (line && each.Line != *line)) continue;
        if (gauge != nullptr) {
            return Refused(path_ + " places " + lower + " twice in " + section + ", on lines " +
                           std::to_string(gauge->Line) + " and " + std::to_string(each.Line) +
                           "; name the line to change");
        }
        gauge = &each;
    }
    if (gauge == nullptr) {
        return Refused(section + " of " + path_ + " has no gauge \"" + key + "\"" +
                       (line ? " on line " + std::to_string(*line) : "") +
                       (keys.empty() ? "; it has none" : "; it has " + keys));
    }
    return gauge;
}

// The window must exist, as its pointer is used unchecked, and `gauge` must be the element inside
// config_, not a copy: it is told from the others by its address. That is how a gauge may be given
// its own key again, for instance in another case.
std::string PanelEditor::NewKeyProblem(int windowNumber, const GaugePlacement& gauge, const std::string& key) const
{
    const std::string lower = LowerCase(key);
    const std::string section = "[" + WindowSectionName(windowNumber) + "]";
    // gaugeNN as the reader takes it, so that the line reads back under that key.
    if (!Numbered(lower, "gauge")) return "a gauge's key is gauge and a number, such as gauge07, not \"" + key + "\"";
    for (const GaugePlacement& other : config_.Window(windowNumber)->Gauges) {
        if (&other != &gauge && other.Key == lower) {
            return section + " uses " + lower + " already, on line " + std::to_string(other.Line) +
                   "; a key names one gauge of its window";
        }
    }
    return "";
}

// Moves, resizes or renames a gauge by rewriting its one line. All refusals come before lines_ is
// touched, and the pointer to the gauge is not used after ApplyEdit.
EditOutcome PanelEditor::Place(const PlaceRequest& request)
{
    const Outcome<const GaugePlacement*> found = FindGauge(request.Window, request.Gauge, request.Line);
    if (!found) return found.Refused();
    const GaugePlacement* gauge = *found;
    if (request.NewKey) {
        if (std::string problem = NewKeyProblem(request.Window, *gauge, *request.NewKey); !problem.empty())
            return Refused(problem);
    }
    // The size as it will stand after the edit. Checking this and not just the request catches a
    // width taken out while the line's height stays.
    const std::optional<int> width = request.Width.After(gauge->Width);
    const std::optional<int> height = request.Height.After(gauge->Height);
    const std::string problem = PlacementProblem(request.X, request.Y, width, height, request.Parameter.value_or(""));
    if (!problem.empty()) return Refused(problem);
    // PlacementProblem was given an empty parameter when the request has none, so the one already
    // in the line is checked here. Otherwise MovedGaugeLine would return null, and the user would
    // get a failure without the reason.
    if (!request.Parameter && !gauge->Parameter.empty() && !(width && height)) {
        return Refused(gauge->Key + " keeps its width and height: its parameter, " + gauge->Parameter +
                       ", stands after them");
    }
    std::optional<std::string> written;
    // Left null, `written` tells MovedGaugeLine to keep the line's parameter, which is already in
    // the file's encoding and needs no conversion.
    if (request.Parameter) {
        Outcome<std::string> bytes = FileBytes(*request.Parameter, "the parameter");
        if (!bytes) return bytes.Refused();
        written = std::move(*bytes);
    }
    // The reader counts lines from 1, lines_ from 0.
    const auto index = static_cast<std::size_t>(gauge->Line - 1);
    std::optional<std::string> moved = MovedGaugeLine(lines_[index].Text, request.X, request.Y, width, height, written);
    if (!moved) return Failed(gauge->Key + "'s line of " + path_ + " cannot take that place");
    if (request.NewKey) moved = RekeyedGaugeLine(*moved, *request.NewKey);
    // An edit that changes nothing succeeds without an undo step and leaves the redo steps in
    // place.
    if (*moved == lines_[index].Text) return EditAnswer{};
    Lines edited = lines_;
    edited[index].Text = *moved;
    ApplyEdit(std::move(edited));
    return EditAnswer{};
}

// Finds the first reason against an addition and changes nothing. The name and the parameter are
// converted only to learn whether the file's encoding can hold them; Add converts them again to
// get the bytes.
std::string PanelEditor::AddProblem(const AddRequest& request) const
{
    if (const Outcome<const PanelWindow*> found = FindWindow(request.Window); !found) return found.Refused().Reason;
    if (std::string problem = NameProblem(request.Name); !problem.empty()) return problem;
    std::string problem = PlacementProblem(request.X, request.Y, request.Width, request.Height, request.Parameter);
    if (!problem.empty()) return problem;
    if (const Outcome<std::string> name = FileBytes(request.Name, "the gauge name"); !name)
        return name.Refused().Reason;
    if (!request.Parameter.empty()) {
        if (const Outcome<std::string> parameter = FileBytes(request.Parameter, "the parameter"); !parameter)
            return parameter.Refused().Reason;
    }
    return "";
}

// Writes a new line below the window's last gauge, then looks that line up in the reread config_
// to learn the key to answer with. If it is not there as a gauge, the edit is taken back.
EditOutcome PanelEditor::Add(const AddRequest& request)
{
    if (const std::string problem = AddProblem(request); !problem.empty()) return Refused(problem);
    const Outcome<const PanelWindow*> found = FindWindow(request.Window);
    if (!found) return found.Refused();
    const PanelWindow* window = *found;
    const Outcome<std::string> name = FileBytes(request.Name, "the gauge name");
    if (!name) return name.Refused();
    std::vector<std::string> fields = {std::to_string(request.X), std::to_string(request.Y)};
    if (request.Width) fields.push_back(std::to_string(*request.Width));
    if (request.Height) fields.push_back(std::to_string(*request.Height));
    if (!request.Parameter.empty()) {
        const Outcome<std::string> parameter = FileBytes(request.Parameter, "the parameter");
        if (!parameter) return parameter.Refused();
        fields.push_back(*parameter);
    }
    // After the window's last gauge line, in its style; in a window with no
    // gauges, after its last line.
    const auto last = std::ranges::max_element(window->Gauges, {}, &GaugePlacement::Line);
    const int lastLine = last == window->Gauges.end() ? window->LastLine : last->Line;
    const auto anchor = static_cast<std::size_t>(lastLine - 1);
    // A view into lines_, not a copy, so lines_ must not change until NewGaugeLine has used it.
    // The insertion goes into `edited` for that reason too.
    const std::string_view pattern = last == window->Gauges.end() ? "" : std::string_view(lines_[anchor].Text);
    // Guards the addition below, as going past the largest int is undefined.
    if (window->HighestGaugeNumber == std::numeric_limits<int>::max()) {
        return Refused("[" + WindowSectionName(request.Window) + "] has no gauge number left after its highest");
    }
    // Gaps are not filled: after gauge00 and gauge02 comes gauge03.
    const int number = window->HighestGaugeNumber + 1;
    Lines edited = lines_;
    InsertLine(edited, lastLine - 1, NewGaugeLine(pattern, number, *name, fields));
    ApplyEdit(std::move(edited));
    // The key as the reader reads the new line back, which it must.
    const PanelWindow* read = config_.Window(request.Window);
    const auto gauge = std::ranges::find(read->Gauges, lastLine + 1, &GaugePlacement::Line);
    if (gauge == read->Gauges.end()) {
        // Undo puts the failed lines on the redo stack, so that is cleared, or Redo would bring
        // the bad line back.
        Undo();
        redo_.clear();
        return Failed("the new gauge line of " + path_ + " did not read back as a gauge");
    }
    return EditAnswer{.Message = "", .Gauge = gauge->Key, .Added = {gauge->Key}, .Window = {}};
}

// Takes out the gauge's line only. The other gauges keep their keys, so the numbers may have a gap
// afterwards.
EditOutcome PanelEditor::Remove(const RemoveRequest& request)
{
    const Outcome<const GaugePlacement*> gauge = FindGauge(request.Window, request.Gauge, request.Line);
    if (!gauge) return gauge.Refused();
    Lines edited = lines_;
    EraseLine(edited, static_cast<std::size_t>((*gauge)->Line - 1));
    ApplyEdit(std::move(edited));
    return EditAnswer{};
}

// Covers the edits a batch can hold. Batch runs its steps through this overload, so a batch cannot
// contain another batch, an undo or a save.
EditOutcome PanelEditor::Make(const GaugeEdit& edit)
{
    return std::visit(EachEdit{[this](const PlaceRequest& request) { return Place(request); },
                               [this](const AddRequest& request) { return Add(request); },
                               [this](const RemoveRequest& request) { return Remove(request); }},
                      edit);
}

// Routes a request to the method that carries it out. There is no catch-all here, so a new kind of
// request has to be given its own lambda before this compiles.
EditOutcome PanelEditor::Make(const EditRequest& edit)
{
    return std::visit(EachEdit{[this](const PlaceRequest& request) { return Place(request); },
                               [this](const AddRequest& request) { return Add(request); },
                               [this](const RemoveRequest& request) { return Remove(request); },
                               [this](const BatchRequest& request) { return Batch(request.Edits); },
                               [this](const AddWindowRequest& request) { return AddWindow(request); },
                               [this](const RemoveWindowRequest& request) { return RemoveWindow(request); },
                               [this](const WindowSettingsRequest& request) { return SetWindow(request); },
                               [this](const UndoRequest&) { return Undo(); },
                               [this](const RedoRequest&) { return Redo(); },
                               [this](const SaveRequest& request) { return Save(request); }},
                      edit);
}

int WindowOf(const GaugeEdit& edit)
{
    return std::visit([](const auto& request) { return request.Window; }, edit);
}

// Answers -1 where no single window is meant. The generic lambda at the end takes the requests not
// listed, such as undo and save; for the listed ones the exact lambda wins, as a plain function is
// preferred to a template.
int WindowOf(const EditRequest& edit)
{
    return std::visit(EachEdit{[](const PlaceRequest& request) { return request.Window; },
                               [](const AddRequest& request) { return request.Window; },
                               [](const RemoveRequest& request) { return request.Window; },
                               [](const BatchRequest& request) {
                                   // Two edits of window 0 give 0, but one of window 0 and one of
                                   // window 1 give -1, as does an empty batch.
                                   const int window = request.Edits.empty() ? -1 : WindowOf(request.Edits.front());
                                   for (const GaugeEdit& each : request.Edits) {
                                       if (WindowOf(each) != window) return -1;
                                   }
                                   return window;
                               },
                               [](const RemoveWindowRequest& request) { return request.Window; },
                               [](const WindowSettingsRequest& request) { return request.Window; },
                               [](const auto&) { return -1; }},
                      edit);
}

EditOutcome PanelEditor::Batch(const std::vector<GaugeEdit>& edits)
{
    if (edits.empty()) return Refused("a batch needs at least one edit");
    // The steps change lines_, undo_ and redo_ as they go, so what is needed to go back is kept
    // first. For undo_ its depth is enough, because the steps only add at its end, while redo_ is
    // cleared by the first change and has to be copied.
    const Lines before = lines_;
    const std::size_t undoDepth = undo_.size();
    const std::vector<Lines> redo = redo_;
    EditAnswer answer;
    for (std::size_t index = 0; index < edits.size(); ++index) {
        const EditOutcome step = Make(edits[index]);
        if (!step) {
            // config_ is not saved but parsed again from the restored lines, which must therefore
            // be put back before Reread.
            lines_ = before;
            undo_.resize(undoDepth);
            redo_ = redo;
            Reread();
            // The failed step's own status is passed on, and edits are counted from 1 in the
            // message.
            return Refusal{step.Refused().Status,
                           "edit " + std::to_string(index + 1) + " of " + std::to_string(edits.size()) +
                               " of the batch: " + step.Refused().Reason + "; none of them made"};
        }
        answer.Added.insert(answer.Added.end(), step->Added.begin(), step->Added.end());
    }
    // One step back to the panel before them all.
    undo_.resize(undoDepth);
    // Edits that cancel each other out leave no undo step, and the redo steps return. Otherwise
    // one step is pushed in place of those cut off above, and redo_ was already cleared by the
    // edit that changed the lines.
    if (lines_ == before) {
        redo_ = redo;
    } else {
        undo_.push_back(before);
    }
    return answer;
}

// On success the name is spelt as in the folder, which callers write into the file in place of the
// request's spelling. On failure the folder is read again to name the bitmaps that are there.
Outcome<FolderBitmap> PanelEditor::FolderBitmapNamed(const std::string& name) const
{
    if (std::optional<FolderBitmap> bitmap = BitmapNamed(Folder(), name)) return std::move(*bitmap);
    std::string names;
    for (const FolderBitmap& bitmap : BitmapsIn(Folder()))
        names += (names.empty() ? "" : ", ") + bitmap.Name;
    return Refused("the panel's folder " + Folder() + " has no bitmap \"" + name + "\"" +
                   (names.empty() ? "; it has none" : "; it has " + names));
}

// Judges proposed lines by parsing them apart from config_, so the editor's state is untouched if
// they are refused. A window that the lines do not hold gives no problem.
std::string PanelEditor::DrawnSizeProblem(const Lines& lines, int number) const
{
    const PanelConfig config = ParsePanelConfig(Joined(lines), path_);
    const PanelWindow* window = config.Window(number);
    if (window == nullptr) return "";
    std::optional<WindowExtent> background;
    if (!window->File.empty()) {
        std::string ignored;
        if (const std::optional<FolderBitmap> found = BitmapNamed(Folder(), window->File)) {
            // A bitmap that is missing or unreadable leaves the background unknown and is no
            // problem in itself. A bitmap stored from the top down has a negative height, so its
            // size is the value without the sign.
            if (const std::optional<Dib> bitmap = ReadBmpFile(found->Path, ignored))
                background = WindowExtent{bitmap->Width, bitmap->Height < 0 ? -bitmap->Height : bitmap->Height};
        }
    }
    // Only the gauges whose size the file gives: the others' sizes are their modules'.
    WindowExtent reach;
    // Finds how far right and down the gauges go: one at X 600 with a width of 100 reaches 700.
    // Width and height count separately, as a line may give only the width.
    for (const GaugePlacement& gauge : window->Gauges) {
        if (gauge.Width) reach.Width = std::max(reach.Width, gauge.X + *gauge.Width);
        if (gauge.Height) reach.Height = std::max(reach.Height, gauge.Y + *gauge.Height);
    }
    return WindowSizeProblem(number, WindowDrawnSize(*window, background, reach));
}

// Changes, adds or, for a null value, takes out one setting. The lines are parsed on every call
// because an earlier change of the same edit may have moved them, so line numbers in config_ no
// longer fit. The window must be in `lines`, as its pointer is used unchecked.
void PanelEditor::SetKey(Lines& lines, int number, std::string_view key, const std::optional<std::string>& value) const
{
    const PanelConfig config = ParsePanelConfig(Joined(lines), path_);
    const PanelWindow& window = *config.Window(number);
    if (const auto found = window.SettingLines.find(std::string(key)); found != window.SettingLines.end()) {
        const auto index = static_cast<std::size_t>(found->second - 1);
        if (value) {
            // Only the value is replaced in the existing line, so the setting stays where it is in
            // the section.
            lines[index].Text = SettingLineWithValue(lines[index].Text, *value);
        } else {
            EraseLine(lines, index);
        }
        return;
    }
    // Taking out a setting that is not there is no error and changes nothing.
    if (!value) return;
    // After the window's last setting, in its style; else after its [WindowNN].
    const auto last = std::ranges::max_element(window.SettingLines, {}, [](const auto& each) { return each.second; });
    // `after` is a line number from 1, hence the 1 taken off for the index. A section with no
    // settings yet has no pattern, and the new line goes right under its header.
    const int after = last == window.SettingLines.end() ? window.SectionLine : last->second;
    const std::string pattern =
        last == window.SettingLines.end() ? "" : lines[static_cast<std::size_t>(after - 1)].Text;
    InsertLine(lines, after - 1, NewSettingLine(pattern, key, *value));
}

// A title stands outside its window's section, under a key that is the section's name. The window
// must exist in `lines`, which also means that the search for the first section below finds one.
void PanelEditor::SetTitle(Lines& lines, int number, const std::optional<std::string>& title) const
{
    const PanelConfig config = ParsePanelConfig(Joined(lines), path_);
    const PanelWindow& window = *config.Window(number);
    if (!window.TitleLines.empty()) {
        if (title) {
            // If the title is there more than once, the last line is rewritten and the earlier
            // ones stay.
            const auto index = static_cast<std::size_t>(window.TitleLines.back() - 1);
            lines[index].Text = SettingLineWithValue(lines[index].Text, *title);
            return;
        }
        // From the last line to the first, so that erasing one does not shift those still to go.
        for (auto line = window.TitleLines.rbegin(); line != window.TitleLines.rend(); ++line)
            EraseLine(lines, static_cast<std::size_t>(*line - 1));
        return;
    }
    if (!title) return;
    const std::string key = WindowSectionName(number);
    if (config.TitlesLastLine > 0) {
        const std::string& last = lines[static_cast<std::size_t>(config.TitlesLastLine - 1)].Text;
        // The last line of the titles section can be its header, which has no '=' and so no style
        // to copy.
        const std::string_view pattern = last.find('=') == std::string::npos ? "" : std::string_view(last);
        InsertLine(lines, config.TitlesLastLine - 1, NewSettingLine(pattern, key, *title));
        return;
    }
    // A section of titles of its own, before the first window's, as the files of the era have it.
    const auto first = std::ranges::min_element(config.Windows, {}, &PanelWindow::SectionLine);
    const std::ptrdiff_t before = first->SectionLine - 2;
    // All three go in at the same place, each pushing the earlier ones down, so they are inserted
    // in reverse. The file then reads header, title, blank line, first window.
    InsertLine(lines, before, "");
    InsertLine(lines, before, NewSettingLine("", key, *title));
    InsertLine(lines, before, "[Window Titles]");
}

// Adds a section numbered one above the highest window. The new lines are built in a copy and the
// drawn size is checked there before ApplyEdit, so a refusal at any stage leaves the panel alone.
EditOutcome PanelEditor::AddWindow(const AddWindowRequest& request)
{
    std::optional<WindowSize> size = request.Size;
    std::optional<std::string> file;
    if (!request.File.empty()) {
        const Outcome<FolderBitmap> found = FolderBitmapNamed(request.File);
        if (!found) return found.Refused();
        file = found->Name;
        std::string error;
        const std::optional<Dib> bitmap = ReadBmpFile(found->Path, error);
        if (!bitmap) return Refused(error);
        // The window as large as its picture, as a builder draws the two.
        if (!size) size = WindowSize{bitmap->Width, bitmap->Height < 0 ? -bitmap->Height : bitmap->Height};
    }
    if (!size) return Refused("a new window needs a bitmap of the panel's folder, or a size (size_mm)");
    for (const std::string& problem :
         {SizeProblem(*size), request.BackgroundColour ? ColourProblem(*request.BackgroundColour) : "",
          request.Title.empty() ? "" : SettingTextProblem("title", request.Title)}) {
        if (!problem.empty()) return Refused(problem);
    }
    std::optional<std::string> fileBytes, title;
    if (file) {
        Outcome<std::string> bytes = FileBytes(*file, "the bitmap's name");
        if (!bytes) return bytes.Refused();
        fileBytes = std::move(*bytes);
    }
    if (!request.Title.empty()) {
        Outcome<std::string> bytes = FileBytes(request.Title, "the title");
        if (!bytes) return bytes.Refused();
        title = std::move(*bytes);
    }
    const auto highest = std::ranges::max_element(config_.Windows, {}, &PanelWindow::Number);
    // Without any windows the first is number 0. As that is below the limit, the refusal below can
    // use `highest` without a further test.
    const int number = highest == config_.Windows.end() ? 0 : highest->Number + 1;
    if (number > MostWindowNumber) {
        return Refused(path_ + " has a [" + WindowSectionName(highest->Number) + "]; a window after it would be no " +
                       "WindowNN");
    }
    // After the last window's section, apart from what stands before it by a blank line.
    const auto last = std::ranges::max_element(config_.Windows, {}, &PanelWindow::LastLine);
    // An index from 0. Without windows it is the file's last line, or -1 for an empty file, where
    // the section starts at the top.
    std::ptrdiff_t after =
        last == config_.Windows.end() ? static_cast<std::ptrdiff_t>(lines_.size()) - 1 : last->LastLine - 1;
    std::vector<std::string> added;
    // An empty file gets no blank line first, and a blank line already there is not doubled.
    if (after >= 0 && !IsBlankLine(lines_[static_cast<std::size_t>(after)].Text)) added.emplace_back();
    added.push_back("[" + WindowSectionName(number) + "]");
    if (fileBytes) added.push_back(NewSettingLine("", "file", *fileBytes));
    added.push_back(NewSettingLine("", "size_mm", SizeText(*size)));
    if (request.BackgroundColour)
        added.push_back(NewSettingLine("", "background_color", ColourText(*request.BackgroundColour)));
    const auto next = static_cast<std::size_t>(after + 1);
    // Where text follows directly, a blank line is added to keep it apart from the new section.
    if (next < lines_.size() && !IsBlankLine(lines_[next].Text)) added.emplace_back();
    Lines edited = lines_;
    // `after` moves on with each line, so they land in the order they were built.
    for (std::string& line : added)
        InsertLine(edited, after++, std::move(line));
    // The title has to come after the section lines, because SetTitle parses `edited` and needs to
    // find the new window there.
    if (title) SetTitle(edited, number, title);
    if (std::string problem = DrawnSizeProblem(edited, number); !problem.empty()) return Refused(problem);
    ApplyEdit(std::move(edited));
    return EditAnswer{.Message = "", .Gauge = "", .Added = {}, .Window = number};
}

// Erases the window's section together with its title lines, which stand elsewhere in the file.
// The numbers of the other windows do not change.
EditOutcome PanelEditor::RemoveWindow(const RemoveWindowRequest& request)
{
    const Outcome<const PanelWindow*> found = FindWindow(request.Window);
    if (!found) return found.Refused();
    const PanelWindow* window = *found;
    const std::string section = "[" + WindowSectionName(request.Window) + "]";
    if (config_.Windows.size() == 1) return Refused(section + " is the panel's only window; add another first");
    // LastLine and SectionLine give one range, which cannot describe a section split in several
    // places.
    if (window->Sections > 1) {
        return Refused(path_ + " has " + section + " in " + std::to_string(window->Sections) +
                       " sections; it is not clear which to take out");
    }
    // The section from its name to its last key, and the blank lines that
    // part it from the next; at the file's end, those before it.
    auto first = static_cast<std::size_t>(window->SectionLine - 1);
    // LastLine counts from 1, so as an index it is already the one just past the section.
    auto end = static_cast<std::size_t>(window->LastLine);
    while (end < lines_.size() && IsBlankLine(lines_[end].Text))
        ++end;
    if (end == lines_.size()) {
        while (first > 0 && IsBlankLine(lines_[first - 1].Text))
            --first;
    }
    std::vector<std::size_t> erased;
    for (std::size_t line = first; line < end; ++line)
        erased.push_back(line);
    for (const int line : window->TitleLines)
        erased.push_back(static_cast<std::size_t>(line - 1));
    std::ranges::sort(erased, std::greater{});
    Lines edited = lines_;
    for (const std::size_t line : erased)
        EraseLine(edited, line);
    ApplyEdit(std::move(edited));
    return EditAnswer{};
}

// One setting to write or, where Bytes has no value, to take out. SettingChanges fills it with
// UTF-8 text first and replaces that with the file's bytes before handing it on.
struct PanelEditor::SettingChange {
    std::string_view Key; // of the window's section; empty for its title
    FieldEdit<std::string> Bytes;
};

// Turns the request into a list of changes without touching the lines. Values are checked first,
// then collected in a fixed order, then converted, so one bad field refuses the whole request.
Outcome<std::vector<PanelEditor::SettingChange>> PanelEditor::SettingChanges(const WindowSettingsRequest& request) const
{
    std::vector<SettingChange> changes;
    // Each given field, as text, or why it cannot stand.
    const auto add = [&changes](std::string_view key, bool given, std::optional<std::string> text) {
        if (given) changes.push_back({key, text ? FieldEdit<std::string>(*text) : FieldEdit<std::string>::Removed()});
    };
    std::string problem;
    // Keeps only the first problem found, so the order of the checks below decides which one is
    // reported.
    const auto check = [&problem](std::string found) {
        if (problem.empty()) problem = std::move(found);
    };
    if (request.Title.Value) check(SettingTextProblem("title", *request.Title.Value));
    if (request.Ident.Value) check(SettingTextProblem("ident", *request.Ident.Value));
    if (request.Size.Value) check(SizeProblem(*request.Size.Value));
    if (request.BackgroundColour.Value) check(ColourProblem(*request.BackgroundColour.Value));
    if (request.Position.Value && (*request.Position.Value < 0 || *request.Position.Value >= WindowPlaces))
        check("a window's position is one of the nine places, 0 (top left) to 8 (bottom right)");
    if (!problem.empty()) return Refused(problem);
    std::optional<std::string> file = request.File.Value;
    if (file) {
        const Outcome<FolderBitmap> found = FolderBitmapNamed(*file);
        if (!found) return found.Refused();
        // The folder's spelling replaces the request's, so the line names the file as it is on
        // disk.
        file = found->Name;
    }
    add("", request.Title.Given, request.Title.Value);
    add("file", request.File.Given, file);
    add("size_mm", request.Size.Given,
        request.Size.Value ? std::optional(SizeText(*request.Size.Value)) : std::nullopt);
    add("position", request.Position.Given,
        request.Position.Value ? std::optional(std::to_string(*request.Position.Value)) : std::nullopt);
    // The test is whether a value is there, not whether it is true: false writes "0", and only a
    // null takes the line out.
    add("visible", request.Visible.Given,
        request.Visible.Value ? std::optional(std::string(*request.Visible.Value ? "1" : "0")) : std::nullopt);
    add("ident", request.Ident.Given, request.Ident.Value);
    add("background_color", request.BackgroundColour.Given,
        request.BackgroundColour.Value ? std::optional(ColourText(*request.BackgroundColour.Value)) : std::nullopt);
    if (changes.empty()) {
        return Refused("a window's settings name at least one of title, file, size_mm, position, visible, ident and "
                       "background_color");
    }
    // Refusing here is still without effect, as SetWindow applies the list only after all of it
    // has been converted.
    for (SettingChange& change : changes) {
        if (!change.Bytes.Value) continue;
        Outcome<std::string> bytes =
            FileBytes(*change.Bytes.Value, change.Key.empty() ? "the title" : "the " + std::string(change.Key));
        if (!bytes) return bytes.Refused();
        change.Bytes.Value = std::move(*bytes);
    }
    return changes;
}

// Applies all the changes to one copy of the lines, so together they make a single undo step.
EditOutcome PanelEditor::SetWindow(const WindowSettingsRequest& request)
{
    if (const Outcome<const PanelWindow*> window = FindWindow(request.Window); !window) return window.Refused();
    const Outcome<std::vector<SettingChange>> changes = SettingChanges(request);
    if (!changes) return changes.Refused();
    Lines edited = lines_;
    for (const SettingChange& change : *changes) {
        if (change.Key.empty()) {
            SetTitle(edited, request.Window, change.Bytes.Value);
        } else {
            SetKey(edited, request.Window, change.Key, change.Bytes.Value);
        }
    }
    // Settings that already had these values leave the undo and redo steps as they were.
    if (Joined(edited) == Bytes()) return EditAnswer{};
    // A window the file already has too large may still take its other settings.
    if (std::string problem = DrawnSizeProblem(edited, request.Window);
        !problem.empty() && problem != DrawnSizeProblem(lines_, request.Window)) {
        // The two messages are compared as text, so a size problem is let through only if the edit
        // leaves it exactly the same.
        return Refused(problem);
    }
    ApplyEdit(std::move(edited));
    return EditAnswer{};
}

// Starts from an editor with no lines and lets AddWindow build the first section, so a new file
// follows the same checks as a window added later. Bitmaps are looked for in the folder of `path`,
// and nothing is written if the window is refused.
EditOutcome PanelEditor::Create(const std::string& path, const AddWindowRequest& window)
{
    PanelEditor editor(path, "");
    EditOutcome answer = editor.AddWindow(window);
    if (!answer) return answer;
    // A file of the era ends its last line.
    editor.lines_.back().End = "\r\n";
    // An existing file is never replaced, and the refusal from the write, with its status, goes to
    // the caller.
    if (const Completion created = CreateFileContents(path, editor.Bytes()); !created) return created.Refused();
    answer->Message = "started " + path + " with its [" + WindowSectionName(*answer->Window) + "]";
    return answer;
}

EditOutcome PanelEditor::Undo() { return Step(undo_, redo_, "nothing to undo"); }

EditOutcome PanelEditor::Redo() { return Step(redo_, undo_, "nothing to redo"); }

// Undo and Redo are the same move with the stacks exchanged: the present lines go onto `to` and
// the latest of `from` take their place. As whole line lists are kept, no edit needs an inverse of
// its own. An empty `from` is refused before anything moves.
EditOutcome PanelEditor::Step(std::vector<Lines>& from, std::vector<Lines>& to, const char* none)
{
    if (from.empty()) return Refused(none);
    to.push_back(std::move(lines_));
    lines_ = std::move(from.back());
    from.pop_back();
    Reread();
    return EditAnswer{};
}

// Checks the disk, keeps a backup where one is due, then replaces the file, and each step that
// fails stops the ones after it. The undo and redo steps stay as they are, so an edit can still be
// undone after a save.
EditOutcome PanelEditor::Save(const SaveRequest& request)
{
    const std::optional<std::string> disk = ReadPanelBytes(path_);
    // A file that can no longer be read gives a null `disk`, which also differs from onDisk_ and
    // is a conflict. With Overwrite the save goes on, but then there are no old bytes to back up.
    if (!request.Overwrite && disk != onDisk_) {
        return Conflict(
            path_ + (disk ? " changed on disk since it was read, saved by another program" : " can no longer be read") +
            "; nothing saved. Open it again for that change, or save with overwrite to replace it");
    }
    std::string message = "saved " + path_;
    std::error_code unknown;
    // Only a definite "not found" counts as no backup; a status that cannot be read does not. The
    // link itself is looked at and not its target, so a link that leads nowhere still counts as a
    // file in the way.
    const bool noBackup =
        std::filesystem::symlink_status(PathOf(BackupPath()), unknown).type() == std::filesystem::file_type::not_found;
    // Without RenewBackup a backup is made only while none exists and no save of this editor has
    // passed this point, so later saves do not replace the first copy. It takes the bytes just
    // read from the disk, which after an overwrite can differ from onDisk_.
    if (disk && (request.RenewBackup || (!backupChecked_ && noBackup))) {
        if (const Completion kept = ReplaceFileContents(BackupPath(), *disk); !kept) {
            return Failed("cannot keep the file as it was in " + BackupPath() + ": " + kept.Refused().Reason +
                          "; nothing saved");
        }
        message += "; as it was before, in " + BackupPath();
    }
    // Set before the file is written, so a save that fails below and is tried again does not look
    // for the backup a second time.
    backupChecked_ = true;
    const std::string bytes = Bytes();
    if (const Completion saved = ReplaceFileContents(path_, bytes, request.Stop); !saved) return saved.Refused();
    // Only after the replacement succeeded. Following a failed save onDisk_ still describes the
    // old file, so another try compares against the right bytes.
    onDisk_ = bytes;
    return Answer(message);
}

} // namespace gaugehost
