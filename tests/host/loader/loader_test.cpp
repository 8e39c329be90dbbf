// The loader against the built selvane module: what it maps, binds and finds,
// and the clear errors it gives for damaged copies of the file. The bitmap and
// version readers are checked on the module's resources and on small
// hand-made blocks that each carry one fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "frame/records.h"
#include "host/loader/pe/pe_image.h"
#include "host/loader/stand_ins/missing_stand_ins.h"
#include "host/resources/dib.h"
#include "host/resources/version_info.h"
#include "loader_landmarks.h"

namespace gaugehost {
namespace {

using pe_test::Get16;
using pe_test::Get32;
using pe_test::PeLandmarks;
using pe_test::Put16;
using pe_test::Put32;

// GAUGE_DIST_DIR must expand to a string literal, since it is joined to the file name at compile
// time.
const std::string SelvanePath = GAUGE_DIST_DIR "/selvane.gau";
// The art is reached from the dist directory by going one level up, so the two trees must keep
// that relative layout.
const std::string SelvaneGroundArt = GAUGE_DIST_DIR "/../selvane/art/4096_ground.bmp";

// Exists for its address: the tests here bind it into the module and look for that address, but
// none of them calls it.
int FakeWsprintf() { return 0; }

// One entry answers the module's single import. Later tests reuse its Address under other DLL or
// function names, so that a refusal can come from the names alone.
const StandIn WsprintfStandIn[] = {{"USER32.dll", "wsprintfA", reinterpret_cast<const void*>(&FakeWsprintf)}};

// Each call reads the file afresh, so a caller may alter its copy. A missing file is recorded as a
// non-fatal failure, because gtest's ASSERT macros need a function returning void; the caller then
// goes on with an empty vector.
std::vector<uint8_t> SelvaneBytes()
{
    std::vector<uint8_t> bytes = pe_test::ReadBytes(SelvanePath);
    if (bytes.empty()) ADD_FAILURE() << SelvanePath << " is missing or empty; run `make modules`";
    return bytes;
}

// May return null: the checks here are non-fatal, so every test must ASSERT the result before
// using it. A successful load must also leave the error text empty.
std::unique_ptr<PeImage> LoadSelvane()
{
    std::string error;
    auto image = PeImage::LoadFile(SelvanePath, WsprintfStandIn, error);
    EXPECT_NE(image, nullptr) << error;
    EXPECT_EQ(error, "");
    return image;
}

// Copies four bytes instead of dereferencing a cast pointer, so the address needs no particular
// alignment and no aliasing rule is broken. Pointers stored in the module are four bytes wide and
// are read this way too.
uint32_t WordAt(const void* address)
{
    uint32_t word = 0;
    std::memcpy(&word, address, sizeof word);
    return word;
}

TEST(Loader, MapsSelvaneAwayFromItsPreferredBase)
{
    const auto image = LoadSelvane();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->Headers().HasRelocations);
    // The relocation checks further down depend on this. At the preferred base the pointers in the
    // file would already be right, and a loader that skipped relocation would pass.
    EXPECT_NE(reinterpret_cast<uintptr_t>(image->Base()), image->Headers().ImageBase);
    EXPECT_EQ(image->Size(), image->Headers().SizeOfImage);
    // Contains takes a start and a length. The full range fits exactly, one byte more does not,
    // and the address just past the last byte is already outside.
    EXPECT_TRUE(image->Contains(image->Base(), image->Size()));
    EXPECT_FALSE(image->Contains(image->Base(), image->Size() + 1));
    EXPECT_FALSE(image->Contains(image->Base() + image->Size(), 1));
    // The file bytes are kept beside the mapped image and have their own size, which is compared
    // here with a separate read of the file.
    EXPECT_EQ(image->File().size(), SelvaneBytes().size());
}

TEST(Loader, HeadersCarryTheModuleLinkOptions)
{
    const auto image = LoadSelvane();
    ASSERT_NE(image, nullptr);
    const PeHeaders& headers = image->Headers();
    EXPECT_EQ(headers.Machine, 0x14C);
    EXPECT_NE(headers.Characteristics & 0x2000, 0) << "not a DLL";
    EXPECT_EQ(headers.TimeDateStamp, 0u) << "linked with --no-insert-timestamp";
    EXPECT_EQ(headers.Subsystem, 2) << "windows subsystem";
    EXPECT_EQ(headers.MajorOsVersion, 4);
    EXPECT_EQ(headers.MinorOsVersion, 0);
    EXPECT_EQ(headers.MajorSubsystemVersion, 4);
    EXPECT_EQ(headers.MinorSubsystemVersion, 0);
    // Both bits, 0x0100 and 0x0040, must be set. Comparing the masked value with the mask proves
    // that, while a plain non-zero test would pass with just one of them.
    EXPECT_EQ(headers.DllCharacteristics & 0x0140, 0x0140) << "dynamic base and NX compatible";
    EXPECT_FALSE(headers.HasTls);

    std::vector<std::string> names;
    for (const SectionInfo& section : image->Sections()) {
        names.push_back(section.Name);
        // The sum is made in 64 bits, so a large address plus a large size cannot wrap around to a
        // small number and pass.
        EXPECT_LE(uint64_t{section.VirtualAddress} + section.VirtualSize, image->Size()) << section.Name;
    }
    // Checks presence alone: the order of the sections is free, and further sections do not fail
    // the test.
    for (const char* expected : {".text", ".data", ".edata", ".idata", ".rsrc", ".reloc"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    }
    const auto text = std::find_if(image->Sections().begin(), image->Sections().end(),
                                   [](const SectionInfo& section) { return section.Name == ".text"; });
    // Fatal, because the iterator is dereferenced on the next lines.
    ASSERT_NE(text, image->Sections().end());
    EXPECT_NE(text->Characteristics & 0x20, 0u) << "holds code";
    // The entry point must lie in the half-open range from the start of .text up to, but not
    // including, its end.
    EXPECT_GE(headers.EntryPointRva, text->VirtualAddress);
    EXPECT_LT(headers.EntryPointRva, text->VirtualAddress + text->VirtualSize);
}

TEST(Loader, ExportsExactlyTheTwoRecords)
{
    const auto image = LoadSelvane();
    ASSERT_NE(image, nullptr);
    std::vector<std::string> names = image->ExportNames();
    // Sorted first, so the comparison does not depend on the order in which the names are listed.
    // An extra export fails it as surely as a missing one.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"ImportTable", "Linkage"}));
    // The whole record must fit in the image, not just its first byte.
    EXPECT_TRUE(image->Contains(image->Export("Linkage"), sizeof(ModuleLinkage)));
    EXPECT_TRUE(image->Contains(image->Export("ImportTable"), sizeof(GaugeImport)));
    // Export names are matched with regard to case, unlike the DLL names of imports. A name that
    // is not exported gives null.
    EXPECT_EQ(image->Export("linkage"), nullptr);
    EXPECT_EQ(image->Export("ModuleGauge"), nullptr);
}

// Away from the preferred base, a pointer in the data is only right if its
// relocation was applied.
TEST(Loader, RelocatedRecordsPointIntoTheImage)
{
    const auto image = LoadSelvane();
    ASSERT_NE(image, nullptr);
    const auto* linkage = static_cast<const uint8_t*>(image->Export("Linkage"));
    const auto* importTable = static_cast<const uint8_t*>(image->Export("ImportTable"));
    ASSERT_NE(linkage, nullptr);
    ASSERT_NE(importTable, nullptr);

    // A plain value rather than an address: it must read the same wherever the image is mapped, so
    // relocation must leave it alone.
    EXPECT_EQ(WordAt(importTable), 0x0Fu);
    // The field is read as a 32-bit word at its offset and turned back into an address. If its
    // relocation had been missed, it would still be based on the preferred address instead of the
    // actual one.
    const auto gaugeHeader = reinterpret_cast<const void*>(WordAt(linkage + offsetof(ModuleLinkage, GaugeList)));
    EXPECT_TRUE(image->Contains(gaugeHeader, sizeof(GaugeHeader)));
    for (const std::size_t routine : {offsetof(ModuleLinkage, InitRoutine), offsetof(ModuleLinkage, DeinitRoutine)}) {
        // The length of a routine is not known here, so one byte at its address is what can be
        // checked.
        EXPECT_TRUE(image->Contains(reinterpret_cast<const void*>(WordAt(linkage + routine)), 1)) << routine;
    }
}

TEST(Loader, ImportsOnlyWsprintfAndBindsItsSlot)
{
    const auto image = LoadSelvane();
    ASSERT_NE(image, nullptr);
    // Fatal, because the element at index 0 is read next.
    ASSERT_EQ(image->Imports().size(), 1u);
    EXPECT_EQ(image->Imports()[0].Dll, "USER32.dll");
    EXPECT_EQ(image->Imports()[0].Name, "wsprintfA");

    // The bound address appears once: in the import address table slot.
    const auto standIn = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(WsprintfStandIn[0].Address));
    int slots = 0;
    // Walks the image in four-byte steps. The condition offset + 4 <= Size keeps the last read
    // inside the image even if its size were not a multiple of four.
    for (uint32_t offset = 0; offset + 4 <= image->Size(); offset += 4) {
        slots += WordAt(image->Base() + offset) == standIn ? 1 : 0;
    }
    // Zero would mean the import was never bound; two or more would mean the address was also
    // written somewhere it does not belong.
    EXPECT_EQ(slots, 1);
}

TEST(Loader, MatchesStandInDllsWithoutRegardToCase)
{
    // The DLL name differs from the module's spelling in case alone; the function name is left
    // exactly as imported.
    const StandIn lowerCase[] = {{"user32.DLL", "wsprintfA", WsprintfStandIn[0].Address}};
    std::string error;
    EXPECT_NE(PeImage::Load(SelvaneBytes(), lowerCase, error), nullptr) << error;
}

TEST(Loader, RefusesAnImportWithoutStandIn)
{
    const StandIn wrongName[] = {{"USER32.dll", "wsprintfW", WsprintfStandIn[0].Address}};
    const StandIn wrongDll[] = {{"KERNEL32.dll", "wsprintfA", WsprintfStandIn[0].Address}};
    for (const std::span<const StandIn> standIns :
         {std::span<const StandIn>(), std::span<const StandIn>(wrongName), std::span<const StandIn>(wrongDll)}) {
        std::string error;
        EXPECT_EQ(PeImage::Load(SelvaneBytes(), standIns, error), nullptr);
        EXPECT_EQ(error, "unresolved import \"USER32.dll!wsprintfA\"");
    }
}

// What the Linux gaugehost decides a hand-over on: every import read from the
// file, without loading it, and those no stand-in answers.
TEST(Loader, ListsImportsWithoutLoadingAndThoseWithoutStandIn)
{
    std::string error;
    const auto selvane = PeImage::ReadImports(SelvanePath, error);
    ASSERT_TRUE(selvane) << error;
    ASSERT_EQ(selvane->size(), 1u);
    EXPECT_EQ((*selvane)[0].Dll + "!" + (*selvane)[0].Name, "USER32.dll!wsprintfA");
    const auto selvaneMissing = ImportsWithoutStandIn(SelvanePath, error);
    ASSERT_TRUE(selvaneMissing) << error;
    // An empty list is a success: the file was read and every import has an answer. It differs
    // from a result without a value, which means the file could not be read.
    EXPECT_TRUE(selvaneMissing->empty());

    const auto eraMissing = ImportsWithoutStandIn(ERA_MODULE, error);
    ASSERT_TRUE(eraMissing) << error;
    std::vector<std::string> names;
    for (const ImportName& import : *eraMissing)
        names.push_back(import.Dll + "!" + import.Name);
    for (const char* name : {"msvcrt.dll!_snprintf", "msvcrt.dll!malloc", "KERNEL32.dll!DisableThreadLibraryCalls"})
        EXPECT_NE(std::ranges::find(names, name), names.end()) << name;
    EXPECT_EQ(names.size(), PeImage::ReadImports(ERA_MODULE, error)->size());

    // A missing file must give no value. An empty list would look like a module whose imports are
    // all answered.
    EXPECT_FALSE(ImportsWithoutStandIn(GAUGE_DIST_DIR "/no-such-module.gau", error));
    EXPECT_NE(error.find("no-such-module.gau"), std::string::npos) << error;
}

TEST(Loader, ReportsAMissingFile)
{
    std::string error;
    EXPECT_EQ(PeImage::LoadFile(GAUGE_DIST_DIR "/no-such-module.gau", WsprintfStandIn, error), nullptr);
    EXPECT_NE(error.find("no-such-module.gau"), std::string::npos) << error;
}

// One way to spoil the file. Apply edits a copy in place, using positions taken from the undamaged
// file, and Phrase need only occur somewhere in the error text.
struct Damage {
    const char* Name;
    std::function<void(std::vector<uint8_t>&, const PeLandmarks&)> Apply;
    const char* Phrase; // what the error must name
};

// The minimum keeps resize from growing a shorter file with zeros: asked for 0x20 bytes of a
// 0x10-byte file, it leaves 0x10.
void Truncate(std::vector<uint8_t>& file, std::size_t size) { file.resize(std::min(size, file.size())); }

// Gives the position of a data directory's contents in the file, not its address in the mapped
// image. If it cannot be found, the failure is recorded and 0 is returned, so the damage that
// follows lands at the start of the file.
std::size_t Directory(const std::vector<uint8_t>& file, const PeLandmarks& at, uint32_t index)
{
    const auto offset = at.DirectoryOffset(file, index);
    EXPECT_TRUE(offset.has_value()) << "directory " << index;
    return offset.value_or(0);
}

const std::vector<Damage>& Damages()
{
    using File = std::vector<uint8_t>;
    // Offsets follow the PE layout. In a section header, 12 is the virtual address, 16 the raw
    // size and 20 the raw data position; in the optional header, 56 is SizeOfImage; in the file
    // header, 18 is the characteristics, whose lowest bit marks stripped relocations. Each row
    // makes one change, so the error can be tied to it.
    static const std::vector<Damage> damages = {
        {"empty file", [](File& f, const PeLandmarks&) { f.clear(); }, "not a Windows DLL: the file is empty"},
        {"cut in the DOS header", [](File& f, const PeLandmarks&) { Truncate(f, 0x20); }, "DOS header"},
        {"cut in the PE header", [](File& f, const PeLandmarks& at) { Truncate(f, at.FileHeader + 10); }, "PE header"},
        {"cut in the optional header", [](File& f, const PeLandmarks& at) { Truncate(f, at.OptionalHeader + 50); },
         "optional header"},
        {"cut in the section table",
         [](File& f, const PeLandmarks& at) { Truncate(f, at.Section(at.SectionCount - 1) + 10); }, "section table"},
        {"cut in the section data",
         [](File& f, const PeLandmarks& at) { Truncate(f, Get32(f, at.Section(1) + 20) + 0x10); },
         "past the end of the file"},
        {"no MZ", [](File& f, const PeLandmarks&) { f[0] = 'X'; }, "not a Windows DLL: it does not begin with MZ"},
        {"bad PE signature", [](File& f, const PeLandmarks& at) { f[at.NtHeader + 1] = 'X'; },
         "not a Windows DLL: a DOS program, or damaged (no PE signature"},
        {"x64 machine", [](File& f, const PeLandmarks& at) { Put16(f, at.FileHeader, 0x8664); },
         "a module for another processor (machine 0x8664"},
        {"PE32+ magic", [](File& f, const PeLandmarks& at) { Put16(f, at.OptionalHeader, 0x20B); },
         "a 64-bit module (optional header magic 0x20B, not PE32"},
        {"e_lfanew past the end",
         [](File& f, const PeLandmarks&) { Put32(f, 0x3C, static_cast<uint32_t>(f.size()) + 0x100); }, "e_lfanew"},
        {"section raw data past the end",
         [](File& f, const PeLandmarks& at) { Put32(f, at.Section(1) + 16, 0x100000); }, "raw data"},
        {"section beyond SizeOfImage", [](File& f, const PeLandmarks& at) { Put32(f, at.Section(1) + 12, 0x100000); },
         "SizeOfImage"},
        {"absurd SizeOfImage", [](File& f, const PeLandmarks& at) { Put32(f, at.OptionalHeader + 56, 0xF0000000); },
         "SizeOfImage"},
        {"import directory RVA outside the image",
         [](File& f, const PeLandmarks& at) { Put32(f, at.DirectoryEntry(pe_test::ImportDirectory), 0x7FFFFF00); },
         "import directory"},
        {"relocation block size beyond the directory",
         [](File& f, const PeLandmarks& at) {
             // A relocation block starts with a four-byte page address, then its four-byte size,
             // hence the + 4.
             Put32(f, Directory(f, at, pe_test::RelocationDirectory) + 4, 0x7FFF0000);
         },
         "relocation block"},
        {"relocation block size below its header",
         [](File& f, const PeLandmarks& at) { Put32(f, Directory(f, at, pe_test::RelocationDirectory) + 4, 3); },
         "relocation block"},
        {"64-bit relocation",
         [](File& f, const PeLandmarks& at) {
             // Skips the eight-byte block header to reach the first entry.
             const std::size_t entry = Directory(f, at, pe_test::RelocationDirectory) + 8;
             // The top four bits of an entry are its type and the lower twelve its offset in the
             // page. The mask keeps the offset and sets type 10: 0x3012 would become 0xA012.
             Put16(f, entry, (Get16(f, entry) & 0x0FFF) | 0xA000);
         },
         "relocation type 10"},
        {"relocations stripped",
         [](File& f, const PeLandmarks& at) { Put16(f, at.FileHeader + 18, Get16(f, at.FileHeader + 18) | 1); },
         "stripped"},
        {"import by ordinal",
         [](File& f, const PeLandmarks& at) {
             // The first word of an import descriptor is the address of its lookup table, which
             // must be turned into a file position before it can be written.
             const uint32_t lookupRva = Get32(f, Directory(f, at, pe_test::ImportDirectory));
             // The high bit marks an import by ordinal and the low 16 bits give the number, so
             // 0x80000005 is reported as #5.
             Put32(f, at.FileOffset(f, lookupRva).value_or(0), 0x80000005);
         },
         "unresolved import \"USER32.dll!#5\""},
        {"forwarded export",
         [](File& f, const PeLandmarks& at) {
             const std::size_t exports = Directory(f, at, pe_test::ExportDirectory);
             // At offset 28 the export directory holds the address of its function table.
             const uint32_t functionsRva = Get32(f, exports + 28);
             // An export counts as forwarded when its address falls inside the export directory
             // itself. The directory's own start plus 0x10 is such an address.
             Put32(f, at.FileOffset(f, functionsRva).value_or(0), Get32(f, at.DirectoryEntry(0)) + 0x10);
         },
         "forwarded"},
        {"resource type directory overrunning its section",
         [](File& f, const PeLandmarks& at) { Put16(f, Directory(f, at, pe_test::ResourceDirectory) + 14, 0xFFFF); },
         "resource type directory"},
    };
    return damages;
}

TEST(Loader, RefusesDamagedFilesWithAClearError)
{
    const std::vector<uint8_t> original = SelvaneBytes();
    // Stops here on a missing file, before the landmarks are worked out from its bytes.
    ASSERT_FALSE(original.empty());
    const PeLandmarks landmarks(original);
    for (const Damage& damage : Damages()) {
        SCOPED_TRACE(damage.Name);
        // Every case starts from a fresh copy, so damage does not add up and the landmarks of the
        // original still fit.
        std::vector<uint8_t> file = original;
        damage.Apply(file, landmarks);
        // Guards the table itself: an edit that changed nothing would leave a sound file, and the
        // case would prove nothing.
        ASSERT_NE(file, original);
        std::string error;
        EXPECT_EQ(PeImage::Load(file, WsprintfStandIn, error), nullptr);
        EXPECT_NE(error.find(damage.Phrase), std::string::npos) << error;
        // The error must stay on one line, whatever the damage.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(Resources, SelvaneCarriesOneBitmapAndOneVersion)
{
    const auto image = LoadSelvane();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->ResourceIds(ResourceTypeBitmap), std::vector<uint32_t>{4096});
    EXPECT_EQ(image->ResourceIds(ResourceTypeVersion), std::vector<uint32_t>{1});
    // A type the module lacks gives an empty list. The next two checks cover a known type with an
    // unknown id, and an unknown type with a known id.
    EXPECT_TRUE(image->ResourceIds(3).empty());
    EXPECT_FALSE(image->Resource(ResourceTypeBitmap, 4097).has_value());
    EXPECT_FALSE(image->Resource(3, 4096).has_value());
}

TEST(Resources, GroundBitmapIsTheArtFileUniformlyDark)
{
    const auto image = LoadSelvane();
    ASSERT_NE(image, nullptr);
    const auto resource = image->Resource(ResourceTypeBitmap, 4096);
    ASSERT_TRUE(resource.has_value());
    // The resource is a view into the mapped image and not a copy, so the image must outlive it.
    ASSERT_TRUE(image->Contains(resource->data(), resource->size()));

    // The resource compiler drops the 14-byte file header and keeps the rest.
    const std::vector<uint8_t> art = pe_test::ReadBytes(SelvaneGroundArt);
    // Needed before the comparison, which starts 14 bytes into the art and would otherwise begin
    // past its end.
    ASSERT_GT(art.size(), 14u) << SelvaneGroundArt;
    // With both ends given, std::equal also compares the lengths, so a resource with missing or
    // extra bytes fails.
    EXPECT_TRUE(std::equal(resource->begin(), resource->end(), art.begin() + 14, art.end()));

    std::string error;
    const auto dib = ParseDib(*resource, error);
    ASSERT_TRUE(dib.has_value()) << error;
    EXPECT_EQ(dib->HeaderSize, 40u);
    EXPECT_EQ(dib->Width, 50);
    EXPECT_EQ(dib->Height, 20);
    EXPECT_EQ(dib->BitCount, 8);
    ASSERT_EQ(dib->Palette.size(), 256u);
    EXPECT_EQ(dib->Palette[1], 0x080808u);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 50; ++x) {
            // Index gives the stored palette number and Rgb the colour it selects. Fatal checks
            // stop at the first wrong pixel instead of reporting up to 1000 of them.
            ASSERT_EQ(dib->Index(x, y), 1) << x << "," << y;
            ASSERT_EQ(dib->Rgb(x, y), 0x080808u) << x << "," << y;
        }
    }
}

TEST(Resources, VersionNamesTheModule)
{
    const auto image = LoadSelvane();
    ASSERT_NE(image, nullptr);
    const auto resource = image->Resource(ResourceTypeVersion, 1);
    ASSERT_TRUE(resource.has_value());
    std::string error;
    const auto version = ParseVersionInfo(*resource, error);
    ASSERT_TRUE(version.has_value()) << error;
    // 0.9.0.0: the high words of each half hold the first and third numbers.
    EXPECT_EQ(version->FileVersionMs, 0x00000009u);
    EXPECT_EQ(version->FileVersionLs, 0u);
    EXPECT_EQ(version->ProductVersionMs, 0x00000009u);
    EXPECT_EQ(version->ProductVersionLs, 0u);
    EXPECT_EQ(version->FileOs, 0x40004u);
    EXPECT_EQ(version->FileType, 2u);
    // The whole map is compared, so an unexpected extra string fails as well. The outer key is a
    // language and a code page in hexadecimal: 0409 and 04B0.
    const std::map<std::string, std::map<std::string, std::string>> strings = {
        {"040904B0",
         {{"FileDescription", "Flight Simulator 98 Gauge"},
          {"FileVersion", "0.9.0"},
          {"ProductName", "selvane"},
          {"ProductVersion", "0.9.0"}}}};
    EXPECT_EQ(version->Strings, strings);
    // The same pair as in the string table's key, since 0x04B0 is 1200.
    EXPECT_EQ(version->Translations, (std::vector<std::pair<uint16_t, uint16_t>>{{0x0409, 1200}}));
}

// A bitmap block: the 40-byte header, `paletteCount` grey entries, then rows.
std::vector<uint8_t> MakeDib(int32_t width, int32_t height, uint16_t bitCount, uint32_t paletteCount,
                             const std::vector<uint8_t>& rows)
{
    // Starts as all zeros, so fields not set below, such as the compression at offset 16, stay 0.
    std::vector<uint8_t> dib(40);
    Put32(dib, 0, 40);
    Put32(dib, 4, static_cast<uint32_t>(width));
    // A negative height keeps its bit pattern through the cast: -2 is stored as 0xFFFFFFFE and
    // read back as -2.
    Put32(dib, 8, static_cast<uint32_t>(height));
    Put16(dib, 12, 1);
    Put16(dib, 14, bitCount);
    Put32(dib, 32, paletteCount);
    for (uint32_t index = 0; index < paletteCount; ++index) {
        // Entry 1 is 0x10 and entry 2 is 0x20. From entry 16 on the cast would wrap to 0 again, so
        // palettes made here have distinct greys up to 16 entries.
        const auto grey = static_cast<uint8_t>(index * 0x10);
        // Three equal colour bytes and the reserved fourth byte of a palette entry.
        dib.insert(dib.end(), {grey, grey, grey, 0});
    }
    dib.insert(dib.end(), rows.begin(), rows.end());
    return dib;
}

// Two rows of two 24-bit pixels, stored blue-green-red, each row padded to 8 bytes.
const std::vector<uint8_t> TwoByTwoRows = {
    0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0, 0, // first stored row: blue, green
    0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, // second stored row: red, white
};

TEST(Dib, ReadsRowsInTheStoredDirection)
{
    struct Case {
        int32_t Height;
        int X, Y;
        uint32_t Rgb;
    };
    // A positive height means the bottom row is stored first, so (0,0) comes from the second
    // stored row and is red. With a negative height the top row is first, and (0,0) is blue: the
    // bytes FF 00 00 read as 0x0000FF.
    const Case cases[] = {
        {2, 0, 0, 0xFF0000},  {2, 1, 0, 0xFFFFFF},  {2, 0, 1, 0x0000FF},  {2, 1, 1, 0x00FF00},
        {-2, 0, 0, 0x0000FF}, {-2, 1, 0, 0x00FF00}, {-2, 0, 1, 0xFF0000}, {-2, 1, 1, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto dib = ParseDib(MakeDib(2, c.Height, 24, 0, TwoByTwoRows), error);
        ASSERT_TRUE(dib.has_value()) << error;
        EXPECT_EQ(dib->Rgb(c.X, c.Y), c.Rgb) << "height " << c.Height << " at " << c.X << "," << c.Y;
    }
}

TEST(Dib, ReadsAShortPaletteAndPaddedIndexRows)
{
    // Three 8-bit pixels a row, padded to four; rows top-down.
    const std::vector<uint8_t> rows = {0, 1, 2, 0xEE, 2, 1, 0, 0xEE};
    std::string error;
    const auto dib = ParseDib(MakeDib(3, -2, 8, 3, rows), error);
    ASSERT_TRUE(dib.has_value()) << error;
    // The palette has as many entries as the header states and is not filled up to 256.
    EXPECT_EQ(dib->Palette, (std::vector<uint32_t>{0x000000, 0x101010, 0x202020}));
    EXPECT_EQ(dib->Index(2, 0), 2);
    // First byte of the second stored row. Without skipping the padding, 0xEE would be read here
    // instead.
    EXPECT_EQ(dib->Index(0, 1), 2);
    EXPECT_EQ(dib->Rgb(1, 1), 0x101010u);
    // Column 3 is outside the width of 3, so the answer is 0 and not the 0xEE stored there.
    EXPECT_EQ(dib->Index(3, 0), 0) << "the padding is not a pixel";
}

TEST(Dib, RefusesMalformedBitmaps)
{
    struct Case {
        const char* Name;
        std::function<void(std::vector<uint8_t>&)> Damage;
        const char* Phrase;
    };
    // Each row spoils one header field or the length. The extreme sizes test the arithmetic:
    // 0x80000000 has no positive counterpart in 32 signed bits, and rounding a width of 0x7FFFFFFF
    // up to a multiple of four overflows them.
    const std::vector<Case> cases = {
        {"header cut short", [](auto& d) { d.resize(39); }, "truncated bitmap header"},
        {"core header size", [](auto& d) { Put32(d, 0, 12); }, "header size"},
        {"two planes", [](auto& d) { Put16(d, 12, 2); }, "planes"},
        {"4-bit pixels", [](auto& d) { Put16(d, 14, 4); }, "bits per pixel"},
        {"run-length compressed", [](auto& d) { Put32(d, 16, 1); }, "compression"},
        {"zero width", [](auto& d) { Put32(d, 4, 0); }, "empty"},
        {"zero height", [](auto& d) { Put32(d, 8, 0); }, "empty"},
        {"palette beyond 8 bits", [](auto& d) { Put32(d, 32, 257); }, "palette entries"},
        {"palette past the data", [](auto& d) { Put32(d, 32, 200); }, "palette"},
        {"last pixel row cut", [](auto& d) { d.pop_back(); }, "pixels"},
        {"height of most negative int", [](auto& d) { Put32(d, 8, 0x80000000); }, "pixels"},
        {"width of most positive int", [](auto& d) { Put32(d, 4, 0x7FFFFFFF); }, "pixels"},
    };
    // 64 bytes in all: 40 of header, 16 for four palette entries and 8 for two padded rows. A
    // claimed palette of 200 entries needs 800 bytes and so runs past the data.
    const std::vector<uint8_t> valid = MakeDib(3, 2, 8, 4, {0, 1, 2, 0, 3, 2, 1, 0});
    std::string error;
    // The undamaged block must parse first; otherwise the refusals below could have a cause other
    // than the damage.
    ASSERT_TRUE(ParseDib(valid, error).has_value()) << error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<uint8_t> dib = valid;
        c.Damage(dib);
        // The text is shared by all cases, so a phrase left from the previous one must not satisfy
        // the check below.
        error.clear();
        EXPECT_FALSE(ParseDib(dib, error).has_value());
        EXPECT_NE(error.find(c.Phrase), std::string::npos) << error;
    }
}

TEST(VersionInfo, RefusesMalformedBlocks)
{
    const auto image = LoadSelvane();
    ASSERT_NE(image, nullptr);
    const auto resource = image->Resource(ResourceTypeVersion, 1);
    ASSERT_TRUE(resource.has_value());
    // Copied out of the image, so the damage never touches the mapped module.
    const std::vector<uint8_t> valid(resource->begin(), resource->end());
    // Offsets within the block: root key at 6, fixed info at 40, first child at 92.
    struct Case {
        const char* Name;
        std::function<void(std::vector<uint8_t>&)> Damage;
        const char* Phrase;
    };
    // A block begins with its length at 0 and its value length at 2. The header takes 6 bytes, so
    // a length of 5 is too short, and a length of 30 ends inside the root key, which needs 32
    // bytes from offset 6. A child of length 0 must be refused, since stepping by it would never
    // reach the next one.
    const std::vector<Case> cases = {
        {"header cut short", [](auto& v) { v.resize(4); }, "truncated block header"},
        {"resource cut in the middle", [](auto& v) { v.resize(v.size() / 2); }, "length"},
        {"root shorter than its header", [](auto& v) { Put16(v, 0, 5); }, "length"},
        {"wrong root key", [](auto& v) { v[6] = 'X'; }, "VS_VERSION_INFO"},
        {"key without terminator", [](auto& v) { Put16(v, 0, 30); }, "unterminated key"},
        {"fixed info signature", [](auto& v) { Put32(v, 40, 0xFEEF04BE); }, "signature"},
        {"fixed info too short", [](auto& v) { Put16(v, 2, 20); }, "fixed file info"},
        {"child of zero length", [](auto& v) { Put16(v, 92, 0); }, "length 0"},
        {"child longer than its parent", [](auto& v) { Put16(v, 92, 0xFFF0); }, "length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<uint8_t> version = valid;
        c.Damage(version);
        std::string error;
        EXPECT_FALSE(ParseVersionInfo(version, error).has_value());
        EXPECT_NE(error.find(c.Phrase), std::string::npos) << error;
    }
}

} // namespace
} // namespace gaugehost
