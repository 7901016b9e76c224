#include "shard/merge.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>

#include "cli/file_io.h"
#include "core/failure.h"
#include "shard/fragment.h"

namespace counterpoint::shard {

namespace {

Failure cannotRead(const std::string& path, int error) {
  return Failure(std::string("cannot read: ") + std::strerror(error)).about(path);
}

// A fragment file open for reading.
class FragmentFile {
 public:
  explicit FragmentFile(const std::string& path) : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (fd_ < 0) throw cannotRead(path, errno);
    struct stat status {};
    if (::fstat(fd_, &status) != 0) throw cannotRead(path, errno);
    if (S_ISDIR(status.st_mode)) throw cannotRead(path, EISDIR);
    size_ = static_cast<uint64_t>(status.st_size);
  }
  FragmentFile(const FragmentFile&) = delete;
  FragmentFile& operator=(const FragmentFile&) = delete;
  ~FragmentFile() { ::close(fd_); }

  uint64_t size() const { return size_; }

  // Up to count bytes from offset on.
  std::string read(uint64_t offset, size_t count) const {
    std::string bytes(count, '\0');
    size_t got = 0;
    while (got < count) {
      const ssize_t n = ::pread(fd_, bytes.data() + got, count - got, static_cast<off_t>(offset + got));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw cannotRead(path_, errno);
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    return bytes;
  }

  // The whole fragment's header, its sections checked to end where it
  // says. Throws Failure about the file otherwise.
  FragmentHeader header() const {
    const std::optional<FragmentHeader> header = readFragmentHeader(read(0, longestFragmentHeader));
    if (!header || header->shardCount < 1 || header->shard < 0 || header->shard >= header->shardCount ||
        header->firsts.begin < 0 || header->firsts.begin > header->firsts.end ||
        header->firsts.end > header->melodyCount)
      throw Failure("not a fragment written by counterpoint-shard").about(path_);
    if (size_ < header->fileBytes())
      throw Failure("truncated: " + std::to_string(size_) + " bytes of " + std::to_string(header->fileBytes()))
          .about(path_);
    const std::string end = std::string(1, '\n').append(FragmentHeader::fragmentEnd);
    if (size_ > header->fileBytes() || read(header->threePartOffset() - 1, 1) != "\n" ||
        read(header->fileBytes() - end.size(), end.size()) != end)
      throw Failure("damaged: its sections do not end where its header says").about(path_);
    return *header;
  }

  // Writes count bytes from offset on to standard output.
  void copyToStandardOutput(uint64_t offset, uint64_t count) const {
    constexpr size_t block = size_t{1} << 20;
    while (count > 0) {
      const std::string bytes = read(offset, static_cast<size_t>(std::min<uint64_t>(count, block)));
      if (bytes.empty()) throw Failure("truncated while being merged").about(path_);
      cli::writeStandardOutput(bytes);
      offset += bytes.size();
      count -= bytes.size();
    }
  }

 private:
  std::string path_;
  int fd_;
  uint64_t size_ = 0;
};

struct Fragment {
  std::string path;
  FragmentHeader header;
};

// The fragments by shard number, once they make up one whole run.
std::vector<Fragment> checkedSet(const std::vector<std::string>& paths) {
  if (paths.empty()) throw Failure("no fragments given (see --help)");
  std::vector<Fragment> fragments;
  for (const std::string& path : paths) fragments.push_back({path, FragmentFile(path).header()});
  const Fragment& model = fragments.front();
  for (const Fragment& fragment : fragments) {
    const FragmentHeader& header = fragment.header;
    if (header.melodyCount != model.header.melodyCount || header.fingerprint != model.header.fingerprint)
      throw Failure("made from other melodies than " + model.path).about(fragment.path);
    if (header.minLength != model.header.minLength)
      throw Failure("made at minimum length " + std::to_string(header.minLength) + ", " + model.path + " at " +
                    std::to_string(model.header.minLength))
          .about(fragment.path);
    if (header.shardCount != model.header.shardCount)
      throw Failure("one of " + std::to_string(header.shardCount) + " shards, " + model.path + " one of " +
                    std::to_string(model.header.shardCount))
          .about(fragment.path);
  }
  const int32_t shardCount = model.header.shardCount;
  std::map<int32_t, const Fragment*> byShard;
  for (const Fragment& fragment : fragments) {
    const auto [placed, added] = byShard.emplace(fragment.header.shard, &fragment);
    if (!added)
      throw Failure("shard " + std::to_string(fragment.header.shard) + " of " + std::to_string(shardCount) +
                    " is given twice: " + placed->second->path + " and " + fragment.path);
  }
  std::vector<int32_t> missing;
  for (int32_t shard = 0; shard < shardCount; ++shard)
    if (!byShard.contains(shard)) missing.push_back(shard);
  if (!missing.empty()) {
    std::string which;
    constexpr size_t named = 10;
    for (size_t k = 0; k < std::min(missing.size(), named); ++k)
      which += (k > 0 ? ", " : "") + std::to_string(missing[k]);
    if (missing.size() > named) which += " and " + std::to_string(missing.size() - named) + " more";
    throw Failure((missing.size() == 1 ? "shard " : "shards ") + which + " of " + std::to_string(shardCount) +
                  (missing.size() == 1 ? " is missing" : " are missing"));
  }
  std::vector<Fragment> ordered;
  for (const auto& [shard, fragment] : byShard) {
    const int32_t expectedBegin = ordered.empty() ? 0 : ordered.back().header.firsts.end;
    if (fragment->header.firsts.begin != expectedBegin ||
        (shard + 1 == shardCount && fragment->header.firsts.end != model.header.melodyCount))
      throw Failure("its first melodies do not follow on from the other shards' (made by another version?)")
          .about(fragment->path);
    ordered.push_back(*fragment);
  }
  return ordered;
}

}  // namespace

void mergeFragments(const std::vector<std::string>& paths) {
  const std::vector<Fragment> fragments = checkedSet(paths);
  // Each section again from its file, which must still hold what was
  // checked.
  const auto writeListing = [&](bool twoPart) {
    cli::writeStandardOutput("[");
    bool written = false;
    for (const Fragment& fragment : fragments) {
      const FragmentFile file(fragment.path);
      const FragmentHeader header = file.header();
      if (header.text() != fragment.header.text()) throw Failure("changed while being merged").about(fragment.path);
      const uint64_t bytes = twoPart ? header.twoPartBytes : header.threePartBytes;
      if (bytes == 0) continue;
      if (written) cli::writeStandardOutput(",");
      file.copyToStandardOutput(twoPart ? header.twoPartOffset() : header.threePartOffset(), bytes);
      written = true;
    }
    cli::writeStandardOutput("]\n");
  };
  writeListing(true);
  writeListing(false);
}

}  // namespace counterpoint::shard
