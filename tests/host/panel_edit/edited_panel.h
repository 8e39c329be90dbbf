// What the panel.cfg editor's suites share: a panel.cfg in a folder of the
// test's own, the lines of its bytes, and files in every style a panel
// builder writes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/panel_edit/panel_editor.h"
#include "test_folder.h"

namespace gaugehost {

namespace fs = std::filesystem;

// Every style a panel builder's file has: Windows-1252 bytes, CRLF with one
// LF line, no line end on the last line, both kinds of comment, whole lines
// and line ends, blanks and tabs around '=' and ',', keys in any case,
// sections and keys the reader does not know, a parameter after the size.
inline constexpr std::string_view Styles1252 =
    "// The \xC9"
    "cole trainer's panel\r\n"
    "; the other kind of comment\r\n"
    "\r\n"
    "[Window Titles]\r\n"
    "Window00=Tableau de bord \xE9t\xE9\r\n"
    "Window01 = Radios\r\n"
    "\r\n"
    "[Vcockpit01]\r\n"
    "size_mm=512,512\r\n"
    "gauge00=torvik!TAVO_TORVIK, 0, 0, 256, 256\r\n"
    "\r\n"
    "[WINDOW00]\r\n"
    "FILE = panel.bmp   // the background\r\n"
    "size_mm=800\n"
    "\tGauge00=torvik!TAVO_TORVIK,20,40\r\n"
    "gauge01 = selvane!selvane , 400 , 40 , 100 ; top right\r\n"
    "Gauge02 =  selvane!selvane ,700, 100 , 50,20, engine2   // right engine\r\n"
    "mystery_key=kept\r\n"
    "\r\n"
    "[Default View]\r\n"
    "X=0\r\n"
    "\r\n"
    "[Color]\r\n"
    "Day=255,255,255\r\n"
    "\r\n"
    "[Window01]\r\n"
    "visible=0\r\n"
    "gauge07=h\xE9lice, 10, 10";

inline constexpr std::string_view StylesUtf8 = "\xEF\xBB\xBF[Window Titles]\n"
                                               "Window00=Tableau de bord \xC3\xA9t\xC3\xA9\n"
                                               "\n"
                                               "[Window00]\n"
                                               "file=panel.bmp\n"
                                               "gauge00=torvik!TAVO_TORVIK, 20, 40\n"
                                               "gauge01=selvane!selvane, 400, 40  // \xE6\x97\xA5\xE6\x9C\xAC\n"
                                               "[Window01]\n"
                                               "visible=0\n";

inline std::string Replaced(std::string text, std::string_view from, std::string_view to)
{
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

inline std::string ReadAll(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const fs::path& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A folder of the test's own, with panel.cfg holding `bytes` (none for null).
class EditedPanel {
public:
    explicit EditedPanel(std::optional<std::string_view> bytes)
    {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        folder_ = NewTestFolder("panel_edit_" + std::string(test->name()));
        if (bytes) WriteAll(File(), *bytes);
    }
    ~EditedPanel() { fs::remove_all(folder_); }

    fs::path Folder() const { return folder_; }
    fs::path File() const { return folder_ / "panel.cfg"; }
    void Write(const std::string& name, std::string_view bytes) const { WriteAll(folder_ / name, bytes); }
    std::string OnDisk() const { return ReadAll(File()); }
    // The folder's file names, to show that nothing else is left there.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        std::ranges::sort(names);
        return names;
    }
    // Empty, the reader's error added as a failure, when the file does not
    // open: every use of the editor follows an ASSERT_TRUE on it.
    std::optional<PanelEditor> Open() const
    {
        std::string error;
        std::optional<PanelEditor> editor = PanelEditor::Open(File().string(), error);
        if (!editor) ADD_FAILURE() << error;
        return editor;
    }

private:
    fs::path folder_;
};

inline std::vector<std::string> LinesOf(std::string_view bytes)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size() - 1) + 1;
        lines.emplace_back(bytes.substr(start, end - start));
        start = end;
    }
    return lines;
}

// The index of the one line of `bytes` that starts with `start`; past the
// last line, with a failure added, when not exactly one does.
inline std::size_t LineStarting(std::string_view bytes, std::string_view start)
{
    const std::vector<std::string> lines = LinesOf(bytes);
    std::vector<std::size_t> found;
    for (std::size_t line = 0; line < lines.size(); ++line)
        if (lines[line].starts_with(start)) found.push_back(line);
    if (found.size() == 1) return found[0];
    ADD_FAILURE() << found.size() << " lines start with " << testing::PrintToString(std::string(start));
    return lines.size();
}

// An edit's outcome as the server answers it: its HTTP status, and its
// message or the reason it was refused.
inline int StatusOf(const EditOutcome& outcome) { return outcome ? 200 : outcome.Refused().Status; }
inline std::string MessageOf(const EditOutcome& outcome)
{
    return outcome ? outcome->Message : outcome.Refused().Reason;
}

// An edit refused, saying `says`.
inline void ExpectRefused(const EditOutcome& answer, std::string_view says)
{
    EXPECT_EQ(StatusOf(answer), 400);
    EXPECT_NE(MessageOf(answer).find(says), std::string::npos) << MessageOf(answer);
}

// `after` is `before` with its line that starts with `start` replaced by `text`.
inline void ExpectOneLineChanged(std::string_view before, std::string_view after, std::string_view start,
                                 std::string_view text)
{
    std::vector<std::string> expected = LinesOf(before);
    const std::size_t line = LineStarting(before, start);
    ASSERT_LT(line, expected.size());
    expected[line] = text;
    EXPECT_EQ(LinesOf(after), expected);
}

} // namespace gaugehost
