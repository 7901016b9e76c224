#include "dialogue/dialogue.h"

#include "dialogue/dialogue_with.h"
#include "dialogue/three_part_assembly.h"
#include "dialogue/two_part_store.h"
#include "search/counterpoint_search.h"

namespace counterpoint {

namespace {

// The program's own search and assembly; the two-part results are held in
// the compact store the assembly reads.
struct ProgramEngine {
  using HeldResults = TwoPartStore;

  template <typename Emit>
  static void findTwoPartCounterpoints(const MelodyList& melodies, int32_t minLength, Emit&& emit) {
    counterpoint::findTwoPartCounterpoints(melodies, minLength, emit);
  }

  template <typename Emit>
  static void assembleThreePart(const TwoPartStore& store, Emit&& emit) {
    counterpoint::assembleThreePart(store, emit);
  }
};

}  // namespace

int runDialogue(ConsoleInput& in, ConsoleOutput& out) { return runDialogueWith<ProgramEngine>(in, out); }

}  // namespace counterpoint
