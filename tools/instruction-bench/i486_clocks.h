// The i486's clock counts per instruction, as Intel published them for the
// 486DX (cache hits, no address-generation interlocks, no misaligned
// operands): the benchmark's estimate of what a call costs on the real chip.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace instruction_bench {

class I486Clocks {
public:
    I486Clocks();
    ~I486Clocks();
    I486Clocks(const I486Clocks&) = delete;
    I486Clocks& operator=(const I486Clocks&) = delete;

    // The clocks of the instruction in `bytes` at `address`, with a
    // conditional jump counted as not taken (see JumpTakenExtra). False with
    // `error` naming it for an instruction the table does not know.
    bool Clocks(uint32_t address, const uint8_t* bytes, std::size_t size, uint32_t& clocks, std::string& error);
    // Whether the instruction at `address` (already seen by Clocks) is a
    // conditional jump, and the clocks a taken one adds.
    bool IsConditionalJump(uint32_t address) const;
    static constexpr uint32_t JumpTakenExtra = 2;

private:
    struct Entry {
        uint32_t Clocks;
        bool ConditionalJump;
    };
    std::map<uint32_t, Entry> seen_;
    struct Disassembler;
    std::unique_ptr<Disassembler> disassembler_;
};

} // namespace instruction_bench
