// Feeds the loader damaged copies of the real modules: every copy must either
// load or fail with an error, and nothing may read past the bytes it was
// given. Each copy sits right before an inaccessible page, so an over-read
// faults instead of passing unseen; the resources of every copy that loads go
// through the bitmap and version readers the same way.
//
// GAUGE_FUZZ_ITERATIONS sets the number of random copies per module (default
// 3000) and GAUGE_FUZZ_SEED the seed, for longer or different runs.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "host/loader/pe/pe_image.h"
#include "host/loader/stand_ins/windows_stand_ins.h"
#include "host/resources/dib.h"
#include "host/resources/version_info.h"
#include "loader_landmarks.h"

namespace gaugehost {
namespace {

using pe_test::Get32;
using pe_test::PeLandmarks;
using pe_test::Put32;

constexpr uint32_t DefaultIterations = 3000;
constexpr uint32_t DefaultSeed = 0x5E1FA7E;

// An unset or empty variable gives the fallback. Base 0 lets the text be decimal, hex or octal, so
// "0x10" is 16; text that does not begin with a number gives 0, not the fallback.
uint32_t FromEnvironment(const char* name, uint32_t fallback)
{
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? static_cast<uint32_t>(std::strtoul(text, nullptr, 0)) : fallback;
}

// Holds bytes so that the byte after the last one is on a PROT_NONE page.
class GuardedBytes {
public:
    GuardedBytes() = default;
    ~GuardedBytes() { Release(); }
    // The object owns its mapping, so a copy would unmap the same pages a second time.
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    // Right-aligns the bytes against the guard page. With 4096-byte pages, 100 bytes start at
    // offset 3996, and reading a 101st touches offset 4096 and faults. The span stays valid only
    // until the next Place or the end of this object. It is empty when the mapping fails, which
    // has then been recorded as a test failure.
    std::span<const uint8_t> Place(std::span<const uint8_t> bytes)
    {
        // The mapping is kept between calls and replaced only when a larger input comes. Empty
        // bytes on a new object therefore map nothing.
        if (bytes.size() > usable_ && !Reserve(bytes.size())) return {};
        uint8_t* start = base_ + usable_ - bytes.size();
        std::copy(bytes.begin(), bytes.end(), start);
        return {start, bytes.size()};
    }

private:
    bool Reserve(std::size_t capacity)
    {
        Release();
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        // Rounds up to whole pages, 5000 bytes to 8192 with 4096-byte pages, because mprotect
        // works on whole pages and the guard must begin exactly where the usable part ends.
        const std::size_t usable = (capacity + page - 1) / page * page;
        void* mapped = mmap(nullptr, usable + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) {
            ADD_FAILURE() << "cannot map a guarded buffer of " << usable + page << " bytes";
            return false;
        }
        // The fields are set before mprotect is tried, so that Release can unmap the pages if it
        // fails.
        base_ = static_cast<uint8_t*>(mapped);
        usable_ = usable;
        length_ = usable + page;
        if (mprotect(base_ + usable_, page, PROT_NONE) != 0) {
            ADD_FAILURE() << "cannot protect the guard page";
            Release();
            return false;
        }
        return true;
    }

    // May be called repeatedly: a null base means there is nothing to unmap, and the zeroed sizes
    // make the next non-empty Place reserve afresh.
    void Release()
    {
        if (base_ != nullptr) munmap(base_, length_);
        base_ = nullptr;
        usable_ = length_ = 0;
    }

    uint8_t* base_ = nullptr;
    std::size_t usable_ = 0;
    // Includes the guard page, which must be unmapped along with the rest.
    std::size_t length_ = 0;
};

// What a crash report names: the copy being tried when the fault came.
char CurrentVariant[256] = "";

// Runs inside a signal handler, where the heap or stdio may have been interrupted halfway, so it
// uses plain write calls and a fixed buffer instead of strings or printf.
void ReportFaultAndDie(int signal)
{
    const char prefix[] = "\nfault while loading damaged copy: ";
    (void)!write(STDERR_FILENO, prefix, sizeof prefix - 1);
    (void)!write(STDERR_FILENO, CurrentVariant, strnlen(CurrentVariant, sizeof CurrentVariant));
    (void)!write(STDERR_FILENO, "\n", 1);
    // With the default action back in place, raising the signal again ends the process by that
    // same signal; otherwise this handler would be entered once more.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

struct Region {
    std::size_t Start = 0;
    std::size_t Size = 0;
};

// The parts of a module file the loader interprets, where damage matters.
struct Targets {
    Region Headers;                 // DOS header to the end of the section table
    std::vector<Region> Tables;     // section table, directories, resource data heads
    std::vector<std::size_t> Words; // 4-byte fields that hold offsets, sizes and counts
    std::vector<std::size_t> Cuts;  // file sizes worth truncating to
};

// Start is limited first, so the subtraction below cannot wrap. In a 100-byte file {90, 20}
// becomes {90, 10} and {120, 5} becomes {100, 0}.
Region Clip(Region region, std::size_t fileSize)
{
    region.Start = std::min(region.Start, fileSize);
    region.Size = std::min(region.Size, fileSize - region.Start);
    return region;
}

// The image must be loaded from these same undamaged bytes: the headers and directories are
// located in the file, but the resources are found through the image.
Targets FindTargets(const std::vector<uint8_t>& file, const PeImage& image)
{
    const PeLandmarks at(file);
    Targets targets;
    const std::size_t headersEnd = at.Section(at.SectionCount);
    targets.Headers = Clip({0, headersEnd}, file.size());
    targets.Tables.push_back(Clip({at.SectionTable, headersEnd - at.SectionTable}, file.size()));

    // Tries each size from nothing to 8 bytes past the section table, since each header field can
    // be the one that is cut off.
    for (std::size_t cut = 0; cut <= headersEnd + 8 && cut < file.size(); ++cut)
        targets.Cuts.push_back(cut);
    // Adds the sizes just below, at and just above an offset: 0x400 gives 0x3FF, 0x400 and 0x401.
    // Offset 0 has no size below it, and sizes that would not shorten the file are dropped.
    const auto addEdges = [&](std::size_t offset) {
        for (std::size_t edge = offset == 0 ? 0 : offset - 1; edge <= offset + 1 && edge < file.size(); ++edge) {
            targets.Cuts.push_back(edge);
        }
    };
    for (uint32_t index = 0; index < at.SectionCount; ++index) {
        // In a PE section header, offset 20 holds where the section's data starts in the file and
        // offset 16 how long it is there, so these two calls cover both ends.
        addEdges(Get32(file, at.Section(index) + 20));
        addEdges(Get32(file, at.Section(index) + 20) + Get32(file, at.Section(index) + 16));
    }

    // Entry 16 is one past the last, so this takes the address and the size of all 16 data
    // directories.
    for (std::size_t word = at.DirectoryEntry(0); word < at.DirectoryEntry(16); word += 4) {
        targets.Words.push_back(word);
    }
    // The resource tree's nodes come before its data, so its head holds them.
    constexpr uint32_t ResourceTreeHead = 0x400;
    for (const uint32_t index : {pe_test::ExportDirectory, pe_test::ImportDirectory, pe_test::ResourceDirectory,
                                 pe_test::RelocationDirectory}) {
        const std::optional<std::size_t> offset = at.DirectoryOffset(file, index);
        if (!offset) continue;
        uint32_t size = Get32(file, at.DirectoryEntry(index) + 4);
        if (index == pe_test::ResourceDirectory) size = std::min(size, ResourceTreeHead);
        // Clipping keeps the words collected below inside the file, where WriteWord later reads
        // and writes them unchecked. A tail shorter than 4 bytes gives no word.
        const Region region = Clip({*offset, size}, file.size());
        targets.Tables.push_back(region);
        addEdges(region.Start);
        addEdges(region.Start + region.Size);
        for (std::size_t word = region.Start; word + 4 <= region.Start + region.Size; word += 4) {
            targets.Words.push_back(word);
        }
    }
    // The heads of the bitmaps and the whole version block reach the readers.
    constexpr std::size_t BitmapHead = 64;
    for (const uint32_t type : {ResourceTypeBitmap, ResourceTypeVersion}) {
        for (const uint32_t id : image.ResourceIds(type)) {
            const auto data = image.Resource(type, id);
            // The resource span points into the loaded image, but damage is done to the file, so
            // its address is turned into an image offset and then into a file offset.
            const auto rva = static_cast<uint32_t>(data->data() - image.Base());
            const std::optional<std::size_t> offset = at.FileOffset(file, rva);
            if (!offset) continue;
            const std::size_t size = type == ResourceTypeBitmap ? std::min(data->size(), BitmapHead) : data->size();
            targets.Tables.push_back(Clip({*offset, size}, file.size()));
        }
    }
    // unique drops only neighbouring duplicates, hence the sort. Duplicates are common, as one
    // section's data often ends where the next begins.
    std::sort(targets.Cuts.begin(), targets.Cuts.end());
    targets.Cuts.erase(std::unique(targets.Cuts.begin(), targets.Cuts.end()), targets.Cuts.end());
    return targets;
}

// Makes the random copies. The same module, seed and sequence of Damage calls give the same
// copies, which is what makes a reported failure repeatable.
class Mutator {
public:
    Mutator(const std::vector<uint8_t>& original, const PeImage& image, uint32_t seed)
        : original_(original), targets_(FindTargets(original, image)), random_(seed), sizeOfImage_(image.Size())
    {
    }

    const Targets& Where() const { return targets_; }

    // A copy with 1 to 4 damages, each described in `what`.
    std::vector<uint8_t> Damage(std::string& what)
    {
        // Each copy starts from the original, while the damages within one copy add up and may hit
        // the same place twice.
        std::vector<uint8_t> file = original_;
        const uint32_t damages = 1 + Below(4);
        for (uint32_t n = 0; n < damages; ++n) {
            switch (Below(3)) {
            case 0: FlipByte(file, targets_.Headers, what); break;
            case 1: FlipByte(file, targets_.Tables[Below(targets_.Tables.size())], what); break;
            default: WriteWord(file, what); break;
            }
        }
        return file;
    }

private:
    // Takes the remainder directly, as the standard fixes mt19937's numbers but not those of its
    // distributions. A bound of 0 counts as 1 and gives 0 instead of dividing by zero.
    uint32_t Below(std::size_t bound) { return static_cast<uint32_t>(random_() % std::max<std::size_t>(bound, 1)); }

    void FlipByte(std::vector<uint8_t>& file, Region region, std::string& what)
    {
        if (region.Size == 0) return;
        const std::size_t at = region.Start + Below(region.Size);
        // The mask runs from 1 to 255 and is never 0, so a flip does change its byte.
        const auto mask = static_cast<uint8_t>(1 + Below(255));
        file[at] ^= mask;
        what += " flip@" + std::to_string(at) + "^" + std::to_string(mask);
    }

    void WriteWord(std::vector<uint8_t>& file, std::string& what)
    {
        if (targets_.Words.empty()) return;
        const std::size_t at = targets_.Words[Below(targets_.Words.size())];
        // Read from the copy, so it may already hold the result of an earlier damage.
        const uint32_t old = Get32(file, at);
        // Values at which offset and size checks tend to break: sign and 16-bit limits, sums that
        // wrap (0xFFFFFFFC + 4 is 0 in 32 bits), the ends of the image and the file, and near
        // misses of the current value.
        const uint32_t edges[] = {0,
                                  1,
                                  4,
                                  8,
                                  0xFFFF,
                                  0x8000,
                                  0x7FFFFFFF,
                                  0x80000000,
                                  0xFFFFFFFF,
                                  0xFFFFFFFC,
                                  sizeOfImage_,
                                  sizeOfImage_ - 1,
                                  sizeOfImage_ - 4,
                                  static_cast<uint32_t>(original_.size()),
                                  old + 4,
                                  old - 4};
        // One word in four gets a fully random value, the others one of the edges.
        const uint32_t value = Below(4) == 0 ? static_cast<uint32_t>(random_()) : edges[Below(std::size(edges))];
        Put32(file, at, value);
        what += " word@" + std::to_string(at) + "=" + std::to_string(value);
    }

    // Only referenced, so the original must outlive the mutator.
    const std::vector<uint8_t>& original_;
    Targets targets_;
    std::mt19937 random_;
    uint32_t sizeOfImage_;
};

struct Outcome {
    uint32_t Loaded = 0;
    uint32_t Refused = 0;
};

// Parses every bitmap and version resource of a loaded copy from guarded bytes.
void ReadResources(const PeImage& image, GuardedBytes& guarded, const std::string& what)
{
    for (const uint32_t type : {ResourceTypeBitmap, ResourceTypeVersion}) {
        for (const uint32_t id : image.ResourceIds(type)) {
            const auto data = image.Resource(type, id);
            ASSERT_TRUE(data.has_value()) << what;
            ASSERT_TRUE(image.Contains(data->data(), data->size())) << what;
            // Inside the image a resource is followed by more mapped bytes, so reading too far
            // would go unnoticed there; the copy puts the guard page right behind it.
            const std::span<const uint8_t> bytes = guarded.Place(*data);
            std::string error;
            if (type == ResourceTypeBitmap) {
                const std::optional<Dib> dib = ParseDib(bytes, error);
                // Holds when exactly one of the two is there, a value or an error message. A
                // silent failure and a success with a message both fail.
                EXPECT_TRUE(dib.has_value() != !error.empty()) << what << ": " << error;
                // Parsing alone may only look at the header; fetching the last pixel of row 0 puts
                // the accepted width to use.
                if (dib) (void)dib->Rgb(dib->Width - 1, 0);
            } else {
                EXPECT_TRUE(ParseVersionInfo(bytes, error).has_value() != !error.empty()) << what << ": " << error;
            }
        }
    }
}

void Try(std::span<const uint8_t> file, GuardedBytes& guardedFile, GuardedBytes& guardedResource,
         const std::string& what, Outcome& outcome)
{
    // Must come before the load, so the fault handler names this copy. Longer descriptions are cut
    // to 255 characters.
    std::snprintf(CurrentVariant, sizeof CurrentVariant, "%s", what.c_str());
    std::string error;
    // The image is destroyed when this call returns, before the next copy is placed in the same
    // buffer.
    const std::unique_ptr<PeImage> image = PeImage::Load(guardedFile.Place(file), WindowsStandIns(), error);
    if (!image) {
        EXPECT_FALSE(error.empty()) << what << " failed without an error";
        EXPECT_EQ(error.find('\n'), std::string::npos) << what << ": " << error;
        ++outcome.Refused;
        return;
    }
    EXPECT_TRUE(error.empty()) << what << " loaded with error " << error;
    for (const std::string& name : image->ExportNames()) {
        // An export address from a damaged table must still point into the image; one byte is
        // enough to check where it starts.
        EXPECT_TRUE(image->Contains(image->Export(name), 1)) << what << ": export " << name;
    }
    ReadResources(*image, guardedResource, what);
    ++outcome.Loaded;
}

void FuzzModule(const std::string& file)
{
    const std::string path = std::string(GAUGE_DIST_DIR) + "/" + file;
    const std::vector<uint8_t> original = pe_test::ReadBytes(path);
    if (original.empty()) GTEST_SKIP() << path << " is not built";
    std::string error;
    // The undamaged module has to load first: it supplies the targets, and without it a refusal
    // would say nothing about the damage.
    const auto image = PeImage::Load(original, WindowsStandIns(), error);
    ASSERT_NE(image, nullptr) << file << ": " << error;

    const auto previous = std::signal(SIGSEGV, ReportFaultAndDie);
    std::signal(SIGBUS, ReportFaultAndDie);
    GuardedBytes guardedFile;
    // A separate buffer, so that placing a resource does not overwrite the file copy being tried.
    GuardedBytes guardedResource;
    const uint32_t seed = FromEnvironment("GAUGE_FUZZ_SEED", DefaultSeed);
    Mutator mutator(original, *image, seed);
    Outcome outcome;

    for (const std::size_t cut : mutator.Where().Cuts) {
        Try(std::span(original).first(cut), guardedFile, guardedResource, file + " cut to " + std::to_string(cut),
            outcome);
    }
    const uint32_t iterations = FromEnvironment("GAUGE_FUZZ_ITERATIONS", DefaultIterations);
    // Stops at the first failure, one in the cuts above included, so that one bug does not flood
    // the log.
    for (uint32_t iteration = 0; iteration < iterations && !::testing::Test::HasFailure(); ++iteration) {
        // The seed and number identify the copy. All copies draw from one generator, so repeating
        // number 500 means making the ones before it again.
        std::string what = file + " seed " + std::to_string(seed) + " #" + std::to_string(iteration) + ":";
        const std::vector<uint8_t> damaged = mutator.Damage(what);
        Try(damaged, guardedFile, guardedResource, what, outcome);
    }
    std::signal(SIGSEGV, previous);
    std::signal(SIGBUS, SIG_DFL);

    // Damage that never loads, or never fails, would not reach past the headers.
    EXPECT_GT(outcome.Loaded, 0u);
    EXPECT_GT(outcome.Refused, 0u);
    std::printf("%s: %u damaged copies loaded, %u refused\n", file.c_str(), outcome.Loaded, outcome.Refused);
}

TEST(LoaderFuzz, SelvaneCopiesLoadOrFailCleanly) { FuzzModule("selvane.gau"); }

TEST(LoaderFuzz, TorvikCopiesLoadOrFailCleanly) { FuzzModule("torvik.gau"); }

} // namespace
} // namespace gaugehost
