// A panel folder as panel builders have them, made at test time: copied
// from Windows (GAUGES, mixed-case files, a bitmap in a subfolder named with
// a backslash), saved from Notepad in the ANSI code page, its entries in the
// forms each version of the simulator writes, its backgrounds from paint
// programs (RLE8; 32 bits top-down behind a V5 header) and a window with a
// colour for a background. The same text is kept again as UTF-8 behind a
// byte-order mark, as a newer editor saves it.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bmp_writer.h"

namespace gaugehost {

// Window00 is 40 x 10 bitmap pixels scaled to 800 units: 20 window pixels
// a bitmap pixel. Its top row is black up to the last two red pixels (a move
// skips them); the next three rows are blue, then one row of blue with an
// absolute run of red, blue, red, green at its end, then five green rows.
inline constexpr uint32_t EraGrey = 0x808080, EraGreen = 0x00FF00, EraBlue = 0x0000FF, EraRed = 0xFF0000;
// Window01: 60 x 40, the top half dark red and the bottom dark green.
inline constexpr uint32_t EraDarkRed = 0xC00000, EraDarkGreen = 0x00C000;
// Window02: background_color=0,64,128.
inline constexpr uint32_t EraColour = 0x004080;

// "Tableau de bord équipage" as Windows-1252 writes it.
inline constexpr char EraTitle1252[] = "Tableau de bord \xE9quipage";
inline constexpr char EraTitleUtf8[] = "Tableau de bord \xC3\xA9quipage";

inline std::string EraPanelText(const std::string& title)
{
    return "[Window Titles]\r\n"
           "Window00=" +
           title +
           "\r\n"
           "Window01=Compass\r\n"
           "\r\n"
           "// the first version's forms, then a later version's\r\n"
           "[Window00]\r\n"
           "file=BITMAPS\\main.bmp\r\n"
           "size_mm=800\r\n"
           "gauge00=torvik, 0, 0\r\n"
           "gauge01=Glider.Compass,700,0\r\n"
           "gauge02=selvane.selvane, 700, 40\r\n"
           "gauge03=selvane!selvane, 700, 100, 50, 20, engine2\r\n"
           "\r\n"
           "[WINDOW01]\r\n"
           "file=Top32.BMP\r\n"
           "gauge00=SELVANE, 5, 5\r\n"
           "\r\n"
           "[Window02]\r\n"
           "size_mm=100,50\r\n"
           "background_color=0,64,128\r\n"
           "gauge00=selvane!selvane, 25, 15\r\n";
}

inline std::vector<uint8_t> EraMainBitmap()
{
    std::vector<uint8_t> runs;
    const auto add = [&](std::initializer_list<uint8_t> bytes) { runs.insert(runs.end(), bytes); };
    for (int row = 0; row < 5; ++row)
        add({40, 1, 0, 0});
    add({36, 2, 0, 4, 3, 2, 3, 1, 0, 0});
    for (int row = 0; row < 3; ++row)
        add({40, 2, 0, 0});
    add({0, 2, 38, 0, 2, 3, 0, 1});
    return BmpBytes({.Width = 40,
                     .Height = 10,
                     .BitCount = 8,
                     .Compression = 1,
                     .Palette = {EraGrey, EraGreen, EraBlue, EraRed},
                     .Pixels = runs});
}

inline std::vector<uint8_t> EraTopDownBitmap()
{
    std::vector<uint8_t> pixels;
    for (int row = 0; row < 40; ++row) {
        for (int x = 0; x < 60; ++x) {
            const uint32_t rgb = row < 20 ? EraDarkRed : EraDarkGreen;
            pixels.insert(pixels.end(), {static_cast<uint8_t>(rgb), static_cast<uint8_t>(rgb >> 8),
                                         static_cast<uint8_t>(rgb >> 16), 0xFF});
        }
    }
    return BmpBytes({.HeaderSize = 124, .Width = 60, .Height = -40, .BitCount = 32, .Pixels = pixels});
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    WriteBytes(path, std::string(bytes.begin(), bytes.end()));
}

struct EraPanel {
    std::filesystem::path Sim;
    std::filesystem::path Panel;     // Panel.CFG, Windows-1252
    std::filesystem::path Utf8Panel; // the same as UTF-8 behind a byte-order mark
};

// Made afresh under `sim`, with the built modules from `dist`.
inline EraPanel MakeEraPanel(const std::filesystem::path& sim, const std::filesystem::path& dist)
{
    namespace fs = std::filesystem;
    std::error_code ignored; // a folder an earlier run left, or none
    fs::remove_all(sim, ignored);
    const fs::path gauges = sim / "GAUGES", folder = sim / "Aircraft" / "Era" / "PANEL";
    fs::create_directories(gauges);
    fs::create_directories(folder / "Bitmaps");
    const auto copy = [](const fs::path& from, const fs::path& to) {
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    };
    copy(dist / "torvik.gau", gauges / "TORVIK.GAU");
    copy(dist / "selvane.gau", gauges / "Selvane.gau");
    copy(dist / "selvane.gau", gauges / "Glider.Compass.gau");
    WriteBytes(folder / "Bitmaps" / "Main.BMP", EraMainBitmap());
    WriteBytes(folder / "TOP32.bmp", EraTopDownBitmap());
    const EraPanel panel{sim, folder / "Panel.CFG", folder / "utf8.cfg"};
    WriteBytes(panel.Panel, EraPanelText(EraTitle1252));
    WriteBytes(panel.Utf8Panel, "\xEF\xBB\xBF" + EraPanelText(EraTitleUtf8));
    return panel;
}

} // namespace gaugehost
