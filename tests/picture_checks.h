// Looking at rendered gauge pictures: regions, lit text, bitmaps in place.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host/picture/module_bitmap.h"
#include "host/picture/panel_renderer.h"

namespace gaugehost {

// Yellow as the displays light it, or nearly so at a glyph's edge; neither
// the panel's grey, white and red nor a black (unlit) text comes close.
inline bool IsLitText(uint32_t rgb)
{
    const uint32_t r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
    return r >= 160 && g >= 160 && b <= 80;
}

inline int CountLit(const Picture& picture, const PixelRect& area)
{
    int count = 0;
    for (int y = area.Y; y < area.Y + area.Height; ++y) {
        for (int x = area.X; x < area.X + area.Width; ++x)
            count += IsLitText(picture.At(x, y)) ? 1 : 0;
    }
    return count;
}

inline PixelRect TextBox(const StringElement& text)
{
    return {text.Header.PosX, text.Header.PosY, static_cast<int>(text.BoxWidth), static_cast<int>(text.BoxHeight)};
}

inline Dib MustLoadBitmap(const PanelHost& host, int32_t id)
{
    std::string error;
    std::optional<Dib> dib = ModuleBitmap(host.Image(), id, error);
    if (!dib) ADD_FAILURE() << error;
    return dib.value_or(Dib{});
}

// Where bitmap `id` lands when drawn at the element's position.
inline PixelRect BitmapRect(const PanelHost& host, const ElementHeader& element, int32_t id)
{
    const Dib dib = MustLoadBitmap(host, id);
    return {element.PosX, element.PosY, dib.Width, dib.Height < 0 ? -dib.Height : dib.Height};
}

// Whether the picture shows bitmap `id` pixel for pixel at the element's position.
inline ::testing::AssertionResult ShowsBitmap(const PanelHost& host, const Picture& picture,
                                              const ElementHeader& element, int32_t id)
{
    const Dib dib = MustLoadBitmap(host, id);
    const PixelRect rect = BitmapRect(host, element, id);
    for (int y = 0; y < rect.Height; ++y) {
        for (int x = 0; x < rect.Width; ++x) {
            if (picture.At(rect.X + x, rect.Y + y) != dib.Rgb(x, y)) {
                return ::testing::AssertionFailure() << "bitmap " << id << " differs at its pixel " << x << "," << y;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

inline Picture MustRender(PanelRenderer& renderer, const PanelHost& host)
{
    std::string error;
    std::optional<Picture> picture = renderer.Render(host, error);
    if (!picture) ADD_FAILURE() << "render: " << error;
    return picture.value_or(Picture(0, 0));
}

} // namespace gaugehost
