// The program as its algorithms read: the same dialogue, with every
// alignment measured on its own and every key of the assembly looked up in
// a hash set. The benchmark times the program against it.
#include <unistd.h>

#include <string>
#include <vector>

#include "as_written.h"
#include "dialogue/dialogue_with.h"

namespace {

using namespace counterpoint;

struct AsWrittenEngine {
  struct HeldResults {
    std::vector<TwoPartCounterpoint> records;
    void add(const TwoPartCounterpoint& record) { records.push_back(record); }
    void finish() {}
  };

  template <typename Emit>
  static void findTwoPartCounterpoints(const MelodyList& melodies, int32_t minLength, Emit&& emit) {
    oracle::findTwoPartCounterpointsAsWritten(melodies, minLength, emit);
  }

  template <typename Emit>
  static void assembleThreePart(const HeldResults& held, Emit&& emit) {
    oracle::assembleThreePartWithKeySet(held.records, emit);
  }
};

int reportFailure(const std::string& text) {
  const std::string line = "counterpoint_straightforward: " + text + "\n";
  return ::write(STDERR_FILENO, line.data(), line.size()) < 0 ? 1 : 1;
}

}  // namespace

int main() {
  ConsoleInput in(STDIN_FILENO);
  ConsoleOutput out(STDOUT_FILENO, ::isatty(STDOUT_FILENO) == 1);
  try {
    return runDialogueWith<AsWrittenEngine>(in, out);
  } catch (const RunFailure& failure) {
    try {
      out.flush();
    } catch (const OutputFailure& outputFailure) {
      return reportFailure(outputFailure.text);
    }
    return reportFailure(failure.text);
  } catch (const OutputFailure& failure) {
    return reportFailure(failure.text);
  }
}
