// What the program writes for its two input lines, worked out with the
// straightforward search and assembly, and helpers to compare long outputs.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace counterpoint::testing {

std::string outputUpToKey(const std::string& melodyLine, const std::string& lengthLine);

// The lines before the first listing: the prompts, the echo lines and the
// first heading.
std::string outputUpToListing(const std::string& melodyLine, const std::string& lengthLine);

// Compares long texts and, when they differ, tells where, not the whole.
::testing::AssertionResult sameText(const std::string& actual, const std::string& expected);

// A melody line of count empty melodies. With minimum length 0 every pair
// of two of them is listed at every start interval, so the listings grow
// with count squared and cubed from a tiny input.
std::string emptyMelodies(int count);

}  // namespace counterpoint::testing
