#include "import/pipe_advice.h"

namespace counterpoint::importer {

std::optional<std::string> pipeAdvice(size_t lineLength, bool toTerminal) {
  if (!toTerminal || lineLength <= terminalLineLimit) return std::nullopt;
  return "note: the melody line has " + std::to_string(lineLength) + " characters, more than the " +
         std::to_string(terminalLineLimit) +
         " that a terminal passes in one line to a program reading in line mode.\n"
         "      Hand it to counterpoint through a pipe instead of copying it:\n"
         "      (counterpoint-import SCORE...; echo MIN_LENGTH; echo) | counterpoint\n";
}

}  // namespace counterpoint::importer
