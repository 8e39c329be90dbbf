#include "host/module_host/panel_host.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "host/guard/module_fault.h"
#include "host/module_host/host_memory.h"
#include "host/module_host/mouse_table_walk.h"
#include "host/module_host/text_buffer_layout.h"
#include "host/text/module_text.h"
#include "host/text/windows_name.h"

namespace gaugehost {
namespace {

// The host whose call into module code is running; the service stand-ins
// serve it.
PanelHost* activeHost = nullptr;

// The dereference relies on ReportModuleFault not returning when no host is active.
PanelHost& Active()
{
    if (activeHost == nullptr) ReportModuleFault("a host service was called outside any gauge call");
    return *activeHost;
}

// The stand-ins sit in the service table; module code calls them with the
// Windows callback convention and a stack that is only 4-byte aligned.
#define SERVICE GAUGE_CALL __attribute__((force_align_arg_pointer))

// Ignores its index: expanding it over a pack of indices yields one uint32_t parameter for each
// argument.
template <std::size_t>
using ArgWord = uint32_t;

// The stand-in for the offered service in row `Row`. Every argument is one
// 32-bit word, and a word is what the call's record keeps, so the stand-in
// takes the row's count of words whatever they point to, and pops them. A
// service that answers nothing leaves a zero in EAX, which no caller reads.
template <std::size_t Row, typename Words = std::make_index_sequence<OfferedServices[Row].ArgCount>>
struct StandIn;

// Unpacks the indices into parameters: a row with ArgCount 2 gets Serve(uint32_t, uint32_t), and
// Serve receives a vector of two words.
template <std::size_t Row, std::size_t... Arg>
struct StandIn<Row, std::index_sequence<Arg...>> {
    // The module passes no slot number, so each row needs a function of its own with the slot
    // fixed at compile time.
    static uint32_t SERVICE Serve(ArgWord<Arg>... args) { return Active().Serve(OfferedServices[Row].Slot, {args...}); }
};

template <std::size_t... Row>
void FillOffered(void** slots, std::index_sequence<Row...>)
{
    ((slots[SlotIndex(OfferedServices[Row].Slot)] = reinterpret_cast<void*>(&StandIn<Row>::Serve)), ...);
}

// Every slot the host does not offer; the slot number names the culprit.
template <unsigned N>
void SERVICE Unoffered()
{
    ReportModuleFault("module called host service slot " + std::to_string(N) + ", which the host does not offer");
}

template <unsigned... N>
void FillUnoffered(void** slots, std::integer_sequence<unsigned, N...>)
{
    ((slots[N] = reinterpret_cast<void*>(&Unoffered<N>)), ...);
}

} // namespace

PanelHost::PanelHost(std::shared_ptr<SimVariables> variables) : variables_(std::move(variables))
{
    std::copy(std::begin(LoadedImageRecordWords), std::end(LoadedImageRecordWords), loadedImage_);
    auto** slots = reinterpret_cast<void**>(&table_);
    FillUnoffered(slots, std::make_integer_sequence<unsigned, HostServiceSlotCount>{});
    FillOffered(slots, std::make_index_sequence<OfferedServiceCount>{});
}

PanelHost::~PanelHost()
{
    if (activeHost == this) activeHost = nullptr;
}

bool PanelHost::Load(const std::string& path, std::string& error, const std::string& gaugeName)
{
    faceOnly_ = false;
    image_ = LoadModule(path, error);
    return image_ != nullptr && Link(error, gaugeName);
}

bool PanelHost::LoadFace(const std::string& path, std::string& error, const std::string& gaugeName)
{
    // Set before anything else can call the module, since Guarded refuses calls by this flag. Link
    // is bypassed, so element kinds are not judged and the service table is never written into the
    // image.
    faceOnly_ = true;
    image_ = MapModuleWithoutRunning(path, error);
    return image_ != nullptr && SelectGauge(error, gaugeName);
}

bool PanelHost::Link(std::string& error, const std::string& gaugeName)
{
    if (!SelectGauge(error, gaugeName)) return false;
    // On this failure records_ and gauge_ stay set, so the caller can still read the records of a
    // gauge that cannot run.
    if (const std::string notRun = KindsNotRunReason(*gauge_); !notRun.empty()) {
        error = notRun;
        return false;
    }
    // What the host does before it calls any routine.
    records_.Import->Services = &table_;
    return true;
}

// Picks the first gauge whose name matches, or simply the first when the name is empty. If the
// record check fails, records_ is emptied; if only the name is not found, the checked records
// stay.
bool PanelHost::SelectGauge(std::string& error, const std::string& gaugeName)
{
    gauge_ = nullptr;
    if (!CheckModuleRecords(*image_, records_, error)) {
        records_ = {};
        return false;
    }
    std::string names;
    // Panel configurations name gauges in any case, as Windows matches names.
    for (GaugeHeader* gauge : records_.Gauges) {
        if (gaugeName.empty() || SameWindowsName(gaugeName, gauge->GaugeName)) {
            gauge_ = gauge;
            break;
        }
        // Gathers the names passed over, as in "A, B", for the error message below.
        names += (names.empty() ? "" : ", ") + ModuleText(gauge->GaugeName);
    }
    if (gauge_ == nullptr) {
        error = "no gauge named \"" + ShownFileText(gaugeName) + "\"; the module has: " + names;
        return false;
    }
    return true;
}

// Needs a selected gauge, and treats the first list entry as a static image without looking at its
// kind.
StaticImageElement& PanelHost::Root() const { return *reinterpret_cast<StaticImageElement*>(gauge_->ElementList[0]); }

std::vector<ElementHeader*> PanelHost::Children() const
{
    std::vector<ElementHeader*> children;
    // A null child array gives an empty result, just like an array whose first entry is null.
    for (ElementHeader* const* child = Root().Header.Children; child && *child; ++child)
        children.push_back(*child);
    return children;
}

// Runs one call into the module and turns what went wrong into failure_. The checks are ordered: a
// face-only host refuses before anything runs, a fault is reported next, and the text buffer
// guards are examined only after a call that came back normally.
bool PanelHost::Guarded(const std::string& what, const std::function<void()>& call)
{
    failure_.clear();
    if (faceOnly_) {
        failure_ = what + ": not called: only the gauge's face is shown, and none of its code runs";
        return false;
    }
    // The previous host is put back after the call, faulted or not, so calls of two hosts may
    // nest: if B is called while A is active, A serves again once B's call ends.
    PanelHost* const outer = activeHost;
    activeHost = this;
    std::string fault;
    const bool ok = CallIntoModule(call, fault);
    activeHost = outer;
    if (!ok) {
        // Module code that ran wild may have written over the host's own
        // text of the call, as it may over anything on the stack.
        failure_ = ShownFileText(what) + ": " + ShownFileText(fault);
        return false;
    }
    std::string which;
    if (!GuardsIntact(which)) {
        failure_ = what + ": wrote outside the text buffer of " + which;
        return false;
    }
    return true;
}

bool PanelHost::CallEntry(uint32_t reason)
{
    using Entry = int(GAUGE_CALL*)(void*, uint32_t, void*);
    const auto entry = reinterpret_cast<Entry>(image_->EntryPoint());
    int result = 0;
    const bool ok = Guarded("module entry", [&] { result = entry(image_->Base(), reason, nullptr); });
    // Only exactly 1 counts as success; other nonzero values fail too.
    if (ok && result != 1) {
        failure_ = "module entry returned " + std::to_string(result) + ", not 1";
        return false;
    }
    return ok;
}

bool PanelHost::CallInit()
{
    ModuleRoutine routine = records_.Linkage->InitRoutine;
    return Guarded("InitRoutine", [&] {
        // A module without this routine passes, though the buffer guards are still checked.
        if (routine) routine();
    });
}

bool PanelHost::CallDeinit()
{
    ModuleRoutine routine = records_.Linkage->DeinitRoutine;
    return Guarded("DeinitRoutine", [&] {
        if (routine) routine();
    });
}

bool PanelHost::Query(uint32_t* result)
{
    uint32_t answer = 0;
    const bool ok = Guarded("OnQuery", [&] { answer = gauge_->OnQuery(); });
    // Written even when the call fails; it is then 0 unless the routine had already returned and
    // only the guard check failed.
    if (result) *result = answer;
    return ok;
}

bool PanelHost::Install(uint32_t hostValue)
{
    return Guarded("OnInstall", [&] { gauge_->OnInstall(hostValue); });
}
bool PanelHost::Initialize()
{
    return Guarded("OnInitialize", [&] { gauge_->OnInitialize(); });
}
bool PanelHost::Update()
{
    return Guarded("OnUpdate", [&] { gauge_->OnUpdate(); });
}
bool PanelHost::Generate(uint32_t hostValue)
{
    return Guarded("OnGenerate", [&] { gauge_->OnGenerate(hostValue); });
}
bool PanelHost::Draw()
{
    return Guarded("OnDraw", [&] { gauge_->OnDraw(); });
}
bool PanelHost::Kill()
{
    return Guarded("OnKill", [&] { gauge_->OnKill(); });
}

void PanelHost::Refresh(ModuleVar& var)
{
    // Id 0 marks a variable bound to nothing, so whatever value it holds is left alone.
    if (var.VarId != 0) Store(var);
}

// As bits, never through the x87: a load there quiets a signalling NaN, and an
// emulated x87 rounds even loads to the precision the module's host has set.
void PanelHost::Store(ModuleVar& var) const
{
    // An id that was never set reads as all zero bits, which is 0.0. Using find keeps the lookup
    // from adding an entry to the shared set.
    const auto found = variables_->find(var.VarId);
    const uint64_t bits = found == variables_->end() ? 0 : found->second;
    std::memcpy(&var.Value, &bits, sizeof bits);
}

bool PanelHost::RefreshElements()
{
    // Stops at the first callback that fails, leaving later elements unrefreshed. Elements that
    // are neither text nor icon are passed over.
    for (ElementHeader* element : ElementTree(*gauge_)) {
        if (element->ElementKind == StringKind) {
            auto& text = *reinterpret_cast<StringElement*>(element);
            for (ModuleVar& var : text.BoundVars)
                Refresh(var);
            // All bound variables are refreshed before the call because the callback may read any
            // of them, while only the first one's value is passed as its argument.
            if (!CallText(text, text.BoundVars[0].Value)) return false;
        } else if (element->ElementKind == IconKind) {
            auto& icon = *reinterpret_cast<IconElement*>(element);
            Refresh(icon.BoundVar);
            if (!CallIcon(icon)) return false;
        }
    }
    return true;
}

bool PanelHost::CallText(StringElement& element, double hostValue, double* result)
{
    double answer = 0;
    const bool ok = Guarded("TextCallback", [&] { answer = element.TextCallback(hostValue); });
    if (result) *result = answer;
    return ok;
}

bool PanelHost::CallIcon(IconElement& element, double* result)
{
    double answer = 0;
    const bool ok = Guarded("ValueCallback", [&] { answer = element.ValueCallback(&element.BoundVar); });
    // Kept only after a good call, so a failed one leaves the icon's last value in place.
    if (ok) iconValues_[&element] = answer;
    if (result) *result = answer;
    return ok;
}

bool PanelHost::CallHandler(const MouseRect& rect, uint32_t first, uint32_t second, uint32_t* result)
{
    uint32_t answer = 0;
    // The handler is not tested for null here; Click does that before calling.
    const bool ok = Guarded("ClickHandler", [&] { answer = rect.ClickHandler(first, second); });
    if (result) *result = answer;
    return ok;
}

// Walks the registered table for the first child box holding the point, so the earlier record wins
// where boxes overlap. Without a table or a matching box the click succeeds and does nothing.
bool PanelHost::Click(int x, int y, int* hit)
{
    if (hit) *hit = -1;
    if (registeredTable_ == nullptr) return true;
    const MouseRect* taker = nullptr;
    int number = 0;
    const auto find = [&](const WalkedMouseRecord& record) {
        const auto* rect = reinterpret_cast<const MouseRect*>(uintptr_t{record.Address});
        // The left and top edges belong to the box, the right and bottom ones do not: BoxX 10 with
        // BoxWidth 5 takes x from 10 to 14.
        if (record.Kind != MouseChild || x < rect->BoxX || y < rect->BoxY || x >= rect->BoxX + rect->BoxWidth ||
            y >= rect->BoxY + rect->BoxHeight) {
            return true;
        }
        taker = rect;
        number = record.Number;
        // Returning false ends the walk at the first match.
        return false;
    };
    std::string error;
    // The walk also returns false when find stopped it on a match, so only a nonempty error means
    // a broken table.
    if (!WalkMouseTable(HostMemory(), Word(registeredTable_), find, error) && !error.empty()) {
        failure_ = "the registered mouse table: " + error;
        return false;
    }
    if (taker == nullptr) return true;
    // Record numbers start at 1 and the index at 0, so record 3 gives 2. Set before the handler
    // runs, it names the record even if the handler fails.
    if (hit) *hit = number - 1;
    if (taker->ClickHandler != nullptr) {
        uint32_t result = 0;
        // The handler gets the point relative to its box: x 14 in a box at BoxX 10 arrives as 4.
        if (!CallHandler(*taker, static_cast<uint32_t>(x - taker->BoxX), static_cast<uint32_t>(y - taker->BoxY),
                         &result)) {
            return false;
        }
        if (result != 1) {
            failure_ = "the handler of mouse record " + std::to_string(number) + " returned " + std::to_string(result) +
                       ", not 1";
            return false;
        }
    } else if (taker->KeyEventId != 0) {
        // Reached only without a handler; a record with both a handler and a key event id just has
        // its handler called.
        keyEvents_.push_back({taker->KeyEventId, 0});
    }
    return true;
}

double PanelHost::Var(uint32_t id) const
{
    const auto found = variables_->find(id);
    return found == variables_->end() ? 0.0 : std::bit_cast<double>(found->second);
}

void PanelHost::ClearRecords()
{
    // Only the logs are emptied. Variables, text buffers, icon values and the registered table
    // carry on.
    calls_.clear();
    keyEvents_.clear();
}

std::string PanelHost::Text(const StringElement& element) const
{
    const auto found = buffers_.find(&element);
    return found == buffers_.end() ? "" : TextInBuffer(found->second.Bytes);
}

double PanelHost::IconValue(const IconElement& element) const
{
    const auto found = iconValues_.find(&element);
    return found == iconValues_.end() ? 0.0 : found->second;
}

void PanelHost::InstallBuffers()
{
    // Gives each text element a fresh buffer; installing again replaces the old bytes and the
    // element's pointer together.
    for (ElementHeader* element : ElementTree(*gauge_)) {
        if (element->ElementKind != StringKind) continue;
        auto& text = *reinterpret_cast<StringElement*>(element);
        TextBuffer& buffer = buffers_[&text];
        buffer.Bytes = FreshTextBuffer(text.CharCount);
        // The pointer stays good while other buffers are added, since std::map does not move its
        // entries. It must be set again whenever Bytes is replaced.
        text.TextBuffer = reinterpret_cast<char*>(buffer.Bytes.data() + TextStart);
    }
}

void PanelHost::ReleaseBuffers()
{
    // The elements' pointers are nulled before the storage goes, so none is left pointing at freed
    // memory.
    for (auto& [element, buffer] : buffers_)
        const_cast<StringElement*>(element)->TextBuffer = nullptr;
    buffers_.clear();
}

bool PanelHost::GuardsIntact(std::string& which) const
{
    for (const auto& [element, buffer] : buffers_) {
        if (!TextGuardsIntact(buffer.Bytes)) {
            // An offset from the image base, in decimal, does not depend on where the module was
            // loaded: an element at 0x10002040 in an image at 0x10000000 is shown as 8256.
            which = "the text element at image offset " + std::to_string(Word(element) - Word(image_->Base()));
            return false;
        }
    }
    return true;
}

uint32_t PanelHost::Serve(Slot slot, const std::vector<uint32_t>& args)
{
    // Recorded before any check, so a call that is then refused still appears in Calls().
    calls_.push_back({slot, args});
    const auto pointer = [](uint32_t word) { return reinterpret_cast<void*>(static_cast<uintptr_t>(word)); };
    const auto require = [&](uint32_t word, std::size_t bytes, const char* what) {
        if (!image_->Contains(pointer(word), bytes)) {
            ReportModuleFault(std::string(SlotName(slot)) + " was given a " + what + " outside the module");
        }
    };
    switch (slot) {
    case Slot::TouchElement:
    case Slot::EndElementChange:
    case Slot::BeginElementChange: require(args[0], sizeof(StringElement), "element"); break;
    case Slot::InstallElementList:
        require(args[0], sizeof(StaticImageElement), "root element");
        // The argument is only checked; the record's address and the buffers go to the selected
        // gauge's own elements.
        Root().LoadedImage = loadedImage_;
        InstallBuffers();
        break;
    case Slot::KillElementList: ReleaseBuffers(); break;
    case Slot::InstallMouseList: {
        std::string error;
        // Checks the table but does not register it: Click uses only the one given to
        // RegisterMouseList.
        if (!CheckMouseTable(*image_, static_cast<const MouseRect*>(pointer(args[0])), error)) {
            ReportModuleFault("InstallMouseList: " + std::move(error));
        }
        break;
    }
    case Slot::RegisterMouseList:
        require(args[0], sizeof(MouseRect), "mouse table");
        registeredTable_ = static_cast<const MouseRect*>(pointer(args[0]));
        break;
    case Slot::UnregisterMouseList: registeredTable_ = nullptr; break;
    case Slot::TriggerKeyEvent: keyEvents_.push_back({args[0], args[1]}); break;
    case Slot::InitializeVar: require(args[0], sizeof(ModuleVar), "variable"); break;
    case Slot::LookupVar: {
        require(args[0], sizeof(ModuleVar), "variable");
        // Goes straight to Store, so unlike Refresh it overwrites the value even when the id is 0.
        Store(*static_cast<ModuleVar*>(pointer(args[0])));
        break;
    }
    // The remaining services have no effect here beyond their record and their answer.
    default: break;
    }
    return AnswerOf(slot);
}

} // namespace gaugehost
