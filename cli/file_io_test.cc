#include "cli/file_io.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/failure.h"
#include "support/failure_text.h"
#include "support/process.h"

namespace counterpoint::cli {
namespace {

namespace fs = std::filesystem;

class FileIo : public ::testing::Test {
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

TEST_F(FileIo, WritesEveryFileWholeAndLeavesNothingElse) {
  writeOutputFiles({{path("p.mid"), std::string("MThd\0\x01", 6)}, {path("p.svg"), "<svg/>"}}, false);
  EXPECT_EQ(namesInDirectory(), (std::set<std::string>{"p.mid", "p.svg"}));
  EXPECT_EQ(testing::fileContents(path("p.mid")), std::string("MThd\0\x01", 6));
  EXPECT_EQ(testing::fileContents(path("p.svg")), "<svg/>");
}

TEST_F(FileIo, RefusesAnExistingFileUnlessReplacing) {
  testing::writeFile(path("p.svg"), "old");
  const std::vector<OutputFile> files = {{path("p.mid"), "new mid"}, {path("p.svg"), "new svg"}};
  EXPECT_EQ(testing::failureText([&] { writeOutputFiles(files, false); }),
            path("p.svg") + " already exists; use --force to replace it");
  EXPECT_EQ(namesInDirectory(), (std::set<std::string>{"p.svg"}));
  EXPECT_EQ(testing::fileContents(path("p.svg")), "old");

  writeOutputFiles(files, true);
  EXPECT_EQ(namesInDirectory(), (std::set<std::string>{"p.mid", "p.svg"}));
  EXPECT_EQ(testing::fileContents(path("p.svg")), "new svg");
}

TEST_F(FileIo, AFailureTakesBackWhatWasAlreadyWritten) {
  const std::vector<OutputFile> files = {{path("p.mid"), "mid"}, {path("missing/p.svg"), "svg"}};
  EXPECT_EQ(testing::failureText([&] { writeOutputFiles(files, false); }),
            path("missing/p.svg") + ": cannot write: No such file or directory");
  EXPECT_TRUE(namesInDirectory().empty());
}

// Contents made in pieces (more than a piece buffer holds at once) are
// written whole; pieces that throw leave no file of the set behind.
TEST_F(FileIo, ContentsMadeInPiecesAreWrittenWholeOrNotAtAll) {
  std::string expected;
  const auto writeMany = [&](const PieceSink& put) {
    PieceBuffer out(put);
    for (int line = 0; line < 200000; ++line) {
      out.text() += "line " + std::to_string(line) + "\n";
      out.spill();
    }
    out.finish();
  };
  for (int line = 0; line < 200000; ++line) expected += "line " + std::to_string(line) + "\n";
  writeOutputFiles({{path("page.html"), "", writeMany}, {path("rows.csv"), "a,b\n"}}, false);
  EXPECT_EQ(namesInDirectory(), (std::set<std::string>{"page.html", "rows.csv"}));
  EXPECT_EQ(testing::fileContents(path("page.html")), expected);

  const std::vector<OutputFile> failing = {{path("first.csv"), "a\n"},
                                           {path("second.html"), "", [](const PieceSink& put) {
                                              put("<html>");
                                              throw Failure("no page to write");
                                            }}};
  EXPECT_EQ(testing::failureText([&] { writeOutputFiles(failing, false); }), "no page to write");
  EXPECT_EQ(namesInDirectory(), (std::set<std::string>{"page.html", "rows.csv"}));
}

TEST_F(FileIo, ADirectoryIsNeverReplaced) {
  fs::create_directory(path("p.svg"));
  const std::vector<OutputFile> files = {{path("p.mid"), "mid"}, {path("p.svg"), "svg"}};
  EXPECT_EQ(testing::failureText([&] { writeOutputFiles(files, true); }),
            path("p.svg") + ": cannot write: Is a directory");
  EXPECT_EQ(namesInDirectory(), (std::set<std::string>{"p.svg"}));
}

TEST_F(FileIo, AFileWrittenInPiecesIsThereWholeOnceCommittedAndNotBefore) {
  testing::writeFile(path("legend.tsv"), "old");
  {
    StreamedFile file = StreamedFile::output(path("legend.tsv"), true);
    file.write("melody\t");
    file.write("file\n");
    EXPECT_EQ(testing::fileContents(path("legend.tsv")), "old");
    file.commit();
  }
  EXPECT_EQ(testing::fileContents(path("legend.tsv")), "melody\tfile\n");
  {
    StreamedFile file = StreamedFile::output(path("never.tsv"), false);
    file.write("half");
  }  // not committed: nothing is left
  EXPECT_EQ(namesInDirectory(), (std::set<std::string>{"legend.tsv"}));
  EXPECT_EQ(testing::failureText([&] { StreamedFile::output(path("legend.tsv"), false); }),
            path("legend.tsv") + " already exists; use --force to replace it");
  EXPECT_EQ(testing::failureText([&] { StreamedFile::output(path("no/such.tsv"), true); }),
            path("no/such.tsv") + ": cannot write: No such file or directory");
}

TEST_F(FileIo, ReadsAFileWholeWithinItsLimit) {
  const std::string bytes = std::string("[[1,2]]\0\n", 9) + std::string(100000, 'x');
  testing::writeFile(path("m.txt"), bytes);
  EXPECT_EQ(readFile(path("m.txt")), bytes);
  EXPECT_EQ(readFile(path("m.txt"), bytes.size(), "too large"), bytes);
  const struct {
    std::string path;
    uint64_t limit;
    std::string failure;
  } cases[] = {
      {path("m.txt"), bytes.size() - 1, "too large"},
      {"/dev/zero", 70000, "too large"},  // no size known before reading
      {path("none.txt"), 10, "cannot read: No such file or directory"},
      {directory_, 10, "cannot read: Is a directory"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(testing::failureText([&] { readFile(c.path, c.limit, "too large"); }), c.failure) << c.path;
}

}  // namespace
}  // namespace counterpoint::cli
