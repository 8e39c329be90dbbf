// Damaged panel.cfg files through gaugehost panel, as a panel builder's
// broken files would reach it: the test panel of era_panel.h with bytes
// changed, lines cut and numbers made absurd, from a fixed seed. Every run
// ends with status 0, 1 or 2, and prints nothing but UTF-8 text, whatever
// bytes the file quotes.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "era_panel.h"
#include "program_run.h"

namespace gaugehost {
namespace {

#ifdef _WIN32
constexpr uint32_t Copies = 12; // each run is a new process under Wine in an emulated guest
#else
constexpr uint32_t Copies = 40;
#endif
constexpr uint32_t Seed = 0x9A7E1;

ProgramRun RunGaugehost(const std::string& args) { return RunProgram(GaugehostCommand(args)); }

struct Damaged {
    std::string What;
    std::string Bytes;
};

// One of three kinds of damage, a few times over.
Damaged Damage(const std::string& original, std::mt19937& random)
{
    static const char* const absurd[] = {"2147483647", "-2147483648", "99999999999", "0", "-1", "32767", "1e9", "0x10"};
    Damaged copy{"", original};
    for (uint32_t change = 0, changes = 1 + random() % 3; change < changes; ++change) {
        std::string& bytes = copy.Bytes;
        if (bytes.empty()) break;
        const std::size_t at = random() % bytes.size();
        switch (random() % 3) {
        case 0:
            bytes[at] = static_cast<char>(random());
            copy.What += " byte@" + std::to_string(at);
            break;
        case 1: {
            // A line cut short, or the file cut there.
            const std::size_t end = random() % 2 == 0 ? bytes.find('\n', at) : std::string::npos;
            bytes.erase(at, end == std::string::npos ? std::string::npos : end - at);
            copy.What += " cut@" + std::to_string(at);
            break;
        }
        default: {
            const std::size_t digit = bytes.find_first_of("0123456789", at);
            if (digit == std::string::npos) break;
            const std::size_t end = bytes.find_first_not_of("0123456789", digit);
            const char* number = absurd[random() % std::size(absurd)];
            bytes.replace(digit, end == std::string::npos ? std::string::npos : end - digit, number);
            copy.What += " " + std::string(number) + "@" + std::to_string(digit);
        }
        }
    }
    return copy;
}

TEST(DamagedPanels, EndWithAStatusAndPrintOnlyText)
{
    const EraPanel era = MakeEraPanel(TempPath("damaged_panels"), GAUGE_DIST_DIR);
    const std::string original = Slurp(era.Panel.string());
    const std::string png = TempPath("damaged_panel.png");
    const std::vector<std::string> modes = {" --json", " --window 2 --state --png " + Quoted(png),
                                            " --sim --click 705,45 --state --png " + Quoted(png)};
    std::mt19937 random(Seed);
    for (uint32_t n = 0; n < Copies; ++n) {
        const Damaged copy = Damage(original, random);
        WriteBytes(era.Panel, copy.Bytes);
        const std::string& mode = modes[n % modes.size()];
        const ProgramRun run = RunGaugehost("panel " + Quoted(era.Panel.string()) + mode + " --timeout 10");
        const std::string what = "copy " + std::to_string(n) + copy.What + mode;
        EXPECT_TRUE(run.Status >= 0 && run.Status <= 2) << what << ": exit status " << run.Status << "\n"
                                                        << run.Out << run.Err;
        EXPECT_TRUE(IsPrintedText(run.Out)) << what << ": stdout\n" << run.Out;
        EXPECT_TRUE(IsPrintedText(run.Err)) << what << ": stderr\n" << run.Err;
        if (::testing::Test::HasFailure()) break;
    }
    std::filesystem::remove(png);
    std::filesystem::remove_all(era.Sim);
}

} // namespace
} // namespace gaugehost
