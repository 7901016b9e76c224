// For the tests: real XML tools on files the program wrote. xmllint (from
// libxml2-utils) parses and validates; rsvg-convert (from librsvg2-bin)
// renders SVG to PNG.
#pragma once

#include <string>

#include "support/process.h"

namespace counterpoint::testing {

// xmllint's verdict on a file: status 0 when well-formed (and valid against
// the schema, when one is given).
inline CommandRun xmllintCheck(const std::string& path, const std::string& schema = "") {
  if (schema.empty()) return runCommand({"xmllint", "--noout", "--nonet", path});
  return runCommand({"xmllint", "--noout", "--nonet", "--schema", schema, path});
}

// The result of an XPath expression on a file, as xmllint prints it.
inline std::string xpath(const std::string& path, const std::string& expression) {
  return runCommand({"xmllint", "--nonet", "--xpath", expression, path}).out;
}

}  // namespace counterpoint::testing
