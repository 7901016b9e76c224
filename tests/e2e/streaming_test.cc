// The listing is written while the search runs: through a pipe, the first
// two-part record arrives while the program is still searching, on one
// thread and on several.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <random>
#include <string>

#include "counterpoint_program.h"

namespace counterpoint::testing {
namespace {

using namespace std::chrono_literals;

// A melody and its copy, which give hundreds of long passages at once, then
// many unrelated melodies that keep the search busy for many seconds with
// little to show.
std::string slowSearchInput() {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> step(-2, 2);
  std::string line = "[";
  std::string first;
  for (int melody = 0; melody < 120; ++melody) {
    std::string notes;
    int pitch = 60;
    for (int k = 0; k < 1500; ++k) {
      if (k > 0) notes += ',';
      notes += std::to_string(pitch);
      pitch += step(rng);
    }
    if (melody == 0) first = notes;
    if (melody > 0) line += ',';
    line += '[' + (melody == 1 ? first : notes) + ']';
  }
  return line + "]\n60\nk";
}

class Streaming : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Threads, Streaming, ::testing::Values("1", "4"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return "On" + info.param; });

TEST_P(Streaming, FirstRecordArrivesWhileTheSearchRuns) {
  const TemporaryFile input(slowSearchInput());
  const int in = ::open(input.path.c_str(), O_RDONLY);
  Pipe out;
  const pid_t pid = startCounterpoint({.in = in, .out = out.write, .arguments = {"--threads", GetParam()}});
  ::close(in);
  out.closeWrite();
  const std::string seen = readUntil(out.read, "2-Part Counterpoints:\n[(", 60s);
  // Still running now: stopped, not ended.
  EXPECT_EQ(waitForEnd(pid, 0ms), std::nullopt) << "the program had already finished";
  EXPECT_TRUE(seen.ends_with("[(")) << seen;
}

}  // namespace
}  // namespace counterpoint::testing
