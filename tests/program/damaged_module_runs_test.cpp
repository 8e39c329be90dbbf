// Damaged modules through gaugehost, as a panel builder with a broken gauge
// would run them: copies of both modules with bytes changed in their code and
// records, made here from a fixed seed, and three hand-made faults of the
// kinds a guard inside the process cannot be trusted with (a handler that
// never returns, a routine that overwrites its caller's stack, one that calls
// into the host's own code).
// Every run must end within its limit, with exit status 0 or 1 and a
// message: never a signal, never a hang. `--check` always ends with its
// summary line. `serve` outlives its module and loads it again on request.
//
// GAUGE_DAMAGED_COPIES sets the copies per module (default 24: each takes
// seconds under qemu-i386; 12 on Windows, where each child is a new process
// under Wine, in an emulated guest here: the Linux run makes the corpus, the
// Windows run proves the other mechanism) and GAUGE_FUZZ_SEED the seed; `make fuzz-long`
// runs many more.
// First: on Windows, the sockets header must come before any other of the system's.
#include "served_workbench.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "host/module_host/panel_host.h"
#include "host/text/module_text.h"
#include "loader_landmarks.h"
#include "program_run.h"

namespace gaugehost {
namespace {

using pe_test::Get32;
using pe_test::PeLandmarks;

#ifdef _WIN32
constexpr uint32_t DefaultCopies = 12;
#else
constexpr uint32_t DefaultCopies = 24;
#endif
constexpr uint32_t DefaultSeed = 0xC0FFEE;
constexpr int Shards = 4; // run side by side by ctest; the Windows runs take them in halves by name

// Each check, and each step of a run, gets this long before gaugehost gives
// up on the module; the whole run gets this long before the test does.
constexpr const char* ModuleTimeout = "1";
constexpr int RunLimitSeconds = 90;

uint32_t FromEnvironment(const char* name, uint32_t fallback)
{
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? static_cast<uint32_t>(std::strtoul(text, nullptr, 0)) : fallback;
}

std::string Dist(const std::string& file) { return std::string(GAUGE_DIST_DIR) + "/" + file; }

// The Linux gaugehost would hand a module on the C runtime to gaugehost.exe
// under Wine; kept here, a damaged one goes through its face.
#ifdef _WIN32
const std::string Here = "";
#else
const std::string Here = " --no-wine";
#endif

// The program, behind the runner this build needs, and on Linux behind a
// limit of its own, so that a hang fails the test instead of stopping it.
ProgramRun RunGaugehost(const std::string& args)
{
#ifdef _WIN32
    const std::string limit;
#else
    const std::string limit = "timeout -s KILL " + std::to_string(RunLimitSeconds) + " ";
#endif
    return RunProgram(limit + GaugehostCommand(args));
}

struct Damaged {
    std::string What;
    std::vector<uint8_t> Bytes;
};

// The file ranges of the sections holding code and records.
std::vector<std::pair<std::size_t, std::size_t>> CodeAndRecords(const std::vector<uint8_t>& file)
{
    const PeLandmarks at(file);
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    for (uint32_t index = 0; index < at.SectionCount; ++index) {
        const std::string name(reinterpret_cast<const char*>(&file.at(at.Section(index))), 8);
        if (name.starts_with(".text") || name.starts_with(".data") || name.starts_with(".rdata"))
            ranges.emplace_back(Get32(file, at.Section(index) + 20), Get32(file, at.Section(index) + 16));
    }
    return ranges;
}

// Copies of the module file at `path`, named after `module` in each case.
std::vector<Damaged> MakeDamagedCopies(const std::string& module, const std::string& path, uint32_t first,
                                       uint32_t count, uint32_t seed)
{
    const std::vector<uint8_t> original = pe_test::ReadBytes(path);
    const auto ranges = CodeAndRecords(original);
    std::size_t total = 0;
    for (const auto& range : ranges)
        total += range.second;
    std::vector<Damaged> copies;
    if (total == 0) return copies;
    for (uint32_t n = first; n < first + count; ++n) {
        // Each copy from its own seed, so that any one can be made alone.
        std::mt19937 random(seed + n);
        Damaged copy{module + " seed " + std::to_string(seed) + " #" + std::to_string(n) + ":", original};
        for (uint32_t change = 0, changes = 1 + random() % 4; change < changes; ++change) {
            std::size_t at = random() % total;
            for (const auto& range : ranges) {
                if (at < range.second) {
                    at += range.first;
                    break;
                }
                at -= range.second;
            }
            // A byte, or now and then a whole word, as a damaged pointer.
            const std::size_t width = random() % 4 == 0 ? 4 : 1;
            for (std::size_t i = 0; i < width && at + i < copy.Bytes.size(); ++i)
                copy.Bytes[at + i] = static_cast<uint8_t>(random());
            copy.What += " " + std::to_string(width) + "@" + std::to_string(at);
        }
        copies.push_back(std::move(copy));
    }
    return copies;
}

std::string Write(const Damaged& copy, const std::string& name)
{
    const std::string path = TempPath(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(copy.Bytes.data()), static_cast<std::streamsize>(copy.Bytes.size()));
    return path;
}

// Text a terminal shows as it is: well-formed UTF-8 and line ends, no other
// control byte, whatever the damaged module holds.
bool OnlyText(const std::string& output)
{
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.ends_with('\r')) line.pop_back();
        if (ShownFileText(line) != line) return false;
    }
    return true;
}

// A run that ended as a user may expect: 0 or 1, and a 1 said why; its
// output only text.
void ExpectAnEnd(const ProgramRun& run, const std::string& what, bool check)
{
    EXPECT_TRUE(OnlyText(run.Out)) << what << ": a raw byte in its output\n" << run.Out;
    EXPECT_TRUE(OnlyText(run.Err)) << what << ": a raw byte in its messages\n" << run.Err;
    EXPECT_TRUE(run.Status == 0 || run.Status == 1) << what << ": exit status " << run.Status << "\n"
                                                    << run.Out << run.Err;
    if (run.Status == 1 && !check) {
        EXPECT_NE(run.Err.find("gaugehost: "), std::string::npos) << what << run.Out;
    }
    if (check) {
        static const std::regex summary("\\d+ passed, \\d+ failed(, \\d+ skipped)?\n$");
        EXPECT_TRUE(std::regex_search(run.Out, summary)) << what << ": no summary\n" << run.Out << run.Err;
    }
}

void RunBoth(const Damaged& copy, const std::string& runArgs)
{
    const std::string path = Write(copy, "damaged.gau");
    const std::string timeout = std::string(" --timeout ") + ModuleTimeout + Here;
    ExpectAnEnd(RunGaugehost("--check " + Quoted(path) + timeout), copy.What + " --check", true);
    ExpectAnEnd(RunGaugehost(Quoted(path) + " " + runArgs + timeout), copy.What + " " + runArgs, false);
    std::remove(path.c_str());
}

class DamagedCopies : public ::testing::TestWithParam<int> {};

TEST_P(DamagedCopies, EndWithAVerdictNeverASignalOrAHang)
{
    const uint32_t copies = FromEnvironment("GAUGE_DAMAGED_COPIES", DefaultCopies);
    const uint32_t seed = FromEnvironment("GAUGE_FUZZ_SEED", DefaultSeed);
    const uint32_t first = copies * static_cast<uint32_t>(GetParam()) / Shards;
    const uint32_t last = copies * static_cast<uint32_t>(GetParam() + 1) / Shards;
    const struct {
        std::string Module;
        std::string Path;
        const char* RunArgs;
    } modules[] = {
        {"torvik.gau", Dist("torvik.gau"), "--set 103=1 --click 310,80 --state"},
        {"selvane.gau", Dist("selvane.gau"), "--set 45=127 --click 30,10 --state"},
        // Kinds this host does not run: shown, damaged or not, by its face.
        {"kinds.gau", std::string(FACE_MODULE_DIR) + "/kinds.gau", "--set 45=3 --click 3,3 --state"},
    };
    for (const auto& module : modules) {
        for (const Damaged& copy : MakeDamagedCopies(module.Module, module.Path, first, last - first, seed)) {
            RunBoth(copy, module.RunArgs);
            if (::testing::Test::HasFailure()) return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shard, DamagedCopies, ::testing::Range(0, Shards));

// Turns off the base relocations of the words that overlap [rva, rva + size),
// so that a loader placing the module elsewhere leaves new code as written.
void KeepUnrelocated(std::vector<uint8_t>& file, uint32_t rva, std::size_t size)
{
    const PeLandmarks at(file);
    const std::optional<std::size_t> table = at.DirectoryOffset(file, pe_test::RelocationDirectory);
    if (!table) return;
    const std::size_t end = *table + Get32(file, at.DirectoryEntry(pe_test::RelocationDirectory) + 4);
    for (std::size_t block = *table; block + 8 <= end && Get32(file, block + 4) >= 8; block += Get32(file, block + 4)) {
        const uint32_t page = Get32(file, block);
        for (std::size_t entry = block + 8; entry + 2 <= block + Get32(file, block + 4); entry += 2) {
            const uint32_t target = page + (pe_test::Get16(file, entry) & 0xFFF);
            if (target + 4 > rva && target < rva + size) pe_test::Put16(file, entry, 0); // type 0: skipped
        }
    }
}

// torvik with its code at `address` (an address in a loaded copy) replaced.
Damaged Patched(const std::string& what, const void* address, const PanelHost& host, const std::vector<uint8_t>& code)
{
    Damaged copy{what, pe_test::ReadBytes(Dist("torvik.gau"))};
    const auto rva = static_cast<uint32_t>(static_cast<const uint8_t*>(address) - host.Image().Base());
    const std::optional<std::size_t> at = PeLandmarks(copy.Bytes).FileOffset(copy.Bytes, rva);
    EXPECT_TRUE(at.has_value()) << what;
    if (!at) return copy;
    std::copy(code.begin(), code.end(), copy.Bytes.begin() + static_cast<std::ptrdiff_t>(*at));
    KeepUnrelocated(copy.Bytes, rva, code.size());
    return copy;
}

// The hand-made faults, in copies of torvik: its click handler at 18,102 and
// its update patched.
struct HandMade {
    Damaged LoopingHandler, StackOverwrite, CallIntoHost;
};

void MakeHandMadeFaults(HandMade& made)
{
#ifdef BENCH_SANITIZED
    // The hand-made faults aim at the host's own frames and code, whose layout
    // the sanitizers change: there they prove nothing either way.
    GTEST_SKIP() << "the hand-made faults assume the plain build's host";
#endif
    PanelHost host;
    std::string error;
    ASSERT_TRUE(host.Load(Dist("torvik.gau"), error)) << error;
    ASSERT_TRUE(host.Install()) << host.Failure();
    int hit = -1;
    ASSERT_TRUE(host.Click(18, 102, &hit)) << host.Failure();
    ASSERT_GE(hit, 0);
    const void* handler = reinterpret_cast<const void*>(host.RegisteredMouseTable()[hit].ClickHandler);
    const void* update = reinterpret_cast<const void*>(host.Gauge().OnUpdate);
    // jmp $
    made.LoopingHandler = Patched("a handler that loops forever", handler, host, {0xEB, 0xFE});
    // mov edi, esp; mov ecx, 0x100; mov eax, 0x41414141; cld; rep stosd; ret: 1 KB of the caller's stack.
    made.StackOverwrite =
        Patched("an update that overwrites its caller's stack", update, host,
                {0x89, 0xE7, 0xB9, 0x00, 0x01, 0x00, 0x00, 0xB8, 0x41, 0x41, 0x41, 0x41, 0xFC, 0xF3, 0xAB, 0xC3});
    // call [esp]: into the host, right after its own call of the routine.
    made.CallIntoHost = Patched("an update that calls into the host", update, host, {0xFF, 0x14, 0x24, 0xC3});
}

TEST(HandMadeFaults, EndWithAVerdictWithinTheirLimit)
{
    HandMade made;
    ASSERT_NO_FATAL_FAILURE(MakeHandMadeFaults(made));
    if (IsSkipped()) return;
    const struct {
        Damaged Copy;
        std::string Args;
        std::string Message; // what the run says
    } cases[] = {
        {made.LoopingHandler, "--click 18,102 --timeout 1", "did not return within 1 s"},
        {made.StackOverwrite, "--timeout 1", "gaugehost: "},
        {made.CallIntoHost, "--timeout 1", "gaugehost: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Copy.What);
        const std::string path = Write(c.Copy, "handmade.gau");
        const ProgramRun run = RunGaugehost(Quoted(path) + " " + c.Args);
        EXPECT_EQ(run.Status, 1) << run.Out << run.Err;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
        const ProgramRun check = RunGaugehost("--check " + Quoted(path) + " --timeout 1");
        ExpectAnEnd(check, c.Copy.What + " --check", true);
        EXPECT_EQ(check.Status, 1) << check.Out;
        std::remove(path.c_str());
    }
}

// A panel of the hand-made gauge and selvane, in a Gauges folder of its own.
std::string HandMadePanel(const Damaged& copy)
{
    const std::string gauges = TempPath("handmade-gauges");
    std::filesystem::create_directories(gauges);
    std::filesystem::copy_file(Dist("selvane.gau"), gauges + "/selvane.gau",
                               std::filesystem::copy_options::overwrite_existing);
    std::ofstream(gauges + "/handmade.gau", std::ios::binary)
        .write(reinterpret_cast<const char*>(copy.Bytes.data()), static_cast<std::streamsize>(copy.Bytes.size()));
    const std::string config = gauges + "/panel.cfg";
    std::ofstream(config) << "[Window00]\nsize_mm=800\ngauge00=handmade!TAVO_TORVIK, 0, 0\n"
                             "gauge01=selvane!selvane, 700, 0\n";
    return config;
}

// A panel outlives its gauges: one the fault guard stops is boxed, and so is
// one whose code takes the panel's process down, the panel then running
// again without it; the other gauge is drawn either way.
TEST(HandMadeFaults, APanelBoxesTheGaugeAndDrawsTheRest)
{
    HandMade made;
    ASSERT_NO_FATAL_FAILURE(MakeHandMadeFaults(made));
    if (IsSkipped()) return;
        // Which faults the guard catches is the platform's: Linux's is known, on
        // Windows either end is a sound one.
#ifdef _WIN32
    const std::string guarded = "drawn as a box", crashed = "drawn as a box";
#else
    const std::string guarded = "gauge00 (handmade!TAVO_TORVIK) stopped: ",
                      crashed = "Window00 gauge00 (handmade!TAVO_TORVIK): the module crashed the host process";
#endif
    const struct {
        Damaged Copy;
        std::string Args;
        std::string Message; // what gaugehost says of the gauge
    } cases[] = {
        {made.CallIntoHost, "", guarded},
        {made.StackOverwrite, "", crashed},
        {made.LoopingHandler, "--click 18,102",
         "Window00 gauge00 (handmade!TAVO_TORVIK): the module did not return within 5 s; the panel runs again with "
         "that gauge drawn as a box"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Copy.What);
        const std::string config = HandMadePanel(c.Copy);
        const std::string gauges = std::filesystem::path(config).parent_path().string();
        // Long enough for a panel's modules to load under Wine in an emulator.
        const ProgramRun run =
            RunGaugehost("panel " + Quoted(config) + " --gauges " + Quoted(gauges) + " --state --timeout 5 " + c.Args);
        EXPECT_EQ(run.Status, 0) << run.Out << run.Err;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
        EXPECT_NE(run.Out.find("gauge00: handmade!TAVO_TORVIK at 0,0, "), std::string::npos) << run.Out;
        EXPECT_NE(run.Out.find("gauge01: selvane!selvane at 700,0, 50 x 20\n  module "), std::string::npos) << run.Out;
        std::filesystem::remove_all(gauges);
    }
}

// A panel of selvane alone over the hand-made Gauges folder, served with
// --edit, and its list to add from once the list is whole.
void ServeTheListToAddFrom(const std::string& gauges, std::unique_ptr<ServedWorkbench>& workbench,
                           std::unique_ptr<httplib::Client>& client, std::string& listing)
{
    const std::string config = gauges + "/selvane-only.cfg";
    std::ofstream(config) << "[Window00]\nsize_mm=800\ngauge00=selvane!selvane, 700, 0\n";
    workbench = std::make_unique<ServedWorkbench>(Quoted(config) + " --gauges " + Quoted(gauges) + " --edit");
    ASSERT_NE(workbench->Port(), 0);
    client = std::make_unique<httplib::Client>("127.0.0.1", workbench->Port());
    client->set_read_timeout(60, 0);
    ASSERT_FALSE(StateWhen(*client, [](const nlohmann::json& state) { return state["frame"] > 0; }).is_null());

    listing = CatalogWhenComplete(*client);
    ASSERT_NE(listing, "") << "no complete catalog";
}

// The list to add from draws each gauge in a child of the panel's process:
// a module that takes that child down costs its picture, and the panel
// serves on, in the same process, with the other module's picture drawn.
TEST(HandMadeFaults, TheListToAddFromOutlivesAGaugeThatCrashesWhenDrawn)
{
    HandMade made;
    ASSERT_NO_FATAL_FAILURE(MakeHandMadeFaults(made));
    if (IsSkipped()) return;
    const std::string gauges = std::filesystem::path(HandMadePanel(made.StackOverwrite)).parent_path().string();
    std::unique_ptr<ServedWorkbench> workbench;
    std::unique_ptr<httplib::Client> served;
    std::string listing;
    ASSERT_NO_FATAL_FAILURE(ServeTheListToAddFrom(gauges, workbench, served, listing));
    httplib::Client& client = *served;
    EXPECT_NE(listing.find(R"({"module":"handmade","gauges":["TAVO_TORVIK"],"problem":null})"), std::string::npos)
        << listing;
    const httplib::Result crashed = client.Get("/api/panel/gauges/picture?module=handmade&gauge=TAVO_TORVIK");
    ASSERT_TRUE(crashed);
    EXPECT_EQ(crashed->status, 500) << crashed->body;
    EXPECT_NE(crashed->body.find("handmade!TAVO_TORVIK cannot be drawn: "), std::string::npos) << crashed->body;
    const httplib::Result drawn = client.Get("/api/panel/gauges/picture?module=selvane&gauge=selvane");
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->status, 200) << drawn->body;
    const nlohmann::json state = StateWhen(client, [](const nlohmann::json&) { return true; });
    EXPECT_EQ(state["load"], 1) << state.dump();
    EXPECT_EQ(state["crashed"], false) << state.dump();
    workbench->Kill(); // before its modules' files go
    std::filesystem::remove_all(gauges);
}

// The list draws the gauges that run a few to a child: one that takes its
// child down costs only its own picture, and the gauges after it in that
// child are drawn by the next one.
TEST(HandMadeFaults, TheListDrawsEveryGaugeAfterOneThatCrashesItsChild)
{
    HandMade made;
    ASSERT_NO_FATAL_FAILURE(MakeHandMadeFaults(made));
    if (IsSkipped()) return;
    const std::string gauges = std::filesystem::path(HandMadePanel(made.StackOverwrite)).parent_path().string();
    // More copies than children, so that each child has some after the crash.
    std::vector<std::string> copies;
    for (int copy = 1; copy <= 9; ++copy) {
        copies.push_back("selvane" + std::to_string(copy));
        std::filesystem::copy_file(Dist("selvane.gau"), gauges + "/" + copies.back() + ".gau");
    }
    std::unique_ptr<ServedWorkbench> workbench;
    std::unique_ptr<httplib::Client> served;
    std::string listing;
    ASSERT_NO_FATAL_FAILURE(ServeTheListToAddFrom(gauges, workbench, served, listing));
    httplib::Client& client = *served;
    const nlohmann::json pictures = nlohmann::json::parse(listing)["pictures"];
    EXPECT_EQ(pictures["handmade!TAVO_TORVIK"], "none") << listing;
    for (const std::string& copy : copies) {
        SCOPED_TRACE(copy);
        EXPECT_EQ(pictures[copy + "!selvane"], "live") << listing;
        const httplib::Result drawn = client.Get("/api/panel/gauges/picture?module=" + copy + "&gauge=selvane");
        ASSERT_TRUE(drawn);
        EXPECT_EQ(drawn->status, 200) << drawn->body;
    }
    const httplib::Result crashed = client.Get("/api/panel/gauges/picture?module=handmade&gauge=TAVO_TORVIK");
    ASSERT_TRUE(crashed);
    EXPECT_EQ(crashed->status, 500) << crashed->body;
    EXPECT_NE(crashed->body.find("the module crashed the host process"), std::string::npos) << crashed->body;
    workbench->Kill(); // before its modules' files go
    std::filesystem::remove_all(gauges);
}

#ifndef _WIN32
// The workbench outlives its module: a handler that never returns, and an
// update that overwrites its caller's stack at the first frame. The page
// says what became of the module, refuses clicks, and loads it again on
// request; Ctrl-C still ends it cleanly.
TEST(HandMadeFaults, TheWorkbenchSaysSoAndLoadsTheModuleAgain)
{
    HandMade made;
    ASSERT_NO_FATAL_FAILURE(MakeHandMadeFaults(made));
    if (IsSkipped()) return;
    const struct {
        Damaged Copy;
        bool ClickFirst; // the module runs until a click
        const char* Problem;
    } cases[] = {
        {made.LoopingHandler, true, "the module did not return within 1 s"},
        {made.StackOverwrite, false, "the module crashed the host process"},
    };
    const httplib::Headers none;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Copy.What);
        const std::string path = Write(c.Copy, "handmade.gau");
        ServedWorkbench workbench(Quoted(path) + " --timeout 1");
        ASSERT_NE(workbench.Port(), 0);
        httplib::Client client("127.0.0.1", workbench.Port());
        client.set_read_timeout(30, 0);
        const auto crashed = [](const nlohmann::json& state) { return state.value("crashed", false); };
        if (c.ClickFirst) {
            ASSERT_FALSE(StateWhen(client, [](const nlohmann::json& state) { return state["frame"] > 0; }).is_null());
            client.Post("/api/click", R"({"x": 18, "y": 102})", "application/json");
        }
        const nlohmann::json state = StateWhen(client, crashed);
        ASSERT_FALSE(state.is_null());
        EXPECT_NE(state["fault"].get<std::string>().find(c.Problem), std::string::npos) << state.dump();
        const httplib::Result click = client.Post("/api/click", R"({"x": 18, "y": 102})", "application/json");
        ASSERT_TRUE(click);
        EXPECT_EQ(click->status, 409);

        const httplib::Result reload = client.Post("/api/reload", "{}", "application/json");
        ASSERT_TRUE(reload);
        EXPECT_EQ(reload->status, 200);
        // Afresh: the live module again, or, where its first frame crashes,
        // that crash again, reported by a new process.
        if (c.ClickFirst) {
            const nlohmann::json again =
                StateWhen(client, [](const nlohmann::json& s) { return !s["crashed"].get<bool>(); });
            ASSERT_FALSE(again.is_null());
            EXPECT_TRUE(again["fault"].is_null()) << again.dump();
        } else {
            EXPECT_FALSE(StateWhen(client, crashed).is_null());
        }
        EXPECT_EQ(workbench.Stop(), 0);
        std::remove(path.c_str());
    }
}

// A module that crashes the workbench, rebuilt while the page says so, loads
// again by itself.
TEST(HandMadeFaults, TheWorkbenchLoadsACrashedModuleAgainWhenItIsRebuilt)
{
    HandMade made;
    ASSERT_NO_FATAL_FAILURE(MakeHandMadeFaults(made));
    if (IsSkipped()) return;
    const std::string path = Write(made.StackOverwrite, "rebuilt.gau");
    ServedWorkbench workbench(Quoted(path) + " --timeout 1");
    ASSERT_NE(workbench.Port(), 0);
    httplib::Client client("127.0.0.1", workbench.Port());
    client.set_read_timeout(30, 0);
    ASSERT_FALSE(
        StateWhen(client, [](const nlohmann::json& state) { return state.value("crashed", false); }).is_null());

    // As a build tool writes it: a new file renamed over the old one.
    std::filesystem::copy_file(std::string(GAUGE_DIST_DIR) + "/torvik.gau", path + ".new");
    std::filesystem::rename(path + ".new", path);
    const nlohmann::json again = StateWhen(
        client, [](const nlohmann::json& state) { return !state["crashed"].get<bool>() && state["frame"] > 0; });
    ASSERT_FALSE(again.is_null());
    EXPECT_EQ(again["notice"], std::filesystem::path(path).filename().string() + " changed on disk; loaded again");
    workbench.Kill();
    std::remove(path.c_str());
}

// A panel on the workbench whose gauge takes the process down at its first
// frame starts again by itself with that gauge boxed, and the page lists why.
TEST(HandMadeFaults, TheWorkbenchBoxesAPanelsCrashingGauge)
{
    HandMade made;
    ASSERT_NO_FATAL_FAILURE(MakeHandMadeFaults(made));
    if (IsSkipped()) return;
    const std::string config = HandMadePanel(made.StackOverwrite);
    const std::string gauges = std::filesystem::path(config).parent_path().string();
    ServedWorkbench workbench(Quoted(config) + " --gauges " + Quoted(gauges) + " --timeout 1");
    ASSERT_NE(workbench.Port(), 0);
    httplib::Client client("127.0.0.1", workbench.Port());
    client.set_read_timeout(30, 0);
    const nlohmann::json state = StateWhen(client, [](const nlohmann::json& s) { return s["load"] == 2; });
    ASSERT_FALSE(state.is_null());
    EXPECT_FALSE(state["crashed"].get<bool>());
    EXPECT_FALSE(state["gauges"][0]["shown"].get<bool>());
    EXPECT_NE(state["gauges"][0]["problem"].get<std::string>().find("the module crashed the host process"),
              std::string::npos)
        << state.dump();
    EXPECT_TRUE(state["gauges"][1]["shown"].get<bool>());
    EXPECT_GT(state["frame"].get<int>(), 0);
    EXPECT_EQ(workbench.Stop(), 0);
    std::filesystem::remove_all(gauges);
}
#endif

} // namespace
} // namespace gaugehost
