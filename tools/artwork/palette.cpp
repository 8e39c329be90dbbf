/*
 * Counts how many pixels of the given pictures have each colour and, past 256 colours, cuts the
 * list of colours into runs until there are 256 to average into palette entries. Each cut takes
 * the run with the largest squared error: measure finds that error and its worst channel,
 * bestSplit sorts the run along that channel and picks the place, and both halves are measured
 * again. The finished palette serves mapToPalette, which finds the nearest entry for a pixel, and
 * reduceToPalette, which turns those indices back into colours.
 */
#include "palette.hpp"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace {

struct Entry {
    Rgb colour;
    std::uint64_t count;
};

int channel(const Rgb& c, int axis) { return axis == 0 ? c.r : axis == 1 ? c.g : c.b; }

// A box of the cut: a run [begin, end) of the entry list.
struct Cell {
    std::size_t begin, end;
    double error; // summed squared distance of its pixels from their mean
    int axis;     // the channel along which that error is largest
};

// Gets the squared error in one pass, as the weighted sum of squares less the squared sum over the
// pixel count. Three pixels of 10 and one of 20 give 700 - 50 * 50 / 4 = 75. The range must not be
// empty, or n is zero.
Cell measure(const std::vector<Entry>& entries, std::size_t begin, std::size_t end)
{
    double n = 0, sum[3] = {0, 0, 0}, sumSq[3] = {0, 0, 0};
    for (std::size_t i = begin; i < end; ++i) {
        const double w = double(entries[i].count);
        n += w;
        for (int a = 0; a < 3; ++a) {
            const double v = channel(entries[i].colour, a);
            sum[a] += w * v;
            sumSq[a] += w * v * v;
        }
    }
    Cell cell{begin, end, 0, 0};
    double worst = -1;
    for (int a = 0; a < 3; ++a) {
        const double var = sumSq[a] - sum[a] * sum[a] / n;
        cell.error += var;
        if (var > worst) worst = var, cell.axis = a;
    }
    // Rounding could leave a lone colour with a tiny positive error; forced to zero, it is not
    // picked for a cut that would leave one half empty.
    if (end - begin < 2) cell.error = 0;
    return cell;
}

// Splits where the two halves' summed squared error along the axis is least.
std::size_t bestSplit(std::vector<Entry>& entries, const Cell& cell)
{
    const int axis = cell.axis;
    // Reorders just this cell's run, so the ranges of the other cells stay valid. Ties on the
    // channel fall back to the packed colour, which is unique per entry, so the order does not
    // vary between runs.
    std::stable_sort(entries.begin() + std::ptrdiff_t(cell.begin), entries.begin() + std::ptrdiff_t(cell.end),
                     [axis](const Entry& a, const Entry& b) {
                         const int va = channel(a.colour, axis), vb = channel(b.colour, axis);
                         return va != vb ? va < vb : packRgb(a.colour) < packRgb(b.colour);
                     });
    double totalN = 0, totalS = 0, totalQ = 0;
    for (std::size_t i = cell.begin; i < cell.end; ++i) {
        const double w = double(entries[i].count), v = channel(entries[i].colour, axis);
        totalN += w, totalS += w * v, totalQ += w * v * v;
    }
    std::size_t best = cell.begin + 1;
    double bestError = -1, n = 0, s = 0, q = 0;
    for (std::size_t i = cell.begin; i + 1 < cell.end; ++i) {
        const double w = double(entries[i].count), v = channel(entries[i].colour, axis);
        n += w, s += w * v, q += w * v * v;
        if (channel(entries[i].colour, axis) == channel(entries[i + 1].colour, axis)) continue;
        const double rn = totalN - n, rs = totalS - s, rq = totalQ - q;
        // With values 10, 20 and 30 held by 3, 1 and 1 pixels, cutting after 10 costs 0 + 50 and
        // after 20 costs 75 + 0, so the first wins.
        const double error = (q - s * s / n) + (rq - rs * rs / rn);
        if (bestError < 0 || error < bestError) bestError = error, best = i + 1;
    }
    return best;
}

Rgb meanColour(const std::vector<Entry>& entries, const Cell& cell)
{
    std::uint64_t n = 0, sum[3] = {0, 0, 0};
    for (std::size_t i = cell.begin; i < cell.end; ++i) {
        n += entries[i].count;
        for (int a = 0; a < 3; ++a)
            sum[a] += entries[i].count * std::uint64_t(channel(entries[i].colour, a));
    }
    // Adding n / 2 rounds to the nearest value: a sum of 50 over 4 pixels gives 52 / 4 = 13.
    auto avg = [n](std::uint64_t s) { return std::uint8_t((s + n / 2) / n); };
    return {avg(sum[0]), avg(sum[1]), avg(sum[2])};
}

int luminance(const Rgb& c) { return 299 * c.r + 587 * c.g + 114 * c.b; }

} // namespace

Palette buildPalette(const std::vector<const Image*>& images)
{
    std::map<std::uint32_t, std::uint64_t> histogram;
    for (const Image* image : images)
        for (const Rgb& p : image->pixels)
            ++histogram[packRgb(p)];
    std::vector<Entry> entries;
    entries.reserve(histogram.size());
    for (const auto& [colour, count] : histogram)
        entries.push_back({unpackRgb(colour), count});

    std::vector<Rgb> colours;
    if (entries.size() <= 256) {
        for (const Entry& e : entries)
            colours.push_back(e.colour);
    } else {
        std::vector<Cell> cells{measure(entries, 0, entries.size())};
        while (cells.size() < 256) {
            std::size_t pick = 0;
            for (std::size_t i = 1; i < cells.size(); ++i)
                if (cells[i].error > cells[pick].error) pick = i;
            if (cells[pick].error <= 0) break;
            // A copy, because the next lines overwrite cells[pick] and push_back may move the
            // vector.
            const Cell cell = cells[pick];
            const std::size_t split = bestSplit(entries, cell);
            cells[pick] = measure(entries, cell.begin, split);
            cells.push_back(measure(entries, split, cell.end));
        }
        for (const Cell& cell : cells)
            colours.push_back(meanColour(entries, cell));
    }
    // Dark to light, so the palette reads sensibly in a bitmap editor.
    std::stable_sort(colours.begin(), colours.end(), [](const Rgb& a, const Rgb& b) {
        return luminance(a) != luminance(b) ? luminance(a) < luminance(b) : packRgb(a) < packRgb(b);
    });
    // Two cells can round to the same mean; the sort has put such twins side by side, and dropping
    // them may leave used below 256.
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());

    Palette palette;
    palette.used = int(colours.size());
    std::copy(colours.begin(), colours.end(), palette.colours.begin());
    return palette;
}

std::vector<std::uint8_t> mapToPalette(const Image& image, const Palette& palette)
{
    std::unordered_map<std::uint32_t, std::uint8_t> cache;
    std::vector<std::uint8_t> indices;
    indices.reserve(image.pixels.size());
    for (const Rgb& p : image.pixels) {
        const std::uint32_t key = packRgb(p);
        auto found = cache.find(key);
        if (found == cache.end()) {
            int best = 0;
            long bestDistance = -1;
            for (int i = 0; i < palette.used; ++i) {
                const Rgb& c = palette.colours[std::size_t(i)];
                const long dr = long(p.r) - c.r, dg = long(p.g) - c.g, db = long(p.b) - c.b;
                // An error of 10 costs 200 in red, 400 in green and 300 in blue. At equal distance
                // the lower index stays.
                const long d = 2 * dr * dr + 4 * dg * dg + 3 * db * db;
                if (bestDistance < 0 || d < bestDistance) bestDistance = d, best = i;
            }
            found = cache.emplace(key, std::uint8_t(best)).first;
        }
        indices.push_back(found->second);
    }
    return indices;
}

Image reduceToPalette(const Image& image, const Palette& palette)
{
    const std::vector<std::uint8_t> indices = mapToPalette(image, palette);
    Image out(image.width, image.height);
    for (std::size_t i = 0; i < indices.size(); ++i)
        out.pixels[i] = palette.colours[indices[i]];
    return out;
}
