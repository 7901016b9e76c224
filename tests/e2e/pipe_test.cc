// The program between pipes, as another program meets it: output that is
// block-buffered still arrives whole and in order, a failure line comes
// after everything written before it, input that trickles in is waited
// for, and a reader that goes away early ends the run at once; on one
// thread and on several.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "counterpoint_program.h"
#include "expected_output.h"

namespace counterpoint::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto patience = 60s;

struct Ending {
  std::string out;  // standard output and standard error, as they arrived
  std::optional<int> status;
};

// Runs the program with input fed in small pieces and both output streams
// on one pipe, so the order in which their lines arrive shows.
Ending runOnPipes(const std::string& input, const std::string& threads) {
  Pipe in, out;
  const pid_t pid =
      startCounterpoint({.in = in.read, .out = out.write, .err = out.write, .arguments = {"--threads", threads}});
  in.closeRead();
  out.closeWrite();
  ::signal(SIGPIPE, SIG_IGN);  // input the program leaves unread is no fault of this test
  std::thread feeder([&] {
    for (size_t at = 0; at < input.size(); at += 7) {
      const std::string piece = input.substr(at, 7);
      if (::write(in.write, piece.data(), piece.size()) != static_cast<ssize_t>(piece.size())) break;
      std::this_thread::sleep_for(1ms);
    }
    in.closeWrite();
  });
  Ending ending;
  ending.out = readToEnd(out.read);
  feeder.join();
  ending.status = waitForEnd(pid, patience);
  return ending;
}

// The listings here run to several output blocks.
const std::string manyMelodies = emptyMelodies(8);

// The number of threads the program is started with.
class Pipes : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Threads, Pipes, ::testing::Values("1", "4"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return "On" + info.param; });

TEST_P(Pipes, BlockBufferedOutputArrivesWhole) {
  const Ending ending = runOnPipes(manyMelodies + "\r\n0\nk", GetParam());
  const std::string expected = outputUpToKey(manyMelodies, "0") + "Byebye\n";
  ASSERT_GT(expected.size(), 300'000u);
  EXPECT_TRUE(sameText(ending.out, expected));
  EXPECT_EQ(ending.status, 0);
}

TEST_P(Pipes, FailureLineFollowsAllOutput) {
  const Ending noKey = runOnPipes(manyMelodies + "\n0\n", GetParam());
  EXPECT_TRUE(sameText(noKey.out, outputUpToKey(manyMelodies, "0") + "counterpoint: <stdin>: hGetChar: end of file\n"));
  EXPECT_EQ(noKey.status, 1);

  const Ending noParse = runOnPipes("[[1,2],[3]]\n1.5\nk", GetParam());
  EXPECT_EQ(noParse.out,
            "Enter Melodies:\nEntered \"[[1,2],[3]]\"\nMin Length:\nEntered \"1.5\"\n2-Part Counterpoints:\n"
            "counterpoint: Prelude.read: no parse\n");
  EXPECT_EQ(noParse.status, 1);
}

// A melody against itself at a minimum length far below zero: the listing
// would go on for years, written in blocks as it grows. With two melodies,
// each the first melody of a slice of its own, the second slice's endless
// listing waits behind the first's on several threads.
const std::string endlessListing = "[[0]]\n-100000000\nk";
const std::string twoEndlessListings = "[[0],[5]]\n-100000000\nk";

// A melody line of 30 MB, echoed before it is read.
std::string bigMelodyLine() {
  std::string line = "[[";
  for (int i = 0; i < 10'000'000; ++i) line += "60,";
  return line + "60]]\n3\nk";
}

struct EarlyEnd {
  std::string err;
  std::optional<int> status;
};

// The program's output read as by `counterpoint < file | head -c 100`:
// a hundred bytes, then the reader is gone.
EarlyEnd readFirstHundredBytes(const TemporaryFile& input, bool ignoreSigpipe, const std::string& threads) {
  Pipe out, err;
  const int in = ::open(input.path.c_str(), O_RDONLY | O_CLOEXEC);
  const pid_t pid = startCounterpoint({.in = in,
                                       .out = out.write,
                                       .err = err.write,
                                       .arguments = {"--threads", threads},
                                       .ignoreSigpipe = ignoreSigpipe});
  ::close(in);
  out.closeWrite();
  err.closeWrite();
  EXPECT_EQ(readBytes(out.read, 100, patience).substr(0, 16), "Enter Melodies:\n");
  out.closeRead();
  EarlyEnd ending;
  ending.status = waitForEnd(pid, patience);
  ending.err = readToEnd(err.read);
  return ending;
}

// Without a reader a write ends the program by the signal for it, at once
// and silently; where that signal is ignored, the write fails and the
// program says so in one line.
TEST_P(Pipes, ReaderGoingAwayEndsTheRun) {
  for (const std::string& content : {endlessListing, twoEndlessListings, bigMelodyLine()}) {
    const TemporaryFile input(content);
    const EarlyEnd bySignal = readFirstHundredBytes(input, false, GetParam());
    EXPECT_EQ(bySignal.status, 128 + SIGPIPE);
    EXPECT_EQ(bySignal.err, "");

    const EarlyEnd byFailedWrite = readFirstHundredBytes(input, true, GetParam());
    EXPECT_EQ(byFailedWrite.status, 1);
    EXPECT_EQ(byFailedWrite.err, "counterpoint: cannot write standard output: Broken pipe\n");
  }
}

// Some programs leave a shared pipe or terminal in non-blocking mode; the
// dialogue then still waits for its input to arrive and for room to write.
TEST(PipeInput, NonBlockingInputIsWaitedFor) {
  Pipe in, out;
  ::fcntl(in.read, F_SETFL, ::fcntl(in.read, F_GETFL) | O_NONBLOCK);
  const pid_t pid = startCounterpoint({.in = in.read, .out = out.write});
  in.closeRead();
  out.closeWrite();
  std::this_thread::sleep_for(200ms);  // the program finds no input yet
  writeAll(in.write, "[[0,2,4],[4,5,7]]\n3\n");
  std::this_thread::sleep_for(200ms);  // nor a key
  writeAll(in.write, "k");
  EXPECT_TRUE(sameText(readToEnd(out.read), outputUpToKey("[[0,2,4],[4,5,7]]", "3") + "Byebye\n"));
  EXPECT_EQ(waitForEnd(pid, patience), 0);
}

TEST_P(Pipes, NonBlockingOutputIsWaitedFor) {
  Pipe in, out;
  ::fcntl(out.write, F_SETFL, ::fcntl(out.write, F_GETFL) | O_NONBLOCK);
  const pid_t pid = startCounterpoint({.in = in.read, .out = out.write, .arguments = {"--threads", GetParam()}});
  in.closeRead();
  out.closeWrite();
  writeAll(in.write, manyMelodies + "\n0\nk");
  std::this_thread::sleep_for(200ms);  // the program finds the pipe full
  EXPECT_TRUE(sameText(readToEnd(out.read), outputUpToKey(manyMelodies, "0") + "Byebye\n"));
  EXPECT_EQ(waitForEnd(pid, patience), 0);
}

}  // namespace
}  // namespace counterpoint::testing
