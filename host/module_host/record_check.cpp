/*
 * Decides whether a loaded module's records can be followed, by testing that memory lies in the
 * image before reading it. CheckModuleRecords starts from the two exports and goes down through
 * CheckGauge to CheckElement, which recurses through the child lists; CheckMouseTable is a
 * separate entry for a mouse table. A check stops at the first problem, puts its text in `error`
 * and returns false, and its callers pass both straight up. The functions that list a gauge's
 * elements or kinds take no image to test against, so they need a gauge that has already passed.
 */
#include "host/module_host/record_check.h"

#include <cstring>
#include <set>
#include <stdexcept>

#include "host/module_host/element_walk.h"
#include "host/module_host/host_memory.h"
#include "host/module_host/mouse_table_walk.h"
#include "host/text/hex_text.h"
#include "host/text/module_text.h"

namespace gaugehost {
namespace {

// Being inside the image is not enough: the address must fall in a section marked executable.
// Sections are compared by offset from the image base, with the end exclusive, so one at 0x1000 of
// size 0x200 accepts offsets 0x1000 to 0x11FF.
bool InCode(const LoadedModule& image, const void* address)
{
    // An address below the base wraps to a huge offset here, which does not matter because
    // Contains turns it away before the offset is used.
    const auto offset = reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(image.Base());
    if (!image.Contains(address, 1)) return false;
    for (const SectionInfo& section : image.Sections()) {
        if ((section.Characteristics & ExecutableSection) != 0 && offset >= section.VirtualAddress &&
            offset < section.VirtualAddress + section.VirtualSize) {
            return true;
        }
    }
    return false;
}

// A list of pointers ended by null, wholly inside the image.
template <typename T>
bool CheckList(const LoadedModule& image, T* const* list, const std::string& what, std::vector<T*>& entries,
               std::string& error)
{
    // The null end counts towards the limit, so the longest list accepted has MaxListLength - 1
    // entries.
    for (std::size_t i = 0; i < MaxListLength; ++i) {
        // Each slot is tested before it is read, since a list may start inside the image and run
        // off its end.
        if (!image.Contains(list + i, sizeof(T*))) {
            error = what + " runs outside the image without a null end";
            return false;
        }
        if (list[i] == nullptr) return true;
        // Entries are appended without clearing the vector and without testing where they point;
        // the caller passes an empty vector and checks each entry itself.
        entries.push_back(list[i]);
    }
    error = what + " has no null end within " + std::to_string(MaxListLength) + " entries";
    return false;
}

// `optional` excuses only a null pointer. One that is set must still point into code.
bool CheckRoutine(const LoadedModule& image, const void* routine, bool optional, const std::string& what,
                  std::string& error)
{
    if (routine == nullptr && optional) return true;
    if (routine == nullptr || !InCode(image, routine)) {
        error = what + " does not point into the module's code";
        return false;
    }
    return true;
}

bool CheckString(const LoadedModule& image, const char* text, const std::string& what, std::string& error)
{
    // The terminator must be among the first 256 bytes, so the longest text accepted has 255
    // characters.
    for (std::size_t i = 0; i < 256; ++i) {
        if (!image.Contains(text + i, 1)) break;
        if (text[i] == '\0') return true;
    }
    error = what + " is not a terminated string inside the image";
    return false;
}

// The size of the record an element kind names; for a kind this host does
// not know, the common header's, all of it that the host reads.
std::size_t RecordSize(uint32_t kind)
{
    switch (kind) {
    case StaticImageKind: return sizeof(StaticImageElement);
    case StringKind: return sizeof(StringElement);
    case IconKind: return sizeof(IconElement);
    default: return sizeof(ElementHeader);
    }
}

// Checks one element and then, depth first, everything below it. The order matters: the common
// header must be inside the image before ElementKind is read, and the whole record of that kind
// before any field beyond the header is.
bool CheckElement(const LoadedModule& image, GaugeHeader* gauge, ElementHeader* element, int depth,
                  std::set<ElementHeader*>& seen, std::string& error)
{
    // Built from the addresses alone, without reading the element, so it can come before the
    // bounds test.
    const std::string what = "element at image offset " + Hex(Word(element) - Word(image.Base()));
    if (!image.Contains(element, sizeof(ElementHeader))) {
        error = "an element pointer lies outside the image";
        return false;
    }
    // The element is marked before its children are visited, so a child list that leads back to an
    // ancestor fails here instead of recursing without end. Roots have depth 0, and an element at
    // MaxTreeDepth itself still passes.
    if (!seen.insert(element).second || depth > MaxTreeDepth) {
        error = what + " appears twice in the element tree";
        return false;
    }
    const std::size_t size = RecordSize(element->ElementKind);
    if (!image.Contains(element, size)) {
        error = what + " is cut off by the end of the image";
        return false;
    }
    if (element->ElementKind == IconKind) {
        const auto* icon = reinterpret_cast<IconElement*>(element);
        if (!CheckRoutine(image, reinterpret_cast<const void*>(icon->ValueCallback), false,
                          what + ": its ValueCallback", error)) {
            return false;
        }
        // A value past the states shows the nearest one, so there must be at least one state to
        // show.
        if (icon->StateCount == 0) {
            error = what + ": an icon with StateCount 0";
            return false;
        }
    }
    if (element->ElementKind == StringKind) {
        const auto* text = reinterpret_cast<StringElement*>(element);
        if (!CheckRoutine(image, reinterpret_cast<const void*>(text->TextCallback), false, what + ": its TextCallback",
                          error)) {
            return false;
        }
        // The host supplies this buffer itself, so a module may not arrive with one already set.
        if (text->TextBuffer != nullptr) {
            error = what + ": TextBuffer is not null at load";
            return false;
        }
        // CharCount leaves out the terminator. With the limit at 256, a count of 256 passes and
        // needs a buffer of 16 + 257 + 16 = 289 bytes, while 0 and 257 are refused.
        if (text->CharCount == 0 || text->CharCount > MaxCharCount) {
            error = what + ": CharCount " + std::to_string(text->CharCount) + " is not between 1 and " +
                    std::to_string(MaxCharCount);
            return false;
        }
        // The search is bounded by FontFaceBytes, so a name without a terminator is not read past
        // its field.
        if (std::memchr(text->FontFace, '\0', FontFaceBytes) == nullptr) {
            error = what + ": FontFace is not terminated";
            return false;
        }
    }
    // Children are held to this as well as roots: each must point back to the very header it was
    // reached from.
    if (element->OwnerGauge != gauge) {
        error = what + ": OwnerGauge does not name its gauge";
        return false;
    }
    if (element->Failures != nullptr && !image.Contains(element->Failures, sizeof(FailureRecord))) {
        error = what + ": Failures points outside the image";
        return false;
    }
    // A null child list marks a leaf. A list that holds only its null end passes too.
    if (element->Children == nullptr) return true;
    std::vector<ElementHeader*> children;
    if (!CheckList(image, element->Children, what + ": its child list", children, error)) return false;
    for (ElementHeader* child : children) {
        if (!CheckElement(image, gauge, child, depth + 1, seen, error)) return false;
    }
    return true;
}

// Checks a gauge header, then its routines, then every element tree it lists. The name comes early
// because the later messages quote it.
bool CheckGauge(const LoadedModule& image, GaugeHeader* gauge, std::string& error)
{
    if (!image.Contains(gauge, sizeof(GaugeHeader))) {
        error = "Linkage lists a gauge header outside the image";
        return false;
    }
    if (gauge->HeaderTag != 610) {
        error = "gauge header tag is " + std::to_string(gauge->HeaderTag) + ", not 610";
        return false;
    }
    // ModuleText reads the name on the next line, so it must be known to end inside the image
    // first.
    if (!CheckString(image, gauge->GaugeName, "the gauge name", error)) return false;
    const std::string what = "gauge " + ModuleText(gauge->GaugeName);
    const void* routines[] = {
        reinterpret_cast<const void*>(gauge->OnQuery),      reinterpret_cast<const void*>(gauge->OnInstall),
        reinterpret_cast<const void*>(gauge->OnInitialize), reinterpret_cast<const void*>(gauge->OnUpdate),
        reinterpret_cast<const void*>(gauge->OnGenerate),   reinterpret_cast<const void*>(gauge->OnDraw),
        reinterpret_cast<const void*>(gauge->OnKill)};
    // Runs parallel to `routines`: the same index must mean the same routine in both, or a message
    // names the wrong one. The loop's bound of 7 has to follow any change to them.
    const char* names[] = {"OnQuery", "OnInstall", "OnInitialize", "OnUpdate", "OnGenerate", "OnDraw", "OnKill"};
    for (int i = 0; i < 7; ++i) {
        // None of the seven may be null, unlike the two routines of the Linkage record.
        if (!CheckRoutine(image, routines[i], false, what + ": " + names[i], error)) return false;
    }
    std::vector<ElementHeader*> roots;
    if (!image.Contains(gauge->ElementList, sizeof(void*))) {
        error = what + ": ElementList points outside the image";
        return false;
    }
    if (!CheckList(image, gauge->ElementList, what + ": its element list", roots, error)) return false;
    // The root test below takes the first entry, which needs a list that is not empty.
    if (roots.empty()) {
        error = what + ": its element list is empty";
        return false;
    }
    // One set serves all the roots, so an element reached from two of them is refused just as one
    // repeated within a single tree is.
    std::set<ElementHeader*> seen;
    for (ElementHeader* root : roots) {
        if (!CheckElement(image, gauge, root, 0, seen, error)) return false;
    }
    // Read only now, after CheckElement has found the first root inside the image. Later entries
    // of the list may be of another kind.
    if (roots.front()->ElementKind != StaticImageKind) {
        error = what + ": the root element is not a static image";
        return false;
    }
    return true;
}

} // namespace

// Keep this in step with RecordSize and CheckElement: a kind added here alone would have only its
// common header checked.
bool KindRuns(uint32_t kind) { return kind == StaticImageKind || kind == StringKind || kind == IconKind; }

std::vector<uint32_t> KindsNotRun(const GaugeHeader& gauge)
{
    // The set drops repeats and sorts: elements of kinds 5, 1 and 5 give 1 and 5.
    std::set<uint32_t> kinds;
    for (const ElementHeader* element : ElementTree(gauge))
        if (!KindRuns(element->ElementKind)) kinds.insert(element->ElementKind);
    return {kinds.begin(), kinds.end()};
}

std::string KindsNotRunReason(const GaugeHeader& gauge)
{
    const std::vector<uint32_t> kinds = KindsNotRun(gauge);
    if (kinds.empty()) return "";
    std::string list;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // With three kinds the separators are nothing, a comma and "and", as in "a, b and c"; with
        // two, the second is also the last and takes "and" at once.
        const char* between = i == 0 ? "" : i + 1 == kinds.size() ? " and " : ", ";
        list += between + std::to_string(kinds[i]);
    }
    return "its gauge uses element kind" + std::string(kinds.size() == 1 ? " " : "s ") + list +
           ", which gaugehost does not run";
}

// `records` is cleared first and filled along the way, so after a failure it may hold pointers
// that were not checked. Use it only when this returns true.
bool CheckModuleRecords(const LoadedModule& image, ModuleRecords& records, std::string& error)
{
    records = {};
    records.Linkage = static_cast<ModuleLinkage*>(image.Export("Linkage"));
    records.Import = static_cast<GaugeImport*>(image.Export("ImportTable"));
    if (records.Linkage == nullptr || !image.Contains(records.Linkage, sizeof(ModuleLinkage))) {
        error = "not a gauge module: no exported Linkage record";
        return false;
    }
    if (records.Import == nullptr || !image.Contains(records.Import, sizeof(GaugeImport))) {
        error = "not a gauge module: no exported ImportTable record";
        return false;
    }
    if (records.Linkage->LinkageTag != 0x13) {
        error = "Linkage tag is " + Hex(records.Linkage->LinkageTag) + ", not 0x13";
        return false;
    }
    if (records.Import->ImportId != 0x0F || records.Import->Services != nullptr) {
        error = "ImportTable does not start with id 0x0F and a null service pointer";
        return false;
    }
    // A module may leave either routine null; one that is set must point into its code.
    if (!CheckRoutine(image, reinterpret_cast<const void*>(records.Linkage->InitRoutine), true, "Linkage InitRoutine",
                      error) ||
        !CheckRoutine(image, reinterpret_cast<const void*>(records.Linkage->DeinitRoutine), true,
                      "Linkage DeinitRoutine", error)) {
        return false;
    }
    if (!CheckList(image, records.Linkage->GaugeList, "Linkage's gauge list", records.Gauges, error)) return false;
    if (records.Gauges.empty()) {
        error = "Linkage lists no gauge";
        return false;
    }
    // The list check covered only the slots; the headers they point to are first tested here.
    for (GaugeHeader* gauge : records.Gauges) {
        if (!CheckGauge(image, gauge, error)) return false;
    }
    return true;
}

// Reads the table as nested brackets and needs its end record within MaxMouseRecords, the end
// itself included. The records open, child, open, close, close, end take `open` through 1, 1, 2,
// 1, 0 and pass.
bool CheckMouseTable(const LoadedModule& image, const MouseRect* table, std::string& error)
{
    int open = 0;
    for (uint32_t i = 0; i < MaxMouseRecords; ++i) {
        const MouseRect* rect = table + i;
        const std::string what = "mouse record " + std::to_string(i + 1);
        // Tested record by record, because the table's length is unknown until its end record is
        // found.
        if (!image.Contains(rect, sizeof(MouseRect))) {
            error = what + " lies outside the image";
            return false;
        }
        switch (rect->RectKind) {
        case MouseTableEnd:
            if (open != 0) {
                error = "the mouse table ends with " + std::to_string(open) + " region(s) open";
                return false;
            }
            return true;
        case MouseRegionOpen: ++open; break;
        case MouseRegionClose:
            // Counted down before the test, so a close with nothing open gives -1 and fails at
            // once; a later open cannot make up for it.
            if (--open < 0) {
                error = what + " closes a region that is not open";
                return false;
            }
            break;
        case MouseChild:
            if (open == 0) {
                error = what + " is a child outside any region";
                return false;
            }
            // A child without a handler is accepted, so null passes here.
            if (!CheckRoutine(image, reinterpret_cast<const void*>(rect->ClickHandler), true,
                              what + ": its ClickHandler", error)) {
                return false;
            }
            break;
        default: error = what + " has unknown kind " + std::to_string(rect->RectKind); return false;
        }
    }
    error = "the mouse table has no end within " + std::to_string(MaxMouseRecords) + " records";
    return false;
}

// The pointers lead to the module's own records rather than to copies, so they hold only while the
// module stays loaded.
std::vector<ElementHeader*> ElementTree(const GaugeHeader& gauge)
{
    std::vector<ElementHeader*> out;
    for (const PlacedElement& placed : PlacedElementTree(gauge))
        out.push_back(placed.Element);
    return out;
}

// Runs the shared walk over the host's own memory and turns each address it reports back into a
// pointer. The walk is given the gauge's address as a 32-bit word, so the gauge must lie where 32
// bits can name it.
std::vector<PlacedElement> PlacedElementTree(const GaugeHeader& gauge)
{
    std::vector<PlacedElement> out;
    std::string error;
    const auto keep = [&](const WalkedElement& element) {
        out.push_back({reinterpret_cast<ElementHeader*>(uintptr_t{element.Address}), element.Place});
        return true;
    };
    // The checks hold a tree to the walk's own limits, so only a gauge that
    // skipped them can fail it.
    if (!WalkElementTree(HostMemory(), Word(&gauge), keep, error)) {
        // Thrown rather than returned, since the caller gets only a vector and a partial tree
        // would look like a whole one.
        throw std::logic_error("the element tree of gauge " + ModuleText(gauge.GaugeName) + ": " + error);
    }
    return out;
}

} // namespace gaugehost
