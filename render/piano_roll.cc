#include "render/piano_roll.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "render/key_signature.h"
#include "render/metre.h"
#include "render/piano_roll_layout.h"
#include "render/pitch_names.h"
#include "render/pitch_placement.h"
#include "render/tempo.h"
#include "render/voice_label.h"
#include "render/voice_style.h"
#include "render/xml_text.h"

namespace counterpoint::render {

namespace {

using namespace roll;

class Svg {
 public:
  void rect(int64_t x, int64_t y, int64_t width, int64_t height, std::string_view style) {
    text_ += "<rect x=\"" + n(x) + "\" y=\"" + n(y) + "\" width=\"" + n(width) + "\" height=\"" + n(height) + "\" ";
    text_ += style;
    text_ += "/>\n";
  }
  void line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, std::string_view style) {
    text_ += "<line x1=\"" + n(x1) + "\" y1=\"" + n(y1) + "\" x2=\"" + n(x2) + "\" y2=\"" + n(y2) + "\" ";
    text_ += style;
    text_ += "/>\n";
  }
  void text(int64_t x, int64_t y, const std::string& content, std::string_view style) {
    text_ += "<text x=\"" + n(x) + "\" y=\"" + n(y) + "\" ";
    text_ += style;
    text_ += '>';
    text_ += xmlEscaped(content);
    text_ += "</text>\n";
  }
  void raw(const std::string& markup) { text_ += markup; }
  const std::string& markup() const { return text_; }

 private:
  static std::string n(int64_t value) { return std::to_string(value); }
  std::string text_;
};

std::string fill(std::string_view colour) { return "fill=\"" + std::string(colour) + "\""; }
std::string stroke(std::string_view colour) { return "stroke=\"" + std::string(colour) + "\""; }

// Styles joined into one list of attributes; an empty one adds nothing.
std::string joined(std::initializer_list<std::string_view> styles) {
  std::string text;
  for (const std::string_view style : styles) {
    if (style.empty()) continue;
    if (!text.empty()) text += ' ';
    text += style;
  }
  return text;
}

bool showsNextNotes(const Passage& passage) { return !passage.forbiddenNext.empty(); }

// The pitches drawn: the passage, the notes after it where they are
// shown, and a whole tone of room above and below.
struct PitchRange {
  int64_t lowest, highest;
};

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
      if (voice.nextPitch && *voice.nextPitch >= passageRange.lowest - nextNotesReach &&
          *voice.nextPitch <= passageRange.highest + nextNotesReach)
        include(*voice.nextPitch);
  return {std::max(lowestMidiNote, range.lowest - pitchRoom), std::min(highestMidiNote, range.highest + pitchRoom)};
}

// The pitch of each voice in column t (the column after the passage holds
// the notes that would follow), nothing where a voice has none.
std::vector<std::optional<int64_t>> column(const Passage& passage, int64_t t) {
  std::vector<std::optional<int64_t>> pitches;
  for (const PassageVoice& voice : passage.voices)
    pitches.push_back(t < passage.length ? std::optional(voice.pitches[static_cast<size_t>(t)]) : voice.nextPitch);
  return pitches;
}

// Voices on the same note share its box side by side, in voice order.
struct Slice {
  int64_t left, width;
};

Slice sliceOf(const std::vector<std::optional<int64_t>>& pitches, size_t voice, int64_t left, int64_t width) {
  int64_t slot = 0, count = 0;
  for (size_t v = 0; v < pitches.size(); ++v) {
    if (pitches[v] != pitches[voice]) continue;
    if (v < voice) ++slot;
    ++count;
  }
  const int64_t from = left + width * slot / count;
  return {from, left + width * (slot + 1) / count - from};
}

bool voicesMeet(const Passage& passage) {
  for (int64_t t = 0; t < passage.length; ++t) {
    const auto pitches = column(passage, t);
    for (size_t v = 0; v < pitches.size(); ++v)
      if (sliceOf(pitches, v, 0, columnWidth).width != columnWidth) return true;
  }
  return false;
}

std::vector<std::string> legendLines(const Passage& passage) {
  std::vector<std::string> lines;
  for (size_t v = 0; v < passage.voices.size(); ++v)
    lines.push_back(voiceLabel(passage, v) + " (" + std::string(voiceStyles[v].instrument) + ")");
  lines.push_back("Melody notes count from 0, as in the listings; the notes of the passage, numbered below, from 1");
  lines.push_back(
      std::string(passage.voices.size() > 2 ? "On each note of voices 2 and 3" : "On each note of voice 2") +
      ": its interval above voice 1 (P perfect, M major, m minor, A augmented; - below)");
  if (voicesMeet(passage)) lines.push_back("Where voices meet on one note, its box is split between them");
  if (passage.octaveShift != 0) {
    const int64_t octaves = passage.octaveShift / semitonesPerOctave;
    const int64_t count = octaves < 0 ? -octaves : octaves;
    lines.push_back("The whole passage is moved " + std::string(octaves > 0 ? "up " : "down ") + std::to_string(count) +
                    (count == 1 ? " octave" : " octaves") + " to lie around middle C");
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
      lines.push_back("melody " + std::to_string(passage.voices[v].source.melody) + " (voice " + std::to_string(v + 1) +
                      ") has no further note");
  return lines;
}

// Where everything lies: the roll right of the keyboard and below the
// title and legend, one row per pitch, one column per note and one for
// the notes after the passage.
struct Layout {
  PitchRange range;
  int64_t length;
  int64_t rollLeft, rollTop, rollWidth, rollHeight, width, height;

  Layout(const Passage& passage, size_t legendLineCount, size_t longestEndLine)
      : range(drawnRange(passage)), length(passage.length) {
    rollLeft = margin + keyboardWidth;
    rollTop = margin + lineHeight * (static_cast<int64_t>(legendLineCount) + linesAboveLegend);
    rollWidth = columnLeft(length + 1) - rollLeft;
    rollHeight = (range.highest - range.lowest + 1) * rowHeight;
    // The end mark's text stands right of the column after the passage.
    const int64_t endTextWidth =
        columnWidth + endTextGap + characterWidth * static_cast<int64_t>(longestEndLine) + margin;
    width = std::max(columnLeft(length) + endTextWidth, smallestWidth);
    height = rollTop + rollHeight + linesBelowRoll * lineHeight + margin;
  }

  int64_t rowTop(int64_t pitch) const { return rollTop + (range.highest - pitch) * rowHeight; }
  // Key-name columns stand before notes 16, 32, ... of the passage.
  int64_t nameColumnsBefore(int64_t t) const { return std::min(t, length - 1) / namesEveryNotes; }
  int64_t columnLeft(int64_t t) const { return rollLeft + t * columnWidth + nameColumnsBefore(t) * nameColumnWidth; }
};

void drawHeading(Svg& svg, const Passage& passage, const std::vector<std::string>& legend, std::string_view title) {
  svg.text(margin, margin + titleBaseline, std::string(title), titleStyle);
  for (size_t i = 0; i < legend.size(); ++i) {
    const int64_t baseline = margin + lineHeight * (static_cast<int64_t>(i) + linesAboveLegend);
    if (i < passage.voices.size()) {
      svg.rect(margin, baseline - swatchRise, swatchSize, swatchSize, fill(voiceStyles[i].colour));
      svg.text(margin + swatchTextIndent, baseline, legend[i], "");
    } else {
      svg.text(margin, baseline, legend[i], legendNoteStyle);
    }
  }
}

// Lanes and keyboard, one row per pitch, with every key named as the key
// of the passage spells it, and the names again in the name columns of a
// long passage.
void drawKeyboard(Svg& svg, const Layout& layout, Key key) {
  for (int64_t pitch = layout.range.lowest; pitch <= layout.range.highest; ++pitch) {
    const bool black = isBlackKey(pitch);
    const int64_t top = layout.rowTop(pitch);
    const std::string name = noteNameInKey(static_cast<int>(pitch), key);
    const std::string_view weight = hasBoldName(pitch) ? boldStyle : "";
    svg.rect(layout.rollLeft, top, layout.rollWidth, rowHeight, black ? blackLaneStyle : whiteLaneStyle);
    svg.rect(layout.rollLeft - keyWidth, top, keyWidth, rowHeight, black ? blackKeyStyle : whiteKeyStyle);
    svg.text(layout.rollLeft - keyWidth - keyNameGap, top + rowHeight - rowTextRise, name,
             joined({keyNameStyle, weight}));
    for (int64_t t = namesEveryNotes; t < layout.length; t += namesEveryNotes)
      svg.text(layout.columnLeft(t) - nameColumnWidth / 2, top + rowHeight - rowTextRise, name,
               joined({repeatedKeyNameStyle, weight}));
  }
}

// Beats and the metre's bar lines, and the number of each note below the roll.
void drawTimeAxis(Svg& svg, const Layout& layout, const Metre& metre, bool showsNext) {
  const int64_t bottom = layout.rollTop + layout.rollHeight;
  for (int64_t t = 0; t <= layout.length; ++t) {
    const bool barLine = std::find(metre.barLines.begin(), metre.barLines.end(), t) != metre.barLines.end();
    svg.line(layout.columnLeft(t), layout.rollTop, layout.columnLeft(t), bottom,
             barLine ? barLineStyle : beatLineStyle);
    if (t < layout.length)
      svg.text(layout.columnLeft(t) + columnWidth / 2, bottom + noteNumberBaseline, std::to_string(t + 1),
               noteNumberStyle);
  }
  svg.text(layout.rollLeft, bottom + axisCaptionBaseline, "note of the passage", axisCaptionStyle);
  if (showsNext)
    svg.text(layout.columnLeft(layout.length) + columnWidth / 2, bottom + noteNumberBaseline, "next",
             joined({nextCaptionStyle, fill(forbiddenColour)}));
}

// The notes after the passage, outlined, where the next step is forbidden.
void drawNextNotes(Svg& svg, const Passage& passage, const Layout& layout) {
  std::vector<std::optional<int64_t>> next = column(passage, layout.length);
  for (auto& pitch : next)
    if (pitch && (*pitch < layout.range.lowest || *pitch > layout.range.highest)) pitch.reset();
  for (size_t v = 0; v < next.size(); ++v) {
    if (!next[v]) continue;
    const Slice slice =
        sliceOf(next, v, layout.columnLeft(layout.length) + nextNoteInset, columnWidth - 2 * nextNoteInset);
    svg.rect(slice.left, layout.rowTop(*next[v]) + boxRowInset, slice.width, rowHeight - 2 * boxRowInset,
             joined({nextNoteFill, stroke(voiceStyles[v].colour), nextNoteStyle}));
  }
}

// The notes, each upper voice's labelled with its interval above the first voice.
void drawNotes(Svg& svg, const Passage& passage, const Layout& layout) {
  for (int64_t t = 0; t < layout.length; ++t) {
    const std::vector<std::optional<int64_t>> pitches = column(passage, t);
    for (size_t v = 0; v < pitches.size(); ++v) {
      const int64_t pitch = *pitches[v];
      const Slice slice = sliceOf(pitches, v, layout.columnLeft(t) + noteInset, columnWidth - 2 * noteInset);
      svg.rect(slice.left, layout.rowTop(pitch) + boxRowInset, slice.width, rowHeight - 2 * boxRowInset,
               joined({fill(voiceStyles[v].colour), noteStyle}));
      if (v > 0)
        svg.text(slice.left + slice.width / 2, layout.rowTop(pitch) + rowHeight - rowTextRise,
                 intervalName(pitch - *pitches[0]), intervalStyle);
    }
  }
}

// Where the passage ends, and why.
void drawEnd(Svg& svg, const Passage& passage, const std::vector<std::string>& end, const Layout& layout) {
  const bool forbidden = showsNextNotes(passage);
  const std::string_view colour = forbidden ? forbiddenColour : melodyEndColour;
  const int64_t endX = layout.columnLeft(layout.length);
  svg.line(endX, layout.rollTop - endMarkOverhang, endX, layout.rollTop + layout.rollHeight + endMarkOverhang,
           joined({stroke(colour), endMarkStyle, forbidden ? forbiddenEndMarkStyle : ""}));
  for (size_t i = 0; i < end.size(); ++i)
    svg.text(endX + columnWidth + endTextGap, layout.rollTop + endTextBaseline + lineHeight * static_cast<int64_t>(i),
             end[i], joined({fill(colour), i == 0 ? boldStyle : ""}));
}

}  // namespace

std::string pianoRollSvg(const Passage& passage, std::string_view title) {
  const std::vector<std::string> legend = legendLines(passage);
  const std::vector<std::string> end = endLines(passage);
  size_t longestEndLine = 0;
  for (const std::string& line : end) longestEndLine = std::max(longestEndLine, line.size());
  const Layout layout(passage, legend.size(), longestEndLine);
  const std::string width = std::to_string(layout.width), height = std::to_string(layout.height);

  Svg svg;
  svg.raw(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height + "\" " +
      std::string(documentStyle) + ">\n");
  svg.raw("<title>" + std::string(title) + "</title>\n");
  svg.rect(0, 0, layout.width, layout.height, backgroundStyle);
  drawHeading(svg, passage, legend, title);
  drawKeyboard(svg, layout, passageKey(passage));
  drawTimeAxis(svg, layout, passageMetre(passage), showsNextNotes(passage));
  if (showsNextNotes(passage)) drawNextNotes(svg, passage, layout);
  drawNotes(svg, passage, layout);
  drawEnd(svg, passage, end, layout);
  svg.raw("</svg>\n");
  return svg.markup();
}

}  // namespace counterpoint::render
