#include "render/output_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "render/render_failure.h"
#include "support/failure_text.h"
#include "support/process.h"

namespace counterpoint::render {
namespace {

namespace fs = std::filesystem;

class OutputFiles : public ::testing::Test {
 protected:
  std::set<std::string> namesInDirectory() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory_)) names.insert(entry.path().filename().string());
    return names;
  }
  std::string path(const std::string& name) const { return directory_ + "/" + name; }
  void TearDown() override { fs::remove_all(directory_); }

  std::string directory_ = testing::scratchDirectory();
};

TEST_F(OutputFiles, WritesEveryFileWholeAndLeavesNothingElse) {
  writeOutputFiles({{path("p.mid"), std::string("MThd\0\x01", 6)}, {path("p.svg"), "<svg/>"}}, false);
  EXPECT_EQ(namesInDirectory(), (std::set<std::string>{"p.mid", "p.svg"}));
  EXPECT_EQ(testing::fileContents(path("p.mid")), std::string("MThd\0\x01", 6));
  EXPECT_EQ(testing::fileContents(path("p.svg")), "<svg/>");
}

TEST_F(OutputFiles, RefusesAnExistingFileUnlessReplacing) {
  testing::writeFile(path("p.svg"), "old");
  const std::vector<OutputFile> files = {{path("p.mid"), "new mid"}, {path("p.svg"), "new svg"}};
  EXPECT_EQ(testing::failureText<RenderFailure>([&] { writeOutputFiles(files, false); }),
            path("p.svg") + " already exists; use --force to replace it");
  EXPECT_EQ(namesInDirectory(), (std::set<std::string>{"p.svg"}));
  EXPECT_EQ(testing::fileContents(path("p.svg")), "old");

  writeOutputFiles(files, true);
  EXPECT_EQ(namesInDirectory(), (std::set<std::string>{"p.mid", "p.svg"}));
  EXPECT_EQ(testing::fileContents(path("p.svg")), "new svg");
}

TEST_F(OutputFiles, AFailureTakesBackWhatWasAlreadyWritten) {
  const std::vector<OutputFile> files = {{path("p.mid"), "mid"}, {path("missing/p.svg"), "svg"}};
  EXPECT_EQ(testing::failureText<RenderFailure>([&] { writeOutputFiles(files, false); }),
            "cannot write " + path("missing/p.svg") + ": No such file or directory");
  EXPECT_TRUE(namesInDirectory().empty());
}

TEST_F(OutputFiles, ATargetThatCannotBeReplacedLeavesNoTemporaryFile) {
  // A directory in the way of the second file: rename fails only after
  // both temporary files are complete.
  fs::create_directory(path("p.svg"));
  fs::create_directory(path("p.svg/inside"));
  const std::vector<OutputFile> files = {{path("p.mid"), "mid"}, {path("p.svg"), "svg"}};
  EXPECT_THAT(testing::failureText<RenderFailure>([&] { writeOutputFiles(files, true); }),
              ::testing::StartsWith("cannot write " + path("p.svg") + ": "));
  EXPECT_EQ(namesInDirectory(), (std::set<std::string>{"p.svg"}));
}

}  // namespace
}  // namespace counterpoint::render
