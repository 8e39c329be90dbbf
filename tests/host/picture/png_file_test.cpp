// A picture written to a file: whole or not at all, whoever reads it while
// it is written, and a target that cannot be written said in words.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/picture/png_output.h"
#include "test_folder.h"

namespace gaugehost {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class PngFile : public ::testing::Test {
protected:
    PngFile() : folder_(NewTestFolder("png-file")), png_((folder_ / "gauge.png").string()) {}
    ~PngFile() override
    {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    fs::path folder_;
    std::string png_;
    const Picture picture_{40, 30, 0x336699};
};

TEST_F(PngFile, ReplacesTheOldPictureWholeAndLeavesNothingBeside)
{
    std::ofstream(png_, std::ios::binary) << "an older picture";
    std::string error;
    ASSERT_TRUE(WritePng(picture_, png_, error)) << error;
    EXPECT_EQ(Read(png_), EncodePng(picture_));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

// Where the picture cannot be written, the file is as it was, or absent,
// never part of a picture, and the error names the file and the reason.
TEST_F(PngFile, ATargetThatCannotBeWrittenIsSaidAndLeftAsItWas)
{
    const std::string older = "an older picture";
    std::ofstream(png_, std::ios::binary) << older;
    std::ofstream(png_ + ".lock") << "another writer's";
    const std::string missing = (folder_ / "no such folder" / "gauge.png").string();
    const struct {
        std::string Path;
        std::string Says;
    } cases[] = {
        {png_, png_ + ".lock exists"},
        {missing, "cannot write " + missing + ".lock: "},
        {folder_.string(), folder_.string()},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Path);
        std::string error;
        EXPECT_FALSE(WritePng(picture_, each.Path, error));
        EXPECT_NE(error.find(each.Says), std::string::npos) << error;
    }
    EXPECT_EQ(Read(png_), older);
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_TRUE(fs::is_directory(folder_));
}

} // namespace
} // namespace gaugehost
