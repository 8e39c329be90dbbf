// Draws torvik's fifteen bitmaps and writes them as Windows bitmap files.
//
//   torvik-art [--fonts DIR] OUTDIR            write the bitmaps into OUTDIR
//   torvik-art [--fonts DIR] --preview ARTDIR PNGDIR
//                                              read them back and write enlarged
//                                              PNGs and a lit composite for viewing
#include "dib.hpp"
#include "fonts.hpp"
#include "layout.hpp"
#include "palette.hpp"
#include "panel.hpp"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace layout;

const char* const kPanelFile = "4096_panel.bmp";

void requireNoPureBlack(const Image& image, const char* name)
{
    // A host that keys black as transparent would let the lever drawn beneath show through.
    for (const Rgb& p : image.pixels)
        if (p == Rgb{0, 0, 0}) throw std::runtime_error(std::string(name) + " holds pure black");
}

void generate(const Fonts& fonts, const std::string& outDir)
{
    checkLayout();
    const Image rawOff = renderSwitch(false);
    const Image rawOn = renderSwitch(true);
    const Image rawBackground = renderPanel(fonts, Lighting::Unlit, rawOff);
    const Image lit = renderPanel(fonts, Lighting::Lit, rawOff);

    std::vector<Image> lamps;
    for (const Lamp& lamp : kLamps)
        lamps.push_back(crop(lit, lamp.box));

    std::vector<const Image*> sources{&rawBackground, &rawOn};
    for (const Image& lamp : lamps)
        sources.push_back(&lamp);
    const Palette palette = buildPalette(sources);

    // The switches keep to the panel's palette too, so an icon drawn over the
    // background matches it at the edges to the last bit.
    const Image off = reduceToPalette(rawOff, palette);
    const Image on = reduceToPalette(rawOn, palette);
    requireNoPureBlack(off, "the switch off image");
    requireNoPureBlack(on, "the switch on image");
    Image background = rawBackground;
    for (const SwitchIcon& icon : kSwitches)
        paste(background, off, icon.x, icon.y);

    writeFile(outDir + "/" + kPanelFile, encodeDib8(background, palette));
    for (std::size_t i = 0; i < kLamps.size(); ++i)
        writeFile(outDir + "/" + kLamps[i].fileName, encodeDib8(lamps[i], palette));
    for (const SwitchIcon& icon : kSwitches) {
        writeFile(outDir + "/" + icon.offFile, encodeDib24(off));
        writeFile(outDir + "/" + icon.onFile, encodeDib24(on));
    }
    std::printf("wrote 15 bitmaps to %s (%d palette colours)\n", outDir.c_str(), palette.used);
}

Image load(const std::string& dir, const char* name) { return decodeDib(readFile(dir + "/" + name)); }

void outline(cairo_t* cr, Box box, double r, double g, double b)
{
    cairo_set_source_rgba(cr, r, g, b, 0.9);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, box.x + 0.5, box.y + 0.5, box.w - 1, box.h - 1);
    cairo_stroke(cr);
}

void preview(const Fonts& fonts, const std::string& artDir, const std::string& pngDir)
{
    const Image background = load(artDir, kPanelFile);
    writePng(scaleNearest(background, 2), pngDir + "/panel_x2.png");
    for (int part = 0; part < 3; ++part) {
        const int x = part * 220;
        const Box slice{x, 0, std::min(kPanelWidth - x, 221), kPanelHeight};
        writePng(scaleNearest(crop(background, slice), 4), pngDir + "/panel_part" + std::to_string(part) + "_x4.png");
    }

    // The panel as a pilot sees it with everything engaged and the host's yellow digits drawn.
    Image lit = background;
    for (const Lamp& lamp : kLamps) {
        const Image image = load(artDir, lamp.fileName);
        writePng(scaleNearest(image, 6), pngDir + "/" + std::to_string(lamp.bitmapId) + "_x6.png");
        paste(lit, image, lamp.box.x, lamp.box.y);
    }
    for (const SwitchIcon& icon : kSwitches) {
        const Image off = load(artDir, icon.offFile), on = load(artDir, icon.onFile);
        writePng(scaleNearest(off, 6), pngDir + "/" + std::to_string(icon.offId) + "_x6.png");
        writePng(scaleNearest(on, 6), pngDir + "/" + std::to_string(icon.onId) + "_x6.png");
        paste(lit, on, icon.x, icon.y);
    }
    cairo_surface_t* surface = surfaceFromImage(lit);
    cairo_t* cr = cairo_create(surface);
    applyFontOptions(cr);
    const char* texts[] = {"0.78", "090 ", "-1200 ", "35000 "};
    for (std::size_t i = 0; i < kTextBoxes.size(); ++i)
        drawDisplayText(cr, fonts.regular, kTextBoxes[i].box, texts[i], {255, 255, 0});
    cairo_destroy(cr);
    const Image litWithText = imageFromSurface(surface);
    cairo_surface_destroy(surface);
    writePng(scaleNearest(litWithText, 2), pngDir + "/lit_x2.png");

    // The unlit panel with the gauge's boxes over it: click boxes cyan, text boxes yellow, lamps red.
    surface = surfaceFromImage(scaleNearest(background, 1));
    cr = cairo_create(surface);
    for (const Box& box : kMouseBoxes)
        outline(cr, box, 0, 1, 1);
    for (const TextBox& text : kTextBoxes)
        outline(cr, text.box, 1, 1, 0);
    for (const Lamp& lamp : kLamps)
        outline(cr, lamp.box, 1, 0, 0.3);
    cairo_destroy(cr);
    const Image boxes = imageFromSurface(surface);
    cairo_surface_destroy(surface);
    writePng(scaleNearest(boxes, 2), pngDir + "/boxes_x2.png");
    std::printf("wrote previews to %s\n", pngDir.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string fontDir = "/usr/share/fonts/truetype/liberation";
    if (args.size() >= 2 && args[0] == "--fonts") {
        fontDir = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    try {
        Fonts fonts = openFonts(fontDir);
        if (args.size() == 1 && args[0] != "--preview")
            generate(fonts, args[0]);
        else if (args.size() == 3 && args[0] == "--preview")
            preview(fonts, args[1], args[2]);
        else {
            std::fprintf(stderr, "usage: torvik-art [--fonts DIR] OUTDIR\n"
                                 "       torvik-art [--fonts DIR] --preview ARTDIR PNGDIR\n");
            return 2;
        }
        closeFonts(fonts);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "torvik-art: %s\n", e.what());
        return 1;
    }
    return 0;
}
