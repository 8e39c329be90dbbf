// The workbench's stand-in for the simulator's answer to key events: a table,
// read from text, that says which variable each event changes and how (see
// default_model.txt, which is built into the program). A gauge only sends
// events; with a model the panel reacts to its own clicks.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "host/module_host/panel_host.h"

namespace gaugehost {

struct ModelRow {
    enum class Kind { Set, Toggle, Step };
    enum class Bound { None, Wrap, Limit };
    Kind Effect = Kind::Set;
    uint32_t Variable = 0;
    double Amount = 0; // the value to set, or the step
    int Decimals = 0;  // a step's result is rounded to the decimals of its amount
    Bound Range = Bound::None;
    double Min = 0, Max = 0;
    int Line = 0; // in the table's text, for messages
};

class SimulatorModel {
public:
    // The table built into gaugehost.
    static const SimulatorModel& Default();
    // The text of that table, for users to copy.
    static const char* DefaultText();

    // Null with `error` naming `source` and the line of the first bad row.
    static std::optional<SimulatorModel> Parse(const std::string& text, const std::string& source, std::string& error);
    static std::optional<SimulatorModel> Load(const std::string& path, std::string& error);
    // The table at `path`, as --model names it, or the built-in one where
    // it names none.
    static std::optional<SimulatorModel> LoadOrDefault(const std::string& path, std::string& error);

    // The row for an event; null where the model gives the event no effect.
    const ModelRow* Find(uint32_t event) const;
    const std::map<uint32_t, ModelRow>& Rows() const { return rows_; }
    // What a variable means, as a `name` line of the table says; null when none does.
    const std::string* NameOf(uint32_t variable) const;

private:
    std::map<uint32_t, ModelRow> rows_;
    std::map<uint32_t, std::string> names_;
};

// The value a variable takes when the row's event arrives while it holds `current`.
double ApplyRow(const ModelRow& row, double current);

// What the model did with one key event.
struct ModelEffect {
    bool Known = false; // false: the event is not in the model and changed nothing
    uint32_t Variable = 0;
    double Before = 0, After = 0;
};

// Acts on the event as the simulator would: changes the host's variable.
ModelEffect ApplyKeyEvent(const SimulatorModel& model, PanelHost& host, const KeyEvent& event);

} // namespace gaugehost
