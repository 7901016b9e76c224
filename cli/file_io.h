// The one way the family's programs read and write files and streams: a
// write that goes on until everything is written (or says why not), a file
// read whole within a limit, and files put in place whole or not at all.
// Each failure is a Failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace counterpoint::cli {

// Writes all of text to fd, going on after an interruption and waiting for
// room where the descriptor was left non-blocking. Returns 0, or the error
// number of the write that failed.
int writeAll(int fd, std::string_view text);

// Writes all of text to standard output; throws Failure "cannot write
// standard output: REASON" when it cannot.
void writeStandardOutput(std::string_view text);

// The bytes of the file at path. Throws Failure "cannot read: REASON" (a
// directory too), or tooLarge when the file holds more than maxBytes (told
// before reading where the size is known); the caller names the file.
std::string readFile(const std::string& path, uint64_t maxBytes = std::numeric_limits<uint64_t>::max(),
                     const std::string& tooLarge = {});

// Takes the next piece of a file's contents.
using PieceSink = std::function<void(std::string_view piece)>;

struct OutputFile {
  std::string path;
  std::string contents;
  // Where given, makes the contents in place of `contents`, handing them
  // to the sink a piece at a time as they are made, so that a large file
  // is never held whole.
  std::function<void(const PieceSink& put)> writePieces = {};
};

// Text made a little at a time and handed to a sink in pieces of about a
// mebibyte, the same memory holding one piece after another.
class PieceBuffer {
 public:
  explicit PieceBuffer(const PieceSink& put) : put_(put) { text_.reserve(2 * pieceBytes); }
  PieceBuffer(const PieceBuffer&) = delete;
  PieceBuffer& operator=(const PieceBuffer&) = delete;

  void add(std::string_view text) {
    text_ += text;
    spill();
  }
  // Where the text goes on, for a writer that adds to a string; spill()
  // once it has.
  std::string& text() { return text_; }
  // Hands the text on once it holds a piece.
  void spill() {
    if (text_.size() >= pieceBytes) finish();
  }
  // Hands on all the text there is.
  void finish() {
    put_(text_);
    text_.clear();
  }

 private:
  static constexpr size_t pieceBytes = size_t{1} << 20;
  const PieceSink& put_;
  std::string text_;
};

// Throws Failure as writeOutputFiles would for a file that is in the way:
// a directory, or an existing file when not replacing. Telling this before
// long work saves it from being lost at the end.
void checkOutputPaths(const std::vector<std::string>& paths, bool replaceExisting);

// Writes the files so that none is ever left half-written: each goes to a
// temporary file beside its target, put in place once all are complete
// (a file's writePieces may throw: nothing is then left behind either).
// An existing target is refused ("PATH already exists; use --force to
// replace it") unless replaceExisting; a directory is always refused. A
// failure removes the temporary files and every file this call created.
// Throws Failure about the file at fault.
void writeOutputFiles(const std::vector<OutputFile>& files, bool replaceExisting);

// A file written a piece at a time, for output too large to hold: the
// pieces go to a temporary file beside its path, which takes the path's
// place only on commit, as writeOutputFiles does; destroyed before, it
// leaves nothing behind. A scratch file is never put in place: a work
// file beside a path, without a name, gone once destroyed. Each failure
// is a Failure about the path.
class StreamedFile {
 public:
  // Refuses a path as writeOutputFiles does: a directory, or an existing
  // file when not replacing.
  static StreamedFile output(const std::string& path, bool replaceExisting);
  static StreamedFile scratchBeside(const std::string& path);

  StreamedFile(StreamedFile&& other) noexcept;
  StreamedFile& operator=(StreamedFile&&) = delete;
  ~StreamedFile();

  // Adds text at the end.
  void write(std::string_view text);
  // Writes text over what is written from offset on.
  void writeAt(uint64_t offset, std::string_view text);
  // Adds everything written to other at the end.
  void append(const StreamedFile& other);
  uint64_t size() const { return size_; }

  // Puts the file in place, complete (its data on the disk first).
  void commit();

 private:
  StreamedFile(std::string path, std::string temporary, int fd, bool replaceExisting);

  std::string path_, temporary_;  // temporary_ empty for a scratch file
  int fd_;
  bool replaceExisting_;
  uint64_t size_ = 0;
};

}  // namespace counterpoint::cli
