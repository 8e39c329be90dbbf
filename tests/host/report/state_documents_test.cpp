// docs/workbench.md's API table names the fields of each answer; the types
// that write those answers must serialise exactly the fields it names at the
// top, and every name it lists must be a field somewhere in the answer.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/report/workbench_documents.h"

namespace gaugehost {
namespace {

using Json = nlohmann::ordered_json;

// Every answer filled in, with one entry in each list, so that the nested
// fields show.
std::map<std::string, Json> SampleAnswers()
{
    // One entry serves both the state's key event list and the click answer, so both show the same
    // nested fields.
    const KeyEventEntry event{
        .Sent = {{0x10157, 0}, ModelEffect{true, 107, 275, 276}}, .Number = 1, .Window = {}, .Gauge = {}};
    const ElementState lamp{.Place = "child 6",
                            .Kind = StaticImageKind,
                            .X = 1,
                            .Y = 2,
                            .BitmapId = 5,
                            .Lit = true,
                            .IconValue = 0,
                            .Text = {},
                            .TextColour = 0};
    const GaugeWorkbenchState state{
        .Gauge = {.Module = "torvik.gau",
                  .Version = "1.0",
                  .Gauge = "G",
                  .KeyEvents = {{event}},
                  .Elements = ElementEntries({lamp}, true)},
        .Variables = {{109, 24000, "selected altitude"}},
        .MouseBoxes = {{.Gauge = {}, .Record = 1, .X = 2, .Y = 3, .Width = 4, .Height = 5, .Cursor = 5}},
        .Frame = 7,
        .Crashed = false,
        .Fault = {},
        .DrawError = {},
        .Load = 1,
        .Notice = "panel.cfg changed on disk; loaded again"};
    // Each key must equal, character for character, what stands in backticks in the first cell of
    // the table's row, query included, because the test looks answers up by that text. Changing
    // "after=DRAW&state=ID" in the document alone would leave its row without an answer.
    std::map<std::string, Json> answers{
        {"GET /api/state", state},
        // Both forms of the state at once, so that each field the table names is written.
        {"GET /api/frame?after=DRAW&state=ID",
         SentFrameAnswer{.StateId = 7,
                         .State = Json(state),
                         .StateChanges = Json::array({{{"op", "replace"}, {"path", "/frame"}, {"value", 3}}}),
                         .Picture = {.Draw = 8,
                                     .Width = 64,
                                     .Height = 32,
                                     .Tiles = {{.X = 0, .Y = 0, .Width = 64, .Height = 32, .Png = "iVBORw0KGgo="}}}}},
        {"POST /api/click", GaugeClickAnswer{.Record = 1, .KeyEvents = {event}, .Fault = {}}},
        {"POST /api/set", SetAnswer{109, 24000}},
        {"POST /api/reload", ReloadAnswer{true}},
        {"GET /api/panel/gauges",
         GaugeCatalogDocument{.Folder = "Gauges",
                              .Problem = {},
                              .Modules = {{.Module = "torvik", .Gauges = {"TAVO_TORVIK"}, .Problem = {}}},
                              .Pictures = {{"torvik!TAVO_TORVIK", "live"}},
                              .Complete = true}},
        {"GET /api/panel/bitmaps",
         BitmapCatalogDocument{.Folder = "Panel",
                               .Bitmaps = {{.File = "panel.bmp", .Width = 640, .Height = 480, .Problem = {}}}}},
        {"POST /api/panel/gauge_lines",
         PastedGaugesDocument{
             .Gauges = {{.Line = 1, .Name = "selvane", .X = 1, .Y = 2, .Width = 50, .Height = 20, .Parameter = "p"}},
             .Refused = {{.Line = 2, .Text = "file=panel.bmp", .Reason = "not a gauge line"}}}},
        {"POST /api/panel/new",
         NewPanelAnswer{.NewPanel = "Panel/panel.cfg", .Window = 0, .Message = "started Panel/panel.cfg"}}};
    // The eleven edits share one answer type, but each gets a key of its own and so needs its own
    // row in the table. With the nine answers above they make 20.
    for (const char* edit : {"place", "add", "remove", "batch", "add_window", "remove_window", "set_window", "undo",
                             "redo", "save", "aside"}) {
        answers["POST /api/panel/" + std::string(edit)] = EditAnswerDocument{.Edit = edit,
                                                                             .Gauge = "gauge06",
                                                                             .Added = {"gauge06"},
                                                                             .Window = 2,
                                                                             .Message = "added",
                                                                             .Unsaved = true,
                                                                             .CanUndo = true,
                                                                             .CanRedo = false,
                                                                             .Revision = 3,
                                                                             .Load = 1};
    }
    return answers;
}

// Walks objects and arrays to any depth and puts their keys into one flat set: {"a": [{"b": 1}]}
// gives a and b. Where a key was found is lost, and an empty list adds nothing below its own name,
// which is why the samples need an entry in each.
void CollectKeys(const Json& json, std::set<std::string>& keys)
{
    if (json.is_object()) {
        for (const auto& [key, value] : json.items()) {
            keys.insert(key);
            CollectKeys(value, keys);
        }
    } else if (json.is_array()) {
        for (const Json& item : json)
            CollectKeys(item, keys);
    }
}

// A row of the table as the document has it; Fields holds top-level and nested names alike,
// without order or repeats.
struct ApiRow {
    std::string Request;
    std::set<std::string> Fields; // the answer's names in backticks
};

std::vector<ApiRow> ApiTable(const std::string& path)
{
    std::ifstream file(path);
    // This does not stop the function: a file that cannot be opened gives no rows, and the
    // caller's check on their number then ends the test.
    EXPECT_TRUE(file) << path;
    // The whole line has to match: a first cell holding just the request in backticks, a second
    // cell that is skipped and may hold no bar, then the answer up to the last bar. Header,
    // separator and prose lines fail this and are passed over. The closing \s* also takes the
    // carriage return of a file with Windows line ends.
    const std::regex row(R"(^\| `([A-Z]+ /api/[^`]*)` \|[^|]*\|(.*)\|\s*$)");
    // Only lower-case letters and underscores count as a field, so a name in backticks with a
    // digit, a capital, a space or a slash is not seen by the test.
    const std::regex field("`([a-z_]+)`");
    std::vector<ApiRow> rows;
    for (std::string line; std::getline(file, line);) {
        std::smatch match;
        if (!std::regex_match(line, match, row)) continue;
        ApiRow api{match[1], {}};
        // The copy has to be a named string: the regex iterators point into it for the whole loop,
        // and a temporary would be gone after the first statement.
        const std::string answer = match[2];
        for (auto name = std::sregex_iterator(answer.begin(), answer.end(), field); name != std::sregex_iterator();
             ++name)
            api.Fields.insert((*name)[1]);
        rows.push_back(std::move(api));
    }
    return rows;
}

TEST(StateDocumentsTest, WorkbenchApiTableNamesTheFieldsTheAnswersWrite)
{
    const std::vector<ApiRow> rows = ApiTable(WORKBENCH_DOC);
    // A table laid out in another way would match no row; this says so before the comparisons
    // below begin.
    ASSERT_GE(rows.size(), 5u) << "the API table was not found";
    const std::map<std::string, Json> answers = SampleAnswers();
    std::set<std::string> checked;
    for (const ApiRow& row : rows) {
        const auto answer = answers.find(row.Request);
        // A row without field names is allowed only for a request that has no sample, so adding a
        // sample for such a request means naming its fields in the table too.
        if (row.Fields.empty()) {
            EXPECT_EQ(answer, answers.end()) << row.Request << ": the table names none of its fields";
            continue;
        }
        // Fatal, since the lines below dereference the iterator.
        ASSERT_NE(answer, answers.end()) << row.Request << ": no type writes this answer";
        checked.insert(row.Request);
        std::set<std::string> written;
        CollectKeys(answer->second, written);
        // The two loops differ in depth. A name in the table may be written anywhere in the
        // answer, but only the answer's top-level fields must all be in the table, so a nested
        // field left out of the document goes unnoticed.
        for (const std::string& name : row.Fields)
            EXPECT_TRUE(written.contains(name)) << row.Request << ": the table names `" << name << "`, not written";
        for (const auto& [name, value] : answer->second.items())
            EXPECT_TRUE(row.Fields.contains(name)) << row.Request << ": `" << name << "` is missing from the table";
    }
    // The loop starts from the table and cannot see a sample without a row; the sizes show it. As
    // checked is a set, a request listed twice counts once and cannot make up for a missing one.
    EXPECT_EQ(checked.size(), answers.size()) << "an answer type has no row in the table";
}

} // namespace
} // namespace gaugehost
