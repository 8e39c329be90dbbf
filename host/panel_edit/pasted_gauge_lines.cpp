#include "host/panel_edit/pasted_gauge_lines.h"

namespace gaugehost {

namespace {

// Each line is read alone, in a window section of its own, as UTF-8: the
// reader says of it what it says of a line of a file.
constexpr std::string_view Heading = "\xEF\xBB\xBF[Window00]\n";
const std::string Source = "the line";
constexpr std::string_view Skipped = "; line skipped";

// The reader's report on the one line, without where it was and what became of it.
std::string Reason(const std::string& problem)
{
    const std::string where = Source + ":2: ";
    std::string_view reason = problem;
    if (reason.starts_with(where)) reason.remove_prefix(where.size());
    if (reason.ends_with(Skipped)) reason.remove_suffix(Skipped.size());
    return std::string(reason);
}

bool Blank(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(" \t");
    return first == std::string_view::npos || line[first] == ';' || line.substr(first).starts_with("//");
}

PastedLine Read(int number, std::string_view text)
{
    PastedLine line{.Line = number, .Text = std::string(text), .Gauge = std::nullopt, .Problem = ""};
    const PanelConfig read = ParsePanelConfig(std::string(Heading) + line.Text + "\n", Source);
    if (!read.Windows.empty() && read.Windows.front().Gauges.size() == 1) {
        line.Gauge = read.Windows.front().Gauges.front();
    } else if (!read.Problems.empty()) {
        line.Problem = Reason(read.Problems.front());
    } else if (text.substr(text.find_first_not_of(" \t")).starts_with("[")) {
        line.Problem = "a section's name, not a gauge line";
    } else {
        line.Problem = "not a gauge line: gaugeNN=MODULE!GAUGE, X, Y[, WIDTH[, HEIGHT[, PARAMETER]]]";
    }
    return line;
}

} // namespace

std::vector<PastedLine> ReadPastedGaugeLines(std::string_view utf8)
{
    if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3);
    std::vector<PastedLine> lines;
    int number = 0;
    while (!utf8.empty()) {
        const std::size_t end = utf8.find_first_of("\r\n");
        const std::string_view text = utf8.substr(0, end);
        ++number;
        if (!Blank(text)) lines.push_back(Read(number, text));
        if (end == std::string_view::npos) break;
        utf8.remove_prefix(end + (utf8.substr(end).starts_with("\r\n") ? 2 : 1));
    }
    return lines;
}

} // namespace gaugehost
