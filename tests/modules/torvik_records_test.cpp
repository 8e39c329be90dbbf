/*
 * Checks the data that the torvik module carries in its image: the element tree, icons, displays,
 * variables, mouse table, bitmaps and version resource. Expected values are written out as tables
 * and compared field by field with the records in place, with a trace naming the row that fails.
 * Two further tests look at the layout: they turn records and bitmaps into boxes and ask that
 * these do not collide and that lamps cover their buttons. The tests that use mouse records call
 * Install first; the others go without it.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "host/resources/dib.h"
#include "host/resources/version_info.h"
#include "torvik_fixture.h"

namespace gaugehost {
namespace {

// A rectangle in pixels whose right and bottom edges, X + W and Y + H, already lie outside it.
struct Box {
    int X, Y, W, H;
    // Strict comparisons let neighbours share an edge: the knob half at x 40 is 25 wide, the next
    // half starts at 65, and 65 < 40 + 25 is false.
    bool Overlaps(const Box& o) const { return X < o.X + o.W && o.X < X + W && Y < o.Y + o.H && o.Y < Y + H; }
    // Equal edges count as covered, so a box covers another of the same place and size.
    bool Covers(const Box& o) const { return X <= o.X && Y <= o.Y && o.X + o.W <= X + W && o.Y + o.H <= Y + H; }
};

// Every word that only the host gives meaning to is zero.
void ExpectHostWordsZero(const ElementHeader& e)
{
    // OR-ing the seven words makes one check of them: a single set bit leaves the result non-zero.
    // A failure shows the combined bits, not the word they came from.
    EXPECT_EQ(e.HostWord10 | e.HostWord14 | e.HostWord18 | e.HostWord1C | e.HostWord24 | e.HostWord34 | e.HostWord38,
              0u);
}

// Serves the module's own row of variables as well as the variable records embedded in icons and
// displays.
void ExpectHostWordsZero(const ModuleVar& v)
{
    EXPECT_EQ(v.HostWord04 | v.HostWord08, 0u);
    for (uint8_t byte : v.HostBlock14)
        EXPECT_EQ(byte, 0);
}

TEST_F(Torvik, ElementTreeReadInPlace)
{
    EXPECT_STREQ(host->Gauge().GaugeName, "TAVO_TORVIK");
    const StaticImageElement& panel = host->Root();
    EXPECT_EQ(panel.Header.ElementKind, StaticImageKind);
    EXPECT_EQ(panel.Header.BitmapId, 4096);
    EXPECT_EQ(panel.Header.PosX, 0);
    EXPECT_EQ(panel.Header.PosY, 0);
    EXPECT_EQ(panel.Header.RenderFlags, 1u);
    EXPECT_EQ(panel.LoadedImage, nullptr);
    ASSERT_NE(panel.Header.Failures, nullptr);

    // One failure list, (1, 2) then the end, shared by every element.
    const FailureRecord* failures = panel.Header.Failures;
    EXPECT_EQ(failures[0].FailureId, 1u);
    EXPECT_EQ(failures[0].FailureMode, 2u);
    EXPECT_EQ(failures[1].FailureId | failures[1].FailureMode, 0u);

    struct Row {
        // Only labels the trace; it is not compared with anything in the module.
        const char* Name;
        uint32_t Kind;
        int32_t Bitmap, X, Y;
        uint32_t Flags;
    };
    // Rows stand in the order of the module's child list, since row i is compared with
    // children[i].
    const Row rows[] = {
        {"AltLamp", StaticImageKind, 4720, 456, 7, 0x40000006},
        {"IasMachLamp", StaticImageKind, 4736, 1, 85, 0x40000006},
        {"LvlLamp", StaticImageKind, 4752, 415, 47, 0x40000006},
        {"YawLamp", StaticImageKind, 4864, 415, 85, 0x40000006},
        {"NavLamp", StaticImageKind, 4640, 173, 7, 0x40000006},
        {"HdgLamp", StaticImageKind, 4656, 292, 62, 0x40000006},
        {"AprLamp", StaticImageKind, 4672, 173, 45, 0x40000006},
        {"BcLamp", StaticImageKind, 4688, 170, 81, 0x40000006},
        {"MachLamp", StaticImageKind, 4704, 1, 47, 0x40000006},
        {"KtsLamp", StaticImageKind, 4624, 1, 7, 0x40000006},
        {"AutothrottleSwitch", IconKind, 5888, 120, 70, 1},
        {"AutopilotSwitch", IconKind, 5894, 470, 70, 1},
        {"SpeedDisplay", StringKind, -1, 50, 11, 5},
        {"AltitudeDisplay", StringKind, -1, 520, 11, 5},
        {"HeadingDisplay", StringKind, -1, 220, 11, 5},
        {"VerticalSpeedDisplay", StringKind, -1, 310, 11, 5},
    };
    ExpectHostWordsZero(panel.Header);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].Name);
        const ElementHeader& e = *children[i];
        EXPECT_EQ(e.ElementKind, rows[i].Kind);
        EXPECT_EQ(e.BitmapId, rows[i].Bitmap);
        EXPECT_EQ(e.PosX, rows[i].X);
        EXPECT_EQ(e.PosY, rows[i].Y);
        EXPECT_EQ(e.RenderFlags, rows[i].Flags);
        EXPECT_EQ(e.OwnerGauge, &host->Gauge());
        EXPECT_EQ(e.Children, nullptr);
        // Compares the pointer and not the contents, so an equal copy of the list at another
        // address would fail.
        EXPECT_EQ(e.Failures, failures);
        ExpectHostWordsZero(e);
        // The kind must be known before the cast, because icons and displays have other fields
        // behind the same header.
        if (e.ElementKind == StaticImageKind) {
            const auto& lamp = *As<StaticImageElement>(children[i]);
            EXPECT_EQ(lamp.LoadedImage, nullptr);
            for (uint32_t word : lamp.HostBlock40)
                EXPECT_EQ(word, 0u);
        }
    }
}

TEST_F(Torvik, SwitchIconsReadInPlace)
{
    const struct {
        IconElement& Icon;
        uint32_t VarId;
    } icons[] = {{AutothrottleSwitch(), 124}, {AutopilotSwitch(), 0}};
    // A set keeps one copy of each address, so a final size of 2 for two rows means that the icons
    // share no routine.
    std::set<IconValueRoutine> callbacks;
    for (const auto& row : icons) {
        const IconElement& icon = row.Icon;
        EXPECT_EQ(icon.BoundVar.VarId, row.VarId);
        EXPECT_EQ(icon.BoundVar.Value, 0.0);
        ExpectHostWordsZero(icon.BoundVar);
        EXPECT_EQ(icon.ValueFactor, 1.0);
        EXPECT_EQ(icon.StateCount, 2u);
        EXPECT_EQ(icon.HostWord5C | icon.HostWord60 | icon.HostWord6C, 0u);
        for (uint32_t word : icon.HostBlock74)
            EXPECT_EQ(word, 0u);
        callbacks.insert(icon.ValueCallback);
    }
    EXPECT_EQ(callbacks.size(), 2u);
}

TEST_F(Torvik, DisplaysReadInPlace)
{
    const struct {
        StringElement& Display;
        uint32_t Width;
        // Unused slots hold id 0. The speed display alone binds two variables, IAS in 116 and Mach
        // in 118, because its mode picks the one it shows.
        uint32_t Vars[3];
        // The longest text the display takes: with six characters the speed display shows 999999
        // but turns 1000000 into dashes.
        uint32_t CharCount;
    } rows[] = {
        {SpeedDisplay(), 115, {116, 118, 0}, 6},
        {HeadingDisplay(), 60, {107, 0, 0}, 3},
        {VerticalSpeedDisplay(), 90, {120, 0, 0}, 5},
        {AltitudeDisplay(), 100, {109, 0, 0}, 5},
    };
    std::set<TextRoutine> callbacks;
    for (const auto& row : rows) {
        const StringElement& d = row.Display;
        SCOPED_TRACE(d.Header.PosX);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(d.BoundVars[i].VarId, row.Vars[i]);
            EXPECT_EQ(d.BoundVars[i].Value, 0.0);
            ExpectHostWordsZero(d.BoundVars[i]);
        }
        EXPECT_EQ(d.TextBuffer, nullptr);
        EXPECT_EQ(d.BoxWidth, row.Width);
        EXPECT_EQ(d.BoxHeight, 20u);
        EXPECT_EQ(d.TextColour, 0x0000FFFFu);
        EXPECT_EQ(d.SecondColour, 0u);
        EXPECT_EQ(d.ThirdColour, 0x0000FFFFu);
        // Five letters and 27 zeros make 32 bytes, so anything left behind the name fails too.
        EXPECT_EQ(std::string(d.FontFace, FontFaceBytes), std::string("Arial") + std::string(27, '\0'));
        EXPECT_EQ(d.FontWeight, 400u);
        EXPECT_EQ(d.FontCharset, 1u);
        EXPECT_EQ(d.TextLayout, 0x25u);
        EXPECT_EQ(d.CharCount, row.CharCount);
        EXPECT_EQ(d.HostWordBC | d.HostWordC8 | d.HostWordCC, 0u);
        for (uint32_t word : d.HostBlock90)
            EXPECT_EQ(word, 0u);
        for (uint32_t word : d.HostBlockDC)
            EXPECT_EQ(word, 0u);
        for (uint32_t word : d.HostBlock128)
            EXPECT_EQ(word, 0u);
        callbacks.insert(d.TextCallback);
    }
    // Four rows and four distinct addresses: each display writes its text with a routine of its
    // own.
    EXPECT_EQ(callbacks.size(), 4u);
}

TEST_F(Torvik, VariablesLieInOrderWithZeroValues)
{
    // The row was found by its ids in order; each record is otherwise empty.
    for (std::size_t i = 0; i < TorvikVariableIds.size(); ++i) {
        SCOPED_TRACE(TorvikVariableIds[i]);
        const ModuleVar& var = *VariableAt(i);
        // A remainder of 0 means the record starts on an 8-byte boundary, the natural one for the
        // double it holds.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(&var) % 8, 0u);
        EXPECT_EQ(var.Value, 0.0);
        ExpectHostWordsZero(var);
    }
}

TEST_F(Torvik, MouseTableReadInPlace)
{
    ASSERT_HOST(*host, Install(0));
    struct Row {
        uint32_t Kind;
        Box B;
        int32_t Cursor;
        uint32_t Flags;
    };
    // Record numbers start at 1, so record n is rows[n - 1]. Records 2 to 21 are the twenty
    // clickable boxes; the first record and the last two have empty ones.
    const Row rows[] = {
        {1, {0, 0, 0, 0}, -1, 0},
        {2, {1, 7, 35, 35}, 5, 0x20000000},
        {2, {173, 7, 35, 35}, 5, 0x20000000},
        {2, {292, 62, 35, 35}, 5, 0x20000000},
        {2, {173, 45, 35, 35}, 5, 0x20000000},
        {2, {170, 81, 35, 35}, 5, 0x20000000},
        {2, {1, 47, 35, 35}, 5, 0x20000000},
        {2, {456, 7, 35, 35}, 5, 0x20000000},
        {2, {120, 70, 35, 35}, 5, 0x20000000},
        {2, {1, 85, 35, 35}, 5, 0x20000000},
        {2, {415, 85, 35, 35}, 5, 0x20000000},
        {2, {415, 47, 35, 35}, 5, 0x20000000},
        {2, {40, 60, 25, 45}, 2, 0x20200000},
        {2, {65, 60, 25, 45}, 1, 0x20200000},
        {2, {220, 60, 25, 45}, 2, 0x20200000},
        {2, {245, 60, 25, 45}, 1, 0x20200000},
        {2, {381, 58, 15, 30}, 2, 0x20200000},
        {2, {381, 88, 15, 30}, 1, 0x20200000},
        {2, {561, 56, 50, 50}, 2, 0x20200000},
        {2, {611, 56, 50, 50}, 1, 0x20200000},
        {2, {470, 70, 35, 35}, 5, 0x20000000},
        {3, {0, 0, 0, 0}, -1, 0},
        {0, {0, 0, 0, 0}, -1, 0},
    };
    std::set<ClickRoutine> handlers;
    for (int n = 1; n <= 23; ++n) {
        SCOPED_TRACE("mouse record " + std::to_string(n));
        const MouseRect& rect = Rect(n);
        const Row& row = rows[n - 1];
        EXPECT_EQ(rect.RectKind, row.Kind);
        EXPECT_EQ(rect.BoxX, row.B.X);
        EXPECT_EQ(rect.BoxY, row.B.Y);
        EXPECT_EQ(rect.BoxWidth, row.B.W);
        EXPECT_EQ(rect.BoxHeight, row.B.H);
        EXPECT_EQ(rect.CursorCode, row.Cursor);
        EXPECT_EQ(rect.HelpId, n == 1 ? 0xA402u : 0u);
        EXPECT_EQ(rect.ClickFlags, row.Flags);
        // Zero throughout, because this module's handlers send the key events themselves instead
        // of naming them in the table.
        EXPECT_EQ(rect.KeyEventId, 0u);
        EXPECT_EQ(rect.HostWord28, 0u);
        // Works in both directions: a child record without a handler fails, and so does a handler
        // on a record of another kind.
        EXPECT_EQ(rect.ClickHandler != nullptr, row.Kind == MouseChild);
        if (rect.ClickHandler) handlers.insert(rect.ClickHandler);
    }
    EXPECT_EQ(handlers.size(), 20u) << "every control has a handler of its own";
}

TEST_F(Torvik, NoTwoChildBoxesOverlap)
{
    ASSERT_HOST(*host, Install(0));
    for (int a = 2; a <= 21; ++a) {
        const Box boxA{Rect(a).BoxX, Rect(a).BoxY, Rect(a).BoxWidth, Rect(a).BoxHeight};
        // 661 by 140 is the size of the panel's bitmap 4096. The altitude knob's right half ends
        // at 611 + 50 = 661, exactly on the edge, and still passes.
        EXPECT_TRUE(Box({0, 0, 661, 140}).Covers(boxA)) << "record " << a << " leaves the picture";
        // Starting at a + 1 takes each pair once and keeps a box from being compared with itself,
        // which would count as an overlap.
        for (int b = a + 1; b <= 21; ++b) {
            const Box boxB{Rect(b).BoxX, Rect(b).BoxY, Rect(b).BoxWidth, Rect(b).BoxHeight};
            EXPECT_FALSE(boxA.Overlaps(boxB)) << "records " << a << " and " << b;
        }
    }
}

// The picture drawn for an element: its bitmap's size, or a display's box.
Box Extent(const LoadedModule& image, const ElementHeader& e)
{
    // Displays have -1 for a bitmap id, so they must be dealt with before the resource lookup.
    if (e.ElementKind == StringKind) {
        // The cast relies on the kind checked above and on the header being the first member of
        // StringElement.
        const auto& d = reinterpret_cast<const StringElement&>(e);
        return {e.PosX, e.PosY, static_cast<int>(d.BoxWidth), static_cast<int>(d.BoxHeight)};
    }
    std::string error;
    const auto data = image.Resource(ResourceTypeBitmap, static_cast<uint32_t>(e.BitmapId));
    EXPECT_TRUE(data.has_value()) << "bitmap " << e.BitmapId;
    // EXPECT notes the failure and carries on, so the function has to leave here by itself; a
    // fatal ASSERT cannot be used where a value is returned.
    if (!data) return {};
    const auto dib = ParseDib(*data, error);
    EXPECT_TRUE(dib.has_value()) << error;
    if (!dib) return {};
    // A DIB with a negative height stores its rows top-down; its size is the magnitude either way.
    return {e.PosX, e.PosY, dib->Width, std::abs(dib->Height)};
}

TEST_F(Torvik, ElementsDoNotOverlapAndLampsCoverTheirButtons)
{
    ASSERT_HOST(*host, Install(0));
    // Touching is allowed: AprLamp starts at y 45 and is 36 rows high, so it ends at 81, just
    // where BcLamp begins.
    for (std::size_t a = 0; a < children.size(); ++a) {
        for (std::size_t b = a + 1; b < children.size(); ++b) {
            EXPECT_FALSE(Extent(host->Image(), *children[a]).Overlaps(Extent(host->Image(), *children[b])))
                << "children " << a + 1 << " and " << b + 1;
        }
    }
    // Lamp and the mouse record of its button.
    const struct {
        StaticImageElement& Lamp;
        int Record;
    } lamps[] = {{KtsLamp(), 2},  {NavLamp(), 3}, {HdgLamp(), 4},      {AprLamp(), 5},  {BcLamp(), 6},
                 {MachLamp(), 7}, {AltLamp(), 8}, {IasMachLamp(), 10}, {YawLamp(), 11}, {LvlLamp(), 12}};
    for (const auto& row : lamps) {
        const MouseRect& r = Rect(row.Record);
        // The lamp's bitmap must reach at least as far as the click box on each side: KtsLamp at
        // (1, 7) is 36 by 35 over a box of 35 by 35.
        EXPECT_TRUE(Extent(host->Image(), row.Lamp.Header).Covers({r.BoxX, r.BoxY, r.BoxWidth, r.BoxHeight}))
            << "lamp " << row.Lamp.Header.BitmapId;
    }
}

TEST_F(Torvik, BitmapsAsTheLoaderReadsThem)
{
    const struct {
        uint32_t Id;
        int W, H, Bits;
    } bitmaps[] = {
        {4096, 661, 140, 8}, {4624, 36, 35, 8},  {4640, 37, 35, 8},  {4656, 36, 36, 8},  {4672, 36, 36, 8},
        {4688, 36, 36, 8},   {4704, 36, 36, 8},  {4720, 36, 36, 8},  {4736, 36, 36, 8},  {4752, 36, 36, 8},
        {4864, 36, 37, 8},   {5888, 38, 38, 24}, {5891, 38, 38, 24}, {5894, 38, 38, 24}, {5897, 38, 38, 24},
    };
    std::vector<uint32_t> ids;
    for (const auto& b : bitmaps)
        ids.push_back(b.Id);
    // Compares the whole list in order, so a missing or additional bitmap fails here before its
    // details are looked at.
    EXPECT_EQ(host->Image().ResourceIds(ResourceTypeBitmap), ids);

    for (const auto& b : bitmaps) {
        SCOPED_TRACE(b.Id);
        const auto data = host->Image().Resource(ResourceTypeBitmap, b.Id);
        ASSERT_TRUE(data.has_value());
        std::string error;
        const auto dib = ParseDib(*data, error);
        ASSERT_TRUE(dib.has_value()) << error;
        EXPECT_EQ(dib->HeaderSize, 40u);
        EXPECT_EQ(dib->Width, b.W);
        EXPECT_EQ(dib->Height, b.H) << "rows stored bottom-up";
        EXPECT_EQ(dib->Planes, 1);
        EXPECT_EQ(dib->BitCount, b.Bits);
        EXPECT_EQ(dib->Compression, 0u);
        // An 8-bit bitmap looks its colours up in a table, here the full 256 entries, while a
        // 24-bit one stores them in the pixels and has no table.
        EXPECT_EQ(dib->Palette.size(), b.Bits == 8 ? 256u : 0u);
    }

    // The AP ON switch is drawn with the very pixels of the AUTO THROT switch.
    for (const auto& [first, second] : {std::pair{5888u, 5894u}, std::pair{5891u, 5897u}}) {
        const auto a = host->Image().Resource(ResourceTypeBitmap, first);
        const auto b = host->Image().Resource(ResourceTypeBitmap, second);
        ASSERT_TRUE(a && b);
        // Given both end iterators, std::equal compares the lengths too. The range is the whole
        // resource, so the headers must match along with the pixels.
        EXPECT_TRUE(std::equal(a->begin(), a->end(), b->begin(), b->end())) << first << " and " << second;
    }
}

TEST_F(Torvik, VersionResource)
{
    const auto data = host->Image().Resource(ResourceTypeVersion, 1);
    ASSERT_TRUE(data.has_value());
    std::string error;
    const auto version = ParseVersionInfo(*data, error);
    ASSERT_TRUE(version.has_value()) << error;
    // The high word is the major number and the low word the minor, so 0x00000001 reads as 0.1, in
    // line with the "0.1.0" strings below.
    EXPECT_EQ(version->FileVersionMs, 0x00000001u);
    EXPECT_EQ(version->FileVersionLs, 0u);
    EXPECT_EQ(version->ProductVersionMs, 0x00000001u);
    EXPECT_EQ(version->ProductVersionLs, 0u);
    const std::map<std::string, std::string> strings = {
        {"FileDescription", "Flight Simulator 98 Gauge"},
        {"FileVersion", "0.1.0"},
        {"ProductName", "TAVO_TORVIK"},
        {"ProductVersion", "0.1.0"},
    };
    // The whole map is compared, so a second string table or an extra string fails. The key joins
    // language 0409 and code page 04B0, both in hex, and 0x04B0 is the 1200 of the translation
    // pair.
    EXPECT_EQ(version->Strings, (std::map<std::string, std::map<std::string, std::string>>{{"040904B0", strings}}));
    EXPECT_EQ(version->Translations, (std::vector<std::pair<uint16_t, uint16_t>>{{0x0409, 1200}}));
}

} // namespace
} // namespace gaugehost
