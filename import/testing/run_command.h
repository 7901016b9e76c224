// For the tests: runs a program with arguments and a given standard input
// and captures what it writes and how it ends; scratch directories and
// whole-file reads and writes.
#pragma once

#include <string>
#include <vector>

namespace counterpoint::testing {

struct CommandRun {
  std::string out;
  std::string err;
  int status = -1;  // exit status, or 128 + signal number
};

// argv[0] is looked up on PATH when it holds no slash.
CommandRun runCommand(const std::vector<std::string>& argv, const std::string& stdinText = "");

// A new empty directory under the system's temporary directory.
std::string scratchDirectory();

std::string fileContents(const std::string& path);

void writeFile(const std::string& path, const std::string& contents);

}  // namespace counterpoint::testing
