/*
 * Rewrites gauge lines of a panel.cfg as bytes, so that only the edited parts differ. Layout
 * splits a line into spans, and the three public functions copy the stretches between those spans
 * and put new values in their place. They expect a line with '=' and at least a name and an X, as
 * they index those fields unchecked; only NewGaugeLine takes an empty pattern.
 */
#include "host/panel_edit/gauge_line.h"

#include <vector>

#include "host/panel_edit/line_spans.h"

namespace gaugehost {
namespace {

// The line as the reader splits it: the key, then the name, X, Y, W, H
// and the parameter, which takes the rest of the value, commas and all.
struct GaugeLineLayout {
    // Spans are offsets into the line that was split, so they hold only for that same text.
    Span Key;
    std::vector<Span> Fields;
};

GaugeLineLayout Layout(std::string_view line)
{
    constexpr std::size_t MostFields = 6;
    const std::size_t valueEnd = ValueEnd(line);
    const std::size_t equals = line.find('=');
    GaugeLineLayout layout{Trimmed(line, 0, equals), {}};
    for (std::size_t start = equals + 1;;) {
        // Once five fields are found the sixth takes all up to the comment, so its commas do not
        // split it. A comma inside the comment counts as none.
        std::size_t comma = layout.Fields.size() + 1 == MostFields ? std::string_view::npos : line.find(',', start);
        if (comma >= valueEnd) comma = std::string_view::npos;
        layout.Fields.push_back(Trimmed(line, start, comma == std::string_view::npos ? valueEnd : comma));
        if (comma == std::string_view::npos) return layout;
        start = comma + 1;
    }
}

} // namespace

std::optional<std::string> MovedGaugeLine(std::string_view line, int x, int y, std::optional<int> width,
                                          std::optional<int> height, std::optional<std::string_view> parameter)
{
    const std::vector<Span> fields = Layout(line).Fields;
    if (!parameter && fields.size() == 6) parameter = Between(line, fields[5].Start, fields[5].End);
    if (parameter && parameter->empty()) parameter.reset();
    if (parameter && !(width && height)) return std::nullopt;
    std::vector<std::string> values = {std::to_string(x), std::to_string(y)};
    if (width) values.push_back(std::to_string(*width));
    if (width && height) values.push_back(std::to_string(*height));
    if (parameter) values.emplace_back(*parameter);
    const std::string_view firstSeparator = Between(line, fields[0].End, fields[1].Start);
    std::string moved(line.substr(0, fields[0].End));
    for (std::size_t field = 1; field <= values.size(); ++field) {
        // Fields the line has keep their own separators, and those it lacks take the first one.
        // "gauge00=A!B, 1,2" given 5, 6, 10, 20 becomes "gauge00=A!B, 5,6, 10, 20".
        moved += field < fields.size() ? Between(line, fields[field - 1].End, fields[field].Start) : firstSeparator;
        moved += values[field - 1];
    }
    // Counting from the last old field drops the fields taken out but keeps the comment.
    moved += line.substr(fields.back().End);
    return moved;
}

std::string RekeyedGaugeLine(std::string_view line, std::string_view key)
{
    const Span span = Layout(line).Key;
    return std::string(line.substr(0, span.Start)).append(key).append(line.substr(span.End));
}

std::string NewGaugeLine(std::string_view pattern, int number, std::string_view name,
                         const std::vector<std::string>& fields)
{
    std::string_view indent, prefix = "gauge", equals = "=", separator = ", ";
    std::size_t digits = 2;
    if (!pattern.empty()) {
        const GaugeLineLayout layout = Layout(pattern);
        const std::string_view key = Between(pattern, layout.Key.Start, layout.Key.End);
        indent = pattern.substr(0, layout.Key.Start);
        // "Gauge007" gives the prefix "Gauge" and three digits, so number 8 is written "Gauge008".
        prefix = key.substr(0, key.find_last_not_of("0123456789") + 1);
        digits = key.size() - prefix.size();
        equals = Between(pattern, layout.Key.End, layout.Fields[0].Start);
        separator = Between(pattern, layout.Fields[0].End, layout.Fields[1].Start);
    }
    std::string numeral = std::to_string(number);
    if (numeral.size() < digits) numeral.insert(0, digits - numeral.size(), '0');
    std::string line(indent);
    line.append(prefix).append(numeral).append(equals).append(name);
    for (const std::string& field : fields)
        line.append(separator).append(field);
    return line;
}

} // namespace gaugehost
