// A gauge module loaded into this process, as the panel host sees it: the
// one interface between the loaders and the rest of the host. The host has
// two loaders behind it: its own PE loader, which binds a module's imports to
// stand-ins (loader/pe, loader/stand_ins), and the Windows loader, which binds
// them to the system DLLs (loader/windows). Each build links one of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gaugehost {

struct ImportName {
    std::string Dll;
    std::string Name;
};

struct SectionInfo {
    std::string Name;
    uint32_t VirtualAddress = 0;
    uint32_t VirtualSize = 0;
    uint32_t RawSize = 0;
    uint32_t Characteristics = 0;
};

// SectionInfo::Characteristics: the section holds code.
inline constexpr uint32_t ExecutableSection = 0x20000000;

inline constexpr uint32_t ResourceTypeBitmap = 2;
inline constexpr uint32_t ResourceTypeVersion = 16;

class LoadedModule {
public:
    virtual ~LoadedModule() = default;

    virtual uint8_t* Base() const = 0;
    virtual uint32_t Size() const = 0;
    // True when [address, address + bytes) lies inside the mapped image.
    virtual bool Contains(const void* address, std::size_t bytes) const = 0;
    // The module's entry point, called with the operating system's three
    // entry arguments.
    virtual void* EntryPoint() const = 0;
    // Whether the system's loader calls the entry itself: with the process
    // attach while loading, which it would not have finished had the entry
    // failed, and with the detach when the module is unloaded.
    virtual bool LoaderCallsEntry() const = 0;

    // The export's address in the loaded image, or null.
    virtual void* Export(std::string_view name) const = 0;
    virtual const std::vector<std::string>& ExportNames() const = 0;
    virtual const std::vector<ImportName>& Imports() const = 0;
    virtual const std::vector<SectionInfo>& Sections() const = 0;

    // The data of resource (type, id), first language; empty when absent.
    virtual std::optional<std::span<const uint8_t>> Resource(uint32_t type, uint32_t id) const = 0;
    // The numeric ids present under a resource type, ascending.
    virtual std::vector<uint32_t> ResourceIds(uint32_t type) const = 0;
};

// Loads the module file at `path` with this build's loader. Null with `error`
// saying why when the file is not a module that can be loaded.
std::unique_ptr<LoadedModule> LoadModule(const std::string& path, std::string& error);

// The functions the module file at `path` imports that this build's loader
// has nothing to bind to, read without loading it: on the bench's own
// loader, those with no stand-in (a module built on a C runtime); the
// Windows loader binds to the system's DLLs, so none there. Empty, too, for
// a file that is no module, which the load then reports in its own words.
std::vector<ImportName> ImportsThisLoaderCannotBind(const std::string& path);

// The module file at `path` mapped and relocated by the host's own PE loader,
// on every build, without running any of it: its imports left unresolved, its
// entry never called, its pages not executable. What it offers is its records
// and resources, to be read; its code must never be called. Null with `error`
// as LoadModule.
std::unique_ptr<LoadedModule> MapModuleWithoutRunning(const std::string& path, std::string& error);

// From this call on, modules load leaving their files free to be replaced,
// as a rebuild replaces them while the workbench serves them. The Windows
// loader keeps a loaded file in use, so each module then loads from a
// private copy; this build's own loader reads the file and keeps nothing open.
void LoadModulesLeavingFilesFree();

} // namespace gaugehost
