// Plain RGB raster shared by the renderer, the quantizer and the bitmap writer.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Packs as 0x00RRGGBB, the order of Cairo's RGB24 words: {70, 16, 12} gives 0x46100C. unpackRgb()
// ignores the top byte.
inline std::uint32_t packRgb(Rgb c) { return (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b; }
inline Rgb unpackRgb(std::uint32_t v) { return {std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)}; }

// right() and bottom() are one past the last pixel. Boxes that merely touch therefore do not
// intersect: {1, 7, 36, 35} ends at x = 37, and a box starting there is clear of it. A box
// contains itself.
struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    bool intersects(const Box& o) const { return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom(); }
    bool contains(const Box& o) const { return x <= o.x && y <= o.y && o.right() <= right() && o.bottom() <= bottom(); }
};

struct Image {
    int width = 0, height = 0;
    std::vector<Rgb> pixels; // row-major, top row first

    Image() = default;
    // Pixels start out black, from Rgb's default values.
    Image(int w, int h) : width(w), height(h), pixels(std::size_t(w) * std::size_t(h)) {}
    // No bounds check: x and y must lie inside the image.
    Rgb& at(int x, int y) { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    const Rgb& at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    friend bool operator==(const Image&, const Image&) = default;
};

// An RGB24 surface of the given size, cleared to black.
cairo_surface_t* newSurface(int width, int height);
Image imageFromSurface(cairo_surface_t* surface);
// The caller owns the returned surface and must destroy it.
cairo_surface_t* surfaceFromImage(const Image& image);

// Throws when the box reaches outside the image, whereas paste() clips.
Image crop(const Image& image, Box box);
void paste(Image& target, const Image& source, int x, int y);
Image scaleNearest(const Image& image, int factor);
void writePng(const Image& image, const std::string& path);
