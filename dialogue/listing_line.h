// Writing the two listings of a run: their headings, and a listing line
// that writes each record as soon as it is handed over.
#pragma once

#include <cstddef>
#include <string_view>
#include <tuple>

#include "dialogue/console_output.h"
#include "notation/listing.h"

namespace counterpoint {

inline constexpr std::string_view twoPartHeading = "2-Part Counterpoints:";
inline constexpr std::string_view threePartHeading = "3-Part Counterpoints:";

// One line of text and its line end.
inline void writeLine(ConsoleOutput& out, std::string_view text) {
  out.write(text);
  out.endLine();
}

// "[", the records separated by ",", then "]" and the line end.
class ListingLine {
 public:
  explicit ListingLine(ConsoleOutput& out) : out_(out) { out_.write("["); }

  template <typename Record>
  void add(const Record& record) {
    const auto fields = fieldsOf(record);
    constexpr size_t room = maxRecordText<std::tuple_size_v<decltype(fields)>> + 1;
    char* at = out_.reserve(room);
    if (!first_) *at++ = ',';
    first_ = false;
    out_.commit(formatRecord(at, fields));
  }

  void end() {
    out_.write("]");
    out_.endLine();
  }

 private:
  ConsoleOutput& out_;
  bool first_ = true;
};

}  // namespace counterpoint
