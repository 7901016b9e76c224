// A scratch directory for one test, removed with everything in it when the
// object goes out of scope.
#pragma once

#include <set>
#include <string>

namespace counterpoint::testing {

class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  // The path of name inside the directory.
  std::string path(const std::string& name) const { return root_ + "/" + name; }

  // The names of the files the directory holds now.
  std::set<std::string> names() const;

 private:
  std::string root_;
};

}  // namespace counterpoint::testing
