// What the panel host and the instruction benchmark share, on records laid
// out by hand at made-up module addresses: the walk of an element tree and
// the mouse table's and the text buffers' guards.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "frame/record_layout.h"
#include "host/module_host/element_walk.h"
#include "host/module_host/mouse_table_walk.h"
#include "host/module_host/text_buffer_layout.h"

namespace gaugehost {
namespace {

// Words at module addresses; reading anywhere else fails, as an emulator's
// unmapped page does.
class WordMemory final : public ModuleMemory {
public:
    // Lookup is by exact key, so a read succeeds only for a whole four-byte word at an address
    // that was Set; an address in the middle of a word is a miss like any other.
    bool Read(uint32_t address, void* bytes, uint32_t count, std::string& error) const override
    {
        const auto found = words_.find(address);
        if (count != 4 || found == words_.end()) {
            error = "nothing readable at " + std::to_string(address);
            return false;
        }
        *static_cast<uint32_t*>(bytes) = found->second;
        return true;
    }
    void Set(uint32_t address, uint32_t word) { words_[address] = word; }
    void Forget(uint32_t address) { words_.erase(address); }

    // An element of `kind` whose children, if any, are listed null-ended at
    // `address + 0x100`.
    void Element(uint32_t address, uint32_t kind, const std::vector<uint32_t>& children = {})
    {
        Set(address + record_offset::ElementKind, kind);
        // A childless element gets a null list pointer, though the loop below still stores a zero
        // word at `address + 0x100`.
        Set(address + record_offset::ElementChildren, children.empty() ? 0 : address + 0x100);
        // One step past the last child writes the null end. For the root with three children the
        // words land at 0x3100, 0x3104 and 0x3108, and the zero at 0x310C.
        for (std::size_t i = 0; i <= children.size(); ++i)
            Set(address + 0x100 + 4 * static_cast<uint32_t>(i), i < children.size() ? children[i] : 0);
    }

private:
    std::map<uint32_t, uint32_t> words_;
};

// The made-up addresses lie 0x1000 apart, so an element's words and its child list at +0x100 don't
// run into the next record.
constexpr uint32_t Gauge = 0x1000;
constexpr uint32_t ElementList = 0x2000;
constexpr uint32_t Root = 0x3000;

// A root with three children, the second with one of its own.
WordMemory NestedGauge()
{
    WordMemory memory;
    memory.Set(Gauge + record_offset::GaugeElementList, ElementList);
    // Only the first word of the list exists. A walk that went on to a second entry would fail as
    // unreadable, so the root has to be taken from this word alone.
    memory.Set(ElementList, Root);
    memory.Element(Root, StaticImageKind, {0x4000, 0x5000, 0x6000});
    memory.Element(0x4000, StringKind);
    memory.Element(0x5000, StaticImageKind, {0x7000});
    memory.Element(0x7000, IconKind);
    memory.Element(0x6000, StringKind);
    return memory;
}

// The defaulted comparison lets a whole walk be checked against an expected vector at once: order,
// kinds and places together.
struct Seen {
    uint32_t Address;
    uint32_t Kind;
    std::string Place;
    friend bool operator==(const Seen&, const Seen&) = default;
};

// Collects what the visitor is shown and refuses to go on once `stopAfter` elements are in. With
// 2, the first call returns 1 < 2 and continues, the second 2 < 2 and stops. The walk's own result
// is dropped, so callers judge by `error`.
std::vector<Seen> Walked(const ModuleMemory& memory, std::string& error, std::size_t stopAfter = 1000)
{
    std::vector<Seen> seen;
    WalkElementTree(
        memory, Gauge,
        [&](const WalkedElement& element) {
            seen.push_back({element.Address, element.Kind, element.Place});
            return seen.size() < stopAfter;
        },
        error);
    return seen;
}

TEST(ElementWalk, RootThenChildrenDepthFirstWithTheirPlaces)
{
    std::string error;
    // Places count children from 1 and leave the root out of the path: 0x7000 is the first child
    // of child 2, hence "child 2.1", and it comes before child 3 because the walk goes down before
    // it goes across.
    const std::vector<Seen> expected = {{Root, StaticImageKind, "root"},
                                        {0x4000, StringKind, "child 1"},
                                        {0x5000, StaticImageKind, "child 2"},
                                        {0x7000, IconKind, "child 2.1"},
                                        {0x6000, StringKind, "child 3"}};
    EXPECT_EQ(Walked(NestedGauge(), error), expected);
    EXPECT_EQ(error, "");
}

TEST(ElementWalk, AVisitorThatSaysNoEndsItWithoutAnError)
{
    std::string error;
    EXPECT_EQ(Walked(NestedGauge(), error, 2).size(), 2u);
    EXPECT_EQ(error, "");
}

// A damaged tree ends the walk with a reason, never a loop or a read past
// what the records hold.
TEST(ElementWalk, DamagedTreesEndWithAReason)
{
    struct Case {
        const char* Name;
        void (*Damage)(WordMemory&);
        const char* Reason;
    };
    // Addresses in the reasons are decimal: 28672 is 0x7000, and 20736 is 0x5100, where element
    // 0x5000 keeps its child list. The first case makes a cycle, 0x5000 to 0x7000 and back.
    const Case cases[] = {
        {"a child that lists its parent", [](WordMemory& m) { m.Element(0x7000, IconKind, {0x5000}); },
         "appears twice"},
        {"an empty element list", [](WordMemory& m) { m.Set(ElementList, 0); }, "element list is empty"},
        {"a child list with no null end",
         [](WordMemory& m) {
             // One entry more than the limit overwrites the root's null end. The children are real
             // elements 0x200 apart, clear of each other's lists at +0x100, so the length of the
             // list is the only thing wrong.
             for (uint32_t i = 0; i <= MaxListLength; ++i) {
                 m.Set(Root + 0x100 + 4 * i, 0x10000 + 0x200 * i);
                 m.Element(0x10000 + 0x200 * i, StringKind);
             }
         },
         "no null end within 256"},
        {"an unreadable kind", [](WordMemory& m) { m.Forget(0x7000 + record_offset::ElementKind); },
         "nothing readable at 28672"},
        {"an unreadable child list", [](WordMemory& m) { m.Forget(0x5000 + 0x100); }, "nothing readable at 20736"},
        {"a tree deeper than any module's",
         [](WordMemory& m) {
             // Each element lists the next one 0x1000 further on. The last names an address where
             // nothing was set, so a walk that missed the depth limit would report an unreadable
             // word and not "deeper than".
             for (uint32_t depth = 0; depth <= MaxTreeDepth; ++depth)
                 m.Element(0x20000 + 0x1000 * depth, StaticImageKind, {0x20000 + 0x1000 * (depth + 1)});
             // The chain hangs below the root's third child, which takes the place of the
             // childless element NestedGauge put there.
             m.Element(0x6000, StringKind, {0x20000});
         },
         "deeper than 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WordMemory memory = NestedGauge();
        c.Damage(memory);
        std::string error;
        // The visitor agrees to everything, so a false result can come only from the damage.
        EXPECT_FALSE(WalkElementTree(
            memory, Gauge, [](const WalkedElement&) { return true; }, error));
        EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
    }
}

constexpr uint32_t MouseTable = 0x8000;

// `index` counts from 0 while the walk numbers records from 1, which is why the visitor's check
// below subtracts one.
uint32_t MouseRecord(int index) { return MouseTable + static_cast<uint32_t>(index) * record_offset::MouseRectSize; }

TEST(MouseTableWalk, EveryRecordBeforeTheEndNumberedFromOne)
{
    WordMemory memory;
    // The record after the end marker is there to catch a walk that runs on: it would turn up as
    // an extra entry in `seen`.
    const uint32_t kinds[] = {MouseRegionOpen, MouseChild, MouseChild, MouseRegionClose, MouseTableEnd, MouseChild};
    // Nothing but the kind word of each record is readable, so the walk must get by on that alone.
    for (int i = 0; i < 6; ++i)
        memory.Set(MouseRecord(i) + record_offset::MouseRectKind, kinds[i]);
    std::vector<std::pair<int, uint32_t>> seen;
    std::string error;
    EXPECT_TRUE(WalkMouseTable(
        memory, MouseTable,
        [&](const WalkedMouseRecord& record) {
            EXPECT_EQ(record.Address, MouseRecord(record.Number - 1));
            seen.push_back({record.Number, record.Kind});
            return true;
        },
        error));
    const std::vector<std::pair<int, uint32_t>> expected = {
        {1, MouseRegionOpen}, {2, MouseChild}, {3, MouseChild}, {4, MouseRegionClose}};
    EXPECT_EQ(seen, expected);
}

TEST(MouseTableWalk, ATableWithoutAnEndEndsWithAReason)
{
    struct Case {
        const char* Name;
        int Readable; // records before the first that cannot be read
        const char* Reason;
    };
    // In the first case the limit is filled with readable records and the one after it is missing,
    // so the walk has to give up by count before it reads further. In the second, the fourth
    // record fails.
    for (const Case c : {Case{"no end", static_cast<int>(MaxMouseRecords), "no end within 1024"},
                         Case{"unreadable", 3, "nothing readable"}}) {
        SCOPED_TRACE(c.Name);
        WordMemory memory;
        for (int i = 0; i < c.Readable; ++i)
            memory.Set(MouseRecord(i) + record_offset::MouseRectKind, MouseChild);
        std::string error;
        EXPECT_FALSE(WalkMouseTable(
            memory, MouseTable, [](const WalkedMouseRecord&) { return true; }, error));
        EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
    }
}

TEST(TextBufferLayout, GuardsAroundAnEmptyText)
{
    // Three characters need four bytes of room, the fourth for the terminator.
    const std::vector<uint8_t> buffer = FreshTextBuffer(3);
    ASSERT_EQ(buffer.size(), TextBufferBytes(3));
    const std::vector<uint8_t> guard(TextGuardBytes, TextGuardPattern);
    // Vectors of different length are unequal, so this also checks that the text starts right
    // after a guard of TextGuardBytes.
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + TextStart), guard);
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin() + TextStart, buffer.begin() + TextStart + 4),
              std::vector<uint8_t>(4, 0));
    EXPECT_EQ(std::vector<uint8_t>(buffer.end() - TextGuardBytes, buffer.end()), guard);
    EXPECT_TRUE(TextGuardsIntact(buffer));
    EXPECT_EQ(TextInBuffer(buffer), "");
}

// Every byte the module may write keeps the guards; the byte before the text
// and the byte after its terminator do not.
TEST(TextBufferLayout, AWriteOneByteOutsideShows)
{
    struct Case {
        int Offset; // from the text's first byte
        bool Intact;
    };
    // For three characters the room is offsets 0 to 3. Offset -1 is the last byte of the front
    // guard and 4 the first of the rear one. This works only while 'x' differs from the guard
    // pattern.
    for (const Case c : {Case{-1, false}, Case{0, true}, Case{3, true}, Case{4, false}}) {
        SCOPED_TRACE(c.Offset);
        std::vector<uint8_t> buffer = FreshTextBuffer(3);
        buffer[TextStart + c.Offset] = 'x';
        EXPECT_EQ(TextGuardsIntact(buffer), c.Intact);
    }
}

TEST(TextBufferLayout, TheTextEndsAtItsTerminatorOrItsRoom)
{
    std::vector<uint8_t> buffer = FreshTextBuffer(3);
    buffer[TextStart] = '2';
    buffer[TextStart + 1] = '7';
    EXPECT_EQ(TextInBuffer(buffer), "27");
    // All four bytes are filled, the terminator's too, so the text must stop at the end of its
    // room and not run into the guard.
    for (int i = 0; i < 4; ++i)
        buffer[TextStart + i] = 'A' + i;
    EXPECT_EQ(TextInBuffer(buffer), "ABCD");
}

} // namespace
} // namespace gaugehost
