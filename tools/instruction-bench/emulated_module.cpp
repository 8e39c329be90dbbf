#include "emulated_module.h"

#include <unicorn/unicorn.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "frame/service_slots.h"
#include "host/loader/pe/pe_load_steps.h"
#include "host/loader/stand_ins/wsprintf_format.h"
#include "host/module_host/service_calls.h"
#include "record_offsets.h"

namespace instruction_bench {
namespace {

using gaugehost::Slot;

// The emulated address space: the module's image, and above it the host's
// own pages, which the module reaches only through the service table and its
// import of wsprintfA.
constexpr uint32_t PageSize = 0x1000;
constexpr uint32_t HostBase = 0x70000000;
constexpr uint32_t HostSize = 0x10000;
constexpr uint32_t ServiceTable = HostBase;
constexpr uint32_t StubBase = HostBase + 0x1000;
constexpr uint32_t StubSpacing = 16;
constexpr uint32_t WsprintfStub = HostBase + 0x1800;
constexpr uint32_t ReturnAddress = HostBase + 0x1900;
constexpr uint32_t LoadedImageRecord = HostBase + 0x2000;
constexpr uint32_t TextBuffers = HostBase + 0x3000;
constexpr uint32_t TextBufferSpacing = 0x100;
constexpr uint32_t GuardBytes = 16;
constexpr uint8_t GuardByte = 0xA5;
constexpr uint32_t StackBase = 0x7F000000;
constexpr uint32_t StackTop = StackBase + 0xF000;
constexpr uint32_t StackSize = 0x10000;
constexpr uint32_t MaxListLength = 256;
constexpr uint32_t MaxMouseRecords = 1024;

// Argument words of each service the host offers; it pops them (stdcall).
std::optional<uint32_t> ArgumentWords(uint32_t slot)
{
    if (const OfferedService* service = FindOfferedService(slot)) return service->ArgCount;
    return std::nullopt;
}

uint32_t AlignedToPage(uint32_t size) { return (size + PageSize - 1) / PageSize * PageSize; }

} // namespace

struct EmulatedModule::Emulator {
    uc_engine* Engine = nullptr;
    uint32_t ImageBase = 0;
    uint32_t PreferredBase = 0;
    uint32_t ImageSize = 0;
    I486Clocks Timing;
    CallCost Cost;
    std::optional<std::pair<uint32_t, uint32_t>> PendingJump; // address, size
    std::string Failure;
    BranchCoverage* Branches = nullptr;
    std::map<uint32_t, double> Variables;
    double EveryVariable = 0.0;
    // The module's variable records by id, as it has passed them to the host.
    std::map<uint32_t, std::set<uint32_t>> Copies;
    uint32_t MouseTable = 0;
    struct Buffer {
        uint32_t Address;
        uint32_t CharCount;
    };
    std::vector<Buffer> Buffers;

    uint32_t Read32(uint32_t address) const
    {
        uint32_t value = 0;
        uc_mem_read(Engine, address, &value, sizeof value);
        return value;
    }
    void Write32(uint32_t address, uint32_t value) { uc_mem_write(Engine, address, &value, sizeof value); }
    std::string ReadText(uint32_t address, uint32_t limit) const
    {
        std::string text;
        for (char c = 0; text.size() < limit && uc_mem_read(Engine, address + text.size(), &c, 1) == UC_ERR_OK && c;)
            text += c;
        return text;
    }
    uint32_t Register(int id) const
    {
        uint32_t value = 0;
        uc_reg_read(Engine, id, &value);
        return value;
    }
    void Fail(std::string why)
    {
        if (Failure.empty()) Failure = std::move(why);
        uc_emu_stop(Engine);
    }
    double ValueOf(uint32_t id) const
    {
        const auto found = Variables.find(id);
        return found == Variables.end() ? EveryVariable : found->second;
    }
    void StoreVar(uint32_t var)
    {
        const double value = ValueOf(Read32(var + offset::VarId));
        uc_mem_write(Engine, var + offset::VarValue, &value, sizeof value);
    }
    void RefreshCopies()
    {
        for (const auto& copies : Copies)
            for (uint32_t var : copies.second)
                StoreVar(var);
    }
    void InstallBuffers(uint32_t root);
    void Serve(uint32_t slot);
    void FormatLikeWsprintfA();
};

void EmulatedModule::Emulator::InstallBuffers(uint32_t root)
{
    Buffers.clear();
    Write32(root + offset::StaticLoadedImage, LoadedImageRecord);
    const uint32_t children = Read32(root + offset::ElementChildren);
    for (uint32_t i = 0; children != 0 && i < MaxListLength; ++i) {
        const uint32_t element = Read32(children + 4 * i);
        if (element == 0) break;
        if (Read32(element + offset::ElementKind) != offset::StringKind) continue;
        const uint32_t charCount = Read32(element + offset::StringCharCount);
        if (charCount + 1 + 2 * GuardBytes > TextBufferSpacing) {
            Fail("a display declares " + std::to_string(charCount) + " characters, more than the host offers");
            return;
        }
        const auto address = static_cast<uint32_t>(TextBuffers + Buffers.size() * TextBufferSpacing);
        std::array<uint8_t, TextBufferSpacing> bytes{};
        bytes.fill(GuardByte);
        std::fill_n(bytes.begin() + GuardBytes, charCount + 1, 0);
        uc_mem_write(Engine, address, bytes.data(), bytes.size());
        Buffers.push_back({address + GuardBytes, charCount});
        Write32(element + offset::StringTextBuffer, address + GuardBytes);
    }
}

void EmulatedModule::Emulator::Serve(uint32_t slot)
{
    const uint32_t esp = Register(UC_X86_REG_ESP);
    const auto arg = [&](uint32_t index) { return Read32(esp + 4 + 4 * index); };
    switch (static_cast<Slot>(slot)) {
    case Slot::InstallElementList: InstallBuffers(arg(0)); break;
    case Slot::RegisterMouseList: MouseTable = arg(0); break;
    case Slot::InitializeVar: Copies[Read32(arg(0) + offset::VarId)].insert(arg(0)); break;
    case Slot::LookupVar:
        Copies[Read32(arg(0) + offset::VarId)].insert(arg(0));
        StoreVar(arg(0));
        break;
    case Slot::QueryElementList: uc_reg_write(Engine, UC_X86_REG_EAX, &slot); break;
    default: break; // the rest change nothing the module reads back
    }
}

void EmulatedModule::Emulator::FormatLikeWsprintfA()
{
    const uint32_t esp = Register(UC_X86_REG_ESP);
    const uint32_t out = Read32(esp + 4);
    const std::string format = ReadText(Read32(esp + 8), 1024);
    uint32_t next = esp + 12;
    const std::optional<std::string> text = gaugehost::FormatLikeWsprintf(
        format.c_str(), {.NextWord = [&] { return Read32(std::exchange(next, next + 4)); },
                         .TextAt = [&](uint32_t address) { return ReadText(address, 1024); }});
    if (!text) return Fail("wsprintfA: unsupported format \"" + format + "\"");
    uc_mem_write(Engine, out, text->c_str(), text->size() + 1);
    const auto length = static_cast<uint32_t>(text->size());
    uc_reg_write(Engine, UC_X86_REG_EAX, &length);
}

namespace {

void OnModuleInstruction(uc_engine* engine, uint64_t address, uint32_t size, void* user)
{
    auto& emulator = *static_cast<EmulatedModule::Emulator*>(user);
    if (emulator.PendingJump) {
        const auto [jump, jumpSize] = *emulator.PendingJump;
        const bool taken = address != jump + jumpSize;
        if (taken) emulator.Cost.Clocks += I486Clocks::JumpTakenExtra;
        if (emulator.Branches != nullptr) {
            BranchSides& sides = (*emulator.Branches)[jump];
            (taken ? sides.Taken : sides.NotTaken) = true;
        }
        emulator.PendingJump.reset();
    }
    uint8_t bytes[16] = {};
    uc_mem_read(engine, address, bytes, std::min<uint32_t>(size, sizeof bytes));
    uint32_t clocks = 0;
    std::string error;
    const auto at = static_cast<uint32_t>(address);
    if (!emulator.Timing.Clocks(at, bytes, size, clocks, error)) return emulator.Fail(error);
    ++emulator.Cost.Instructions;
    emulator.Cost.Clocks += clocks;
    if (emulator.Timing.IsConditionalJump(at)) emulator.PendingJump = {{at, size}};
}

void OnHostStub(uc_engine*, uint64_t address, uint32_t, void* user)
{
    auto& emulator = *static_cast<EmulatedModule::Emulator*>(user);
    if (address == WsprintfStub) return emulator.FormatLikeWsprintfA();
    const auto slot = static_cast<uint32_t>((address - StubBase) / StubSpacing);
    if (!ArgumentWords(slot))
        return emulator.Fail("the module called service slot " + std::to_string(slot) +
                             ", which the host does not offer");
    emulator.Serve(slot);
}

} // namespace

EmulatedModule::EmulatedModule() : emulator_(std::make_unique<Emulator>()) {}

EmulatedModule::~EmulatedModule()
{
    if (emulator_->Engine != nullptr) uc_close(emulator_->Engine);
}

void EmulatedModule::SetAllVars(double value)
{
    emulator_->Variables.clear();
    emulator_->EveryVariable = value;
    emulator_->RefreshCopies();
}

void EmulatedModule::SetVar(uint32_t id, double value)
{
    emulator_->Variables[id] = value;
    const auto copies = emulator_->Copies.find(id);
    if (copies == emulator_->Copies.end()) return;
    for (uint32_t var : copies->second)
        emulator_->StoreVar(var);
}

void EmulatedModule::TraceBranches(BranchCoverage* coverage) { emulator_->Branches = coverage; }

uint32_t EmulatedModule::PreferredAddress(uint32_t address) const
{
    return address - emulator_->ImageBase + emulator_->PreferredBase;
}

std::unique_ptr<EmulatedModule> EmulatedModule::Start(const std::string& path, std::string& error)
{
    std::unique_ptr<EmulatedModule> module(new EmulatedModule());
    if (!module->Load(path, error)) return nullptr;
    CallCost ignored;
    const uint32_t gauge = module->gauge_;
    if (!module->Call(module->emulator_->Read32(gauge + offset::GaugeOnInstall), {0}, ignored, "install") ||
        !module->Call(module->emulator_->Read32(gauge + offset::GaugeOnInitialize), {}, ignored, "initialize") ||
        !module->FindCallbacks(error)) {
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
    if ((headers.Characteristics & gaugehost::pe::file_header::RelocationsStripped) != 0) {
        error = "relocations were stripped, so the image cannot move from its preferred base";
        return false;
    }
    Emulator& emulator = *emulator_;
    // Away from the preferred base, so the relocations are exercised too.
    emulator.ImageBase = headers.ImageBase == 0x20000000 ? 0x30000000 : 0x20000000;
    emulator.PreferredBase = headers.ImageBase;
    emulator.ImageSize = AlignedToPage(headers.SizeOfImage);
    if (emulator.ImageSize > HostBase - emulator.ImageBase) {
        error = "the image is too large for the benchmark's address space";
        return false;
    }
    std::vector<uint8_t> image(emulator.ImageSize);
    gaugehost::pe::CopySections(*layout, file, image);
    const gaugehost::StandIn standIns[] = {
        {"USER32.dll", "wsprintfA", reinterpret_cast<const void*>(uintptr_t{WsprintfStub})}};
    std::vector<gaugehost::ImportName> imports;
    std::vector<gaugehost::pe::ExportEntry> exports;
    const auto& directories = layout->Directories;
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
        return 0;
    };
    const uint32_t linkage = exported("Linkage");
    const uint32_t importTable = exported("ImportTable");
    if (linkage == 0 || importTable == 0) {
        error = "the module does not export Linkage and ImportTable";
        return false;
    }

    if (uc_open(UC_ARCH_X86, UC_MODE_32, &emulator.Engine) != UC_ERR_OK) {
        error = "cannot start the x86 emulator";
        return false;
    }
    uc_engine* engine = emulator.Engine;
    uc_mem_map(engine, emulator.ImageBase, emulator.ImageSize, UC_PROT_ALL);
    uc_mem_write(engine, emulator.ImageBase, image.data(), image.size());
    uc_mem_map(engine, HostBase, HostSize, UC_PROT_ALL);
    uc_mem_map(engine, StackBase, StackSize, UC_PROT_READ | UC_PROT_WRITE);
    for (uint32_t slot = 0; slot < HostServiceSlotCount; ++slot) {
        const uint32_t stub = StubBase + slot * StubSpacing;
        emulator.Write32(ServiceTable + 4 * slot, stub);
        // ret with the service's argument bytes; a slot the host does not
        // offer stops in the hook before its ud2 runs.
        const uint32_t popped = 4 * ArgumentWords(slot).value_or(0);
        const uint8_t code[] = {0xC2, static_cast<uint8_t>(popped), 0x00, 0x0F, 0x0B};
        uc_mem_write(engine, stub, code, sizeof code);
    }
    const uint8_t ret = 0xC3; // wsprintfA is cdecl: the caller pops
    uc_mem_write(engine, WsprintfStub, &ret, 1);
    uc_hook hook{};
    uc_hook_add(engine, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(OnModuleInstruction), &emulator,
                emulator.ImageBase, emulator.ImageBase + emulator.ImageSize - 1);
    uc_hook_add(engine, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(OnHostStub), &emulator, StubBase, WsprintfStub);

    emulator.Write32(importTable + offset::ImportServices, ServiceTable);
    CallCost ignored;
    if (!Call(emulator.ImageBase + headers.EntryPointRva, {emulator.ImageBase, 1, 0}, ignored, "the module entry")) {
        error = failure_;
        return false;
    }
    gauge_ = emulator.Read32(linkage + offset::LinkageFirstGauge);
    gaugeName_ = emulator.ReadText(emulator.Read32(gauge_ + 4), 64);
    if (gauge_ == 0) {
        error = "the module's Linkage lists no gauge";
        return false;
    }
    return true;
}

bool EmulatedModule::FindCallbacks(std::string& error)
{
    const Emulator& emulator = *emulator_;
    const uint32_t root = emulator.Read32(emulator.Read32(gauge_ + offset::GaugeElementList));
    const uint32_t children = emulator.Read32(root + offset::ElementChildren);
    for (uint32_t i = 0; children != 0 && i < MaxListLength; ++i) {
        const uint32_t element = emulator.Read32(children + 4 * i);
        if (element == 0) break;
        const uint32_t kind = emulator.Read32(element + offset::ElementKind);
        const int place = static_cast<int>(i) + 1;
        if (kind == offset::StringKind && emulator.Read32(element + offset::StringTextCallback) != 0) {
            texts_.push_back({place, element, emulator.Read32(element + offset::StringTextCallback)});
        } else if (kind == offset::IconKind && emulator.Read32(element + offset::IconValueCallback) != 0) {
            icons_.push_back({place, element, emulator.Read32(element + offset::IconValueCallback)});
        }
    }
    for (uint32_t i = 0; emulator.MouseTable != 0 && i < MaxMouseRecords; ++i) {
        const uint32_t record = emulator.MouseTable + i * offset::MouseRectSize;
        const uint32_t kind = emulator.Read32(record + offset::MouseRectKind);
        if (kind == offset::MouseTableEndKind) break;
        const uint32_t handler = emulator.Read32(record + offset::MouseClickHandler);
        if (kind == offset::MouseChildKind && handler != 0) handlers_.push_back({static_cast<int>(i) + 1, handler});
    }
    if (emulator.Buffers.empty() && !texts_.empty()) {
        error = "the install routine did not install the element list";
        return false;
    }
    return true;
}

bool EmulatedModule::Call(uint32_t routine, const std::vector<uint32_t>& args, CallCost& cost, const std::string& what)
{
    Emulator& emulator = *emulator_;
    uc_engine* engine = emulator.Engine;
    uint32_t esp = StackTop;
    for (auto arg = args.rbegin(); arg != args.rend(); ++arg) {
        esp -= 4;
        emulator.Write32(esp, *arg);
    }
    esp -= 4;
    emulator.Write32(esp, ReturnAddress);
    uc_reg_write(engine, UC_X86_REG_ESP, &esp);
    emulator.Cost = {};
    emulator.PendingJump.reset();
    emulator.Failure.clear();
    const uc_err status = uc_emu_start(engine, routine, ReturnAddress, 0, 0);
    cost = emulator.Cost;
    // The host takes a returned double off the x87 stack, as every caller must.
    const uint32_t emptyStack = 0;
    const uint32_t allEmpty = 0xFFFF;
    uc_reg_write(engine, UC_X86_REG_FPSW, &emptyStack);
    uc_reg_write(engine, UC_X86_REG_FPTAG, &allEmpty);
    const uint32_t eip = emulator.Register(UC_X86_REG_EIP);
    std::string failure = emulator.Failure;
    if (failure.empty() && status != UC_ERR_OK) failure = uc_strerror(status);
    if (failure.empty() && eip != ReturnAddress) failure = "stopped before returning";
    if (failure.empty() && emulator.Register(UC_X86_REG_ESP) != StackTop) {
        failure = "returned with the stack unbalanced (not stdcall?)";
    }
    for (const Emulator::Buffer& buffer : emulator.Buffers) {
        uint8_t after[GuardBytes] = {};
        uint8_t before[GuardBytes] = {};
        uc_mem_read(engine, buffer.Address + buffer.CharCount + 1, after, sizeof after);
        uc_mem_read(engine, buffer.Address - GuardBytes, before, sizeof before);
        const auto intact = [](const uint8_t* guard) {
            return std::all_of(guard, guard + GuardBytes, [](uint8_t b) { return b == GuardByte; });
        };
        if (failure.empty() && !(intact(after) && intact(before))) failure = "wrote outside a text buffer";
    }
    if (!failure.empty()) {
        char at[16];
        std::snprintf(at, sizeof at, "0x%08X", eip);
        failure_ = what + ": " + failure + " (at " + at + ")";
        return false;
    }
    return true;
}

bool EmulatedModule::Update(CallCost& cost)
{
    return Call(emulator_->Read32(gauge_ + offset::GaugeOnUpdate), {}, cost, "update");
}

bool EmulatedModule::Text(const TextElement& text, double hostValue, CallCost& cost)
{
    // The host refreshes the element's bound variables before it calls back.
    for (uint32_t i = 0; i < offset::StringBoundVarCount; ++i) {
        const uint32_t var = text.Address + offset::StringBoundVars + i * offset::VarSize;
        if (emulator_->Read32(var + offset::VarId) != 0) emulator_->StoreVar(var);
    }
    uint32_t words[2];
    std::memcpy(words, &hostValue, sizeof words);
    return Call(text.Callback, {words[0], words[1]}, cost, "text callback of child " + std::to_string(text.Place));
}

bool EmulatedModule::Icon(const IconCallback& icon, CallCost& cost)
{
    const uint32_t var = icon.Address + offset::IconBoundVar;
    if (emulator_->Read32(var + offset::VarId) != 0) emulator_->StoreVar(var);
    return Call(icon.Callback, {var}, cost, "icon callback of child " + std::to_string(icon.Place));
}

bool EmulatedModule::Click(const MouseHandler& handler, CallCost& cost)
{
    return Call(handler.Handler, {0, 0}, cost, "handler of mouse record " + std::to_string(handler.Record));
}

} // namespace instruction_bench
