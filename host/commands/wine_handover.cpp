#include "host/commands/wine_handover.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#include "host/commands/chosen_panel.h"
#include "host/commands/exit_status.h"
#include "host/commands/panel_check_command.h"
#include "host/loader/stand_ins/missing_stand_ins.h"
#include "host/panel_window/gauges_folder.h"
#include "host/text/module_text.h"
#include "host/text/windows_name.h"

extern char** environ;

namespace gaugehost {
namespace {

// A module that needs the hand-over. ForeignModules adds one only when something is missing, so
// Missing is never empty here and the messages can count on at least one DLL.
struct ForeignModule {
    std::string Path;
    std::vector<ImportName> Missing; // in the import table's order
};

// Every module a panel.cfg's windows place, each file once. What cannot be
// found or read is left to the command, which reports it in its own words.
std::vector<std::string> PanelModules(const GaugeHostOptions& options)
{
    std::ostringstream skippedLines; // the command says them
    std::string error;
    const std::optional<ChosenPanel> panel = ChoosePanel(options, skippedLines, error);
    if (!panel) return {};
    std::vector<std::string> files;
    for (const PanelWindow& window : panel->Config.Windows) {
        for (const GaugePlacement& placement : window.Gauges) {
            const std::optional<PlacedModule> placed = FindPlacedModule(panel->GaugesFolder, placement, error);
            // Windows that place A, B and A again give {A, B}: the first placement sets the order.
            if (placed && std::ranges::find(files, placed->File) == files.end()) files.push_back(placed->File);
        }
    }
    return files;
}

// The module files the command would load. Where a command takes either a module or a panel, a
// non-empty PanelPath decides; the listing and printing commands load none and so never cause a
// hand-over.
std::vector<std::string> CommandModules(const GaugeHostOptions& options)
{
    switch (options.Action) {
    case Command::Run: return {options.ModulePath};
    case Command::Check:
        return options.PanelPath.empty() ? std::vector{options.ModulePath} : CheckedPanelModules(options);
    case Command::Serve: return options.PanelPath.empty() ? std::vector{options.ModulePath} : PanelModules(options);
    case Command::Panel: return PanelModules(options);
    case Command::ListChecks:
    case Command::PrintModel:
    case Command::PrintVersion: return {};
    }
    // Reached only by a value outside the enumerators. With no default label above, a compiler can
    // warn when a new Command is not handled.
    return {};
}

std::vector<ForeignModule> ForeignModules(const GaugeHostOptions& options)
{
    std::vector<ForeignModule> foreign;
    for (const std::string& path : CommandModules(options)) {
        std::string error;
        std::optional<std::vector<ImportName>> missing = ImportsWithoutStandIn(path, error);
        // A null result counts like an empty list and its error text is dropped: the module stays
        // with this gaugehost, and causes no hand-over by itself.
        if (missing && !missing->empty()) foreign.push_back({path, std::move(*missing)});
    }
    return foreign;
}

// The DLLs of `imports`, each once, in the order they first appear, as the
// file spells them.
std::vector<std::string> DllsOf(const std::vector<ImportName>& imports)
{
    std::vector<std::string> dlls;
    for (const ImportName& import : imports) {
        // Windows names differ in case without differing in meaning: KERNEL32.dll followed by
        // kernel32.DLL gives one entry, spelled KERNEL32.dll.
        const auto same = [&](const std::string& dll) { return SameWindowsName(dll, import.Dll); };
        if (std::ranges::none_of(dlls, same)) dlls.push_back(import.Dll);
    }
    return dlls;
}

// A damaged import table names its DLLs and functions in any bytes at all.
std::vector<std::string> Shown(std::vector<std::string> names)
{
    for (std::string& name : names)
        name = EscapedModuleText(name);
    return names;
}

std::string Joined(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

// "msvcrt.dll (_snprintf, malloc), KERNEL32.dll (Sleep)"
std::string MissingImportsText(const std::vector<ImportName>& imports)
{
    // Groups by DLL even where the imports are interleaved: a.dll f, b.dll g, A.DLL h becomes
    // "a.dll (f, h), b.dll (g)". The raw names are compared, and escaping comes only afterwards,
    // so that it cannot affect which names match.
    std::vector<std::string> byDll;
    for (const std::string& dll : DllsOf(imports)) {
        std::vector<std::string> names;
        for (const ImportName& import : imports)
            if (SameWindowsName(import.Dll, dll)) names.push_back(import.Name);
        byDll.push_back(EscapedModuleText(dll) + " (" + Joined(Shown(names)) + ")");
    }
    return Joined(byDll);
}

void SayMissingImports(const std::vector<ForeignModule>& foreign, std::ostream& err)
{
    for (const ForeignModule& module : foreign)
        err << "gaugehost: " << ShownFileText(module.Path)
            << " imports what the Linux gaugehost has no stand-ins for: " << MissingImportsText(module.Missing) << '\n';
}

// The first folder with a fitting file wins, as in a shell. An empty entry, as between the colons
// of "/usr/bin::/bin", means the current folder. An unset PATH finds nothing.
std::optional<std::string> FindOnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(folder.empty() ? "." : folder) / program;
        std::error_code ignored;
        // Folders carry the execute bit too, so access alone would accept a folder named like the
        // program.
        if (std::filesystem::is_regular_file(candidate, ignored) && access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return std::nullopt;
}

// Whether Wine starts here at all: Debian's wine is a script that runs a
// 32-bit program, which a kernel without 32-bit support refuses.
bool WineStarts(const std::string& wine)
{
    // The trial run gets /dev/null for all three streams: its version text stays out of the
    // command's output, and it cannot eat input meant for the command.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* const argv[] = {const_cast<char*>(wine.c_str()), const_cast<char*>("--version"), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, wine.c_str(), &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    // posix_spawn returns the error number itself; anything but 0 means there is no child to wait
    // for.
    if (spawned != 0) return false;
    int status = 0;
    // A signal can interrupt the wait, which then has to be taken up again, or the status would be
    // read before the child has ended.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal has no exit status, so it is ruled out before the status is
    // compared with 0.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Beside this program first (dist/ holds both), then the Windows bench's
// build this one was configured with.
std::optional<std::string> FindGaugehostExe()
{
    std::error_code ignored;
    // The link names the running binary whatever the current folder or argv[0]. If it cannot be
    // read the path is empty, and the search beside it is skipped.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ignored);
    if (!self.empty()) {
        const std::filesystem::path beside = self.parent_path() / "gaugehost.exe";
        if (std::filesystem::is_regular_file(beside, ignored)) return beside.string();
    }
#ifdef GAUGEHOST_EXE_IN_BUILD
    if (std::filesystem::is_regular_file(GAUGEHOST_EXE_IN_BUILD, ignored)) return std::string(GAUGEHOST_EXE_IN_BUILD);
#endif
    return std::nullopt;
}

// Lists the missing imports, then the reason, and returns the status for the process to end with.
int CannotHandOver(const std::vector<ForeignModule>& foreign, const std::string& why, std::ostream& err)
{
    SayMissingImports(foreign, err);
    err << "gaugehost: " << why
        << "; run it with gaugehost.exe on Windows, or here under Wine (Debian's wine and wine32, on a kernel that "
           "runs 32-bit programs)\n";
    return RuntimeFailure;
}

} // namespace

std::optional<int> HandOverToWineIfNeeded(const GaugeHostOptions& options, std::span<const std::string> args,
                                          std::ostream& err)
{
    const std::vector<ForeignModule> foreign = ForeignModules(options);
    // Checked first, so that PATH is not searched and Wine not started when every module can stay
    // here.
    if (foreign.empty()) return std::nullopt;
    if (options.NoWine) {
        SayMissingImports(foreign, err);
        err << "gaugehost: --no-wine: running it here all the same, where it cannot load\n";
        return std::nullopt;
    }
    // A panel's check goes on here without them: each such module's own
    // checks are a warning that says why, and every other check is made.
    const auto cannot = [&](const std::string& why) -> std::optional<int> {
        // Only a panel check has something left to do without these modules; a check of a single
        // module fails like the other commands.
        if (options.Action != Command::Check || options.PanelPath.empty()) return CannotHandOver(foreign, why, err);
        SayMissingImports(foreign, err);
        err << "gaugehost: " << why << "; checking the panel here, where those modules do not run\n";
        return std::nullopt;
    };
    const std::optional<std::string> wine = FindOnPath("wine");
    if (!wine) return cannot("Wine is not installed here (no wine on PATH)");
    if (!WineStarts(*wine)) return cannot("Wine does not start here (" + ShownFileText(*wine) + " --version fails)");
    const std::optional<std::string> exe = FindGaugehostExe();
    if (!exe) return cannot("gaugehost.exe is neither beside gaugehost nor in its build");

    // Only the DLLs are named here, not the functions, since the command is about to run; the full
    // list is for the cases where it cannot.
    std::string clauses;
    for (const ForeignModule& module : foreign)
        clauses += (clauses.empty() ? "" : "; ") + ShownFileText(module.Path) + " imports " +
                   Joined(Shown(DllsOf(module.Missing)));
    // The flush is needed: execv replaces the whole process, and text still in a stream's buffer
    // would be lost.
    err << "gaugehost: " << clauses << "; running it with gaugehost.exe under Wine" << std::endl;

    // Quiet, and never offering to download Wine's .NET or HTML engines into
    // a new prefix; a user's own settings stay.
    setenv("WINEDEBUG", "-all", 0);
    // The final 0 leaves a variable that is already set alone. Nothing after the = disables both
    // DLLs.
    setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 0);
    // The pointers borrow from `exe` and `args`, which both outlive the call. Arguments {"x", "y"}
    // become wine, the exe's path, x, y and the closing null that execv needs.
    std::vector<char*> argv = {const_cast<char*>("wine"), const_cast<char*>(exe->c_str())};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(wine->c_str(), argv.data());
    // execv returns only when it has failed.
    err << "gaugehost: cannot run " << ShownFileText(*wine) << ": " << std::strerror(errno) << '\n';
    return RuntimeFailure;
}

} // namespace gaugehost
