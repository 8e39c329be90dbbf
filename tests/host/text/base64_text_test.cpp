// Bytes through base64 and back, as a gauge's picture crosses from a child.
#include <gtest/gtest.h>

#include <string>

#include "host/text/base64_text.h"

namespace gaugehost {
namespace {

TEST(Base64Text, WritesAndReadsBackAnyBytes)
{
    const struct {
        std::string Bytes;
        std::string Text;
    } cases[] = {
        // RFC 4648's vectors: every length of the last group.
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\0\xFF\x80\x7F\n", 5), "AP+Afwo="},
        {"\x89PNG\r\n\x1a\n", "iVBORw0KGgo="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(Base64Text(c.Bytes), c.Text);
        EXPECT_EQ(Base64Bytes(c.Text), c.Bytes);
    }
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte)
        everyByte += static_cast<char>(byte);
    EXPECT_EQ(Base64Bytes(Base64Text(everyByte)), everyByte);
}

TEST(Base64Text, RefusesWhatIsNotBase64)
{
    for (const char* text : {"Zg=", "Zg", "Z===", "Zm9v!A==", "Zg==Zm8=", "Zm 9v", "====", "Zm\xC3\xA9"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Base64Bytes(text), std::nullopt);
    }
}

} // namespace
} // namespace gaugehost
