/*
 * Joins the fragments of one run into two listings on standard output, and reads a fragment's
 * two-part records back in batches. checkedFragmentSet validates each file, compares the headers
 * with one another and puts the fragments in shard order. No file stays open after that: both the
 * merge and the record reader open a fragment again, repeat its checks and compare its header text
 * with the one seen first, so that a fragment whose header has changed in between is refused.
 * Sections are copied as bytes in the merge; only readTwoPartRecords parses them.
 */
#include "shard/merge.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <map>
#include <optional>
#include <tuple>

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
    // Opening a directory for reading succeeds, so it has to be refused here.
    if (S_ISDIR(status.st_mode)) throw cannotRead(path, EISDIR);
    // Taken once, at opening; header() measures the file against this value.
    size_ = static_cast<uint64_t>(status.st_size);
  }
  // A copy would close the same descriptor a second time.
  FragmentFile(const FragmentFile&) = delete;
  FragmentFile& operator=(const FragmentFile&) = delete;
  ~FragmentFile() { ::close(fd_); }

  uint64_t size() const { return size_; }

  // Up to count bytes from offset on.
  std::string read(uint64_t offset, size_t count) const {
    // pread may deliver less than asked for, so the loop goes on until count bytes or the end of
    // the file. A result shorter than count therefore means that the file ended, and callers have
    // to allow for it.
    std::string bytes(count, '\0');
    size_t got = 0;
    while (got < count) {
      const ssize_t n = ::pread(fd_, bytes.data() + got, count - got, static_cast<off_t>(offset + got));
      // Interrupted by a signal before anything was read; the same call is repeated.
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
    // readFragmentHeader vouches only for the form, so the values are checked here. Shards count
    // from 0, and the range of first melodies excludes its end; an empty range, begin equal to
    // end, is allowed.
    if (!header || header->shardCount < 1 || header->shard < 0 || header->shard >= header->shardCount ||
        header->firsts.begin < 0 || header->firsts.begin > header->firsts.end ||
        header->firsts.end > header->melodyCount)
      throw Failure("not a fragment written by counterpoint-shard").about(path_);
    // Tested before the reads below, so that a short file is reported as truncated and not as
    // damaged.
    if (size_ < header->fileBytes())
      throw Failure("truncated: " + std::to_string(size_) + " bytes of " + std::to_string(header->fileBytes()))
          .about(path_);
    // The line feed that ends the three-part section and the last line, together. The one before
    // threePartOffset() ends the two-part section.
    const std::string end = std::string(1, '\n').append(FragmentHeader::fragmentEnd);
    if (size_ > header->fileBytes() || read(header->threePartOffset() - 1, 1) != "\n" ||
        read(header->fileBytes() - end.size(), end.size()) != end)
      throw Failure("damaged: its sections do not end where its header says").about(path_);
    return *header;
  }

  // Writes count bytes from offset on to standard output.
  void copyToStandardOutput(uint64_t offset, uint64_t count) const {
    // At most 1 MiB is held in memory at a time, however long the section.
    constexpr size_t block = size_t{1} << 20;
    while (count > 0) {
      const std::string bytes = read(offset, static_cast<size_t>(std::min<uint64_t>(count, block)));
      // The file has become shorter since header() checked it; without this the loop would never
      // end.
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

// A record's fields read from text "(a,b,...)" at `at`, which moves past
// it; nothing where the text there is not one.
template <size_t fieldCount>
std::optional<std::array<int32_t, fieldCount>> readFields(std::string_view text, size_t& at) {
  std::array<int32_t, fieldCount> fields{};
  // at moves only once all fields have been read, so after a failure the caller can try again from
  // the same place.
  if (at >= text.size() || text[at] != '(') return std::nullopt;
  const char* p = text.data() + at + 1;
  const char* const end = text.data() + text.size();
  for (size_t k = 0; k < fieldCount; ++k) {
    const auto [next, error] = std::from_chars(p, end, fields[k]);
    // A number that reaches the end of the text is refused, since its remaining digits may not
    // have been read yet: "(0,12" could go on as "(0,123,".
    if (error != std::errc() || next == end || *next != (k + 1 == fieldCount ? ')' : ',')) return std::nullopt;
    p = next + 1;
  }
  at = static_cast<size_t>(p - text.data());
  return fields;
}

}  // namespace

// The fragments by shard number, once they make up one whole run.
std::vector<Fragment> checkedFragmentSet(const std::vector<std::string>& paths) {
  if (paths.empty()) throw Failure("no fragments given (see --help)");
  std::vector<Fragment> fragments;
  // The temporary file is closed before the next one is opened, so the number of fragments is not
  // limited by the descriptors a process may hold.
  for (const std::string& path : paths) fragments.push_back({path, FragmentFile(path).header()});
  // The first fragment given is the measure for the others. This reference and the pointers in
  // byShard stay valid because fragments no longer grows.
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
    // emplace keeps the entry already there, so placed leads to the earlier fragment of the same
    // shard for the message.
    const auto [placed, added] = byShard.emplace(fragment.header.shard, &fragment);
    if (!added)
      throw Failure("shard " + std::to_string(fragment.header.shard) + " of " + std::to_string(shardCount) +
                    " is given twice: " + placed->second->path + " and " + fragment.path);
  }
  // header() has confined each shard number to 0 up to shardCount - 1, so with duplicates refused
  // and none missing, byShard holds exactly one fragment per shard.
  std::vector<int32_t> missing;
  for (int32_t shard = 0; shard < shardCount; ++shard)
    if (!byShard.contains(shard)) missing.push_back(shard);
  if (!missing.empty()) {
    std::string which;
    // With 12 shards missing, ten are named, followed by "and 2 more".
    constexpr size_t named = 10;
    for (size_t k = 0; k < std::min(missing.size(), named); ++k)
      which += (k > 0 ? ", " : "") + std::to_string(missing[k]);
    if (missing.size() > named) which += " and " + std::to_string(missing.size() - named) + " more";
    throw Failure((missing.size() == 1 ? "shard " : "shards ") + which + " of " + std::to_string(shardCount) +
                  (missing.size() == 1 ? " is missing" : " are missing"));
  }
  std::vector<Fragment> ordered;
  // The map runs in ascending shard order. For 12 melodies in three shards, 0 to 4, 4 to 9 and 9
  // to 12 pass; a gap, an overlap or a last end other than 12 is refused.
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

void readTwoPartRecords(const Fragment& fragment, const TwoPartBatchSink& take) {
  const FragmentFile file(fragment.path);
  const FragmentHeader header = file.header();
  if (header.text() != fragment.header.text()) throw Failure("changed while being read").about(fragment.path);
  const auto damaged = [&] { return Failure("damaged: its two-part section is not its records").about(fragment.path); };
  constexpr size_t block = size_t{1} << 20;
  constexpr size_t batch = 4096;
  // Six fields of up to eleven characters, each with the comma or parenthesis after it, and the
  // opening parenthesis: 73. A comma in front makes 74, so a record that is still cut short has at
  // most 73.
  constexpr size_t longestRecordText = 6 * 12 + 1;  // with its comma
  std::vector<TwoPartCounterpoint> records;
  // Kept across blocks: it tells whether a comma is due and what the next record must follow.
  std::optional<TwoPartCounterpoint> last;
  std::string text;  // read, not yet taken
  for (uint64_t offset = 0; offset < header.twoPartBytes;) {
    const std::string bytes = file.read(header.twoPartOffset() + offset,
                                        static_cast<size_t>(std::min<uint64_t>(header.twoPartBytes - offset, block)));
    if (bytes.empty()) throw Failure("truncated while being read").about(fragment.path);
    offset += bytes.size();
    text += bytes;
    const bool whole = offset == header.twoPartBytes;
    size_t at = 0;
    while (at < text.size()) {
      // Marks the place before the comma, so that a record cut by the block's end is read again
      // together with its comma.
      const size_t attempt = at;
      // Only the first record of the section has no comma in front. A comma after the last one
      // fails too, as no record follows it.
      if (last && text[at++] != ',') throw damaged();
      const std::optional<std::array<int32_t, 6>> fields = readFields<6>(text, at);
      if (!fields) {
        // A record cut by the end of the block is read whole with the next.
        if (whole || text.size() - attempt > longestRecordText) throw damaged();
        at = attempt;
        break;
      }
      const auto [first, second, firstStart, secondStart, interval, length] = *fields;
      const TwoPartCounterpoint record{first, second, firstStart, secondStart, interval, length};
      const auto order = [](const TwoPartCounterpoint& r) {
        // The length is not part of the order, so two records that differ only in length are
        // refused. After (0,1,0,0,5,24), the record (0,1,0,0,9,24) may follow, as 5 is below 9.
        return std::tuple(r.firstMelody, r.secondMelody, r.firstStart, r.secondStart, r.startInterval);
      };
      // The first melody must belong to this shard, while the second may be any melody of the run.
      if (!header.firsts.contains(first) || second < 0 || second >= header.melodyCount || firstStart < 0 ||
          secondStart < 0 || interval < lowestStartInterval || interval > highestStartInterval || length < 0 ||
          (last && order(*last) >= order(record)))
        throw damaged();
      last = record;
      records.push_back(record);
      if (records.size() == batch) {
        // Batches already handed over are not taken back when a later record proves damaged, so
        // the receiver must be ready for a Failure after some calls.
        take(records);
        records.clear();
      }
    }
    // Leaves just the unfinished record, if there is one, for the next block to complete.
    text.erase(0, at);
  }
  if (!records.empty()) take(records);
}

void mergeFragments(const std::vector<std::string>& paths) {
  // The whole set is checked before the first byte is written, so an incomplete or mismatched set
  // produces no output. A failure later on can leave a listing unfinished.
  const std::vector<Fragment> fragments = checkedFragmentSet(paths);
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
      // An empty section must not bring a comma with it: sections A, empty and B give [A,B].
      if (bytes == 0) continue;
      if (written) cli::writeStandardOutput(",");
      file.copyToStandardOutput(twoPart ? header.twoPartOffset() : header.threePartOffset(), bytes);
      written = true;
    }
    cli::writeStandardOutput("]\n");
  };
  // Two passes over the fragments, as the whole two-part listing comes before the three-part one;
  // each is a line of its own.
  writeListing(true);
  writeListing(false);
}

}  // namespace counterpoint::shard
