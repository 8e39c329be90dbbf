/*
 * Moves pixels between Image and Cairo's image surfaces, and offers the plain raster operations on
 * Image. Drawing happens on a surface from newSurface(), and imageFromSurface() then copies the
 * result out; writePng() goes the other way through surfaceFromImage(). Surfaces are returned as
 * raw pointers that the caller must destroy, while images are ordinary values.
 */
#include "image.hpp"

#include <stdexcept>

cairo_surface_t* newSurface(int width, int height)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot create a drawing surface");
    return surface;
}

Image imageFromSurface(cairo_surface_t* surface)
{
    // Finishes any pending drawing before the pixel memory is read directly.
    cairo_surface_flush(surface);
    Image image(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height; ++y) {
        // Rows are stepped by Cairo's stride in bytes, which may exceed width * 4. Each pixel is a
        // 32-bit word whose top byte is unused in RGB24, hence the mask below.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < image.width; ++x)
            image.at(x, y) = unpackRgb(row[x] & 0xFFFFFFu);
    }
    return image;
}

cairo_surface_t* surfaceFromImage(const Image& image)
{
    cairo_surface_t* surface = newSurface(image.width, image.height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < image.width; ++x)
            row[x] = 0xFF000000u | packRgb(image.at(x, y));
    }
    // Tells Cairo that the pixels were changed behind its back, so that it drops anything it had
    // cached.
    cairo_surface_mark_dirty(surface);
    return surface;
}

Image crop(const Image& image, Box box)
{
    if (box.x < 0 || box.y < 0 || box.right() > image.width || box.bottom() > image.height)
        throw std::runtime_error("crop outside the image");
    Image out(box.w, box.h);
    for (int y = 0; y < box.h; ++y)
        for (int x = 0; x < box.w; ++x)
            out.at(x, y) = image.at(box.x + x, box.y + y);
    return out;
}

// Parts of the source that fall outside the target are skipped, so x0 and y0 may be negative.
void paste(Image& target, const Image& source, int x0, int y0)
{
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x) {
            const int tx = x0 + x, ty = y0 + y;
            if (tx >= 0 && ty >= 0 && tx < target.width && ty < target.height) target.at(tx, ty) = source.at(x, y);
        }
}

// Each pixel becomes a factor x factor block: with factor 3, output columns 3 to 5 all come from
// source column 1.
Image scaleNearest(const Image& image, int factor)
{
    Image out(image.width * factor, image.height * factor);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.at(x, y) = image.at(x / factor, y / factor);
    return out;
}

void writePng(const Image& image, const std::string& path)
{
    cairo_surface_t* surface = surfaceFromImage(image);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    // Destroyed before the status is tested, so that the throw does not leak it.
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + path);
}
