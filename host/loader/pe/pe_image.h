// Loads a 32-bit Windows DLL into this process the way the Windows loader
// would, so that the host calls the real module code: checks the headers,
// maps the sections, applies the base relocations at an address other than the
// preferred base, binds imports to the host's stand-ins and finds exports and
// resources. A damaged file gives a clear error, never a crash and never a
// read outside the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/loader/loaded_module.h"

namespace gaugehost {

// One function the host offers a module in place of a system DLL's.
struct StandIn {
    std::string_view Dll;  // matched without regard to case, e.g. "USER32.dll"
    std::string_view Name; // e.g. "wsprintfA"
    const void* Address;
};

struct PeHeaders {
    uint16_t Machine = 0;
    uint16_t Characteristics = 0; // file header characteristics
    uint32_t TimeDateStamp = 0;
    uint16_t Subsystem = 0;
    uint16_t MajorOsVersion = 0, MinorOsVersion = 0;
    uint16_t MajorSubsystemVersion = 0, MinorSubsystemVersion = 0;
    uint16_t DllCharacteristics = 0;
    uint32_t ImageBase = 0; // preferred
    uint32_t SizeOfImage = 0;
    uint32_t EntryPointRva = 0;
    bool HasRelocations = false; // a non-empty base relocation directory
    bool HasTls = false;         // a non-empty TLS directory
};

class PeImage final : public LoadedModule {
public:
    ~PeImage() override;
    PeImage(const PeImage&) = delete;
    PeImage& operator=(const PeImage&) = delete;

    // Null with `error` set ("unresolved import USER32.dll!wsprintfA", "truncated
    // section table", ...) when the file cannot be loaded.
    static std::unique_ptr<PeImage> Load(std::span<const uint8_t> file, std::span<const StandIn> standIns,
                                         std::string& error);
    static std::unique_ptr<PeImage> LoadFile(const std::string& path, std::span<const StandIn> standIns,
                                             std::string& error);
    // The same image, relocated, with its imports listed but left
    // unresolved, in memory that cannot execute: for reading its records and
    // resources without running a byte of it. Its entry is never called.
    static std::unique_ptr<PeImage> MapWithoutRunning(std::span<const uint8_t> file, std::string& error);
    static std::unique_ptr<PeImage> MapFileWithoutRunning(const std::string& path, std::string& error);
    // Every function the module file imports, read without loading it: no
    // code runs and nothing is bound. Null with `error` for a file that is
    // not a module the loader could read.
    static std::optional<std::vector<ImportName>> ReadImports(const std::string& path, std::string& error);

    uint8_t* Base() const override;
    uint32_t Size() const override;
    bool Contains(const void* address, std::size_t bytes) const override;
    void* EntryPoint() const override;
    // The host leaves the entry to its caller.
    bool LoaderCallsEntry() const override;

    void* Export(std::string_view name) const override;
    const std::vector<std::string>& ExportNames() const override;
    const std::vector<ImportName>& Imports() const override;
    const std::vector<SectionInfo>& Sections() const override;

    std::optional<std::span<const uint8_t>> Resource(uint32_t type, uint32_t id) const override;
    std::vector<uint32_t> ResourceIds(uint32_t type) const override;

    const PeHeaders& Headers() const;
    // The raw file as read.
    std::span<const uint8_t> File() const;

private:
    PeImage();
    // Binds the imports to `standIns`, or with none leaves them unresolved.
    static std::unique_ptr<PeImage> Map(std::span<const uint8_t> file, const std::span<const StandIn>* standIns,
                                        std::string& error);
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace gaugehost
