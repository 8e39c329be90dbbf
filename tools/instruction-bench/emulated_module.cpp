/*
 * Runs a gauge module, a 32-bit x86 PE image, inside the Unicorn emulator and prices each call
 * into it in i486 clocks and instructions. Start relocates and maps the image, runs the module
 * entry, the gauge's install and initialize routines, and then collects the callbacks and mouse
 * handlers that a caller can time. Every run goes through Call, which builds the stack frame,
 * emulates up to a return address in the host's pages and checks the result. Two hooks act
 * meanwhile: one charges each module instruction, the other answers service and wsprintfA calls at
 * small stubs. Both share the Emulator, whose Failure string carries a refusal from deep inside a
 * hook back to Call.
 */
#include "emulated_module.h"

#include <unicorn/unicorn.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "frame/record_layout.h"
#include "frame/service_slots.h"
#include "host/loader/pe/pe_load_steps.h"
#include "host/loader/stand_ins/wsprintf_format.h"
#include "host/module_host/element_walk.h"
#include "host/module_host/mouse_table_walk.h"
#include "host/module_host/service_answers.h"
#include "host/module_host/service_calls.h"
#include "host/module_host/text_buffer_layout.h"
#include "host/text/module_text.h"

namespace instruction_bench {
namespace {

using gaugehost::Slot;
using gaugehost::TextBufferBytes;
namespace offset = record_offset;

// The emulated address space: the module's image, and above it the host's
// own pages, which the module reaches only through the service table and its
// import of wsprintfA.
constexpr uint32_t PageSize = 0x1000;
// Load refuses an image that would reach this address, so the host's pages and the module cannot
// overlap.
constexpr uint32_t HostBase = 0x70000000;
constexpr uint32_t HostSize = 0x10000;
constexpr uint32_t ServiceTable = HostBase;
// Stubs lie 16 bytes apart and wsprintfA's stub follows 0x800 bytes later, which leaves room for
// 128 service slots. More slots would run into WsprintfStub.
constexpr uint32_t StubBase = HostBase + 0x1000;
constexpr uint32_t StubSpacing = 16;
constexpr uint32_t WsprintfStub = HostBase + 0x1800;
// Emulation ends on reaching this address, so no code has to be placed here. It lies beyond the
// range of the stub hook, which ends at WsprintfStub.
constexpr uint32_t ReturnAddress = HostBase + 0x1900;
constexpr uint32_t LoadedImageRecord = HostBase + 0x2000;
// Text buffers are laid out from here to the end of the host's pages, 0xD000 bytes for one gauge.
constexpr uint32_t TextBuffers = HostBase + 0x3000;
constexpr uint32_t StackBase = 0x7F000000;
// One page below the end of the mapped stack, so a routine that reads a little above its own frame
// still hits mapped memory.
constexpr uint32_t StackTop = StackBase + 0xF000;
constexpr uint32_t StackSize = 0x10000;
constexpr uint32_t MaxTextLength = 1024;
constexpr uint32_t MaxGaugeNameLength = 64;

// Argument words of each service the host offers; it pops them (stdcall).
std::optional<uint32_t> ArgumentWords(uint32_t slot)
{
    // An empty result means the host does not offer the slot, which differs from an offered
    // service with zero arguments.
    if (const OfferedService* service = FindOfferedService(slot)) return service->ArgCount;
    return std::nullopt;
}

// Unicorn maps whole 4 KB pages only. A size of 0x1234 becomes 0x2000, while 0x1000 stays as it
// is.
uint32_t AlignedToPage(uint32_t size) { return (size + PageSize - 1) / PageSize * PageSize; }

std::string HexWord(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// "uc_mem_read of 4 bytes at 0x70000004: Invalid memory read (UC_ERR_READ_UNMAPPED)"
std::string Refused(const std::string& call, uc_err status) { return call + ": " + uc_strerror(status); }
std::string OfBytesAt(const char* call, uint32_t count, uint32_t address)
{
    return std::string(call) + " of " + std::to_string(count) + " bytes at " + HexWord(address);
}

} // namespace

// Every call into Unicorn goes through a member below that checks its
// result. A refused call is recorded in Failure, naming the call, and stops
// the emulation; Failure holds it until EmulatedModule reports it.
struct EmulatedModule::Emulator final : gaugehost::ModuleMemory {
    // Null until uc_open succeeds. Fail and the destructor test it, because loading can fail
    // before there is an engine.
    uc_engine* Engine = nullptr;
    // Where the image is really mapped. PreferredBase is the address its header asks for, kept
    // only to translate addresses back for reports.
    uint32_t ImageBase = 0;
    uint32_t PreferredBase = 0;
    uint32_t ImageSize = 0;
    uint32_t Gauge = 0;
    I486Clocks Timing;
    CallCost Cost;
    // The last conditional jump executed. Whether it was taken is known only when the next module
    // instruction arrives, so it waits here until then.
    std::optional<std::pair<uint32_t, uint32_t>> PendingJump; // address, size
    std::string Failure;
    // Belongs to the caller and must outlive the tracing. Null turns tracing off.
    BranchCoverage* Branches = nullptr;
    // Values set for single ids. An id that is absent here reads as EveryVariable.
    std::map<uint32_t, double> Variables;
    double EveryVariable = 0.0;
    // The module's variable records by id, as it has passed them to the host.
    std::map<uint32_t, std::set<uint32_t>> Copies;
    uint32_t MouseTable = 0;
    // The element tree as the last InstallElementList found it.
    std::optional<std::vector<gaugehost::WalkedElement>> Elements;
    struct Buffer {
        uint32_t Address; // of its first guard byte
        uint32_t CharCount;
        std::string Place;
    };
    std::vector<Buffer> Buffers;

    // Returns false in every case, so that a check can be written as "ok || Fail(...)". Only the
    // first reason is kept, since later ones tend to follow from it. A refused stop is the one
    // thing appended to it.
    bool Fail(std::string why)
    {
        if (Failure.empty()) Failure = std::move(why);
        if (Engine == nullptr) return false;
        if (const uc_err status = uc_emu_stop(Engine); status != UC_ERR_OK) {
            Failure += "; " + Refused("uc_emu_stop", status);
        }
        return false;
    }
    // The reading interface that the shared walkers use. It hands the reason back in `error` and
    // leaves Failure alone; Bytes is the variant that records the failure and stops the emulation.
    bool Read(uint32_t address, void* bytes, uint32_t count, std::string& error) const override
    {
        const uc_err status = uc_mem_read(Engine, address, bytes, count);
        if (status == UC_ERR_OK) return true;
        error = Refused(OfBytesAt("uc_mem_read", count, address), status);
        return false;
    }
    bool Bytes(uint32_t address, void* bytes, uint32_t count)
    {
        std::string error;
        return Read(address, bytes, count, error) || Fail(std::move(error));
    }
    // Copies the four bytes as they lie, so the machine running the benchmark must be
    // little-endian like the emulated one.
    bool Word(uint32_t address, uint32_t& value) { return Bytes(address, &value, sizeof value); }
    bool Write(uint32_t address, const void* bytes, uint32_t count)
    {
        const uc_err status = uc_mem_write(Engine, address, bytes, count);
        return status == UC_ERR_OK || Fail(Refused(OfBytesAt("uc_mem_write", count, address), status));
    }
    bool WriteWord(uint32_t address, uint32_t value) { return Write(address, &value, sizeof value); }
    bool Register(int id, const char* name, uint32_t& value)
    {
        const uc_err status = uc_reg_read(Engine, id, &value);
        return status == UC_ERR_OK || Fail(Refused(std::string("uc_reg_read of ") + name, status));
    }
    bool SetRegister(int id, const char* name, uint32_t value)
    {
        const uc_err status = uc_reg_write(Engine, id, &value);
        return status == UC_ERR_OK || Fail(Refused(std::string("uc_reg_write of ") + name, status));
    }
    bool Map(uint32_t address, uint32_t size, uint32_t permissions)
    {
        const uc_err status = uc_mem_map(Engine, address, size, permissions);
        return status == UC_ERR_OK || Fail(Refused(OfBytesAt("uc_mem_map", size, address), status));
    }
    // Up to a terminator, or `limit` characters.
    bool Text(uint32_t address, uint32_t limit, std::string& text)
    {
        text.clear();
        // Reads byte by byte, so a text that ends just before an unmapped page is not read past
        // its terminator. Reaching the limit also counts as success and leaves the text cut off
        // there.
        for (char c = 0; text.size() < limit; text += c) {
            if (!Bytes(address + static_cast<uint32_t>(text.size()), &c, 1)) return false;
            if (c == 0) return true;
        }
        return true;
    }
    double ValueOf(uint32_t id) const
    {
        const auto found = Variables.find(id);
        return found == Variables.end() ? EveryVariable : found->second;
    }
    // Takes the id from the record itself each time, then writes the 8-byte double into its value
    // field. A module that changes a record's id therefore gets the value of the new id.
    bool StoreVar(uint32_t var)
    {
        uint32_t id = 0;
        if (!Word(var + offset::VarId, id)) return false;
        const double value = ValueOf(id);
        return Write(var + offset::VarValue, &value, sizeof value);
    }
    // What the host does before it calls back: a bound variable with an id
    // gets its value.
    bool RefreshBound(uint32_t var)
    {
        uint32_t id = 0;
        return Word(var + offset::VarId, id) && (id == 0 || StoreVar(var));
    }
    bool RefreshCopies()
    {
        for (const auto& copies : Copies)
            for (uint32_t var : copies.second)
                if (!StoreVar(var)) return false;
        return true;
    }
    bool WalkElements();
    bool InstallElementList();
    bool BuffersIntact(std::string& place);
    void Serve(uint32_t slot);
    void FormatLikeWsprintfA();
};

bool EmulatedModule::Emulator::WalkElements()
{
    // Collected in a local list and moved into Elements only when the whole walk succeeds, so a
    // failed walk does not leave half a tree behind.
    std::vector<gaugehost::WalkedElement> elements;
    std::string error;
    const auto keep = [&](const gaugehost::WalkedElement& element) {
        elements.push_back(element);
        return true;
    };
    if (!gaugehost::WalkElementTree(*this, Gauge, keep, error)) return Fail(std::move(error));
    Elements = std::move(elements);
    return true;
}

// As the panel host does: the root names the host's record, and each text
// element gets a buffer of its own.
bool EmulatedModule::Emulator::InstallElementList()
{
    // A second install starts over at the first buffer address, so the old list must go or
    // BuffersIntact would check stale ranges.
    Buffers.clear();
    // The first element walked is taken as the root. WalkElements must come first, since it fills
    // the Elements that the second half dereferences.
    if (!WalkElements() || !WriteWord(Elements->front().Address + offset::StaticLoadedImage, LoadedImageRecord)) {
        return false;
    }
    uint32_t next = TextBuffers;
    for (const gaugehost::WalkedElement& element : *Elements) {
        if (element.Kind != StringKind) continue;
        uint32_t charCount = 0;
        if (!Word(element.Address + offset::StringCharCount, charCount)) return false;
        // The count comes from the module. Testing it against MaxCharCount first keeps a huge
        // number out of the size calculation in the second test.
        if (charCount > gaugehost::MaxCharCount || next + TextBufferBytes(charCount) > HostBase + HostSize) {
            return Fail("the display at " + element.Place + " declares " + std::to_string(charCount) +
                        " characters, more than the host offers");
        }
        const std::vector<uint8_t> bytes = gaugehost::FreshTextBuffer(charCount);
        // The module gets a pointer TextStart bytes into the buffer, past the leading guard, while
        // Buffers keeps the address of the guard itself for the later check.
        if (!Write(next, bytes.data(), static_cast<uint32_t>(bytes.size())) ||
            !WriteWord(element.Address + offset::StringTextBuffer, next + gaugehost::TextStart)) {
            return false;
        }
        Buffers.push_back({next, charCount, element.Place});
        next += TextBufferBytes(charCount);
    }
    return true;
}

// False with `place` naming a buffer whose guards were written over.
bool EmulatedModule::Emulator::BuffersIntact(std::string& place)
{
    for (const Buffer& buffer : Buffers) {
        std::vector<uint8_t> bytes(TextBufferBytes(buffer.CharCount));
        // An unreadable buffer also returns false, but with Failure set and `place` left empty.
        // The caller has to look at Failure to tell this from a damaged guard.
        if (!Bytes(buffer.Address, bytes.data(), static_cast<uint32_t>(bytes.size()))) return false;
        if (!gaugehost::TextGuardsIntact(bytes)) {
            place = buffer.Place;
            return false;
        }
    }
    return true;
}

// Called from the hook before the stub's ret runs, so ESP still points at the return address and
// the first argument lies at ESP + 4. An early return follows a recorded failure that has already
// asked the emulation to stop.
void EmulatedModule::Emulator::Serve(uint32_t slot)
{
    uint32_t esp = 0;
    if (!Register(UC_X86_REG_ESP, "ESP", esp)) return;
    uint32_t first = 0;
    // A service without arguments has nothing of its own at ESP + 4, so that word is left unread.
    if (ArgumentWords(slot).value_or(0) > 0 && !Word(esp + 4, first)) return;
    switch (static_cast<Slot>(slot)) {
    case Slot::InstallElementList:
        if (!InstallElementList()) return;
        break;
    // Only the address is noted here. FindCallbacks walks the table after install and initialize
    // have finished, and a later registration replaces an earlier one.
    case Slot::RegisterMouseList: MouseTable = first; break;
    case Slot::InitializeVar:
    case Slot::LookupVar: {
        uint32_t id = 0;
        if (!Word(first + offset::VarId, id)) return;
        // Remembered so that SetVar and SetAllVars can write new values straight into the module's
        // record. The set keeps a record passed twice from being listed twice.
        Copies[id].insert(first);
        // Only a lookup delivers the value at once. A record that was just initialized gets its
        // value with the next lookup or variable change.
        if (static_cast<Slot>(slot) == Slot::LookupVar && !StoreVar(first)) return;
        break;
    }
    default: break; // the rest change nothing the module reads back
    }
    // The stub's ret leaves EAX alone, so the value set here is what the module sees as the
    // service's result.
    SetRegister(UC_X86_REG_EAX, "EAX", gaugehost::AnswerOf(static_cast<Slot>(slot)));
}

void EmulatedModule::Emulator::FormatLikeWsprintfA()
{
    uint32_t esp = 0, out = 0, formatAddress = 0;
    std::string format;
    // A cdecl frame: return address at ESP, output buffer at ESP + 4, format at ESP + 8, and the
    // variable arguments from ESP + 12 on.
    if (!Register(UC_X86_REG_ESP, "ESP", esp) || !Word(esp + 4, out) || !Word(esp + 8, formatAddress) ||
        !Text(formatAddress, MaxTextLength, format)) {
        return;
    }
    uint32_t next = esp + 12;
    // A word or text that cannot be read fails the call; what it gives the
    // formatter meanwhile is never written.
    const auto nextWord = [&] {
        // The pointer moves on even when the read fails, and the formatter then gets 0.
        uint32_t word = 0;
        Word(std::exchange(next, next + 4), word);
        return word;
    };
    const auto textAt = [&](uint32_t address) {
        std::string argument;
        Text(address, MaxTextLength, argument);
        return argument;
    };
    const std::optional<std::string> text =
        gaugehost::FormatLikeWsprintf(format.c_str(), {.NextWord = nextWord, .TextAt = textAt});
    // Checked before the text is used, because the formatter may have finished with zeros or
    // cut-off strings in place of arguments it could not read.
    if (!Failure.empty()) return;
    if (!text) {
        Fail("wsprintfA: unsupported format " + gaugehost::ModuleText(format));
        return;
    }
    // The terminator is written too, but EAX gets the length without it, as wsprintfA returns it.
    if (Write(out, text->c_str(), static_cast<uint32_t>(text->size() + 1))) {
        SetRegister(UC_X86_REG_EAX, "EAX", static_cast<uint32_t>(text->size()));
    }
}

namespace {

// Unicorn calls this before the instruction executes. It first settles the conditional jump before
// it, then prices the current instruction and, if that is a conditional jump, leaves it pending.
void OnModuleInstruction(uc_engine*, uint64_t address, uint32_t size, void* user)
{
    auto& emulator = *static_cast<EmulatedModule::Emulator*>(user);
    if (emulator.PendingJump) {
        const auto [jump, jumpSize] = *emulator.PendingJump;
        // The jump was not taken if execution goes on right behind it. For a 2-byte jump at
        // 0x20001000, the next address 0x20001002 means not taken, and any other means taken and
        // costs JumpTakenExtra more.
        const bool taken = address != jump + jumpSize;
        if (taken) emulator.Cost.Clocks += I486Clocks::JumpTakenExtra;
        if (emulator.Branches != nullptr) {
            BranchSides& sides = (*emulator.Branches)[jump];
            (taken ? sides.Taken : sides.NotTaken) = true;
        }
        emulator.PendingJump.reset();
    }
    uint8_t bytes[16] = {};
    const auto at = static_cast<uint32_t>(address);
    // An x86 instruction has at most 15 bytes, so the 16-byte buffer holds a whole one.
    if (!emulator.Bytes(at, bytes, std::min<uint32_t>(size, sizeof bytes))) return;
    uint32_t clocks = 0;
    std::string error;
    if (!emulator.Timing.Clocks(at, bytes, size, clocks, error)) {
        emulator.Fail(error);
        return;
    }
    ++emulator.Cost.Instructions;
    emulator.Cost.Clocks += clocks;
    // Stored after the pending jump was settled above, so two conditional jumps in a row are each
    // judged by their own successor.
    if (emulator.Timing.IsConditionalJump(at)) emulator.PendingJump = {{at, size}};
}

// Stubs lie outside the range of the module hook, so the host's work adds no clocks or
// instructions to the cost; only the module's own call instruction is charged.
void OnHostStub(uc_engine*, uint64_t address, uint32_t, void* user)
{
    auto& emulator = *static_cast<EmulatedModule::Emulator*>(user);
    if (address == WsprintfStub) return emulator.FormatLikeWsprintfA();
    // Address 0x70001020 is 0x20 past StubBase and so gives slot 2.
    const auto slot = static_cast<uint32_t>((address - StubBase) / StubSpacing);
    if (!ArgumentWords(slot)) {
        emulator.Fail("the module called service slot " + std::to_string(slot) + ", which the host does not offer");
        return;
    }
    emulator.Serve(slot);
}

} // namespace

EmulatedModule::EmulatedModule() : emulator_(std::make_unique<Emulator>()) {}

EmulatedModule::~EmulatedModule()
{
    // The engine is still null when loading failed before or at uc_open.
    if (emulator_->Engine == nullptr) return;
    if (const uc_err status = uc_close(emulator_->Engine); status != UC_ERR_OK) {
        std::fprintf(stderr, "instruction-bench: %s\n", Refused("uc_close", status).c_str());
    }
}

// Drops the values set for single ids as well, so a SetVar meant to stand out must come after this
// call. A refused write is not returned here; it stays in Failure and makes the next Call fail.
void EmulatedModule::SetAllVars(double value)
{
    emulator_->Variables.clear();
    emulator_->EveryVariable = value;
    emulator_->RefreshCopies();
}

void EmulatedModule::SetVar(uint32_t id, double value)
{
    // The value is kept even when no record with this id is known yet; a later LookupVar then
    // delivers it.
    emulator_->Variables[id] = value;
    const auto copies = emulator_->Copies.find(id);
    if (copies == emulator_->Copies.end()) return;
    for (uint32_t var : copies->second)
        if (!emulator_->StoreVar(var)) return;
}

void EmulatedModule::TraceBranches(BranchCoverage* coverage) { emulator_->Branches = coverage; }

uint32_t EmulatedModule::PreferredAddress(uint32_t address) const
{
    // With the image at 0x20000000 and a preferred base of 0x10000000, address 0x20001234 becomes
    // 0x10001234.
    return address - emulator_->ImageBase + emulator_->PreferredBase;
}

std::unique_ptr<EmulatedModule> EmulatedModule::Start(const std::string& path, std::string& error)
{
    std::unique_ptr<EmulatedModule> module(new EmulatedModule());
    if (!module->Load(path, error)) return nullptr;
    CallCost ignored;
    // The order matters: install may register the element list and mouse table that FindCallbacks
    // reads afterwards. FindCallbacks writes its own error, while a failed routine leaves its
    // reason in failure_.
    if (!module->CallRoutine(offset::GaugeOnInstall, {0}, ignored, "install") ||
        !module->CallRoutine(offset::GaugeOnInitialize, {}, ignored, "initialize") || !module->FindCallbacks(error)) {
        if (error.empty()) error = module->failure_;
        return nullptr;
    }
    return module;
}

bool EmulatedModule::Load(const std::string& path, std::string& error)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        error = "cannot open " + path;
        return false;
    }
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    const std::optional<gaugehost::pe::ImageLayout> layout =
        gaugehost::pe::ReadLayout(gaugehost::ByteView(file), error);
    if (!layout) return false;
    const gaugehost::PeHeaders& headers = layout->Headers;
    // Must be ruled out first, since the image is deliberately placed away from its preferred base
    // below.
    if ((headers.Characteristics & gaugehost::pe::file_header::RelocationsStripped) != 0) {
        error = "relocations were stripped, so the image cannot move from its preferred base";
        return false;
    }
    Emulator& emulator = *emulator_;
    // Away from the preferred base, so the relocations are exercised too.
    emulator.ImageBase = headers.ImageBase == 0x20000000 ? 0x30000000 : 0x20000000;
    emulator.PreferredBase = headers.ImageBase;
    emulator.ImageSize = AlignedToPage(headers.SizeOfImage);
    // An image at 0x20000000 has 0x50000000 bytes before the host's pages, one at 0x30000000 has
    // 0x40000000.
    if (emulator.ImageSize > HostBase - emulator.ImageBase) {
        error = "the image is too large for the benchmark's address space";
        return false;
    }
    // The image is completed in this local buffer before an engine exists, so a malformed file is
    // rejected without starting the emulator. Bytes that no section covers stay zero.
    std::vector<uint8_t> image(emulator.ImageSize);
    gaugehost::pe::CopySections(*layout, file, image);
    // The pointer carries an address of the emulated space, not of this process, and must not be
    // dereferenced here.
    const gaugehost::StandIn standIns[] = {
        {"USER32.dll", "wsprintfA", reinterpret_cast<const void*>(uintptr_t{WsprintfStub})}};
    std::vector<gaugehost::ImportName> imports;
    std::vector<gaugehost::pe::ExportEntry> exports;
    const auto& directories = layout->Directories;
    // The distance is taken modulo 2^32, so a preferred base above the new one works too:
    // 0x20000000 - 0x50000000 gives 0xD0000000, and adding that to an address moves it down.
    if (!gaugehost::pe::ApplyRelocations(image, directories[gaugehost::pe::directory::BaseRelocation],
                                         emulator.ImageBase - headers.ImageBase, error) ||
        !gaugehost::pe::BindImports(image, directories[gaugehost::pe::directory::Import], standIns, imports, error) ||
        !gaugehost::pe::ReadExports(gaugehost::ByteView(image), directories[gaugehost::pe::directory::Export], exports,
                                    error)) {
        return false;
    }
    for (const gaugehost::pe::SectionLayout& section : layout->Sections) {
        if ((section.Info.Characteristics & gaugehost::ExecutableSection) != 0) codeBytes_ += section.Info.VirtualSize;
    }
    const auto exported = [&](std::string_view name) -> uint32_t {
        for (const auto& entry : exports)
            if (entry.Name == name) return emulator.ImageBase + entry.Rva;
        // Zero can stand for a missing export because the image base is not zero.
        return 0;
    };
    const uint32_t linkage = exported("Linkage");
    const uint32_t importTable = exported("ImportTable");
    if (linkage == 0 || importTable == 0) {
        error = "the module does not export Linkage and ImportTable";
        return false;
    }

    if (const uc_err status = uc_open(UC_ARCH_X86, UC_MODE_32, &emulator.Engine); status != UC_ERR_OK) {
        emulator.Engine = nullptr;
        error = "cannot start the x86 emulator: " + Refused("uc_open", status);
        return false;
    }
    // The module finds its services through this pointer, so it has to be in place before the
    // entry runs. It must also be written after SetUpHost, which maps the image.
    if (!SetUpHost(image) || !emulator.WriteWord(importTable + offset::ImportServices, ServiceTable)) {
        error = std::exchange(emulator.Failure, {});
        return false;
    }
    CallCost ignored;
    // The DllMain arguments: module handle, 1 for DLL_PROCESS_ATTACH, and no reserved pointer. The
    // value it returns is not examined.
    if (!Call(emulator.ImageBase + headers.EntryPointRva, {emulator.ImageBase, 1, 0}, ignored, "the module entry")) {
        error = failure_;
        return false;
    }
    uint32_t nameAddress = 0;
    // Read only after the entry has run. A zero first word means an empty list, and the name is
    // then skipped and the case reported below.
    if (!emulator.Word(linkage + offset::LinkageGaugeList, gauge_) ||
        (gauge_ != 0 && (!emulator.Word(gauge_ + offset::GaugeName, nameAddress) ||
                         !emulator.Text(nameAddress, MaxGaugeNameLength, gaugeName_)))) {
        error = "reading the module's first gauge: " + std::exchange(emulator.Failure, {});
        return false;
    }
    if (gauge_ == 0) {
        error = "the module's Linkage lists no gauge";
        return false;
    }
    // WalkElements starts from this address, so it has to be set before the install routine asks
    // for the element list.
    emulator.Gauge = gauge_;
    return true;
}

// The image, the host's pages and the stack mapped; the service table's
// stubs, the host's record and the hooks in place.
bool EmulatedModule::SetUpHost(const std::vector<uint8_t>& image)
{
    Emulator& emulator = *emulator_;
    uc_engine* engine = emulator.Engine;
    // The image is mapped with full access, so the protections declared by its sections are not
    // enforced.
    if (!emulator.Map(emulator.ImageBase, emulator.ImageSize, UC_PROT_ALL) ||
        !emulator.Write(emulator.ImageBase, image.data(), static_cast<uint32_t>(image.size())) ||
        !emulator.Map(HostBase, HostSize, UC_PROT_ALL) ||
        !emulator.Map(StackBase, StackSize, UC_PROT_READ | UC_PROT_WRITE) ||
        !emulator.Write(LoadedImageRecord, gaugehost::LoadedImageRecordWords,
                        sizeof gaugehost::LoadedImageRecordWords)) {
        return false;
    }
    for (uint32_t slot = 0; slot < HostServiceSlotCount; ++slot) {
        const uint32_t stub = StubBase + slot * StubSpacing;
        // ret with the service's argument bytes; a slot the host does not
        // offer stops in the hook before its ud2 runs.
        const uint32_t popped = 4 * ArgumentWords(slot).value_or(0);
        // Opcode C2 takes the byte count as 16 bits, low byte first: two arguments give C2 08 00.
        // The count fills only the low byte, which is enough for 63 argument words. 0F 0B is ud2.
        const uint8_t code[] = {0xC2, static_cast<uint8_t>(popped), 0x00, 0x0F, 0x0B};
        if (!emulator.WriteWord(ServiceTable + 4 * slot, stub) || !emulator.Write(stub, code, sizeof code))
            return false;
    }
    const uint8_t ret = 0xC3; // wsprintfA is cdecl: the caller pops
    if (!emulator.Write(WsprintfStub, &ret, 1)) return false;
    uc_hook hook{};
    if (const uc_err status = uc_hook_add(engine, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(OnModuleInstruction),
                                          &emulator, emulator.ImageBase, emulator.ImageBase + emulator.ImageSize - 1);
        status != UC_ERR_OK) {
        return emulator.Fail(Refused("uc_hook_add of the module's instructions", status));
    }
    // Unicorn's hook ranges include their end address, so this one covers the wsprintfA stub as
    // well.
    if (const uc_err status = uc_hook_add(engine, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(OnHostStub), &emulator,
                                          StubBase, WsprintfStub);
        status != UC_ERR_OK) {
        return emulator.Fail(Refused("uc_hook_add of the host's stubs", status));
    }
    return true;
}

// The callbacks of the elements the install routine installed, and the
// handlers of the mouse table it registered.
bool EmulatedModule::FindCallbacks(std::string& error)
{
    Emulator& emulator = *emulator_;
    // Noted before the walk below fills Elements, since afterwards the two cases could no longer
    // be told apart.
    const bool installed = emulator.Elements.has_value();
    // A gauge that installed no element list may still have texts, which
    // would then have no buffers.
    if (!installed && !emulator.WalkElements()) {
        error = std::exchange(emulator.Failure, {});
        return false;
    }
    for (const gaugehost::WalkedElement& element : *emulator.Elements) {
        uint32_t callback = 0;
        if (element.Kind == StringKind) {
            // A failed read only leaves the loop. Failure holds the reason and is examined once,
            // after the mouse table.
            if (!emulator.Word(element.Address + offset::StringTextCallback, callback)) break;
            if (callback != 0) texts_.push_back({element.Place, element.Address, callback});
        } else if (element.Kind == IconKind) {
            if (!emulator.Word(element.Address + offset::IconValueCallback, callback)) break;
            if (callback != 0) icons_.push_back({element.Place, element.Address, callback});
        }
    }
    // Returning false ends the walk. In that case the reason is already in Failure and walkError
    // may be empty, so only a non-empty walkError is recorded below.
    const auto keepHandler = [&](const gaugehost::WalkedMouseRecord& record) {
        uint32_t handler = 0;
        if (!emulator.Word(record.Address + offset::MouseClickHandler, handler)) return false;
        if (record.Kind == MouseChild && handler != 0) handlers_.push_back({record.Number, handler});
        return true;
    };
    std::string walkError;
    // A gauge that registered no mouse table simply gets no handlers.
    if (emulator.Failure.empty() && emulator.MouseTable != 0 &&
        !gaugehost::WalkMouseTable(emulator, emulator.MouseTable, keepHandler, walkError) && !walkError.empty()) {
        emulator.Fail(std::move(walkError));
    }
    if (!emulator.Failure.empty()) {
        error = "finding the gauge's callbacks: " + std::exchange(emulator.Failure, {});
        return false;
    }
    // Icon callbacks need no buffer, so a gauge with only icons passes without installing its
    // list. One with text callbacks would write through pointers the host has not set.
    if (!installed && !texts_.empty()) {
        error = "the install routine did not install the element list";
        return false;
    }
    return true;
}

// The gauge routine whose pointer lies at `routineOffset` in its header.
bool EmulatedModule::CallRoutine(uint32_t routineOffset, const std::vector<uint32_t>& args, CallCost& cost,
                                 const std::string& what)
{
    uint32_t routine = 0;
    // The result needs no check here: a refused read leaves Failure set, and Call returns on that
    // before it uses the routine address.
    emulator_->Word(gauge_ + routineOffset, routine);
    return Call(routine, args, cost, what);
}

// Runs one stdcall routine until it returns, then checks where it stopped, its stack and the text
// buffers' guards. On failure the reason goes to failure_, and `cost` may hold the partial count
// up to the stop.
bool EmulatedModule::Call(uint32_t routine, const std::vector<uint32_t>& args, CallCost& cost, const std::string& what)
{
    Emulator& emulator = *emulator_;
    cost = {};
    // A call into Unicorn refused since the last call, while setting
    // variables, fails this one before it starts.
    if (!emulator.Failure.empty()) {
        failure_ = "before " + what + ": " + std::exchange(emulator.Failure, {});
        return false;
    }
    // What Unicorn refuses from here on is in Failure, and stops the call
    // before it starts or as it runs.
    uint32_t esp = StackTop;
    // Pushed last to first. With two arguments the second lands at 0x7F00EFFC, the first at
    // 0x7F00EFF8 and the return address at 0x7F00EFF4; a ret 8 then brings ESP back to StackTop.
    for (auto arg = args.rbegin(); arg != args.rend(); ++arg) {
        esp -= 4;
        emulator.WriteWord(esp, *arg);
    }
    esp -= 4;
    emulator.WriteWord(esp, ReturnAddress);
    emulator.SetRegister(UC_X86_REG_ESP, "ESP", esp);
    emulator.Cost = {};
    // A run that was stopped right after a conditional jump leaves one pending, which would
    // otherwise be charged to this call's first instruction.
    emulator.PendingJump.reset();
    std::string failure;
    if (emulator.Failure.empty()) {
        // The two zeros set no limit on time or instruction count, so the run lasts until
        // ReturnAddress, a stop from Fail or an emulation error.
        const uc_err status = uc_emu_start(emulator.Engine, routine, ReturnAddress, 0, 0);
        cost = emulator.Cost;
        if (status != UC_ERR_OK) emulator.Fail(Refused("uc_emu_start", status));
    }
    // The host takes a returned double off the x87 stack, as every caller must.
    emulator.SetRegister(UC_X86_REG_FPSW, "FPSW", 0);
    // Two tag bits for each of the eight registers, all set, mark the whole x87 stack empty.
    // Without this, values left by successive calls would pile up and overflow it.
    emulator.SetRegister(UC_X86_REG_FPTAG, "FPTAG", 0xFFFF);
    uint32_t eip = 0, espAfter = 0;
    emulator.Register(UC_X86_REG_EIP, "EIP", eip);
    emulator.Register(UC_X86_REG_ESP, "ESP", espAfter);
    // A run stopped early can still end with UC_ERR_OK, so reaching ReturnAddress is tested
    // separately.
    if (emulator.Failure.empty() && eip != ReturnAddress) emulator.Fail("stopped before returning");
    // A routine that does not pop its arguments leaves ESP lower, by 8 bytes for two of them.
    if (emulator.Failure.empty() && espAfter != StackTop) {
        emulator.Fail("returned with the stack unbalanced (not stdcall?)");
    }
    std::string place;
    // Failure is tested again because BuffersIntact also returns false when a buffer cannot be
    // read, and that reason is then already recorded.
    if (emulator.Failure.empty() && !emulator.BuffersIntact(place) && emulator.Failure.empty()) {
        emulator.Fail("wrote outside the text buffer of " + place);
    }
    if (emulator.Failure.empty()) return true;
    // Taking the text out of Failure empties it, so the next call can start. The address shown is
    // the one in the relocated image.
    failure_ = what + ": " + std::exchange(emulator.Failure, {}) + " (at " + HexWord(eip) + ")";
    return false;
}

bool EmulatedModule::Update(CallCost& cost) { return CallRoutine(offset::GaugeOnUpdate, {}, cost, "update"); }

bool EmulatedModule::Text(const TextElement& text, double hostValue, CallCost& cost)
{
    // The host refreshes the element's bound variables before it calls back.
    for (uint32_t i = 0; i < offset::StringBoundVarCount; ++i)
        if (!emulator_->RefreshBound(text.Address + offset::StringBoundVars + i * offset::VarSize)) break;
    // A double argument takes two stack words, low half first: 1.0 is passed as 0 and 0x3FF00000.
    uint32_t words[2];
    std::memcpy(words, &hostValue, sizeof words);
    return Call(text.Callback, {words[0], words[1]}, cost, "text callback of " + text.Place);
}

bool EmulatedModule::Icon(const IconCallback& icon, CallCost& cost)
{
    // The callback receives the address of the bound variable record, not its value, so the record
    // must be refreshed before the call. A refused refresh is caught at the start of Call.
    const uint32_t var = icon.Address + offset::IconBoundVar;
    emulator_->RefreshBound(var);
    return Call(icon.Callback, {var}, cost, "icon callback of " + icon.Place);
}

bool EmulatedModule::Click(const MouseHandler& handler, CallCost& cost)
{
    // The handler takes two argument words, both passed as zero here.
    return Call(handler.Handler, {0, 0}, cost, "handler of mouse record " + std::to_string(handler.Record));
}

} // namespace instruction_bench
