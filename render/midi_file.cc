#include "render/midi_file.h"

#include "render/voice_label.h"
#include "render/voice_style.h"

namespace counterpoint::render {

namespace {

// Appends big-endian integers, variable-length delta times and events.
class TrackBytes {
 public:
  void event(uint32_t delta, std::initializer_list<uint8_t> bytes) {
    deltaTime(delta);
    for (uint8_t b : bytes) bytes_ += static_cast<char>(b);
  }

  void textEvent(uint8_t type, std::string_view text) {
    deltaTime(0);
    bytes_ += static_cast<char>(0xFF);
    bytes_ += static_cast<char>(type);
    deltaTime(static_cast<uint32_t>(text.size()));
    bytes_ += text;
  }

  void endOfTrack() { event(0, {0xFF, 0x2F, 0x00}); }

  const std::string& bytes() const { return bytes_; }

 private:
  // Seven bits a byte, most significant first, the high bit set on all but the last.
  void deltaTime(uint32_t value) {
    char groups[5];
    int count = 0;
    do {
      groups[count++] = static_cast<char>(value & 0x7F);
      value >>= 7;
    } while (value != 0);
    while (count > 1) bytes_ += static_cast<char>(groups[--count] | 0x80);
    bytes_ += groups[0];
  }

  std::string bytes_;
};

void appendBigEndian(std::string& out, uint32_t value, int bytes) {
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void appendChunk(std::string& out, std::string_view type, const std::string& body) {
  out += type;
  appendBigEndian(out, static_cast<uint32_t>(body.size()), 4);
  out += body;
}

constexpr uint8_t metaTrackName = 0x03;

TrackBytes tempoTrack(std::string_view title) {
  TrackBytes track;
  track.textEvent(metaTrackName, title);
  track.event(0, {0xFF, 0x51, 0x03, static_cast<uint8_t>(microsecondsPerQuarter >> 16),
                  static_cast<uint8_t>(microsecondsPerQuarter >> 8), static_cast<uint8_t>(microsecondsPerQuarter)});
  // 4/4: four beats, a quarter note (2^2) a beat, 24 clocks a click, 8 thirty-seconds a quarter.
  track.event(0, {0xFF, 0x58, 0x04, 4, 2, 24, 8});
  track.endOfTrack();
  return track;
}

TrackBytes voiceTrack(const Passage& passage, size_t index) {
  const PassageVoice& voice = passage.voices[index];
  const VoiceStyle& style = voiceStyles[index];
  TrackBytes track;
  track.textEvent(metaTrackName, voiceLabel(passage, index) + " (" + std::string(style.instrument) + ")");
  track.event(0, {static_cast<uint8_t>(0xC0 | style.channel), style.program});
  for (int64_t pitch : voice.pitches) {
    const auto key = static_cast<uint8_t>(pitch);
    track.event(0, {static_cast<uint8_t>(0x90 | style.channel), key, noteOnVelocity});
    track.event(midiTicksPerQuarter, {static_cast<uint8_t>(0x80 | style.channel), key, noteOffVelocity});
  }
  track.endOfTrack();
  return track;
}

}  // namespace

std::string midiFile(const Passage& passage, std::string_view title) {
  std::string header;
  appendBigEndian(header, 1, 2);  // format 1: tracks that sound together
  appendBigEndian(header, static_cast<uint32_t>(passage.voices.size() + 1), 2);
  appendBigEndian(header, midiTicksPerQuarter, 2);

  std::string file;
  appendChunk(file, "MThd", header);
  appendChunk(file, "MTrk", tempoTrack(title).bytes());
  for (size_t v = 0; v < passage.voices.size(); ++v) appendChunk(file, "MTrk", voiceTrack(passage, v).bytes());
  return file;
}

}  // namespace counterpoint::render
