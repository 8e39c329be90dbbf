/*
 * Turns the command's options into JSON and back, so that they can be handed over as data instead
 * of being parsed from arguments twice. The two functions for GaugeHostOptions mirror each other
 * key by key and rely on the conversions above them for the action, the settings and the clicks.
 * Reading is strict, since at() throws on a missing key: a field read but not written fails at
 * once, while one written but not read is silently left at its default. A non-finite number and an
 * unset window have no plain JSON value, so each gets a form of its own.
 */
#include "host/commands/gaugehost_options.h"

#include <cmath>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "host/text/number_parse.h"
#include "host/text/number_text.h"

namespace gaugehost {

// An enumerator left out of this table would be written as the first entry, "run", and an unknown
// text is read as Run, neither with an error. A new Command therefore needs its line here.
NLOHMANN_JSON_SERIALIZE_ENUM(Command, {{Command::Run, "run"},
                                       {Command::Check, "check"},
                                       {Command::ListChecks, "list-checks"},
                                       {Command::Panel, "panel"},
                                       {Command::PrintModel, "print-model"},
                                       {Command::PrintVersion, "print-version"},
                                       {Command::Serve, "serve"}})

namespace {

// --set 103=nan and =inf are values a module may be fed; JSON has no number
// for them, so they go as text.
nlohmann::json Number(double value)
{
    // Stored as a number, a NaN or infinity would be dumped as null, and reading null as a double
    // throws.
    return std::isfinite(value) ? nlohmann::json(value) : nlohmann::json(NumberText(value));
}

// The reverse of Number: text goes through ParseNumber, which has to accept whatever NumberText
// writes for nan and inf, and everything else must be a JSON number.
double NumberFrom(const nlohmann::json& json)
{
    if (!json.is_string()) return json.get<double>();
    const std::optional<double> value = ParseNumber(json.get<std::string>());
    if (!value) throw std::invalid_argument("not a number: " + json.get<std::string>());
    return *value;
}

} // namespace

// Written by hand instead of with the macro, so that the value passes through Number.
void to_json(nlohmann::json& json, const VariableSetting& setting)
{
    json = {{"id", setting.Id}, {"value", Number(setting.Value)}};
}

void from_json(const nlohmann::json& json, VariableSetting& setting)
{
    json.at("id").get_to(setting.Id);
    setting.Value = NumberFrom(json.at("value"));
}

// The keys are the member names, "X" and "Y", so renaming a member changes the JSON as well. Both
// are required when read.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ClickPoint, X, Y)

void to_json(nlohmann::json& json, const GaugeHostOptions& options)
{
    // Each inner pair begins with a string, which is why the library makes an object of the list
    // and not an array. An unset Window becomes null, so it stays distinct from window 0, which is
    // written as 0.
    json = {{"action", options.Action},
            {"help", options.Help},
            {"help_text", options.HelpText},
            {"module", options.ModulePath},
            {"gauge", options.GaugeName},
            {"settings", options.Settings},
            {"updates", options.Updates},
            {"clicks", options.Clicks},
            {"png", options.PngPath},
            {"mouse_boxes", options.MouseBoxes},
            {"log", options.Log},
            {"state", options.State},
            {"json", options.Json},
            {"simulate", options.Simulate},
            {"model", options.ModelPath},
            {"only_check", options.OnlyCheck},
            {"timeout", options.TimeoutSeconds},
            {"port", options.Port},
            {"panel", options.PanelPath},
            {"edit", options.Edit},
            {"new_panel", options.NewPanel},
            {"no_watch", options.NoWatch},
            {"open", options.Open},
            {"window", options.Window ? nlohmann::json(*options.Window) : nlohmann::json()},
            {"gauges_folder", options.GaugesFolder},
            {"variant", options.Variant},
            {"panel_notice", options.PanelNotice},
            {"no_wine", options.NoWine}};
}

// Fills `options` field by field; when a key is missing, the exception leaves the fields before it
// already overwritten.
void from_json(const nlohmann::json& json, GaugeHostOptions& options)
{
    json.at("action").get_to(options.Action);
    json.at("help").get_to(options.Help);
    json.at("help_text").get_to(options.HelpText);
    json.at("module").get_to(options.ModulePath);
    json.at("gauge").get_to(options.GaugeName);
    json.at("settings").get_to(options.Settings);
    json.at("updates").get_to(options.Updates);
    json.at("clicks").get_to(options.Clicks);
    json.at("png").get_to(options.PngPath);
    json.at("mouse_boxes").get_to(options.MouseBoxes);
    json.at("log").get_to(options.Log);
    json.at("state").get_to(options.State);
    json.at("json").get_to(options.Json);
    json.at("simulate").get_to(options.Simulate);
    json.at("model").get_to(options.ModelPath);
    json.at("only_check").get_to(options.OnlyCheck);
    json.at("timeout").get_to(options.TimeoutSeconds);
    json.at("port").get_to(options.Port);
    json.at("panel").get_to(options.PanelPath);
    json.at("edit").get_to(options.Edit);
    json.at("new_panel").get_to(options.NewPanel);
    json.at("no_watch").get_to(options.NoWatch);
    json.at("open").get_to(options.Open);
    // get_to is not used here, because null has to become an empty optional rather than fail as an
    // int.
    const nlohmann::json& window = json.at("window");
    options.Window = window.is_null() ? std::nullopt : std::optional<int>(window.get<int>());
    json.at("gauges_folder").get_to(options.GaugesFolder);
    json.at("variant").get_to(options.Variant);
    json.at("panel_notice").get_to(options.PanelNotice);
    json.at("no_wine").get_to(options.NoWine);
}

} // namespace gaugehost
