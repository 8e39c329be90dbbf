// The guard around every call into module code, on this host's own terms
// (signals on Linux, vectored exceptions on Windows): each kind of fault a
// module's code can raise becomes a failed call with a message, the host's
// x87 control word survives it, and the next call runs as usual.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "host/guard/module_fault.h"
#include "host/guard/x87_state.h"

namespace gaugehost {
namespace {

// An address the compiler cannot see through, in the page no program maps.
int* volatile nowhere = reinterpret_cast<int*>(uintptr_t{16});

TEST(ModuleFaultGuard, EachKindOfFaultFailsOnlyItsCall)
{
    const struct {
        const char* Kind;
        std::function<void()> Code;
    } faults[] = {
        {"access violation", [] { *nowhere = 1; }},
        {"illegal instruction", [] { asm volatile("ud2"); }},
        {"divide error",
         [] {
             asm volatile("xorl %%ecx, %%ecx\n\tmovl $1, %%eax\n\tcdq\n\tidivl %%ecx" ::: "eax", "ecx", "edx");
         }},
        // A module may leave the x87 register stack full when it faults.
        {"fault with values on the x87 stack",
         [] {
             asm volatile("fld1\n\tfld1\n\tfld1" ::: "st", "st(1)", "st(2)");
             *nowhere = 1;
         }},
    };
    // Round to 53 bits, as Windows starts a program: not the x87's default.
    const uint16_t hostWord = 0x027F;
    const uint16_t before = X87ControlWord();
    ResetX87(hostWord);
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.Kind);
        std::string failure;
        EXPECT_FALSE(CallIntoModule(fault.Code, failure));
        EXPECT_NE(failure.find("module faulted"), std::string::npos) << failure;
        EXPECT_EQ(X87ControlWord(), hostWord);
        bool ran = false;
        EXPECT_TRUE(CallIntoModule([&] { ran = true; }, failure)) << failure;
        EXPECT_TRUE(ran);
        // The register stack is empty again: its top is back at 0.
        uint16_t status = 0;
        asm volatile("fnstsw %0" : "=m"(status));
        EXPECT_EQ((status >> 11) & 7, 0);
    }
    ResetX87(before);
}

} // namespace
} // namespace gaugehost
