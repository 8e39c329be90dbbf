/*
 * Prices single x86 instructions in 486 clocks from their bytes, keeping each answer by address so
 * that code run many times is decoded once. A first request decodes one instruction, sorts its
 * operands into register, load or store form, and takes the clocks from a rule for its family or
 * from the table. Since later requests look only at the address, an object must serve one image
 * whose code does not change. Conditional jumps are priced as not taken and flagged, which lets a
 * caller that sees where execution went add the taken extra itself.
 */
#include "i486_clocks.h"

#include <capstone/capstone.h>

#include <cstring>
#include <string_view>

namespace instruction_bench {
namespace {

// Clocks by operand form: registers and immediates only, a memory source, a
// memory destination. Where the manual gives a range that depends on the
// operands (the multiplications' early out, for one), the table takes its
// maximum, so the estimate errs on the dear side.
struct Timing {
    std::string_view Mnemonic;
    uint32_t Register;
    uint32_t Load;
    uint32_t Store;
};

// Looked up by the exact text Capstone gives as the mnemonic, which for repeated string
// instructions includes the prefix, as in "rep stosd". Families whose cost hangs on operand width
// or on the kind of shift count are priced by code in Clocks before this table is consulted. A
// mnemonic found in neither place is an error, not a guess, so a gauge that starts using a new
// instruction needs a row here.
constexpr Timing Timings[] = {
    {"mov", 1, 1, 1},
    {"movzx", 3, 3, 3},
    {"movsx", 3, 3, 3},
    {"lea", 1, 1, 1},
    {"add", 1, 2, 3},
    {"sub", 1, 2, 3},
    {"and", 1, 2, 3},
    {"or", 1, 2, 3},
    {"xor", 1, 2, 3},
    {"adc", 1, 2, 3},
    {"sbb", 1, 2, 3},
    {"cmp", 1, 2, 2},
    {"test", 1, 2, 2},
    {"inc", 1, 3, 3},
    {"dec", 1, 3, 3},
    {"neg", 1, 3, 3},
    {"not", 1, 3, 3},
    {"push", 1, 4, 4},
    {"pop", 4, 6, 6},
    {"xchg", 3, 5, 5},
    {"shld", 2, 3, 3},
    {"shrd", 2, 3, 3},
    {"cdq", 3, 3, 3},
    {"cwde", 3, 3, 3},
    {"cbw", 3, 3, 3},
    {"cwd", 3, 3, 3},
    {"jmp", 3, 5, 5},
    {"call", 3, 5, 5},
    {"ret", 5, 5, 5},
    {"leave", 5, 5, 5},
    {"nop", 1, 1, 1},
    {"clc", 2, 2, 2},
    {"stc", 2, 2, 2},
    {"cmc", 2, 2, 2},
    {"cld", 2, 2, 2},
    {"std", 2, 2, 2},
    {"sahf", 2, 2, 2},
    {"lahf", 3, 3, 3},
    {"bt", 3, 8, 8},
    {"bts", 6, 13, 13},
    {"btr", 6, 13, 13},
    {"btc", 6, 13, 13},
    {"bsf", 42, 42, 42},
    {"bsr", 103, 103, 103},
    {"stosb", 5, 5, 5},
    {"stosw", 5, 5, 5},
    {"stosd", 5, 5, 5},
    {"movsb", 7, 7, 7},
    {"movsw", 7, 7, 7},
    {"movsd", 7, 7, 7},
    {"lodsb", 5, 5, 5},
    {"lodsd", 5, 5, 5},
    {"rep stosd", 4, 4, 4},
    {"rep stosb", 4, 4, 4},
    {"rep movsd", 3, 3, 3},
    {"rep movsb", 3, 3, 3},
    // The x87, for the callbacks that hand back a double.
    {"fld", 4, 3, 3},
    {"fild", 13, 13, 13},
    {"fst", 3, 8, 8},
    {"fstp", 3, 8, 8},
    {"fistp", 34, 34, 34},
    {"fldz", 4, 4, 4},
    {"fld1", 4, 4, 4},
    {"fxch", 4, 4, 4},
    {"fchs", 6, 6, 6},
    {"fabs", 3, 3, 3},
    {"fcom", 4, 4, 4},
    {"fcomp", 4, 4, 4},
    {"fcompp", 5, 5, 5},
    {"fucom", 4, 4, 4},
    {"fucomp", 4, 4, 4},
    {"fucompp", 5, 5, 5},
    {"ftst", 4, 4, 4},
    {"fnstsw", 3, 3, 3},
    {"fnstcw", 3, 3, 3},
    {"fldcw", 4, 4, 4},
    {"fadd", 10, 10, 10},
    {"faddp", 10, 10, 10},
    {"fsub", 10, 10, 10},
    {"fsubp", 10, 10, 10},
    {"fsubr", 10, 10, 10},
    {"fsubrp", 10, 10, 10},
    {"fmul", 16, 16, 16},
    {"fmulp", 16, 16, 16},
    {"fdiv", 73, 73, 73},
    {"fdivp", 73, 73, 73},
    {"fdivr", 73, 73, 73},
    {"fdivrp", 73, 73, 73},
    {"ffree", 3, 3, 3},
    {"wait", 3, 3, 3},
};

// By the operand's width: 8, 16 and 32 bits.
uint32_t BySize(unsigned bytes, uint32_t byte, uint32_t word, uint32_t dword)
{
    return bytes == 1 ? byte : bytes == 2 ? word : dword;
}

} // namespace

// Defined here so that the header needs no Capstone types. The destructor also has to stay in this
// file, because unique_ptr can only delete a complete type.
struct I486Clocks::Disassembler {
    csh Handle = 0;
};

I486Clocks::I486Clocks() : disassembler_(std::make_unique<Disassembler>())
{
    cs_open(CS_ARCH_X86, CS_MODE_32, &disassembler_->Handle);
    // Operand details are off by default in Capstone; without them insn->detail is null and Clocks
    // could not tell a load from a store.
    cs_option(disassembler_->Handle, CS_OPT_DETAIL, CS_OPT_ON);
}

I486Clocks::~I486Clocks() { cs_close(&disassembler_->Handle); }

// An address that Clocks has not priced yet gives false, the same answer as an instruction that is
// no conditional jump, so Clocks has to come first.
bool I486Clocks::IsConditionalJump(uint32_t address) const
{
    const auto found = seen_.find(address);
    return found != seen_.end() && found->second.ConditionalJump;
}

bool I486Clocks::Clocks(uint32_t address, const uint8_t* bytes, std::size_t size, uint32_t& clocks, std::string& error)
{
    // A hit ignores `bytes` and `size` altogether: the address alone identifies the instruction.
    if (const auto found = seen_.find(address); found != seen_.end()) {
        clocks = found->second.Clocks;
        return true;
    }
    cs_insn* insn = nullptr;
    // Decodes at most one instruction, however many bytes follow it. `address` matters to the
    // decoding because relative jump and call targets are computed from it.
    if (cs_disasm(disassembler_->Handle, bytes, size, address, 1, &insn) != 1) {
        error = "no instruction decodes at " + std::to_string(address);
        return false;
    }
    // A view into `insn`, not a copy, so cs_free has to wait until the last use of the mnemonic,
    // the error text included.
    const std::string_view mnemonic = insn->mnemonic;
    const cs_x86& x86 = insn->detail->x86;
    bool load = false;
    bool store = false;
    for (uint8_t i = 0; i < x86.op_count; ++i) {
        // Capstone lists the destination first. Thus "add [ebx], eax" has memory as operand 0 of 2
        // and is a store (3 clocks), while "add eax, [ebx]" is a load (2 clocks). "cmp [ebx], eax"
        // counts as a store too though it writes nothing, which is why that row's Store figure
        // equals its Load figure.
        if (x86.operands[i].type == X86_OP_MEM) (i == 0 && x86.op_count > 1 ? store : load) = true;
    }
    // A one-operand instruction that writes memory (inc, neg, pop...) reads
    // its only operand as the destination.
    if (x86.op_count == 1 && load && mnemonic != "push" && mnemonic != "call" && mnemonic != "jmp" &&
        mnemonic.substr(0, 1) != "f") {
        store = true;
        load = false;
    }
    // Operand 0 is the source in the one-operand multiplications and divisions, and the
    // destination in the longer forms of imul. With no operands the width falls back to 32 bits.
    const unsigned width = x86.op_count > 0 ? x86.operands[0].size : 4;
    Entry entry{0, false};
    // Capstone's jump group also holds the unconditional jmp, which has no second side and is
    // priced from the table.
    const bool jump = cs_insn_group(disassembler_->Handle, insn, CS_GRP_JUMP) && insn->id != X86_INS_JMP;
    if (jump) {
        entry = {1, true}; // not taken; a taken one adds JumpTakenExtra
    } else if (mnemonic.starts_with("set")) {
        entry.Clocks = store ? 3 : 4;
    } else if (mnemonic == "shl" || mnemonic == "shr" || mnemonic == "sar" || mnemonic == "sal" || mnemonic == "rol" ||
               mnemonic == "ror") {
        // A shift by an immediate other than 1 is the cheap register form: "shl eax, 4" takes 2
        // clocks, while "shl eax, 1" and "shl eax, cl" take 3. In memory all of them take 4.
        const bool byImmediate = x86.op_count == 2 && x86.operands[1].type == X86_OP_IMM && x86.operands[1].imm != 1;
        entry.Clocks = store ? 4 : byImmediate ? 2 : 3;
    } else if (mnemonic == "shld" || mnemonic == "shrd") {
        const bool byImmediate = x86.op_count == 3 && x86.operands[2].type == X86_OP_IMM;
        entry.Clocks = (byImmediate ? 2 : 3) + (store ? 1 : 0);
    } else if (mnemonic == "mul" || mnemonic == "imul") {
        entry.Clocks = BySize(width, 18, 26, 42);
    } else if (mnemonic == "div") {
        entry.Clocks = BySize(width, 16, 24, 40);
    } else if (mnemonic == "idiv") {
        entry.Clocks = BySize(width, 19, 27, 43);
    } else {
        const Timing* timing = nullptr;
        for (const Timing& candidate : Timings) {
            if (candidate.Mnemonic == mnemonic) timing = &candidate;
        }
        // Fails without storing an entry, so `clocks` is left as it was and the same address would
        // fail again.
        if (timing == nullptr) {
            error = "no i486 clock count for \"" + std::string(mnemonic) + " " + insn->op_str + "\"";
            cs_free(insn, 1);
            return false;
        }
        entry.Clocks = store ? timing->Store : load ? timing->Load : timing->Register;
    }
    cs_free(insn, 1);
    // Only a priced instruction is remembered, and IsConditionalJump reads its flag from here.
    seen_[address] = entry;
    clocks = entry.Clocks;
    return true;
}

} // namespace instruction_bench
