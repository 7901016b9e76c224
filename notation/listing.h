// The one-line form of a result listing: "[", the records separated by ",",
// "]"; each record "(", its integer fields separated by ",", ")"; no blanks.
// Records can be formatted one at a time, so a listing is written while its
// results are still being found.
#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>

#include "core/types.h"

namespace counterpoint {

// The most characters one formatted record of N fields can take.
template <size_t N>
inline constexpr size_t maxRecordText = 2 + N * 11 + (N - 1);

// Writes "(f1,f2,...)" at out, which has room for maxRecordText<N>
// characters, and returns the end of what was written.
template <size_t N>
char* formatRecord(char* out, const std::array<int32_t, N>& fields) {
  *out++ = '(';
  for (size_t i = 0; i < N; ++i) {
    if (i > 0) *out++ = ',';
    out = std::to_chars(out, out + 11, fields[i]).ptr;
  }
  *out++ = ')';
  return out;
}

// The whole listing of a sequence of records as one string.
template <typename Records>
std::string formatResultList(const Records& records) {
  std::string text = "[";
  for (const auto& record : records) {
    const auto fields = fieldsOf(record);
    char buffer[maxRecordText<std::tuple_size_v<decltype(fields)>>];
    if (text.size() > 1) text += ',';
    text.append(buffer, formatRecord(buffer, fields));
  }
  text += ']';
  return text;
}

}  // namespace counterpoint
