#include "render/piano_roll.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include "render/piano_roll_layout.h"
#include "render/pitch_placement.h"
#include "render/voice_style.h"
#include "support/process.h"
#include "support/xml_tools.h"

namespace counterpoint::render {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Voices 63 69 / 67 65 / 70 61 (moved up five octaves); the second and
// third voices then step in similar motion into a unison.
Passage forbiddenEnding() {
  const MelodyList melodies = {{3, 9, 8, 2, 5}, {9, 7, 10, 9, 1}, {9, 0, 7, 4, 8}};
  return orFail(placedForMidi(
      passageOf(melodies, orFail(checkRecord(melodies, ThreePartCounterpoint{0, 1, 2, 0, 0, 0, 5, 8}, {})))));
}

Passage melodiesEnding() {
  const MelodyList melodies = {{0, 2, 4}, {4, 7, 7}, {7, 11, 12}};
  return orFail(
      placedForMidi(passageOf(melodies, orFail(checkRecord(melodies, TwoPartCounterpoint{0, 1, 0, 0, 5, 3}, {})))));
}

std::string svgText(const std::string& content) { return ">" + content + "</text>"; }

TEST(PianoRoll, LabelsVoicesKeysAndIntervals) {
  const std::string svg = pianoRollSvg(forbiddenEnding(), "Counterpoint (0,1,2,0,0,0,5,8)");
  EXPECT_THAT(svg, HasSubstr(svgText("Counterpoint (0,1,2,0,0,0,5,8)")));
  EXPECT_THAT(svg, HasSubstr(svgText("Voice 1: melody 0 from note 0, moved up 5 octaves (Cello)")));
  EXPECT_THAT(svg,
              HasSubstr(svgText(
                  "Voice 2: melody 1 from note 0, transposed down a major second and moved up 5 octaves (Clarinet)")));
  EXPECT_THAT(
      svg,
      HasSubstr(svgText("Voice 3: melody 2 from note 0, transposed up a minor second and moved up 5 octaves (Flute)")));
  // The legend's melody notes and the axis's passage notes say how each counts.
  EXPECT_THAT(svg,
              HasSubstr(svgText(
                  "Melody notes count from 0, as in the listings; the notes of the passage, numbered below, from 1")));
  EXPECT_THAT(svg, HasSubstr(svgText("note of the passage")));
  EXPECT_THAT(svg, HasSubstr(svgText("The whole passage is moved up 5 octaves to lie around middle C")));
  // The keyboard from a whole tone below the lowest note to one above the
  // highest, named in B flat major, the key of the notes (key_signature.h).
  for (const char* key : {"B3", "C4", "Db4", "Bb4", "C5"}) EXPECT_THAT(svg, HasSubstr(svgText(key))) << key;
  for (const char* key : {"Bb3", "C#4", "A#4"}) EXPECT_THAT(svg, Not(HasSubstr(svgText(key)))) << key;
  // Each upper voice against the first: 67-63, 65-69, 70-63, 61-69.
  for (const char* interval : {"M3", "-M3", "P5", "-m6"}) EXPECT_THAT(svg, HasSubstr(svgText(interval)));
}

TEST(PianoRoll, MarksAForbiddenNextStepOrTheEndOfAMelody) {
  const std::string forbidden = pianoRollSvg(forbiddenEnding(), "t");
  EXPECT_THAT(forbidden, HasSubstr(svgText("Next step forbidden:")));
  EXPECT_THAT(forbidden,
              HasSubstr(svgText(
                  "voices 2 and 3: similar motion into a unison, a perfect consonance reached in similar motion")));
  EXPECT_THAT(forbidden, HasSubstr("stroke-dasharray=\"4 3\""));  // the notes that would follow

  const std::string ended = pianoRollSvg(melodiesEnding(), "t");
  EXPECT_THAT(ended, Not(HasSubstr("forbidden")));
  EXPECT_THAT(ended, HasSubstr(svgText("melody 0 (voice 1) has no further note")));
  EXPECT_THAT(ended, HasSubstr(svgText("melody 1 (voice 2) has no further note")));
}

// The boxes of one voice's notes: left edge and width, by column order.
std::vector<std::pair<int, int>> boxesOf(const std::string& svg, std::string_view colour, bool outlined) {
  const std::string style = outlined ? "fill=\"none\" stroke=\"" + std::string(colour) + "\""
                                     : "fill=\"" + std::string(colour) + "\" stroke=";
  const auto attribute = [&](size_t rect, const std::string& name) {
    const size_t at = svg.find(" " + name + "=\"", rect) + name.size() + 3;
    return std::stoi(svg.substr(at, svg.find('"', at) - at));
  };
  std::vector<std::pair<int, int>> boxes;
  for (size_t at = svg.find(style); at != std::string::npos; at = svg.find(style, at + 1)) {
    const size_t rect = svg.rfind("<rect ", at);
    if (attribute(rect, "height") == 14) boxes.emplace_back(attribute(rect, "x"), attribute(rect, "width"));
  }
  return boxes;
}

TEST(PianoRoll, ShowsBothVoicesOfAUnisonSideBySide) {
  // Two copies of a melody at the unison: one note together, then a
  // unison reached in similar motion, forbidden and outlined.
  const MelodyList melodies = {{0, 2}, {0, 2}};
  const Passage passage = orFail(
      placedForMidi(passageOf(melodies, orFail(checkRecord(melodies, TwoPartCounterpoint{0, 1, 0, 0, 1, 1}, {})))));
  const std::string svg = pianoRollSvg(passage, "t");
  for (const bool outlined : {false, true}) {
    const auto first = boxesOf(svg, voiceStyles[0].colour, outlined);
    const auto second = boxesOf(svg, voiceStyles[1].colour, outlined);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0].first + first[0].second, second[0].first) << "side by side, outlined " << outlined;
    EXPECT_EQ(first[0].second, second[0].second);
  }
  EXPECT_THAT(svg, HasSubstr(svgText("Where voices meet on one note, its box is split between them")));
  EXPECT_THAT(svg, HasSubstr(svgText("P1")));
}

TEST(PianoRoll, RepeatsTheKeyNamesAlongAWidePicture) {
  // 40 notes in oblique motion a major third apart, around middle C.
  const MelodyList melodies = {Melody(40, 60), Melody(40, 60)};
  const Passage passage =
      passageOf(melodies, orFail(checkRecord(melodies, TwoPartCounterpoint{0, 1, 0, 0, 5, 40}, {})));
  const std::string svg = pianoRollSvg(passage, "t");
  // Beside the keyboard, and before notes 17 and 33.
  size_t names = 0;
  for (size_t at = svg.find(svgText("C#4")); at != std::string::npos; at = svg.find(svgText("C#4"), at + 1)) ++names;
  EXPECT_EQ(names, 3u);
  const std::string shorter = pianoRollSvg(
      passageOf(melodies, orFail(checkRecord(melodies, TwoPartCounterpoint{0, 1, 24, 24, 5, 16}, {}))), "t");
  EXPECT_EQ(shorter.find(svgText("C#4")), shorter.rfind(svgText("C#4")));
}

// Bar lines every four notes, or where the legend's measures of the first
// voice change, and at the end.
TEST(PianoRoll, DrawsBarLinesWhereTheScoreHasThem) {
  const auto barLineCount = [](const Passage& passage) {
    const std::string svg = pianoRollSvg(passage, "t");
    const std::string barLine = std::string(roll::barLineStyle);
    size_t count = 0;
    for (size_t at = svg.find(barLine); at != std::string::npos; at = svg.find(barLine, at + 1)) ++count;
    return count;
  };
  Passage passage = forbiddenEnding();   // two notes
  EXPECT_EQ(barLineCount(passage), 1u);  // before the first note only
  for (const char* measure : {"7", "8"}) passage.voices[0].places.push_back({measure, "", "", ""});
  EXPECT_EQ(barLineCount(passage), 3u);  // before each note and at the end
}

TEST(PianoRoll, IsWellFormedAndRendersToPng) {
  const std::string directory = testing::scratchDirectory();
  for (const Passage& passage : {forbiddenEnding(), melodiesEnding()}) {
    const std::string svg = directory + "/roll.svg";
    const std::string png = directory + "/roll.png";
    testing::writeFile(svg, pianoRollSvg(passage, "t"));
    const testing::CommandRun parsed = testing::xmllintCheck(svg);
    EXPECT_EQ(parsed.status, 0) << "xmllint (libxml2-utils): " << parsed.err;
    EXPECT_EQ(testing::xpath(svg, "string(/*[local-name()='svg']/@width) != ''"), "true\n");

    const testing::CommandRun rendered = testing::runCommand({"rsvg-convert", "--format", "png", "-o", png, svg});
    ASSERT_EQ(rendered.status, 0) << "rsvg-convert (librsvg2-bin): " << rendered.err;
    // A PNG whose header gives the picture's size in pixels.
    const std::string image = testing::fileContents(png);
    ASSERT_GT(image.size(), 24u);
    EXPECT_EQ(image.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    const auto bigEndian = [&](size_t at) {
      return (static_cast<uint32_t>(static_cast<uint8_t>(image[at])) << 24) |
             (static_cast<uint32_t>(static_cast<uint8_t>(image[at + 1])) << 16) |
             (static_cast<uint32_t>(static_cast<uint8_t>(image[at + 2])) << 8) |
             static_cast<uint32_t>(static_cast<uint8_t>(image[at + 3]));
    };
    EXPECT_EQ(std::to_string(bigEndian(16)) + "\n", testing::xpath(svg, "string(/*[local-name()='svg']/@width)"));
    EXPECT_EQ(std::to_string(bigEndian(20)) + "\n", testing::xpath(svg, "string(/*[local-name()='svg']/@height)"));
    std::remove(svg.c_str());
    std::remove(png.c_str());
  }
  ::rmdir(directory.c_str());
}

}  // namespace
}  // namespace counterpoint::render
