// Maps the image and runs the loader's steps in the order Windows does:
// sections, relocations, imports; exports and resources are then indexed.
#include "host/loader/pe/pe_image.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/loader/pe/image_memory.h"
#include "host/loader/pe/pe_load_steps.h"
#include "host/text/path_text.h"

namespace gaugehost {

// What the image owns. Base stays null until the mapping succeeds, and the destructor goes by
// that. MappedLength is Size rounded up to whole pages and serves the unmapping, while Contains
// measures against Size. Export and resource entries hold RVAs, which become addresses at each
// query.
struct PeImage::State {
    uint8_t* Base = nullptr;
    std::size_t MappedLength = 0;
    uint32_t Size = 0;
    PeHeaders Headers;
    std::vector<SectionInfo> Sections;
    std::vector<ImportName> Imports;
    std::vector<pe::ExportEntry> Exports;
    std::vector<std::string> ExportNames;
    pe::ResourceTable Resources;
    std::vector<uint8_t> File;
};

namespace {

// An empty file gives an empty vector and no error here; ReadLayout is what refuses it.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, std::string& error)
{
    std::FILE* stream = OpenFile(path, "rb");
    if (stream == nullptr) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, stream)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    // fread returns zero both at the end of the file and on an error, and only the stream's error
    // flag tells them apart. It has to be read before fclose.
    const bool failed = std::ferror(stream) != 0;
    std::fclose(stream);
    if (failed) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    return bytes;
}

} // namespace

PeImage::PeImage() : state_(std::make_unique<State>()) {}

// Runs as well for an image that Map gives up halfway. Addresses obtained from Base, EntryPoint,
// Export and Resource end with it.
PeImage::~PeImage()
{
    if (state_->Base != nullptr) {
        pe::UnmapImageMemory(state_->Base, state_->MappedLength);
    }
}

std::unique_ptr<PeImage> PeImage::Load(std::span<const uint8_t> file, std::span<const StandIn> standIns,
                                       std::string& error)
{
    return Map(file, &standIns, error);
}

std::unique_ptr<PeImage> PeImage::MapWithoutRunning(std::span<const uint8_t> file, std::string& error)
{
    return Map(file, nullptr, error);
}

// The one path behind Load and MapWithoutRunning. A null `standIns` means the image is only to be
// read: its pages are not executable and its imports are listed, not bound. An empty list is not
// null and still maps an image to run. On a failure the half-built image is destroyed on return,
// which unmaps its memory.
std::unique_ptr<PeImage> PeImage::Map(std::span<const uint8_t> file, const std::span<const StandIn>* standIns,
                                      std::string& error)
{
    error.clear();
    const std::optional<pe::ImageLayout> layout = pe::ReadLayout(ByteView(file), error);
    if (!layout) {
        return nullptr;
    }
    const PeHeaders& headers = layout->Headers;
    // MapImageMemory keeps off the preferred base, so the image has to be moved, and without
    // relocation records its absolute addresses could not follow.
    if ((headers.Characteristics & pe::file_header::RelocationsStripped) != 0) {
        error = "relocations were stripped, so the image cannot move from its preferred base " + Hex(headers.ImageBase);
        return nullptr;
    }

    std::unique_ptr<PeImage> image(new PeImage());
    State& state = *image->state_;
    const pe::ImageUse use = standIns != nullptr ? pe::ImageUse::Run : pe::ImageUse::ReadOnly;
    state.Base = pe::MapImageMemory(headers.ImageBase, headers.SizeOfImage, use, state.MappedLength, error);
    if (state.Base == nullptr) {
        return nullptr;
    }
    state.Size = headers.SizeOfImage;
    const std::span<uint8_t> mapped(state.Base, state.Size);

    // Comes before the steps below, which find their tables by RVA in the mapped image.
    pe::CopySections(*layout, file, mapped);

    const auto& directories = layout->Directories;
    // The distance moved, modulo 2^32, so a base below the preferred one works too: from
    // 0x10000000 to 0x00500000 it is 0xF0500000, and adding that to 0x10001000 wraps to
    // 0x00501000.
    const auto delta = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(state.Base) - headers.ImageBase);
    // Left unresolved, an import's slot keeps what the file holds there: a
    // module mapped without running never calls through it.
    const pe::DataDirectory imports = directories[pe::directory::Import];
    // The chain stops at the first step that fails. Relocation goes ahead of binding, so that it
    // works on the values from the file and not on addresses already bound.
    if (!pe::ApplyRelocations(mapped, directories[pe::directory::BaseRelocation], delta, error) ||
        !(standIns != nullptr ? pe::BindImports(mapped, imports, *standIns, state.Imports, error)
                              : pe::ListImports(mapped, imports, state.Imports, error)) ||
        !pe::ReadExports(ByteView(mapped), directories[pe::directory::Export], state.Exports, error) ||
        !pe::ReadResources(ByteView(mapped), directories[pe::directory::Resource], state.Resources, error)) {
        return nullptr;
    }

    state.Headers = headers;
    for (const pe::SectionLayout& section : layout->Sections) {
        state.Sections.push_back(section.Info);
    }
    for (const pe::ExportEntry& entry : state.Exports) {
        state.ExportNames.push_back(entry.Name);
    }
    // A copy, because the caller's bytes may not outlive the call: LoadFile's buffer is gone when
    // it returns.
    state.File.assign(file.begin(), file.end());
    return image;
}

std::unique_ptr<PeImage> PeImage::LoadFile(const std::string& path, std::span<const StandIn> standIns,
                                           std::string& error)
{
    const std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(path, error);
    return bytes ? Load(*bytes, standIns, error) : nullptr;
}

std::unique_ptr<PeImage> PeImage::MapFileWithoutRunning(const std::string& path, std::string& error)
{
    const std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(path, error);
    return bytes ? MapWithoutRunning(*bytes, error) : nullptr;
}

// An empty list means a module without imports, and nullopt one that could not be read. A module
// whose relocations were stripped, which Map refuses, can still be read here.
std::optional<std::vector<ImportName>> PeImage::ReadImports(const std::string& path, std::string& error)
{
    error.clear();
    const std::optional<std::vector<uint8_t>> file = ReadWholeFile(path, error);
    if (!file) {
        return std::nullopt;
    }
    const std::optional<pe::ImageLayout> layout = pe::ReadLayout(ByteView(*file), error);
    if (!layout) {
        return std::nullopt;
    }
    // The import table is read through RVAs, so the sections go where the
    // image would have them; a plain buffer is enough, as nothing runs.
    std::vector<uint8_t> image(layout->Headers.SizeOfImage);
    pe::CopySections(*layout, *file, image);
    std::vector<ImportName> imports;
    if (!pe::ListImports(image, layout->Directories[pe::directory::Import], imports, error)) {
        return std::nullopt;
    }
    return imports;
}

uint8_t* PeImage::Base() const { return state_->Base; }

uint32_t PeImage::Size() const { return state_->Size; }

void* PeImage::EntryPoint() const { return state_->Base + state_->Headers.EntryPointRva; }

// Neither Map nor the destructor calls the entry, so attach and detach are left to the module's
// user.
bool PeImage::LoaderCallsEntry() const { return false; }

bool PeImage::Contains(const void* address, std::size_t bytes) const
{
    const auto start = reinterpret_cast<uintptr_t>(address);
    const auto base = reinterpret_cast<uintptr_t>(state_->Base);
    // Subtracts where adding `bytes` to the address could wrap round; the second test keeps the
    // last difference from going below zero. With Size 0x3000, offset 0x2FF0 has room for 0x10
    // bytes but not 0x11, and offset 0x3000 for none.
    return start >= base && start - base <= state_->Size && bytes <= state_->Size - (start - base);
}

void* PeImage::Export(std::string_view name) const
{
    const auto found =
        std::ranges::find_if(state_->Exports, [&](const pe::ExportEntry& entry) { return entry.Name == name; });
    return found == state_->Exports.end() ? nullptr : state_->Base + found->Rva;
}

const std::vector<std::string>& PeImage::ExportNames() const { return state_->ExportNames; }

const std::vector<ImportName>& PeImage::Imports() const { return state_->Imports; }

const std::vector<SectionInfo>& PeImage::Sections() const { return state_->Sections; }

const PeHeaders& PeImage::Headers() const { return state_->Headers; }

std::span<const uint8_t> PeImage::File() const { return state_->File; }

// A resource of size zero is present, with an empty span; nullopt means that the type or the id is
// absent. The span points into the mapped image and is no copy.
std::optional<std::span<const uint8_t>> PeImage::Resource(uint32_t type, uint32_t id) const
{
    const auto byType = state_->Resources.find(type);
    if (byType == state_->Resources.end()) {
        return std::nullopt;
    }
    const auto byId = byType->second.find(id);
    if (byId == byType->second.end()) {
        return std::nullopt;
    }
    return std::span<const uint8_t>(state_->Base + byId->second.Rva, byId->second.Size);
}

std::vector<uint32_t> PeImage::ResourceIds(uint32_t type) const
{
    std::vector<uint32_t> ids;
    const auto byType = state_->Resources.find(type);
    if (byType != state_->Resources.end()) {
        for (const auto& [id, data] : byType->second) {
            ids.push_back(id);
        }
    }
    return ids;
}

// The image is handed on as a LoadedModule, whose virtual destructor lets it be unmapped through
// that type.
std::unique_ptr<LoadedModule> MapModuleWithoutRunning(const std::string& path, std::string& error)
{
    return PeImage::MapFileWithoutRunning(path, error);
}

} // namespace gaugehost
