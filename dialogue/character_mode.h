// A terminal on standard input switched from line mode to character mode
// while the program reads typed lines: the terminal hands over each key as
// it comes, so a line has no length limit, and shows nothing by itself;
// the program edits and shows the line (LineEditor). The keys that signal
// (Ctrl-C, Ctrl-Z, Ctrl-\) still do.
//
// The terminal's settings are restored when the object goes, and on the
// signals that end or stop the program: SIGINT, SIGTERM, SIGHUP and SIGQUIT
// restore them and then take their default course; SIGTSTP restores them
// while the program is stopped and switches to character mode again when it
// continues. A signal the program was started ignoring stays ignored. One
// object at a time in a process.
#pragma once

#include <signal.h>

#include <array>
#include <string_view>

#include "dialogue/line_editor.h"

namespace counterpoint {

class CharacterMode {
 public:
  // Switches fd to character mode if it is a terminal in line mode; if it
  // is not, or the switch cannot be made, active() is false and nothing has
  // changed.
  explicit CharacterMode(int fd);
  ~CharacterMode();
  CharacterMode(const CharacterMode&) = delete;
  CharacterMode& operator=(const CharacterMode&) = delete;

  bool active() const { return active_; }

  // The editing keys the terminal had in line mode.
  const EditingKeys& keys() const { return keys_; }

  // Shows text on the terminal, never on a redirected standard output;
  // nothing when the terminal did not echo what is typed.
  void show(std::string_view text) const;

  // Whether the program was stopped and has continued since the last call.
  bool continued();

 private:
  void restore();  // the terminal's settings and the signals' handling as they were

  bool active_ = false;
  bool echo_ = false;
  int echoFd_ = -1;
  bool ownsEchoFd_ = false;
  EditingKeys keys_;
  std::array<struct sigaction, 5> previous_{};
  std::array<bool, 5> caught_{};
};

}  // namespace counterpoint
