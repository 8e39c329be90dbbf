// Numbers as a user reads them: the shortest text that reads back as the same
// double ("0.78", not "0.78000000000000003"), and "nan", "inf", "-inf".
#pragma once

#include <string>

namespace gaugehost {

std::string NumberText(double value);

} // namespace gaugehost
