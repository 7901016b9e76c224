// The melody line in the notation the "Enter Melodies:" prompt reads: the
// melodies in square brackets, each a bracketed list of its pitches, all
// separated by commas, no blanks: [[60,62,64],[67,65]].
#pragma once

#include <string>

#include "core/types.h"
#include "notation/listing.h"

namespace counterpoint {

inline std::string formatMelodyList(const MelodyList& melodies) {
  std::string text = "[";
  char number[11];
  for (size_t m = 0; m < melodies.size(); ++m) {
    text += m == 0 ? "[" : ",[";
    for (size_t n = 0; n < melodies[m].size(); ++n) {
      if (n > 0) text += ',';
      text.append(number, formatInteger(number, melodies[m][n]));
    }
    text += ']';
  }
  return text += ']';
}

}  // namespace counterpoint
