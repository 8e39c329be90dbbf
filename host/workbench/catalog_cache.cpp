/*
 * Turns the catalog of a folder's gauge modules into a JSON file and back, with pictures as base64
 * text. A caller takes the file's path from CatalogCachePath and passes it, with the folder, to
 * the reading or the writing function; an empty path means no cache, which reading answers with no
 * modules and writing with a reason. Only modules with final results are written, so those read
 * back are marked read, kept and drawn although the file stores no such flags. Reading is all or
 * nothing: one bad record discards the rest.
 */
#include "host/workbench/catalog_cache.h"

#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "host/isolation/child_json.h"
#include "host/text/base64_text.h"
#include "host/text/file_bytes.h"
#include "host/text/file_replace.h"
#include "host/text/path_text.h"

namespace gaugehost {
namespace {

namespace fs = std::filesystem;

// Raised whenever what the file keeps changes its meaning, so that an older
// file is rebuilt rather than misread.
constexpr int CacheFormat = 1;

constexpr std::chrono::minutes StaleLock{1};

#ifdef _WIN32
// Part of the cache file's name, so that Windows and Linux builds sharing one cache folder keep
// separate files.
constexpr const char* BuildName = "windows";
#else
constexpr const char* BuildName = "linux";
#endif

// As UTF-8, as every name is held: on Windows read in UTF-16, so that a
// profile folder named in any script is found.
std::string Variable(const char* name)
{
#ifdef _WIN32
    const wchar_t* value = _wgetenv(WideText(name).c_str());
    return value == nullptr ? std::string() : Utf8Text(value);
#else
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
#endif
}

// The first variable with a value decides; one set but empty counts as unset, since Variable
// returns an empty string for both. GAUGEHOST_CACHE_DIR is taken as it stands, while the user's
// general folders get a gaugehost subfolder.
std::string CacheFolder()
{
    if (std::string chosen = Variable("GAUGEHOST_CACHE_DIR"); !chosen.empty()) return chosen;
#ifdef _WIN32
    if (const std::string local = Variable("LOCALAPPDATA"); !local.empty()) return local + "\\gaugehost";
#else
    if (const std::string cache = Variable("XDG_CACHE_HOME"); !cache.empty()) return cache + "/gaugehost";
    if (const std::string home = Variable("HOME"); !home.empty()) return home + "/.cache/gaugehost";
#endif
    return {};
}

// FNV-1a: a name for the folder's file that any file system takes.
std::uint32_t NameHash(const std::string& text)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        // Through unsigned char, because a negative char would be sign-extended and flip the
        // hash's upper 24 bits too, so that a non-ASCII path would hash differently where char is
        // signed.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

// Throws on a missing field, a value that is no string or bad base64; ReadCatalogCache catches it.
std::string Png(const nlohmann::json& json, const char* field)
{
    std::optional<std::string> bytes = Base64Bytes(json.at(field).get<std::string>());
    if (!bytes) throw std::invalid_argument("a picture is not base64");
    return std::move(*bytes);
}

CatalogModule ModuleOf(const nlohmann::json& json)
{
    CatalogModule module{
        .File = json.at("file").get<std::string>(),
        .Stamp = {.Size = json.at("size").get<std::uintmax_t>(), .Time = json.at("time").get<std::int64_t>()},
        .Read = true,
        .Keep = true,
        .Problem = json.at("problem").get<std::string>(),
        .Gauges = {}};
    for (const nlohmann::json& gauge : json.at("gauges"))
        module.Gauges.push_back({.Name = gauge.at("name").get<std::string>(),
                                 .Face = Png(gauge, "face"),
                                 .Live = Png(gauge, "live"),
                                 .Problem = gauge.at("problem").get<std::string>(),
                                 .Drawn = true,
                                 .Keep = true});
    return module;
}

// One unfinished gauge holds back its whole module. A module without gauges passes once read, so
// one that yielded only a Problem is stored with it.
bool Whole(const CatalogModule& module)
{
    if (!module.Read || !module.Keep) return false;
    for (const CatalogGauge& gauge : module.Gauges)
        if (!gauge.Drawn || !gauge.Keep) return false;
    return true;
}

} // namespace

std::string CatalogCachePath(const std::string& folder)
{
    const std::string cache = CacheFolder();
    if (cache.empty()) return {};
    std::error_code error;
    // Made absolute and normalized, so that "gauges" and "./gauges" under one working directory
    // give the same file name; if that fails, the folder's text is hashed as given.
    const fs::path absolute = fs::absolute(PathOf(folder), error);
    const std::string key = error ? folder : TextOf(absolute.lexically_normal());
    return TextOf(PathOf(cache) /
                  ("catalog-" + std::string(BuildName) + "-" + std::to_string(NameHash(key)) + ".json"));
}

// The folder is compared as plain text with the one stored, so it must be spelled as it was when
// written, even where two spellings lead to the same path.
std::vector<CatalogModule> ReadCatalogCache(const std::string& path, const std::string& folder)
{
    std::string why;
    const std::optional<std::string> text = path.empty() ? std::nullopt : ReadFileBytes(path, why);
    if (!text) return {};
    std::vector<CatalogModule> modules;
    try {
        const nlohmann::json kept = ParseChildJson(*text);
        // Two folders may share a file name's hash; each keeps only its own.
        if (kept.at("format") != CacheFormat || kept.at("folder") != folder) return {};
        for (const nlohmann::json& module : kept.at("modules"))
            modules.push_back(ModuleOf(module));
    } catch (const std::exception&) {
        return {};
    }
    return modules;
}

std::string WriteCatalogCache(const std::string& path, const std::string& folder,
                              const std::vector<CatalogModule>& modules)
{
    if (path.empty()) return "there is no cache folder";
    nlohmann::json kept = {{"format", CacheFormat}, {"folder", folder}, {"modules", nlohmann::json::array()}};
    for (const CatalogModule& module : modules) {
        if (!Whole(module)) continue;
        nlohmann::json gauges = nlohmann::json::array();
        for (const CatalogGauge& gauge : module.Gauges)
            gauges.push_back({{"name", gauge.Name},
                              {"face", Base64Text(gauge.Face)},
                              {"live", Base64Text(gauge.Live)},
                              {"problem", gauge.Problem}});
        kept["modules"].push_back({{"file", module.File},
                                   {"size", module.Stamp.Size},
                                   {"time", module.Stamp.Time},
                                   {"problem", module.Problem},
                                   {"gauges", std::move(gauges)}});
    }
    std::error_code error;
    const fs::path folderOfCache = PathOf(path).parent_path();
    // A folder that already exists is no error here, so this serves the first write and later ones
    // alike.
    fs::create_directories(folderOfCache, error);
    if (error) return "cannot make " + TextOf(folderOfCache) + ": " + error.message();
    // A lock left by a serve that was killed while it wrote would keep the
    // cache from ever being written again; one that another serve holds now
    // is seconds old.
    const fs::path lock = PathOf(path + ".lock");
    // Without a lock file, last_write_time sets the error and nothing is removed. A lock 61
    // seconds old goes; one of exactly 60 stays.
    if (const auto locked = fs::last_write_time(lock, error);
        !error && fs::file_time_type::clock::now() - locked > StaleLock)
        fs::remove(lock, error);
    const Completion written = ReplaceFileContents(path, ChildJsonText(kept));
    return written ? std::string() : written.Refused().Reason;
}

} // namespace gaugehost
