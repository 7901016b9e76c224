// The rows of the page's data, each a JSON array whose columns are named
// here, once: page_data writes every row in this order and hands the page
// these names, by which the page reads the rows.
//   a kept passage: the position of its head (its place in its listing,
//     from 0), the head's fields in listing order, for three parts the
//     lengths of its pairs of voices, the passage's columns, and its
//     picture: either the text of why counterpoint-render refuses the
//     record, or the picture's columns;
//   a forbidden next step of a picture: its voices (from 0) and its reason,
//     the step's place in forbiddenSteps (rules/tables.h);
//   a melody pair of the matrix; a length of a histogram; a melody's names.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>

#include "core/types.h"
#include "notation/listing.h"

namespace counterpoint::report {

inline constexpr std::string_view positionColumn = "position";
inline constexpr std::string_view pictureColumn = "picture";

// The record's fields are named as the listing names them, in the order of
// fieldsOf.
inline constexpr const auto& twoPartFields = twoPartFieldNames;
inline constexpr const auto& threePartFields = threePartFieldNames;
static_assert(std::tuple_size_v<decltype(fieldsOf(TwoPartCounterpoint{}))> == twoPartFields.size());
static_assert(std::tuple_size_v<decltype(fieldsOf(ThreePartCounterpoint{}))> == threePartFields.size());

// In the order of ThreePartResult::pairLengths.
inline constexpr std::array<std::string_view, 3> pairLengthColumns = {"firstSecondLength", "firstThirdLength",
                                                                      "secondThirdLength"};
// A row's passage: how many listed starts it holds; for two parts the
// passage with the second voice an octave higher at the same notes, when
// there is one (its length, 0 when there is none, and its starts); whether
// the row is among the best of the run or kept only as one of the best of
// its pair of melodies.
inline constexpr std::array<std::string_view, 4> twoPartPassageColumns = {"starts", "octaveLength", "octaveStarts",
                                                                          "inTop"};
inline constexpr std::array<std::string_view, 2> threePartPassageColumns = {"starts", "inTop"};

// The key is its place in render::allKeys(), by which the page finds the names of its notes.
inline constexpr std::array<std::string_view, 3> pictureColumns = {"octaveShift", "forbiddenNext", "key"};
inline constexpr std::array<std::string_view, 3> forbiddenNextColumns = {"firstVoice", "secondVoice", "reason"};
inline constexpr std::array<std::string_view, 5> melodyPairColumns = {"firstMelody", "secondMelody", "count",
                                                                      "passages", "longest"};
inline constexpr std::array<std::string_view, 2> lengthColumns = {"length", "count"};
// A melody's names, from the legend.
inline constexpr std::array<std::string_view, 5> melodyNameColumns = {"file", "piece", "part", "voice", "start"};

// The columns of a kept row: position, fields, lengths, passage, picture.
template <size_t Fields, size_t Lengths, size_t PassageColumns>
constexpr std::array<std::string_view, Fields + Lengths + PassageColumns + 2> resultColumns(
    const std::array<std::string_view, Fields>& fields, const std::array<std::string_view, Lengths>& lengths,
    const std::array<std::string_view, PassageColumns>& passage) {
  std::array<std::string_view, Fields + Lengths + PassageColumns + 2> columns{};
  size_t at = 0;
  columns[at++] = positionColumn;
  for (const std::string_view field : fields) columns[at++] = field;
  for (const std::string_view length : lengths) columns[at++] = length;
  for (const std::string_view column : passage) columns[at++] = column;
  columns[at] = pictureColumn;
  return columns;
}

inline constexpr auto twoPartColumns =
    resultColumns(twoPartFields, std::array<std::string_view, 0>{}, twoPartPassageColumns);
inline constexpr auto threePartColumns = resultColumns(threePartFields, pairLengthColumns, threePartPassageColumns);

}  // namespace counterpoint::report
