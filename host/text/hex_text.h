// Addresses, offsets and ids in messages and reports, as a programmer reads
// them: "0x1F", upper case, no sign.
#pragma once

#include <cstdint>
#include <string>

namespace gaugehost {

// At least `digits` digits, zeros in front: Hex(0xFF, 8) is "0x000000FF".
std::string Hex(uint64_t value, int digits = 1);

} // namespace gaugehost
