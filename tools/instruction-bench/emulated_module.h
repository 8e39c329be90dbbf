// A built gauge module mapped into an emulated 486, with the panel host's
// services and the system's wsprintfA as stand-ins outside its image. Every
// call into the module counts the instructions executed inside the image,
// and their clocks; what the stand-ins do costs nothing.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "i486_clocks.h"

namespace instruction_bench {

struct CallCost {
    uint64_t Instructions = 0;
    uint64_t Clocks = 0;
};

struct TextElement {
    std::string Place; // in the element tree: "child 13"
    uint32_t Address;  // of the StringElement
    uint32_t Callback;
};

struct IconCallback {
    std::string Place;
    uint32_t Address; // of the IconElement
    uint32_t Callback;
};

// Which ways a conditional jump went, by its address in the emulated image.
struct BranchSides {
    bool Taken = false;
    bool NotTaken = false;
};
using BranchCoverage = std::map<uint32_t, BranchSides>;

struct MouseHandler {
    int Record; // 1-based, in the mouse table
    uint32_t Handler;
};

class EmulatedModule {
public:
    ~EmulatedModule();
    EmulatedModule(const EmulatedModule&) = delete;
    EmulatedModule& operator=(const EmulatedModule&) = delete;

    // Loads the file, binds its imports to the stand-ins and runs its entry,
    // then installs and initializes its first gauge. Null with `error` for a
    // file this cannot run.
    static std::unique_ptr<EmulatedModule> Start(const std::string& path, std::string& error);

    const std::string& GaugeName() const { return gaugeName_; }
    // Bytes of code: the executable sections' virtual sizes.
    uint32_t CodeBytes() const { return codeBytes_; }
    const std::vector<TextElement>& Texts() const { return texts_; }
    const std::vector<IconCallback>& Icons() const { return icons_; }
    const std::vector<MouseHandler>& Handlers() const { return handlers_; }

    // What LookupVar and the host's refresh of bound variables give: every
    // variable `value`, except those set one by one since. The module's own
    // copies of the variables it has looked up or initialized so far take the
    // value too, as if refreshed just now: a step that reads a variable as
    // last refreshed sees the value it is measured with.
    void SetAllVars(double value);
    void SetVar(uint32_t id, double value);

    // Records, into `coverage` until called again with null, which way each
    // conditional jump inside the image went.
    void TraceBranches(BranchCoverage* coverage);
    // An address in the emulated image as the module's own disassembly shows
    // it, at its preferred base.
    uint32_t PreferredAddress(uint32_t address) const;

    // Each returns false with Failure() set when the module faulted, wrote
    // outside a text buffer, or the emulator refused a call of the host's
    // (then named), there or in SetAllVars or SetVar since the last call.
    bool Update(CallCost& cost);
    bool Text(const TextElement& text, double hostValue, CallCost& cost);
    bool Icon(const IconCallback& icon, CallCost& cost);
    bool Click(const MouseHandler& handler, CallCost& cost);
    const std::string& Failure() const { return failure_; }

    // The emulator and the host's state; public only to its hooks.
    struct Emulator;

private:
    EmulatedModule();
    bool Call(uint32_t routine, const std::vector<uint32_t>& args, CallCost& cost, const std::string& what);
    bool CallRoutine(uint32_t routineOffset, const std::vector<uint32_t>& args, CallCost& cost,
                     const std::string& what);
    bool Load(const std::string& path, std::string& error);
    bool SetUpHost(const std::vector<uint8_t>& image);
    bool FindCallbacks(std::string& error);

    std::unique_ptr<Emulator> emulator_;
    std::string gaugeName_;
    uint32_t gauge_ = 0;
    uint32_t codeBytes_ = 0;
    std::vector<TextElement> texts_;
    std::vector<IconCallback> icons_;
    std::vector<MouseHandler> handlers_;
    std::string failure_;
};

} // namespace instruction_bench
