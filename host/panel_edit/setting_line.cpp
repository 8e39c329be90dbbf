#include "host/panel_edit/setting_line.h"

#include "host/panel_edit/line_spans.h"

namespace gaugehost {
namespace {

// The key and the value, each without the blanks around it.
struct SettingLayout {
    Span Key;
    Span Value;
};

SettingLayout Layout(std::string_view line)
{
    const std::size_t equals = line.find('=');
    return {Trimmed(line, 0, equals), Trimmed(line, equals + 1, std::max(ValueEnd(line), equals + 1))};
}

} // namespace

std::string SettingLineWithValue(std::string_view line, std::string_view value)
{
    const SettingLayout layout = Layout(line);
    std::string changed(line.substr(0, layout.Value.Start));
    changed.append(value);
    // A line that ends at its '=' gains no blanks before a comment it lacks.
    changed.append(line.substr(layout.Value.End));
    return changed;
}

std::string NewSettingLine(std::string_view pattern, std::string_view key, std::string_view value)
{
    std::string line;
    if (pattern.empty()) {
        line.append(key).append("=").append(value);
        return line;
    }
    const SettingLayout layout = Layout(pattern);
    line.append(pattern.substr(0, layout.Key.Start)).append(key);
    line.append(Between(pattern, layout.Key.End, layout.Value.Start)).append(value);
    return line;
}

} // namespace gaugehost
