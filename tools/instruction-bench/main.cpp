// instruction-bench: what each call into a built gauge module costs on a 486.
// Runs the module in an emulated x86, counts the instructions executed inside
// its image for every kind of call the panel makes (the host's services and
// the system's formatter are not counted), estimates their clocks on a
// 486DX-33 from Intel's published counts, prints a table per module and
// exits 1 when a budget is exceeded.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "emulated_module.h"
#include "gauge_plans.h"
#include "host/text/module_text.h"
#include "measurements.h"

namespace instruction_bench {
namespace {

// Megahertz is also clocks per microsecond, so dividing a clock count by this gives microseconds
// with no further scaling.
constexpr double ClockMHz = 33.0;
constexpr double FramesPerSecond = 18.0;
// About 55,556 us at 18 frames a second; every percentage in the table is a share of this.
constexpr double FrameMicroseconds = 1e6 / FramesPerSecond;

// Report's map creates these with all four counts at zero, and its search for the dearest row
// relies on that.
struct Summary {
    uint64_t MedianInstructions, MaxInstructions, MedianClocks, MaxClocks;
};

// Takes a copy because it sorts. An even count gives the upper of the two middle values: {10, 20,
// 30, 40} gives index 2, which is 30, so the result is always a cost that was measured. The list
// must hold at least one value.
uint64_t MedianOf(std::vector<uint64_t> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Instructions and clocks are ranked separately, so the two medians, or the two maxima, may come
// from different calls. Samples must not be empty: the maxima are read from it even when Typical
// supplies the medians.
Summary Summarise(const Row& row)
{
    std::vector<uint64_t> instructions, clocks, typicalInstructions, typicalClocks;
    for (const CallCost& cost : row.Samples) {
        instructions.push_back(cost.Instructions);
        clocks.push_back(cost.Clocks);
    }
    for (const CallCost& cost : row.Typical) {
        typicalInstructions.push_back(cost.Instructions);
        typicalClocks.push_back(cost.Clocks);
    }
    // Typical replaces Samples for the medians alone; a maximum still has to show the single worst
    // call.
    const bool typical = !row.Typical.empty();
    return {MedianOf(typical ? typicalInstructions : instructions),
            *std::max_element(instructions.begin(), instructions.end()), MedianOf(typical ? typicalClocks : clocks),
            *std::max_element(clocks.begin(), clocks.end())};
}

// 3300 clocks are 100 us.
double Microseconds(uint64_t clocks) { return static_cast<double>(clocks) / ClockMHz; }

// Prints the module's table; returns the budgets it exceeds.
std::vector<std::string> Report(const std::string& path, EmulatedModule& module, const GaugePlan& plan,
                                const std::vector<Row>& rows)
{
    std::vector<std::string> exceeded;
    std::printf("%s, gauge %s: code %u bytes", path.c_str(), gaugehost::EscapedModuleText(module.GaugeName()).c_str(),
                module.CodeBytes());
    // A budget of 0 means the plan sets no limit on code size. Reaching the budget exactly still
    // passes.
    if (plan.CodeBudget != 0) {
        std::printf(" (budget %u)", plan.CodeBudget);
        if (module.CodeBytes() > plan.CodeBudget) {
            exceeded.push_back("code: " + std::to_string(module.CodeBytes()) + " bytes > " +
                               std::to_string(plan.CodeBudget));
        }
    }
    std::printf("\n%-26s %13s %15s %19s %8s\n", "", "instructions", "486 clocks", "us on a 486DX-33", "frame");
    std::printf("%-26s %6s %6s %7s %7s %9s %9s %8s\n", "call", "median", "max", "median", "max", "median", "max",
                "max");
    // Holds one summary for each frame group: the row with the highest median clocks seen so far.
    std::map<int, Summary> frame;
    for (const Row& row : rows) {
        const Summary s = Summarise(row);
        std::printf("%-26s %6llu %6llu %7llu %7llu %9.1f %9.1f %7.3f%%\n", row.Name.c_str(),
                    static_cast<unsigned long long>(s.MedianInstructions),
                    static_cast<unsigned long long>(s.MaxInstructions), static_cast<unsigned long long>(s.MedianClocks),
                    static_cast<unsigned long long>(s.MaxClocks), Microseconds(s.MedianClocks),
                    Microseconds(s.MaxClocks), 100.0 * Microseconds(s.MaxClocks) / FrameMicroseconds);
        // Group 0 marks rows that a frame does not regularly pay for; they are printed and held to
        // their budgets but stay out of the frame total.
        if (row.FrameGroup != 0) {
            // A new group starts from a zeroed summary, so its first row always replaces it. After
            // that the dearer median wins: modes at 900 and 1200 clocks leave 1200. The whole
            // summary is copied, so the instructions added up later belong to the same row as the
            // clocks.
            Summary& dearest = frame[row.FrameGroup];
            if (s.MedianClocks >= dearest.MedianClocks) dearest = s;
        }
        // A budget finds its row by the exact printed name, so renaming a row means renaming its
        // budgets too. One row may have several, such as one for the median and one for the
        // maximum.
        for (const Budget& budget : plan.Budgets) {
            if (budget.Row != row.Name) continue;
            const uint64_t measured = budget.OfMedian ? s.MedianInstructions : s.MaxInstructions;
            if (measured > budget.Instructions) {
                exceeded.push_back(row.Name + ": " + (budget.OfMedian ? "median " : "max ") + std::to_string(measured) +
                                   " instructions > " + std::to_string(budget.Instructions));
            }
        }
    }
    uint64_t instructions = 0, clocks = 0;
    // Each group adds one row, so a display with two modes is counted once.
    for (const auto& [group, s] : frame) {
        instructions += s.MedianInstructions;
        clocks += s.MedianClocks;
    }
    // For example, 5500 clocks are 166.7 us, or 0.30% of a frame.
    std::printf("per frame, the update and every display's text (medians): %llu instructions, %llu clocks, "
                "%.1f us on a 486DX-33, %.2f%% of a frame at %.0f a second\n\n",
                static_cast<unsigned long long>(instructions), static_cast<unsigned long long>(clocks),
                Microseconds(clocks), 100.0 * Microseconds(clocks) / FrameMicroseconds, FramesPerSecond);
    return exceeded;
}

} // namespace
} // namespace instruction_bench

int main(int argc, char** argv)
{
    using namespace instruction_bench;
    CLI::App app{"Counts the instructions each call into a gauge module executes, as a 486 would run them, and "
                 "checks them against the gauge's budgets."};
    std::vector<std::string> paths;
    // A path that does not exist is rejected while parsing, so it ends with exit code 2 and not
    // with the 1 of a failed measurement.
    app.add_option("modules", paths, "the built .gau files")->required()->check(CLI::ExistingFile);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // --help is not an error; a bad argument exits 2, as gaugehost's do.
        return app.exit(error) == 0 ? 0 : 2;
    }

    std::vector<std::string> exceeded, unexercised;
    for (const std::string& path : paths) {
        std::string error;
        // Each path gets its own emulated module, so no gauge state carries over from one file to
        // the next.
        const auto module = EmulatedModule::Start(path, error);
        if (module == nullptr) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
            // Stops the whole run: later modules are not measured, and budget lines gathered from
            // earlier ones are not printed, though their tables already went to stdout.
            return 1;
        }
        const GaugePlan plan = PlanFor(module->GaugeName());
        std::vector<Row> rows;
        std::vector<std::string> uncovered;
        // Rows may be partly filled when this fails, so no table is printed from them.
        if (!Measure(*module, plan, rows, uncovered, error)) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
            return 1;
        }
        for (const std::string& line : Report(path, *module, plan, rows))
            exceeded.push_back(path + ": " + line);
        for (const std::string& line : uncovered)
            unexercised.push_back(path + ": " + line);
    }
    // Pushes the tables out before anything goes to stderr, so that they come first when both
    // streams share a terminal or a log.
    std::fflush(stdout);
    for (const std::string& line : exceeded)
        std::fprintf(stderr, "budget exceeded: %s\n", line.c_str());
    // A side no input reached is a path whose cost nobody measured.
    for (const std::string& line : unexercised)
        std::fprintf(stderr, "branch not exercised: %s\n", line.c_str());
    // An unexercised branch fails the run just as an exceeded budget does.
    return exceeded.empty() && unexercised.empty() ? 0 : 1;
}
