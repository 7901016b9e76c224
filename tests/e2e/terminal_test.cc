// The dialogue as a person meets it at a terminal: the program runs on a
// pseudo-terminal in its usual line mode (the terminal echoes what is
// typed, Enter ends a line), and the test types like a person, waiting for
// each prompt to show before typing the answer. A prompt that stays in an
// output buffer never shows, and the test fails on it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

#include "counterpoint_program.h"

namespace counterpoint::testing {
namespace {

using namespace std::chrono_literals;

// Generous: the machine may be busy and the program built with sanitizers.
constexpr auto patience = 20s;

// A pseudo-terminal with the program on its far side; everything the
// terminal shows is collected in `screen`.
class Terminal {
 public:
  Terminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
      throw std::runtime_error("cannot open a pseudo-terminal");
    const int side = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    if (side < 0) throw std::runtime_error("cannot open the terminal side");
    termios mode{};
    ::tcgetattr(side, &mode);  // a terminal in line mode, as a shell leaves it
    mode.c_lflag |= ICANON | ECHO | ISIG;
    mode.c_iflag |= ICRNL;
    mode.c_oflag |= OPOST | ONLCR;
    ::tcsetattr(side, TCSANOW, &mode);
    pid_ = startCounterpoint({.in = side, .out = side, .err = side, .ownTerminal = true});
    ::close(side);
  }

  ~Terminal() {
    if (!ended_) waitForEnd(pid_, 0ms);
    ::close(master_);
  }

  // Keys pressed; "\r" is the Enter key.
  void type(const std::string& keys) { writeAll(master_, keys); }

  // Waits until the screen shows text as its newest output.
  bool shows(const std::string& text) {
    screen += readUntil(master_, text, patience);
    return screen.ends_with(text);
  }

  // Whatever shows within a short while.
  std::string showsWithin(std::chrono::milliseconds wait) {
    const std::string more = readFor(master_, wait);
    screen += more;
    return more;
  }

  // The exit status once the program has ended and its last output shown.
  std::optional<int> end() {
    screen += readFor(master_, patience);
    ended_ = true;
    return waitForEnd(pid_, patience);
  }

  std::string screen;

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
};

const std::string melodies = "[[0,2,4],[4,7,7],[7,11,12]]";

TEST(Terminal, EachPromptShowsBeforeThePersonTypes) {
  Terminal terminal;
  ASSERT_TRUE(terminal.shows("Enter Melodies:\r\n")) << terminal.screen;
  terminal.type(melodies + "\r");
  ASSERT_TRUE(terminal.shows("Entered \"" + melodies + "\"\r\nMin Length:\r\n")) << terminal.screen;
  terminal.type("3\r");
  ASSERT_TRUE(terminal.shows("Press Any Key\r\n")) << terminal.screen;

  // In line mode a key reaches the program only with Enter.
  terminal.type("x");
  EXPECT_EQ(terminal.showsWithin(300ms), "x");
  terminal.type("\r");
  ASSERT_TRUE(terminal.shows("Byebye\r\n")) << terminal.screen;
  EXPECT_EQ(terminal.end(), 0);

  // The whole screen: the program's lines with the terminal's echo of each
  // typed line between them, and nothing after "Byebye".
  EXPECT_EQ(terminal.screen,
            "Enter Melodies:\r\n" + melodies + "\r\nEntered \"" + melodies +
                "\"\r\n"
                "Min Length:\r\n"
                "3\r\n"
                "Entered \"3\"\r\n"
                "2-Part Counterpoints:\r\n"
                "[(0,1,0,0,5,3),(0,1,0,0,9,3),(0,2,0,0,4,3),(0,2,0,0,8,3),(1,0,0,0,5,3),"
                "(1,2,0,0,4,3),(1,2,0,0,8,3),(2,0,0,0,6,3),(2,1,0,0,6,3),(2,1,0,0,10,3)]\r\n"
                "3-Part Counterpoints:\r\n"
                "[(0,1,2,0,0,0,5,8),(0,2,1,0,0,0,4,9),(1,0,2,0,0,0,5,8),(2,0,1,0,0,0,6,10)]\r\n"
                "Press Any Key\r\n"
                "x\r\n"
                "Byebye\r\n");
}

TEST(Terminal, EnterAloneIsAKey) {
  Terminal terminal;
  ASSERT_TRUE(terminal.shows("Enter Melodies:\r\n"));
  terminal.type("[]\r");
  ASSERT_TRUE(terminal.shows("Min Length:\r\n"));
  terminal.type("\r");
  ASSERT_TRUE(terminal.shows("[]\r\n3-Part Counterpoints:\r\n[]\r\nPress Any Key\r\n")) << terminal.screen;
  terminal.type("\r");
  ASSERT_TRUE(terminal.shows("\r\nByebye\r\n")) << terminal.screen;
  EXPECT_EQ(terminal.end(), 0);
}

// A failure shows the lines written so far, then the failure line, which
// the terminal shows on the same screen.
TEST(Terminal, FailureLineFollowsTheLinesBeforeIt) {
  Terminal terminal;
  ASSERT_TRUE(terminal.shows("Enter Melodies:\r\n"));
  terminal.type("[[1,2],]\r");
  ASSERT_TRUE(terminal.shows("Min Length:\r\n"));
  terminal.type("3\r");
  ASSERT_TRUE(terminal.shows("2-Part Counterpoints:\r\ncounterpoint: Prelude.read: no parse\r\n")) << terminal.screen;
  EXPECT_EQ(terminal.end(), 1);
  EXPECT_EQ(terminal.screen.find("Byebye"), std::string::npos);
}

// Ctrl-D at the start of a line ends the input.
TEST(Terminal, EndOfInputKey) {
  Terminal terminal;
  ASSERT_TRUE(terminal.shows("Enter Melodies:\r\n"));
  terminal.type("[]\r");
  ASSERT_TRUE(terminal.shows("Min Length:\r\n"));
  terminal.type("0\r");
  ASSERT_TRUE(terminal.shows("Press Any Key\r\n"));
  terminal.type("\x04");
  ASSERT_TRUE(terminal.shows("counterpoint: <stdin>: hGetChar: end of file\r\n")) << terminal.screen;
  EXPECT_EQ(terminal.end(), 1);
}

}  // namespace
}  // namespace counterpoint::testing
