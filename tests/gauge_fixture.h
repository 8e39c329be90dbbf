// Loads a built module into a fresh stand-in host for each test.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "host/module_host/panel_host.h"

namespace gaugehost {

inline std::string DistPath(const std::string& file) { return std::string(GAUGE_DIST_DIR) + "/" + file; }

inline std::unique_ptr<PanelHost> LoadGauge(const std::string& file)
{
    auto host = std::make_unique<PanelHost>();
    std::string error;
    if (!host->Load(DistPath(file), error)) {
        ADD_FAILURE() << file << ": " << error;
        return nullptr;
    }
    return host;
}

// The same 64 bits: a callback must hand back exactly what it received.
inline bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// A quiet NaN with a payload, to prove a value is passed through untouched.
inline double PayloadNan() { return std::bit_cast<double>(uint64_t{0x7FF8'0000'0BAD'F00D}); }

template <typename T>
T* As(ElementHeader* element)
{
    return reinterpret_cast<T*>(element);
}

} // namespace gaugehost

// A step into module code must succeed; otherwise show why.
#define ASSERT_HOST(host, call) ASSERT_TRUE((host).call) << (host).Failure()
#define EXPECT_HOST(host, call) EXPECT_TRUE((host).call) << (host).Failure()
