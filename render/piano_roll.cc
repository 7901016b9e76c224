#include "render/piano_roll.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "render/pitch_names.h"
#include "render/pitch_placement.h"
#include "render/tempo.h"
#include "render/voice_label.h"
#include "render/voice_style.h"

namespace counterpoint::render {

namespace {

constexpr int64_t columnWidth = 56;
constexpr int64_t rowHeight = 16;
constexpr int64_t margin = 16;
constexpr int64_t keyboardWidth = 72;  // note names, then the keys
constexpr int64_t keyWidth = 32;
constexpr int64_t lineHeight = 20;
constexpr int64_t endNoteWidth = 460;  // room right of the passage for the end mark's text
constexpr const char* forbiddenColour = "#c00000";
constexpr const char* melodyEndColour = "#555555";

bool isBlackKey(int64_t pitch) {
  const int64_t pitchClass = pitch % 12;
  return pitchClass == 1 || pitchClass == 3 || pitchClass == 6 || pitchClass == 8 || pitchClass == 10;
}

class Svg {
 public:
  void rect(int64_t x, int64_t y, int64_t width, int64_t height, const std::string& style) {
    text_ += "<rect x=\"" + n(x) + "\" y=\"" + n(y) + "\" width=\"" + n(width) + "\" height=\"" + n(height) +
             "\" " + style + "/>\n";
  }
  void line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, const std::string& style) {
    text_ += "<line x1=\"" + n(x1) + "\" y1=\"" + n(y1) + "\" x2=\"" + n(x2) + "\" y2=\"" + n(y2) + "\" " + style +
             "/>\n";
  }
  void text(int64_t x, int64_t y, const std::string& content, const std::string& style) {
    text_ += "<text x=\"" + n(x) + "\" y=\"" + n(y) + "\" " + style + ">" + content + "</text>\n";
  }
  void raw(const std::string& markup) { text_ += markup; }
  const std::string& markup() const { return text_; }

 private:
  static std::string n(int64_t value) { return std::to_string(value); }
  std::string text_;
};

std::string fill(std::string_view colour) { return "fill=\"" + std::string(colour) + "\""; }

// The pitches drawn: the passage, the notes after it where they are
// shown, and a whole tone of room above and below.
struct PitchRange {
  int64_t lowest, highest;
};

bool showsNextNotes(const Passage& passage) { return !passage.forbiddenNext.empty(); }

PitchRange drawnRange(const Passage& passage) {
  PitchRange range{passage.voices[0].pitches[0], passage.voices[0].pitches[0]};
  const auto include = [&range](int64_t pitch) {
    range.lowest = std::min(range.lowest, pitch);
    range.highest = std::max(range.highest, pitch);
  };
  for (const PassageVoice& voice : passage.voices)
    for (int64_t pitch : voice.pitches) include(pitch);
  // The notes after the passage widen the picture by up to an octave.
  const PitchRange passageRange = range;
  if (showsNextNotes(passage))
    for (const PassageVoice& voice : passage.voices)
      if (voice.nextPitch && *voice.nextPitch >= passageRange.lowest - 12 &&
          *voice.nextPitch <= passageRange.highest + 12)
        include(*voice.nextPitch);
  return {std::max<int64_t>(0, range.lowest - 2), std::min(highestMidiNote, range.highest + 2)};
}

std::vector<std::string> legendLines(const Passage& passage) {
  std::vector<std::string> lines;
  for (size_t v = 0; v < passage.voices.size(); ++v)
    lines.push_back(voiceLabel(passage.voices[v], v) + " (" + std::string(voiceStyles[v].instrument) + ")");
  lines.push_back(std::string(passage.voices.size() > 2 ? "On each note of voices 2 and 3" : "On each note of voice 2") +
                  ": its interval above voice 1 (P perfect, M major, m minor, A augmented; - below)");
  if (passage.octaveShift != 0) {
    const int64_t octaves = passage.octaveShift / 12;
    lines.push_back("The whole passage is moved " + std::string(octaves > 0 ? "up " : "down ") +
                    std::to_string(std::abs(octaves)) + (std::abs(octaves) == 1 ? " octave" : " octaves") +
                    " to lie around middle C");
  }
  return lines;
}

std::vector<std::string> endLines(const Passage& passage) {
  std::vector<std::string> lines;
  if (showsNextNotes(passage)) {
    lines.push_back("Next step forbidden:");
    for (const ForbiddenNextStep& forbidden : passage.forbiddenNext) lines.push_back(forbiddenStepText(forbidden));
    return lines;
  }
  lines.push_back("End of the passage:");
  for (size_t v = 0; v < passage.voices.size(); ++v)
    if (!passage.voices[v].nextPitch)
      lines.push_back("melody " + std::to_string(passage.voices[v].source.melody) + " (voice " +
                      std::to_string(v + 1) + ") has no further note");
  return lines;
}

}  // namespace

std::string pianoRollSvg(const Passage& passage, std::string_view title) {
  const PitchRange range = drawnRange(passage);
  const std::vector<std::string> legend = legendLines(passage);
  const int64_t length = passage.length;
  const int64_t rows = range.highest - range.lowest + 1;

  const int64_t rollLeft = margin + keyboardWidth;
  const int64_t rollTop = margin + lineHeight * static_cast<int64_t>(legend.size() + 2);
  const int64_t rollWidth = (length + 1) * columnWidth;  // one column more for the notes after the passage
  const int64_t rollHeight = rows * rowHeight;
  const int64_t width = std::max<int64_t>(rollLeft + rollWidth + endNoteWidth, 760);
  const int64_t height = rollTop + rollHeight + 2 * lineHeight + margin;
  const auto rowTop = [&](int64_t pitch) { return rollTop + (range.highest - pitch) * rowHeight; };
  const auto columnLeft = [&](int64_t t) { return rollLeft + t * columnWidth; };

  Svg svg;
  svg.raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
          std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
          std::to_string(width) + " " + std::to_string(height) +
          "\" font-family=\"DejaVu Sans, Verdana, sans-serif\" font-size=\"12\">\n");
  svg.raw("<title>" + std::string(title) + "</title>\n");
  svg.rect(0, 0, width, height, fill("#ffffff"));

  // Title and legend.
  svg.text(margin, margin + 14, std::string(title), "font-size=\"16\" font-weight=\"bold\"");
  for (size_t i = 0; i < legend.size(); ++i) {
    const int64_t baseline = margin + lineHeight * static_cast<int64_t>(i + 2);
    if (i < passage.voices.size()) {
      svg.rect(margin, baseline - 11, 14, 14, fill(voiceStyles[i].colour));
      svg.text(margin + 22, baseline, legend[i], "");
    } else {
      svg.text(margin, baseline, legend[i], "fill=\"#333333\"");
    }
  }

  // Lanes and keyboard, one row per pitch, with every key named.
  for (int64_t pitch = range.lowest; pitch <= range.highest; ++pitch) {
    const bool black = isBlackKey(pitch);
    svg.rect(rollLeft, rowTop(pitch), rollWidth, rowHeight,
             fill(black ? "#e4e4e4" : "#f7f7f7") + " stroke=\"#dddddd\" stroke-width=\"0.5\"");
    svg.rect(rollLeft - keyWidth, rowTop(pitch), keyWidth, rowHeight,
             fill(black ? "#222222" : "#ffffff") + " stroke=\"#888888\" stroke-width=\"0.5\"");
    svg.text(rollLeft - keyWidth - 4, rowTop(pitch) + rowHeight - 4, noteName(static_cast<int>(pitch)),
             "text-anchor=\"end\" font-size=\"10\"" + std::string(pitch % 12 == 0 ? " font-weight=\"bold\"" : ""));
  }

  // Beats and bar lines, and the number of each note below the roll.
  for (int64_t t = 0; t <= length; ++t) {
    const bool barLine = t % notesPerMeasure == 0;
    svg.line(columnLeft(t), rollTop, columnLeft(t), rollTop + rollHeight,
             barLine ? "stroke=\"#999999\" stroke-width=\"1.5\"" : "stroke=\"#cccccc\" stroke-width=\"0.75\"");
    if (t < length)
      svg.text(columnLeft(t) + columnWidth / 2, rollTop + rollHeight + 16, std::to_string(t + 1),
               "text-anchor=\"middle\" font-size=\"11\" fill=\"#555555\"");
  }
  svg.text(rollLeft, rollTop + rollHeight + 34, "note", "font-size=\"11\" fill=\"#555555\"");

  // The notes after the passage, outlined, where the next step is forbidden.
  if (showsNextNotes(passage)) {
    svg.text(columnLeft(length) + columnWidth / 2, rollTop + rollHeight + 16, "next",
             "text-anchor=\"middle\" font-size=\"11\" " + fill(forbiddenColour));
    for (size_t v = 0; v < passage.voices.size(); ++v) {
      const auto& next = passage.voices[v].nextPitch;
      if (next && *next >= range.lowest && *next <= range.highest)
        svg.rect(columnLeft(length) + 3, rowTop(*next) + 1, columnWidth - 6, rowHeight - 2,
                 "fill=\"none\" stroke=\"" + std::string(voiceStyles[v].colour) +
                     "\" stroke-width=\"1.5\" stroke-dasharray=\"4 3\" rx=\"3\"");
    }
  }

  // The notes, each upper voice's labelled with its interval above the first voice.
  for (size_t v = 0; v < passage.voices.size(); ++v) {
    const PassageVoice& voice = passage.voices[v];
    for (int64_t t = 0; t < length; ++t) {
      const int64_t pitch = voice.pitches[static_cast<size_t>(t)];
      svg.rect(columnLeft(t) + 2, rowTop(pitch) + 1, columnWidth - 4, rowHeight - 2,
               fill(voiceStyles[v].colour) + " stroke=\"#000000\" stroke-opacity=\"0.35\" rx=\"3\"");
      if (v > 0)
        svg.text(columnLeft(t) + columnWidth / 2, rowTop(pitch) + rowHeight - 4,
                 intervalName(pitch - passage.voices[0].pitches[static_cast<size_t>(t)]),
                 "text-anchor=\"middle\" font-size=\"10\" font-weight=\"bold\" fill=\"#ffffff\"");
    }
  }

  // Where the passage ends, and why.
  const std::string colour = showsNextNotes(passage) ? forbiddenColour : melodyEndColour;
  const int64_t endX = columnLeft(length);
  svg.line(endX, rollTop - 6, endX, rollTop + rollHeight + 6,
           "stroke=\"" + colour + "\" stroke-width=\"3\"" +
               (showsNextNotes(passage) ? " stroke-dasharray=\"6 4\"" : ""));
  const std::vector<std::string> end = endLines(passage);
  for (size_t i = 0; i < end.size(); ++i)
    svg.text(endX + columnWidth + 8, rollTop + 14 + lineHeight * static_cast<int64_t>(i), end[i],
             fill(colour) + (i == 0 ? " font-weight=\"bold\"" : ""));

  svg.raw("</svg>\n");
  return svg.markup();
}

}  // namespace counterpoint::render
