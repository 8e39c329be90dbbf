// The built module files as the Windows 95 loader and a careful user see them:
// what they import, export and declare, read from the files themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/loader/pe/pe_format.h"
#include "host/loader/pe/pe_image.h"
#include "host/loader/stand_ins/windows_stand_ins.h"
#include "host/resources/byte_view.h"

namespace gaugehost {
namespace {

using Import = std::pair<std::string, std::string>; // (DLL, function)

// Functions that every Windows 95 installation's system DLLs export and a
// module may import. No C runtime: msvcrt.dll came with later updates, so a
// module importing it would not load on a first-release Windows 95. A new
// import must be checked against that era's DLL before it goes here.
const std::set<Import>& Windows95Imports()
{
    // Both halves of an entry are in lower case because the lookup lowers the names it is given;
    // an entry with a capital would never match.
    static const std::set<Import> imports = {{"user32.dll", "wsprintfa"}, {"user32.dll", "wvsprintfa"}};
    return imports;
}

struct ModuleFile {
    std::string File;
    std::set<Import> Imports; // exactly what its code calls
};

// GoogleTest prints a parameter through this operator; without it a failure would show the
// struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const ModuleFile& module) { return out << module.File; }

// Import names here keep the case the module file holds, since they are compared without lowering.
const ModuleFile Modules[] = {
    {"selvane.gau", {{"USER32.dll", "wsprintfA"}}},
    {"torvik.gau", {}},
};

// The loader compares DLL and function names without regard to case.
std::string Lower(std::string text)
{
    // The parameter is unsigned char because tolower is undefined for a negative char other than
    // EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Packed this way, versions compare as plain integers: 3.10 is 0x0003000A, below 4.0 at
// 0x00040000, while 4.10 is 0x0004000A, above it.
constexpr uint32_t Version(uint16_t major, uint16_t minor) { return uint32_t{major} << 16 | minor; }
constexpr uint32_t Windows95 = Version(4, 0);
constexpr uint32_t SubsystemWindowsGui = 2;
constexpr uint16_t DynamicBase = 0x0040;
constexpr uint16_t NxCompatible = 0x0100;
constexpr uint32_t SectionExecutable = 0x20000000;
constexpr uint32_t SectionWritable = 0x80000000;

class ModuleBinary : public ::testing::TestWithParam<ModuleFile> {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests use `image` without a
    // null check.
    void SetUp() override
    {
        std::string error;
        image = PeImage::LoadFile(std::string(GAUGE_DIST_DIR) + "/" + GetParam().File, WindowsStandIns(), error);
        ASSERT_NE(image, nullptr) << GetParam().File << ": " << error;
    }

    // As a set, the result ignores the import table's order and repeated entries.
    std::set<Import> Imports() const
    {
        std::set<Import> imports;
        for (const ImportName& import : image->Imports())
            imports.insert({import.Dll, import.Name});
        return imports;
    }

    // The export directory's own time stamp, which the file header's does not cover.
    uint32_t ExportTimeDateStamp() const
    {
        const ByteView file(image->File());
        // These offsets count from the start of the file: with the new header at 0x80, the 4-byte
        // signature and 20-byte file header put the optional header at 0x98.
        const uint64_t optionalHeader =
            file.U32(pe::dos::NewHeaderOffset) + pe::NtSignatureSize + pe::file_header::Size;
        const uint64_t exportRva = file.U32(optionalHeader + pe::optional_header::DataDirectories +
                                            pe::directory::Export * pe::optional_header::DataDirectorySize);
        // An RVA counts from the image base, and sections may lie elsewhere in the file, so the
        // directory is read from the mapped image.
        const ByteView mapped({image->Base(), image->Size()});
        EXPECT_TRUE(mapped.Has(exportRva, pe::export_directory::Size)) << "export directory outside the image";
        constexpr uint32_t timeDateStampOffset = 4;
        return mapped.U32(exportRva + timeDateStampOffset);
    }

    bool FileContains(std::string_view text) const
    {
        // Searches the file's bytes, so headers and data outside any section count too. The text's
        // length is explicit, so it may hold zero bytes.
        const std::span<const uint8_t> bytes = image->File();
        return std::search(bytes.begin(), bytes.end(), text.begin(), text.end(),
                           [](uint8_t byte, char c) { return byte == static_cast<uint8_t>(c); }) != bytes.end();
    }

    std::unique_ptr<PeImage> image;
};

TEST_P(ModuleBinary, LoadsOnWindows95)
{
    const PeHeaders& headers = image->Headers();
    EXPECT_EQ(headers.Machine, 0x014C) << "not an i386 image";
    EXPECT_EQ(headers.Subsystem, SubsystemWindowsGui);
    EXPECT_LE(Version(headers.MajorSubsystemVersion, headers.MinorSubsystemVersion), Windows95)
        << "subsystem version " << headers.MajorSubsystemVersion << "." << headers.MinorSubsystemVersion;
    EXPECT_LE(Version(headers.MajorOsVersion, headers.MinorOsVersion), Windows95)
        << "OS version " << headers.MajorOsVersion << "." << headers.MinorOsVersion;
}

TEST_P(ModuleBinary, ImportsOnlyWhatWindows95Exports)
{
    for (const auto& [dll, name] : Imports()) {
        EXPECT_TRUE(Windows95Imports().contains({Lower(dll), Lower(name)})) << dll << "!" << name;
    }
}

// Fails on a missing import as well as an extra one.
TEST_P(ModuleBinary, ImportsExactlyWhatItCalls) { EXPECT_EQ(Imports(), GetParam().Imports); }

TEST_P(ModuleBinary, ExportsOnlyTheTwoRecords)
{
    std::vector<std::string> exports = image->ExportNames();
    // Sorted because the table's order is not part of the rule; a vector still shows a duplicate
    // name.
    std::sort(exports.begin(), exports.end());
    EXPECT_EQ(exports, (std::vector<std::string>{"ImportTable", "Linkage"}));
}

TEST_P(ModuleBinary, RelocatableWithAslrAndDep)
{
    const PeHeaders& headers = image->Headers();
    // The ASLR flag moves nothing unless the base relocations are there to apply.
    EXPECT_TRUE(headers.HasRelocations);
    EXPECT_EQ(headers.Characteristics & pe::file_header::RelocationsStripped, 0);
    EXPECT_NE(headers.DllCharacteristics & DynamicBase, 0) << "no ASLR flag";
    EXPECT_NE(headers.DllCharacteristics & NxCompatible, 0) << "no DEP flag";
    // Before Vista, Windows does not set up static thread-local storage for a DLL loaded at run
    // time.
    EXPECT_FALSE(headers.HasTls);
}

TEST_P(ModuleBinary, NoSectionBothWritableAndExecutable)
{
    for (const SectionInfo& section : image->Sections()) {
        // Characteristics of 0x60000020 (code, readable, executable) pass; 0xE0000020 adds the
        // write bit and fails.
        const bool writable = (section.Characteristics & SectionWritable) != 0;
        const bool executable = (section.Characteristics & SectionExecutable) != 0;
        EXPECT_FALSE(writable && executable) << section.Name;
    }
}

TEST_P(ModuleBinary, CarriesNoTimeStamp)
{
    EXPECT_EQ(image->Headers().TimeDateStamp, 0u) << "file header";
    EXPECT_EQ(ExportTimeDateStamp(), 0u) << "export directory";
}

TEST_P(ModuleBinary, CarriesNoBuildPath)
{
    for (std::string_view path : {std::string_view(GAUGE_SOURCE_DIR), std::string_view("/work"),
                                  std::string_view("/tmp"), std::string_view(".cpp")}) {
        std::string wide;
        // Puts a zero after each byte, which is UTF-16LE for ASCII text: ".cpp" becomes 8 bytes.
        for (char c : path)
            wide += {c, '\0'};
        EXPECT_FALSE(FileContains(path)) << path;
        EXPECT_FALSE(FileContains(wide)) << path << " in UTF-16";
    }
}

std::string ModuleName(const ::testing::TestParamInfo<ModuleFile>& module)
{
    // Test names may not hold a dot, so "selvane.gau" becomes "selvane".
    return module.param.File.substr(0, module.param.File.find('.'));
}

INSTANTIATE_TEST_SUITE_P(Dist, ModuleBinary, ::testing::ValuesIn(Modules), ModuleName);

} // namespace
} // namespace gaugehost
