#include "host/checks/key_resemblance.h"

#include <algorithm>
#include <vector>

namespace gaugehost {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Two edits for a word of six letters or more, else one: "size_m" is
// size_mm's, "file" is not "fill"'s relative by two.
std::size_t MostEdits(std::string_view word) { return word.size() >= 6 ? 2 : 1; }

// The digits of a numbered key written with junk around them: "5" of
// "gauge5x" and of "gauge_5".
std::string DigitsIn(std::string_view text)
{
    const auto first = std::ranges::find_if(text, IsDigit);
    return {first, std::find_if_not(first, text.end(), IsDigit)};
}

} // namespace

std::size_t EditDistance(std::string_view a, std::string_view b)
{
    // Rows of the classic table, the one before the last kept for swaps.
    std::vector<std::size_t> before(b.size() + 1), last(b.size() + 1), row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        last[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                row[j] = std::min(row[j], before[j - 2] + 1);
        }
        before.swap(last);
        last.swap(row);
    }
    return last[b.size()];
}

std::string ResembledKey(std::string_view key, std::span<const std::string_view> plain,
                         std::span<const std::string_view> numbered)
{
    const std::size_t digit = std::ranges::find_if(key, IsDigit) - key.begin();
    const std::string_view letters = key.substr(0, digit);
    const std::string digits = DigitsIn(key);
    for (const std::string_view prefix : numbered) {
        if (digits.empty()) continue;
        // "gauge5x", "gauge_05": the prefix itself with junk about the number.
        if (key.starts_with(prefix)) return std::string(prefix) + digits;
        // "guage05", "gauges05", "gage05x": the prefix misspelt.
        if (EditDistance(letters, prefix) <= MostEdits(prefix)) return std::string(prefix) + digits;
    }
    std::string nearest;
    std::size_t nearestEdits = MostEdits(key) + 1;
    for (const std::string_view known : plain) {
        const std::size_t edits = EditDistance(key, known);
        if (edits > 0 && edits < nearestEdits) {
            nearest = known;
            nearestEdits = edits;
        }
    }
    return nearest;
}

} // namespace gaugehost
