// Indexes the resource tree (type, then id, then language) by numeric ids.
// The tree has exactly three levels, so walking it level by level cannot
// loop; a budget on entries stops a tree whose directories share
// subdirectories from multiplying the work.
#include "host/loader/pe/pe_load_steps.h"

namespace gaugehost::pe {

namespace {

// Far more than any module carries; a gauge has a handful.
constexpr uint32_t MaxResourceEntries = 1u << 16;

struct DirectoryEntry {
    uint32_t Id = 0;
    uint32_t Target = 0; // offset in the tree, with the subdirectory flag
};

// Reads directories by offsets from the tree's start, not by RVA. One instance must serve the
// whole walk, because its Entries calls draw on one shared budget.
class ResourceTree {
public:
    explicit ResourceTree(ByteView tree) : tree_(tree) {}

    // The entries with numeric ids of the directory at `offset`; named
    // entries are skipped, since the gauges use none.
    bool Entries(uint64_t offset, const char* level, std::vector<DirectoryEntry>& entries, std::string& error)
    {
        entries.clear();
        if (!tree_.Has(offset, resource_directory::HeaderSize)) {
            return Fail(error, std::string("resource ") + level + " directory at offset " + Hex(offset) +
                                   " runs outside the resource directory");
        }
        // Named entries count here although they are not returned: they sit in the same array as
        // the numeric ones, so the range check and the budget must cover them.
        const uint32_t count = uint32_t{tree_.U16(offset + resource_directory::NumberOfNamedEntries)} +
                               tree_.U16(offset + resource_directory::NumberOfIdEntries);
        const uint64_t first = offset + resource_directory::HeaderSize;
        // Covers the whole array, so the reads in the loop need no check of their own; the product
        // is taken in 64 bits so that it cannot wrap.
        if (!tree_.Has(first, uint64_t{count} * resource_directory::EntrySize)) {
            return Fail(error, std::string("resource ") + level + " directory at offset " + Hex(offset) +
                                   " has entries outside the resource directory");
        }
        // Compared before subtracting, since the unsigned budget would wrap below zero. A tree
        // that has used 65,530 of its 65,536 entries still gets a directory of 6 and is refused
        // one of 7.
        if (count > budget_) {
            return Fail(error, "resource directory has more than " + std::to_string(MaxResourceEntries) + " entries");
        }
        budget_ -= count;
        for (uint32_t index = 0; index < count; ++index) {
            const uint64_t entry = first + uint64_t{index} * resource_directory::EntrySize;
            const uint32_t name = tree_.U32(entry + resource_directory::EntryName);
            if ((name & resource_directory::NamedFlag) == 0) {
                entries.push_back({name, tree_.U32(entry + resource_directory::EntryOffset)});
            }
        }
        return true;
    }

    const ByteView& Bytes() const { return tree_; }

private:
    ByteView tree_;
    uint32_t budget_ = MaxResourceEntries;
};

bool IsSubdirectory(const DirectoryEntry& entry) { return (entry.Target & resource_directory::SubdirectoryFlag) != 0; }

uint32_t TargetOffset(const DirectoryEntry& entry) { return entry.Target & ~resource_directory::SubdirectoryFlag; }

std::string Naming(uint32_t type, uint32_t id)
{
    return "resource (type " + std::to_string(type) + ", id " + std::to_string(id) + ")";
}

// The first language's data entry of one (type, id).
bool ReadData(ResourceTree& tree, ByteView image, uint32_t type, const DirectoryEntry& idEntry,
              std::optional<ResourceData>& data, std::string& error)
{
    std::vector<DirectoryEntry> languages;
    if (!tree.Entries(TargetOffset(idEntry), "language", languages, error)) {
        return false;
    }
    // Having no numeric language is no error: data stays empty and ReadResources leaves the id out
    // of the table.
    if (languages.empty()) {
        return true;
    }
    const DirectoryEntry& language = languages.front();
    if (IsSubdirectory(language)) {
        return Fail(error, Naming(type, idEntry.Id) + " has a fourth directory level");
    }
    const uint32_t offset = language.Target;
    if (!tree.Bytes().Has(offset, resource_directory::DataEntrySize)) {
        return Fail(error, Naming(type, idEntry.Id) + " data entry at offset " + Hex(offset) +
                               " runs outside the resource directory");
    }
    // Unlike the offsets within the tree, the data's address is an RVA, so it is checked against
    // the image and not against the resource directory.
    const ResourceData found{tree.Bytes().U32(offset + resource_directory::DataRva),
                             tree.Bytes().U32(offset + resource_directory::DataSize)};
    if (!image.Has(found.Rva, found.Size)) {
        return Fail(error, Naming(type, idEntry.Id) + " data (RVA " + Hex(found.Rva) + ", size " + Hex(found.Size) +
                               ") lies outside the image");
    }
    data = found;
    return true;
}

} // namespace

// Fills the table id by id during the walk, so after a failure it can still hold the resources
// found earlier.
bool ReadResources(ByteView image, DataDirectory resources, ResourceTable& table, std::string& error)
{
    if (resources.Size == 0) {
        return true;
    }
    // A range outside the image becomes an empty view, which the header check on the type
    // directory then refuses with an ordinary error.
    ResourceTree tree(image.Sub(resources.Rva, resources.Size).value_or(ByteView{}));
    std::vector<DirectoryEntry> types;
    if (!tree.Entries(0, "type", types, error)) {
        return false;
    }
    // Entries clears the vector it fills, so this one can be reused for each type but must stay
    // apart from types, which is being iterated.
    std::vector<DirectoryEntry> ids;
    for (const DirectoryEntry& type : types) {
        if (!IsSubdirectory(type)) {
            return Fail(error, "resource type " + std::to_string(type.Id) + " is data where a directory belongs");
        }
        if (!tree.Entries(TargetOffset(type), "id", ids, error)) {
            return false;
        }
        for (const DirectoryEntry& id : ids) {
            if (!IsSubdirectory(id)) {
                return Fail(error, Naming(type.Id, id.Id) + " is data where a language directory belongs");
            }
            // Declared anew for each id: ReadData leaves it alone when there is no language, and a
            // value kept from the previous id would be stored under this one.
            std::optional<ResourceData> data;
            if (!ReadData(tree, image, type.Id, id, data, error)) {
                return false;
            }
            if (data) {
                table[type.Id].emplace(id.Id, *data);
            }
        }
    }
    return true;
}

} // namespace gaugehost::pe
