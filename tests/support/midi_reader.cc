#include "support/midi_reader.h"

#include <stdexcept>

namespace counterpoint::testing {

namespace {

class ByteReader {
 public:
  ByteReader(const std::string& bytes, size_t begin, size_t end) : bytes_(bytes), pos_(begin), end_(end) {}

  uint8_t byte() {
    if (pos_ >= end_) throw std::runtime_error("MIDI data ends early");
    return static_cast<uint8_t>(bytes_[pos_++]);
  }
  uint32_t bigEndian(int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | byte();
    return value;
  }
  uint32_t variableLength() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const uint8_t b = byte();
      value = (value << 7) | (b & 0x7F);
      if ((b & 0x80) == 0) return value;
    }
    throw std::runtime_error("variable-length number longer than four bytes");
  }
  std::string text(size_t count) {
    if (end_ - pos_ < count) throw std::runtime_error("MIDI data ends early");
    std::string result = bytes_.substr(pos_, count);
    pos_ += count;
    return result;
  }
  bool atEnd() const { return pos_ == end_; }
  size_t position() const { return pos_; }

 private:
  const std::string& bytes_;
  size_t pos_, end_;
};

std::vector<MidiEvent> readTrack(const std::string& bytes, size_t begin, size_t end) {
  ByteReader in(bytes, begin, end);
  std::vector<MidiEvent> events;
  uint32_t tick = 0;
  uint8_t runningStatus = 0;
  while (!in.atEnd()) {
    tick += in.variableLength();
    MidiEvent event{tick, in.byte(), 0, {}};
    if (event.status == 0xFF) {
      event.metaType = in.byte();
      event.data = in.text(in.variableLength());
    } else if (event.status == 0xF0 || event.status == 0xF7) {
      event.data = in.text(in.variableLength());
    } else {
      std::string data;
      if (event.status < 0x80) {  // running status: this byte is the first data byte
        if (runningStatus == 0) throw std::runtime_error("data byte without a status");
        data += static_cast<char>(event.status);
        event.status = runningStatus;
      }
      runningStatus = event.status;
      const uint8_t kind = event.status & 0xF0;
      const size_t dataBytes = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
      while (data.size() < dataBytes) data += static_cast<char>(in.byte());
      event.data = data;
    }
    events.push_back(event);
    if (event.status == 0xFF && event.metaType == 0x2F) {
      if (!in.atEnd()) throw std::runtime_error("events after the end of the track");
      return events;
    }
  }
  throw std::runtime_error("track without an end-of-track event");
}

}  // namespace

MidiFile readMidiFile(const std::string& bytes) {
  ByteReader in(bytes, 0, bytes.size());
  if (in.text(4) != "MThd" || in.bigEndian(4) != 6) throw std::runtime_error("no MIDI header");
  MidiFile file{};
  file.format = static_cast<uint16_t>(in.bigEndian(2));
  const uint32_t trackCount = in.bigEndian(2);
  file.division = static_cast<uint16_t>(in.bigEndian(2));
  for (uint32_t t = 0; t < trackCount; ++t) {
    if (in.text(4) != "MTrk") throw std::runtime_error("expected a track chunk");
    const uint32_t length = in.bigEndian(4);
    const size_t begin = in.position();
    in.text(length);
    file.tracks.push_back(readTrack(bytes, begin, begin + length));
  }
  if (!in.atEnd()) throw std::runtime_error("bytes after the last track");
  return file;
}

}  // namespace counterpoint::testing
