// Reads the record to render from the text of --record, written as the
// listings print it: "(0,1,0,2,8,5)" for two voices, eight fields for three.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <variant>

#include "core/types.h"

namespace counterpoint::render {

using ListedRecord = std::variant<TwoPartCounterpoint, ThreePartCounterpoint>;

inline constexpr std::array<std::string_view, 6> twoPartFieldNames = {
    "firstMelody", "secondMelody", "firstStart", "secondStart", "startInterval", "length"};
inline constexpr std::array<std::string_view, 8> threePartFieldNames = {
    "firstMelody", "secondMelody", "thirdMelody",    "firstStart",
    "secondStart", "thirdStart",   "secondInterval", "thirdInterval"};

// The record of the text; blanks around the fields are allowed. Throws
// RenderFailure naming the option and, where one is at fault, the field.
ListedRecord parseListedRecord(std::string_view text);

// The record as a listing prints it.
std::string recordText(const ListedRecord& record);

}  // namespace counterpoint::render
