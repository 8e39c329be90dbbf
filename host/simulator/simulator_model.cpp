/*
 * Reads a line-based text model into two maps, one from variables to names and one from key events
 * to rows, and applies a key event to the panel host. Parse splits each line into words and passes
 * them to ReadName or ReadRow, which return an empty string on success and a message otherwise;
 * the first message ends the parse. ApplyKeyEvent then finds the event's row, has ApplyRow work
 * out the new value from the current one, and writes it to the host.
 */
#include "host/simulator/simulator_model.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "host/text/file_bytes.h"
#include "host/text/number_parse.h"

namespace gaugehost {
namespace {

// The row's words, without its comment.
std::vector<std::string> Words(const std::string& line)
{
    // Without a '#', find gives npos and substr takes the whole line. A line that is only a
    // comment yields no words, which Parse skips.
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

int DecimalsOf(const std::string& number)
{
    // Counts the characters after the point: "0.25" gives 2, "5" gives 0. ApplyRow rounds a step's
    // result to this many places.
    const std::size_t point = number.find('.');
    return point == std::string::npos ? 0 : static_cast<int>(number.size() - point - 1);
}

// False for text that was no number as well as for an infinity or NaN, so a caller may dereference
// the value once this holds.
bool Finite(const std::optional<double>& value) { return value && std::isfinite(*value); }

// A `name VARIABLE WORDS...` line's variable and its name, or a message that
// says what is wrong with it.
std::string ReadName(const std::vector<std::string>& words, uint32_t& variable, std::string& name)
{
    if (words.size() < 3) return "a name line is name VARIABLE WORDS";
    const std::optional<uint32_t> id = ParseId(words[1]);
    if (!id) return "the variable \"" + words[1] + "\" is not a number";
    variable = *id;
    name = words[2];
    // The name is rejoined with single spaces, so wider gaps in the file are not kept.
    for (std::size_t word = 3; word < words.size(); ++word)
        name += " " + words[word];
    return "";
}

// One row's words, or a message that says what is wrong with them.
std::string ReadRow(const std::vector<std::string>& words, uint32_t& event, ModelRow& row)
{
    // The fields of row are filled as the words are read, so after a message it may be half
    // filled; Parse then drops it.
    const char* const form = "EVENT VARIABLE set VALUE | toggle | step AMOUNT [wrap|limit MIN MAX]";
    if (words.size() < 3) return std::string("a row is ") + form;
    const std::optional<uint32_t> id = ParseId(words[0]);
    if (!id) return "the event \"" + words[0] + "\" is not a number";
    const std::optional<uint32_t> variable = ParseId(words[1]);
    if (!variable) return "the variable \"" + words[1] + "\" is not a number";
    event = *id;
    row.Variable = *variable;
    const std::string& kind = words[2];
    if (kind == "toggle") {
        row.Effect = ModelRow::Kind::Toggle;
        return words.size() == 3 ? "" : "toggle takes nothing after it";
    }
    if (kind != "set" && kind != "step") return "\"" + kind + "\" is none of set, toggle, step";
    if (words.size() < 4) return kind + " needs a number after it";
    const std::optional<double> amount = ParseNumber(words[3]);
    if (!Finite(amount)) return "\"" + words[3] + "\" is not a number";
    row.Amount = *amount;
    if (kind == "set") {
        row.Effect = ModelRow::Kind::Set;
        return words.size() == 4 ? "" : "set takes one value";
    }
    row.Effect = ModelRow::Kind::Step;
    // Taken from the text because the parsed double no longer tells how many places were written:
    // "0.10" counts as 2.
    row.Decimals = DecimalsOf(words[3]);
    // Only zero is refused; a negative amount is a step down.
    if (row.Amount == 0) return "a step of 0 changes nothing";
    if (words.size() == 4) return "";
    if (words[4] != "wrap" && words[4] != "limit")
        return "after the step comes wrap or limit, not \"" + words[4] + "\"";
    if (words.size() != 7) return words[4] + " needs MIN MAX";
    const std::optional<double> min = ParseNumber(words[5]), max = ParseNumber(words[6]);
    // The Finite tests come first so that the comparison never dereferences an empty optional.
    // Equal bounds are refused as well.
    if (!Finite(min) || !Finite(max) || *min >= *max) return words[4] + " needs MIN MAX, two numbers, MIN below MAX";
    row.Range = words[4] == "wrap" ? ModelRow::Bound::Wrap : ModelRow::Bound::Limit;
    row.Min = *min;
    row.Max = *max;
    return "";
}

} // namespace

extern const char* const DefaultModelText; // default_model.txt, built in

const char* SimulatorModel::DefaultText() { return DefaultModelText; }

const SimulatorModel& SimulatorModel::Default()
{
    // Parsed once, on the first call, and kept until the program ends, so the returned reference
    // stays valid.
    static const SimulatorModel model = [] {
        std::string error;
        std::optional<SimulatorModel> parsed = Parse(DefaultModelText, "the built-in model", error);
        // The build's own table; its test proves it parses.
        return parsed ? *parsed : SimulatorModel();
    }();
    return model;
}

std::optional<SimulatorModel> SimulatorModel::Parse(const std::string& text, const std::string& source,
                                                    std::string& error)
{
    // Rows and names gather in a local model, so a bad line returns nothing of what was read
    // before it.
    SimulatorModel model;
    std::istringstream in(text);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before blank and comment lines are skipped, so the number in a message is the
        // line's place in the text.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> words = Words(line);
        if (words.empty()) continue;
        if (words[0] == "name") {
            uint32_t variable = 0;
            std::string name;
            std::string problem = ReadName(words, variable, name);
            // Looked up only when ReadName succeeded; after a failure variable may still be the 0
            // it began with.
            if (problem.empty() && model.names_.contains(variable))
                problem = "variable " + words[1] + " already has a name";
            if (!problem.empty()) {
                error = source + ":" + std::to_string(lineNumber) + ": " + problem;
                return std::nullopt;
            }
            model.names_[variable] = name;
            continue;
        }
        uint32_t event = 0;
        ModelRow row;
        // Kept in the row so that a later duplicate of the event can say where the first one
        // stands.
        row.Line = lineNumber;
        std::string problem = ReadRow(words, event, row);
        if (problem.empty()) {
            // A second row for an event is an error, not an override, so the order of the rows
            // does not change what an event does.
            if (const ModelRow* earlier = model.Find(event)) {
                problem = "event " + words[0] + " already has a row, on line " + std::to_string(earlier->Line);
            }
        }
        if (!problem.empty()) {
            error = source + ":" + std::to_string(lineNumber) + ": " + problem;
            return std::nullopt;
        }
        model.rows_[event] = row;
    }
    return model;
}

std::optional<SimulatorModel> SimulatorModel::Load(const std::string& path, std::string& error)
{
    std::string why;
    const std::optional<std::string> text = ReadFileBytes(path, why);
    if (!text) {
        error = "cannot read the model " + path + ": " + why;
        return std::nullopt;
    }
    return Parse(*text, path, error);
}

std::optional<SimulatorModel> SimulatorModel::LoadOrDefault(const std::string& path, std::string& error)
{
    // An empty path means no model file was asked for: the caller gets a copy of the built-in
    // model, and error is left alone.
    if (path.empty()) return Default();
    return Load(path, error);
}

const std::string* SimulatorModel::NameOf(uint32_t variable) const
{
    // The pointer leads into this model's own map, so it must not outlive the model; a variable
    // without a name gives null.
    const auto found = names_.find(variable);
    return found == names_.end() ? nullptr : &found->second;
}

const ModelRow* SimulatorModel::Find(uint32_t event) const
{
    const auto found = rows_.find(event);
    return found == rows_.end() ? nullptr : &found->second;
}

double ApplyRow(const ModelRow& row, double current)
{
    switch (row.Effect) {
    case ModelRow::Kind::Set: return row.Amount;
    // Any value but 0 counts as on and goes to 0, NaN included, since it does not equal 0.
    case ModelRow::Kind::Toggle: return current == 0 ? 1 : 0;
    case ModelRow::Kind::Step: break;
    }
    // A variable the model cannot step from starts at the bottom of its range.
    const double from = std::isfinite(current) ? current : row.Range == ModelRow::Bound::None ? 0 : row.Min;
    // Rounding to the step's own decimals keeps binary residue from building up over repeated
    // steps: 0.2 plus 0.1 is stored as 0.3, not 0.30000000000000004. It also pulls in a finer
    // starting value: 1.234 stepped by 0.25 gives 1.48.
    const double scale = std::pow(10.0, row.Decimals);
    double value = std::round((from + row.Amount) * scale) / scale;
    if (row.Range == ModelRow::Bound::Limit) {
        // Clamped after the rounding, so a step past either end lands exactly on MIN or MAX.
        value = std::fmin(std::fmax(value, row.Min), row.Max);
    } else if (row.Range == ModelRow::Bound::Wrap) {
        // MIN..MAX in steps of the amount: one past MAX is MIN again.
        const double span = row.Max - row.Min + std::fabs(row.Amount);
        // With MIN 0, MAX 350 and a step of 10 the span is 360: from 350 the value 360 leaves
        // remainder 0, which is MIN.
        value = row.Min + std::fmod(value - row.Min, span);
        // fmod keeps the sign of its first argument, so a step below MIN comes out negative: in
        // the same range, 0 stepped by -10 gives -10, and adding 360 makes it 350.
        if (value < row.Min) value += span;
        // Rounded again because the arithmetic with MIN and the span can bring back binary
        // residue.
        value = std::round(value * scale) / scale;
    }
    return value;
}

ModelEffect ApplyKeyEvent(const SimulatorModel& model, PanelHost& host, const KeyEvent& event)
{
    const ModelRow* row = model.Find(event.Id);
    // An event the model has no row for changes nothing in the host.
    if (row == nullptr) return {};
    // Before and After are both worked out from the host before SetVar writes, so the effect
    // returned still holds the old value.
    const ModelEffect effect{.Known = true,
                             .Variable = row->Variable,
                             .Before = host.Var(row->Variable),
                             .After = ApplyRow(*row, host.Var(row->Variable))};
    host.SetVar(effect.Variable, effect.After);
    return effect;
}

} // namespace gaugehost
