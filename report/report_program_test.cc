// The built counterpoint-report run as a user runs it, checked against the
// listings of the built counterpoint on the same input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "notation/melody_list_text.h"
#include "notation/reader.h"
#include "report/command_line.h"
#include "report/page_rows.h"
#include "report/run_summary.h"
#include "support/process.h"
#include "support/random_melodies.h"
#include "support/scratch_directory.h"

namespace counterpoint::report {
namespace {

// The integers of a text, in order ("-" binds to the digits after it).
std::vector<int64_t> integersOf(const std::string& text) {
  std::vector<int64_t> values;
  for (size_t at = 0; at < text.size();) {
    const size_t start = text.find_first_of("-0123456789", at);
    if (start == std::string::npos) break;
    size_t end = start + 1;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    if (end > start + 1 || text[start] != '-') values.push_back(std::stoll(text.substr(start, end - start)));
    at = end;
  }
  return values;
}

// The records of a listing line, each its fields.
std::vector<std::vector<int64_t>> listingRecords(const std::string& line, size_t fields) {
  const std::vector<int64_t> values = integersOf(line);
  std::vector<std::vector<int64_t>> records;
  for (size_t at = 0; at + fields <= values.size(); at += fields)
    records.emplace_back(values.begin() + static_cast<std::ptrdiff_t>(at),
                         values.begin() + static_cast<std::ptrdiff_t>(at + fields));
  return records;
}

struct Listing {
  std::vector<std::vector<int64_t>> twoPart, threePart;
};

Listing counterpointListing(const std::string& melodies, int minLength) {
  const testing::CommandRun run =
      testing::runCommand({COUNTERPOINT_BINARY}, melodies + "\n" + std::to_string(minLength) + "\n\n");
  EXPECT_EQ(run.status, 0) << run.err;
  const auto lineAfter = [&](const std::string& heading) {
    const size_t at = run.out.find(heading + "\n");
    return run.out.substr(at + heading.size() + 1,
                          run.out.find('\n', at + heading.size() + 1) - at - heading.size() - 1);
  };
  return {listingRecords(lineAfter("2-Part Counterpoints:"), 6), listingRecords(lineAfter("3-Part Counterpoints:"), 8)};
}

// The rows of one table of the page, a line each, as their integers: the
// position, the fields, for three parts the pair lengths, the passage's
// columns (then the picture).
std::vector<std::vector<int64_t>> pageRows(const std::string& page, const std::string& table) {
  std::vector<std::vector<int64_t>> rows;
  size_t at = page.find("\"" + table + "\":[\n");
  EXPECT_NE(at, std::string::npos) << table;
  for (at = page.find('\n', at) + 1; page.compare(at, 1, "[") == 0; at = page.find('\n', at) + 1)
    rows.push_back(integersOf(page.substr(at, page.find('\n', at) - at)));
  return rows;
}

int64_t pageNumber(const std::string& page, const std::string& key) {
  const size_t at = page.find("\"" + key + "\":");
  return std::stoll(page.substr(at + key.size() + 3));
}

// Where a named column stands in a row.
template <size_t N>
size_t columnOf(const std::array<std::string_view, N>& columns, std::string_view name) {
  return static_cast<size_t>(std::find(columns.begin(), columns.end(), name) - columns.begin());
}

// A passage as the page should show it, worked out plainly from the
// listing: its head's fields, how many listed starts it holds, and for two
// parts the passage an octave higher that shares its row (its length and
// starts, 0 and 0 when there is none).
struct ExpectedRow {
  std::vector<int64_t> head;
  int64_t starts;
  int64_t octaveLength = 0;
  int64_t octaveStarts = 0;
  friend auto operator<=>(const ExpectedRow&, const ExpectedRow&) = default;
};

int64_t wrapped(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

// For each voice after the first: where it stands against the first (its
// diagonal) and how far it is moved (its transposition); nothing when a
// voice starts past the end of its melody.
std::optional<std::vector<int64_t>> keyOf(const MelodyList& melodies, const std::vector<int64_t>& melodiesOf,
                                          const std::vector<int64_t>& starts, const std::vector<int64_t>& intervals) {
  for (size_t v = 0; v < melodiesOf.size(); ++v)
    if (starts[v] >= static_cast<int64_t>(melodies[static_cast<size_t>(melodiesOf[v])].size())) return std::nullopt;
  const auto note = [&](size_t v) {
    return melodies[static_cast<size_t>(melodiesOf[v])][static_cast<size_t>(starts[v])];
  };
  std::vector<int64_t> key = melodiesOf;
  for (size_t v = 1; v < melodiesOf.size(); ++v) {
    key.push_back(starts[0] - starts[v]);
    key.push_back(wrapped(intervals[v - 1] - 1 - wrapped(int64_t{note(v)} - note(0))));
  }
  return key;
}

// The passages of a listing: a record inside an earlier one of the same
// key, whose passage reaches its first voice's start, is a later start of
// it. lengthOf gives a record's length, voices its melodies, starts and
// upper intervals.
struct VoicesOf {
  std::vector<int64_t> melodies, starts, intervals;
};
template <typename Voices, typename Length>
std::vector<std::pair<std::vector<int64_t>, int64_t>> plainPassages(const MelodyList& melodies,
                                                                    const std::vector<std::vector<int64_t>>& records,
                                                                    Voices voices, Length lengthOf) {
  std::vector<std::pair<std::vector<int64_t>, int64_t>> passages;  // head, starts
  std::vector<std::optional<std::vector<int64_t>>> keys;
  for (const auto& record : records) {
    const VoicesOf v = voices(record);
    keys.push_back(keyOf(melodies, v.melodies, v.starts, v.intervals));
  }
  std::vector<size_t> heads;
  for (size_t r = 0; r < records.size(); ++r) {
    const int64_t start = voices(records[r]).starts[0];
    bool later = false;
    for (const size_t h : heads) {
      if (!keys[r] || keys[h] != keys[r]) continue;
      const int64_t headStart = voices(records[h]).starts[0];
      if (headStart < start && start < headStart + lengthOf(records[h])) {
        ++passages[static_cast<size_t>(std::find(heads.begin(), heads.end(), h) - heads.begin())].second;
        later = true;
        break;
      }
    }
    if (later) continue;
    heads.push_back(r);
    passages.push_back({records[r], 1});
  }
  return passages;
}

class ReportProgram : public ::testing::Test {
 protected:
  testing::CommandRun report(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), REPORT_BINARY);
    return testing::runCommand(arguments);
  }
  std::string path(const std::string& name) const { return scratch_.path(name); }
  std::set<std::string> namesInDirectory() const { return scratch_.names(); }

  testing::ScratchDirectory scratch_;
};

// The rows a table of the page should hold, worked out plainly from the
// listing, and the rows it holds.
struct Rows {
  std::vector<ExpectedRow> expected, shown;
};

Rows twoPartRows(const MelodyList& melodies, const Listing& listing, const std::string& page) {
  const auto voices = [](const std::vector<int64_t>& r) { return VoicesOf{{r[0], r[1]}, {r[2], r[3]}, {r[4]}}; };
  const auto passages = plainPassages(melodies, listing.twoPart, voices, [](const auto& r) { return r[5]; });
  Rows rows;
  // A unison passage and an octave passage from the same notes share a row.
  std::map<std::vector<int64_t>, size_t> unisons;
  for (const auto& [head, starts] : passages) {
    const std::vector<int64_t> notes = {head[0], head[1], head[2], head[3]};
    if (head[4] == 13 && unisons.contains(notes)) {
      ExpectedRow& row = rows.expected[unisons.at(notes)];
      row.octaveLength = head[5];
      row.octaveStarts = starts;
      unisons.erase(notes);
      continue;
    }
    if (head[4] == 1) unisons[notes] = rows.expected.size();
    rows.expected.push_back({head, starts});
  }
  const auto column = [](std::string_view name) { return columnOf(twoPartColumns, name); };
  for (const auto& row : pageRows(page, "twoPart"))
    rows.shown.push_back({std::vector<int64_t>(row.begin() + 1, row.begin() + 7), row[column("starts")],
                          row[column("octaveLength")], row[column("octaveStarts")]});
  return rows;
}

Rows threePartRows(const MelodyList& melodies, const Listing& listing, const std::string& page) {
  // A three-part result's length: the shortest of its pairs, as listed.
  std::map<std::vector<int64_t>, int64_t> twoPartLength;
  for (const auto& r : listing.twoPart) twoPartLength[{r[0], r[1], r[2], r[3], r[4]}] = r[5];
  const auto lengthOf = [&](const std::vector<int64_t>& r) {
    return std::min({twoPartLength.at({r[0], r[1], r[3], r[4], r[6]}), twoPartLength.at({r[0], r[2], r[3], r[5], r[7]}),
                     twoPartLength.at({r[1], r[2], r[4], r[5], r[7] - r[6] + 1})});
  };
  const auto voices = [](const std::vector<int64_t>& r) {
    return VoicesOf{{r[0], r[1], r[2]}, {r[3], r[4], r[5]}, {r[6], r[7]}};
  };
  Rows rows;
  for (const auto& [head, starts] : plainPassages(melodies, listing.threePart, voices, lengthOf))
    rows.expected.push_back({head, starts});
  for (const auto& row : pageRows(page, "threePart")) {
    rows.shown.push_back(
        {std::vector<int64_t>(row.begin() + 1, row.begin() + 9), row[columnOf(threePartColumns, "starts")]});
    const std::vector<int64_t> head(row.begin() + 1, row.begin() + 9);
    EXPECT_EQ(std::min({row[9], row[10], row[11]}), lengthOf(head));
  }
  return rows;
}

// Every listed result is in exactly one row: a passage's head, or one of
// its later starts; no row's head is a later start of another row; the
// counts are the listing's.
TEST_F(ReportProgram, ItsPassagesHoldExactlyTheRecordsCounterpointLists) {
  const struct {
    std::string melodies;
    int minLength;
  } inputs[] = {
      {"[[0,2,4],[4,7,7],[7,11,12]]", 3},
      {"[[60,62,64,65,67,65,64,62,60],[67,65,64,62,64,65,67,69,67],[64,65,67,69,67,65,64,62,64],[55,57,59,60,59]]", 3},
      {"[[60,62,64,62,60,62,64,65,67,65,64,62,60],[48,50,52,50,48,50,52,53,55,53,52,50,48,47,48]]", 4},  // a copy
      {"[[0,2],[7]]", 0},                                              // starts past the end, passages of no note
      {"[[5,7,9,12,7,7,7,7,2147483647],[-2147483648,0,3,3,3,3]]", 5},  // pitches that wrap
      {"[]", 4},
      {"[[60,65,58,53,49,53,46,37,36],[60,67,74,69,69,64,71,64],[60,53,58,51,51,44,41,43,50],[60,56,58,56,52,51,55,51,"
       "46,39,38,47]]",
       3},
      {"[[60,72,76,78,78,76,76,71,73,64,73,76],[60,55,51,42,49,47,50,47,56,63],[60,63,66,70,79,91,86,81],[60,55,48,50,"
       "62,64,69,73,61,73,77]]",
       4},
      {"[[60,53,52,54,51,51,56,61,70,65,63],[60,61,58,65,66,73,77,82,82,79,74],[60,60,60,48,57,55,56,58,46]]", 3},
      {"[[60,63,60,51,44,56,61,66,71,76,72,81],[60,59,54,53,65,63,59,62],[60,48,45,41,45,33,28,27],[60,61,65,69,78,74,"
       "70,79,91]]",
       3},
      {"[[60,57,53,56,57,66,64,55],[60,51,55,52,40,31,33,28,29],[60,58,62,62,53,56,56,55,55,60],[60,51,60,64,52,40,41,"
       "50,51]]",
       4},
      {"[[60,62,53,53,56,57,64,61,54],[60,51,58,49,46,43,34,25,13,25,23],[60,58,55,64,60,53,56,47,38],[60,53,53,52,53,"
       "46,42,33]]",
       4},
      {"[[60,72,75,66,57,56,57,69],[60,69,60,60,51,52,51,63,60,67,63,68],[60,55,55,62,57,56,58,54,51,55]]", 3},
      {"[[60,57,64,65,70,67,58,67,70,65],[60,58,65,60,61,49,44,45],[60,60,55,56,52,64,52,55,62,63,60,53]]", 4},
      {"[[60,58,59,52,50,49,51,53],[60,62,74,65,63,64,68,56,57],[60,48,39,38,29,38,38,50]]", 4},
      {"[[60,65,56,58,57,57,60,59,56,61,65],[60,48,43,44,51,49,42,37,42],[60,60,62,55,67,65,63,64,76,64],[60,63,66,66,"
       "59,61,60,64,62,50]]",
       3},
      {"[[60,61,52,51,51,42,30,25,26,21,18],[60,53,58,46,48,50,50,45,36,33,38,41],[60,62,59,52,43,50,41,38,29]]", 4},
      {"[[60,60,55,43,36,33,37,33,38,50,43,31],[60,61,49,61,56,47,42,33,28,37,38],[60,60,59,59,71,80,85,80,89,91]]", 4},
      {"[[60,55,52,43,44,48,45,36],[60,64,64,73,82,87,75,73],[60,72,77,79,76,83,87,92,95,91,94]]", 3},
      {"[[60,56,55,43,45,46,50,45,50,55,50],[60,61,54,55,51,44,46,43,43,44,51],[60,59,63,70,58,63,62,57,50,57],[60,57,"
       "59,68,61,58,56,65,72,75,77,79]]",
       4},
      {"[[60,60,62,71,76,72,70,68,63,62,53],[60,60,72,75,87,94,91,90,90,85,83,86],[60,60,64,65,64,52,59,64,71,62],[60,"
       "61,64,57,66,67,71,68,59,50,49]]",
       3},
      {"[[60,65,77,84,86,74,71,64,71,80,89],[60,65,56,68,80,80,76,76],[60,51,47,59,54,47,35,32,32]]", 4},
      {"[[60,61,52,59,55,51,46,48,39],[60,61,61,49,37,39,51,52,55,55,64],[60,60,48,55,57,50,38,37,46],[60,61,61,68,72,"
       "72,81,74]]",
       4},
      {"[[60,65,64,52,54,45,40,39,48,47],[60,60,72,72,73,75,71,80,78],[60,67,60,57,62,55,54,42,39,46,39],[60,65,77,80,"
       "76,71,69,72,71]]",
       4},
      {"[[60,63,67,68,71,64,65,68,69,71,59,54],[60,56,65,77,82,83,90,99,96],[60,48,50,47,47,50,53,65,69]]", 4},
      {"[[60,60,57,59,58,61,56,61,62],[60,51,51,47,59,52,48,36,45,45,57,61],[60,60,56,49,48,47,42,46,37,35]]", 4},
      {"[[60,56,60,59,52,56,59,56],[60,61,54,53,41,44,51,55,53],[60,59,52,61,70,65,72,68],[60,57,52,50,55,56,63,65,67,"
       "74,67,69]]",
       3},
      {"[[60,64,63,68,73,72,60,67],[60,56,51,56,60,72,70,67,55,48,45],[60,64,55,53,50,54,56,54],[60,55,51,56,65,64,66,"
       "63,56]]",
       3},
      {"[[60,65,60,58,58,63,62,71,69,68,61,66],[60,65,69,65,62,62,61,54,47],[60,65,77,79,86,88,88,95]]", 4},
      {"[[60,51,63,61,49,37,46,58,58,70,82],[60,65,61,56,53,57,64,68,63,75,66],[60,53,50,45,48,39,34,27],[60,57,45,40,"
       "36,35,32,41,43,41,41]]",
       3},
      {"[[60,63,64,76,73,74,65,74,73],[60,51,51,54,58,51,50,48,53,51,52,55],[60,61,57,48,41,45,57,48,44],[60,65,69,70,"
       "75,79,76,80,83,78,90,90]]",
       4},
  };
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.melodies + " at " + std::to_string(input.minLength));
    const MelodyList melodies = *parseMelodyList(input.melodies);
    const Listing listing = counterpointListing(input.melodies, input.minLength);
    const std::string out = path("all.html");
    const auto run = report({"--melodies", input.melodies, "--min-length", std::to_string(input.minLength), "--top",
                             "100000", "--out", out, "--force"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "wrote " + out + "\n");
    const std::string page = testing::fileContents(out);
    EXPECT_EQ(pageNumber(page, "twoPartCount"), static_cast<int64_t>(listing.twoPart.size()));
    EXPECT_EQ(pageNumber(page, "threePartCount"), static_cast<int64_t>(listing.threePart.size()));
    for (const auto& [table, rows] : {std::pair{"twoPart", twoPartRows(melodies, listing, page)},
                                      std::pair{"threePart", threePartRows(melodies, listing, page)}}) {
      std::vector<ExpectedRow> shown = rows.shown, expected = rows.expected;
      std::sort(shown.begin(), shown.end());
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(shown, expected) << table;
    }
    EXPECT_EQ(pageNumber(page, "twoPartPassages"), static_cast<int64_t>(pageRows(page, "twoPart").size()));
    EXPECT_EQ(pageNumber(page, "threePartPassages"), static_cast<int64_t>(pageRows(page, "threePart").size()));
  }
}

// The rows come best first: the longer passage first, of equally long ones
// the one whose head is listed first.
TEST_F(ReportProgram, RanksPassagesLongestFirst) {
  const std::string melodies =
      "[[60,62,64,65,67,65,64,62,60],[67,65,64,62,64,65,67,69,67],[64,65,67,69,67,65,64,62,64]]";
  ASSERT_EQ(report({"--melodies", melodies, "--min-length=2", "--out", path("ranked.html")}).status, 0);
  const std::string page = testing::fileContents(path("ranked.html"));
  for (const auto& [table, rankOf] :
       {std::pair<std::string, std::function<int64_t(const std::vector<int64_t>&)>>{
            "twoPart", [](const auto& row) { return std::max(row[6], row[columnOf(twoPartColumns, "octaveLength")]); }},
        std::pair<std::string, std::function<int64_t(const std::vector<int64_t>&)>>{
            "threePart", [](const auto& row) {
              return std::min({row[9], row[10], row[11]});
            }}}) {
    const std::vector<std::vector<int64_t>> rows = pageRows(page, table);
    ASSERT_GT(rows.size(), 5u) << table;
    for (size_t r = 1; r < rows.size(); ++r)
      EXPECT_TRUE(rankOf(rows[r - 1]) > rankOf(rows[r]) ||
                  (rankOf(rows[r - 1]) == rankOf(rows[r]) && rows[r - 1][0] < rows[r][0]))
          << table << " row " << r;
  }
}

// With --top K each table holds the K best passages of the run, marked so,
// and besides them the best of every pair of melodies that has any.
TEST_F(ReportProgram, KeepsTheBestOfTheRunAndOfEachPair) {
  const std::string melodies =
      "[[60,62,64,65,67,65,64,62,60],[67,65,64,62,64,65,67,69,67],[64,65,67,69,67,65,64,62,64]]";
  const Listing listing = counterpointListing(melodies, 2);
  ASSERT_EQ(report({"--melodies", melodies, "--min-length=2", "--top", "2", "--out", path("best.html")}).status, 0);
  const std::string page = testing::fileContents(path("best.html"));
  EXPECT_EQ(pageNumber(page, "twoPartCount"), static_cast<int64_t>(listing.twoPart.size()));
  EXPECT_EQ(pageNumber(page, "threePartCount"), static_cast<int64_t>(listing.threePart.size()));
  for (const auto& [table, inTop] : {std::pair{"twoPart", columnOf(twoPartColumns, "inTop")},
                                     std::pair{"threePart", columnOf(threePartColumns, "inTop")}}) {
    const std::vector<std::vector<int64_t>> rows = pageRows(page, table);
    ASSERT_GT(rows.size(), 2u) << table;
    EXPECT_EQ(rows[0][inTop], 1) << table;
    EXPECT_EQ(rows[1][inTop], 1) << table;
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [&](const auto& row) { return row[inTop] == 1; }), 2) << table;
    // Every pair of first two melodies with results keeps rows.
    std::set<std::pair<int64_t, int64_t>> listedPairs, keptPairs;
    for (const auto& record : table == std::string("twoPart") ? listing.twoPart : listing.threePart)
      listedPairs.insert({record[0], record[1]});
    for (const auto& row : rows) keptPairs.insert({row[1], row[2]});
    EXPECT_EQ(keptPairs, listedPairs) << table;
  }
}

// The start intervals the page offers to filter by are those its records
// can have: never a second, a tritone or a seventh, at which no passage
// begins, unless the minimum length lists alignments of no notes.
TEST_F(ReportProgram, OffersOnlyTheStartIntervalsItsRecordsCanHave) {
  const std::string melodies = "[[60,62,64,65,67,65,64,62,60],[67,65,64,62,64,65,67,69,67],[55,57,59,60,59]]";
  for (const int minLength : {3, 0}) {
    SCOPED_TRACE(minLength);
    const Listing listing = counterpointListing(melodies, minLength);
    ASSERT_EQ(report({"--melodies", melodies, "--min-length", std::to_string(minLength), "--out",
                      path("intervals.html"), "--force"})
                  .status,
              0);
    const std::string page = testing::fileContents(path("intervals.html"));
    const size_t at = page.find("\"listedStartIntervals\":[");
    ASSERT_NE(at, std::string::npos);
    const std::vector<int64_t> offered = integersOf(page.substr(at, page.find(']', at) - at));
    std::set<int64_t> listed;
    for (const auto& record : listing.twoPart) listed.insert(record[4]);
    for (const auto& record : listing.threePart) listed.insert({record[6], record[7]});
    for (const int64_t interval : listed)
      EXPECT_NE(std::count(offered.begin(), offered.end(), interval), 0) << interval;
    if (minLength > 0) {
      EXPECT_EQ(offered, (std::vector<int64_t>{1, 4, 5, 6, 8, 9, 10, 13}));
    } else {
      EXPECT_TRUE(listed.contains(2));
      EXPECT_EQ(offered, (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    }
  }
}

TEST_F(ReportProgram, NamesTheMelodiesAndTheirPlacesFromALegend) {
  testing::writeFile(path("legend.tsv"),
                     "melody\tfile\tpiece\tpart\tvoice\tstart\tnotes\tmeasures\tbeats\tonsets\tspellings\n"
                     "0\tchorale.musicxml\tChorale\tSoprano </script>\tvoice 1\tmeasure 0\t3\t0 1 1\t4 1 2\t0 1 2\t"
                     "C5 D5 E5\n"
                     "1\tchorale.musicxml\tChorale\tAlto\tvoice 1\tmeasure 0\t3\t0 1 1\t4 1 2\t0 1 2\tE4 G4 G4\n");
  const auto run = report({"--melodies", "[[0,2,4],[4,7,7]]", "--min-length", "3", "--legend", path("legend.tsv"),
                           "--out", path("named.html"), "--csv", path("two.csv"), "--csv3", path("three.csv")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "wrote " + path("named.html") + "\nwrote " + path("two.csv") + "\nwrote " + path("three.csv") + "\n");
  const std::string page = testing::fileContents(path("named.html"));
  EXPECT_NE(page.find("[\"chorale.musicxml\",\"Chorale\",\"Soprano \\u003c/script\\u003e\",\"voice 1\",\"measure 0\"]"),
            std::string::npos);
  EXPECT_EQ(page.find("Soprano </script>"), std::string::npos);
  EXPECT_NE(page.find("{\"measures\":[\"0\",\"1\",\"1\"],\"beats\":[\"4\",\"1\",\"2\"],\"onsets\":[\"0\",\"1\",\"2\"]"),
            std::string::npos);
  EXPECT_EQ(testing::fileContents(path("two.csv")),
            "record,length,starts,interval,octave_length,octave_starts,"
            "first_melody,first_piece,first_part,first_voice,first_measure,first_beat,first_end_measure,"
            "second_melody,second_piece,second_part,second_voice,second_measure,second_beat,second_end_measure\r\n"
            "\"(0,1,0,0,5,3)\",3,1,M3,,,0,Chorale,Soprano </script>,voice 1,0,4,1,1,Chorale,Alto,voice 1,0,4,1\r\n"
            "\"(0,1,0,0,9,3)\",3,1,m6,,,0,Chorale,Soprano </script>,voice 1,0,4,1,1,Chorale,Alto,voice 1,0,4,1\r\n"
            "\"(1,0,0,0,5,3)\",3,1,M3,,,1,Chorale,Alto,voice 1,0,4,1,0,Chorale,Soprano </script>,voice 1,0,4,1\r\n");
  EXPECT_EQ(testing::fileContents(path("three.csv")).substr(0, 33), "record,length,starts,first_second");
}

// The page on any number of threads is the page on one, byte for byte,
// and so are the CSV tables, on seeded random melody lists of every kind
// (with --top small enough that the run's best and each pair's compete).
TEST_F(ReportProgram, TheSamePageOnAnyNumberOfThreads) {
  std::mt19937 rng(20261214);
  for (int round = 0; round < 8; ++round) {
    const int kind = round % 4;
    const MelodyList melodies = kind == 0   ? testing::extremeMelodies(rng)
                                : kind == 1 ? testing::tinyMelodies(rng)
                                : kind == 2 ? testing::copiedMelodies(rng, 14)
                                            : testing::randomMelodies(rng, 9, 24);
    const std::string minLength = std::to_string(std::uniform_int_distribution<int>(0, 5)(rng));
    const auto files = [&](const std::string& threads) {
      const std::string page = path("page" + threads + ".html"), csv = path("two" + threads + ".csv"),
                        csv3 = path("three" + threads + ".csv");
      const testing::CommandRun run =
          report({"--melodies", formatMelodyList(melodies), "--min-length", minLength, "--top", "7", "--out", page,
                  "--csv", csv, "--csv3", csv3, "--threads", threads, "--force"});
      EXPECT_EQ(run.status, 0) << run.err;
      return std::array<std::string, 3>{testing::fileContents(page), testing::fileContents(csv),
                                        testing::fileContents(csv3)};
    };
    const std::array<std::string, 3> onOne = files("1");
    for (const std::string threads : {"3", "8"})
      ASSERT_TRUE(files(threads) == onOne) << "round " << round << ", " << threads << " threads";
  }
}

// With more pairs' rows than a table holds, every pair keeps fewer: the
// most rows at which all the pairs' rows fit, halving from the most a pair
// keeps. The slices on threads let go of a pair's rows by what all the
// slices have kept so far, and the page is still the page on one thread.
TEST_F(ReportProgram, TheSamePageOnThreadsWhenThePairsKeepFewer) {
  std::mt19937 rng(20261215);
  MelodyList melodies;
  for (int m = 0; m < 30; ++m) melodies.push_back(testing::tonalWalk(rng, 40, 60));
  const auto page = [&](const std::string& threads) {
    const std::string out = path("fewer" + threads + ".html");
    const testing::CommandRun run = report(
        {"--melodies", formatMelodyList(melodies), "--min-length", "6", "--out", out, "--threads", threads, "--force"});
    EXPECT_EQ(run.status, 0) << run.err;
    return testing::fileContents(out);
  };
  const std::string onOne = page("1");
  const size_t at = onOne.find("\"melodyPairs\":");
  ASSERT_NE(at, std::string::npos);
  const std::vector<int64_t> cells = integersOf(onOne.substr(at, onOne.find("]]", at) - at));
  const size_t passages = columnOf(melodyPairColumns, "passages");
  const auto rowsKeptAt = [&](int64_t kept) {
    int64_t rows = 0;
    for (size_t cell = 0; cell + melodyPairColumns.size() <= cells.size(); cell += melodyPairColumns.size())
      rows += std::min(cells[cell + passages], kept);
    return rows;
  };
  int64_t kept = passagesKeptPerPair;
  while (kept > 0 && rowsKeptAt(kept) > static_cast<int64_t>(pairRowsPerTable)) kept /= 2;
  ASSERT_LT(kept, static_cast<int64_t>(passagesKeptPerPair));
  EXPECT_EQ(pageNumber(onOne, "twoPartKeptPerPair"), kept);
  EXPECT_LT(pageNumber(onOne, "threePartKeptPerPair"), static_cast<int64_t>(passagesKeptPerPair));
  EXPECT_TRUE(page("3") == onOne);
}

// From the fragments of counterpoint-shard, named in any order, the page
// is the page of the search; a set that is not one whole run of the
// report's melodies and minimum length is refused with one line, and
// nothing is written.
TEST_F(ReportProgram, ReadsTheTwoPartResultsFromAWholeSetOfShards) {
  const std::string melodies =
      "[[60,62,64,65,67,65,64,62,60],[67,65,64,62,64,65,67,69,67],[64,65,67,69,67,65,64,62,64],[55,57,59,60,59]]";
  const std::string other = "[[60,62,64,65,67,65,64,62,60],[67,65,64,62,64,65,67,69,67]]";
  for (const auto& [shard, fragment] : {std::pair{"0/3", "f0"}, {"1/3", "f1"}, {"2/3", "f2"}})
    ASSERT_EQ(testing::runCommand({SHARD_BINARY, "--melodies", melodies, "--min-length", "3", "--shard", shard, "--out",
                                   path(fragment)})
                  .status,
              0);
  ASSERT_EQ(testing::runCommand(
                {SHARD_BINARY, "--melodies", other, "--min-length", "3", "--shard", "1/3", "--out", path("other1")})
                .status,
            0);
  std::string cut = testing::fileContents(path("f1"));
  cut.resize(cut.size() - 10);
  testing::writeFile(path("cut1"), cut);
  ASSERT_EQ(report({"--melodies", melodies, "--min-length", "3", "--out", path("searched.html")}).status, 0);
  const testing::CommandRun fromShards = report({"--melodies", melodies, "--min-length", "3", "--out",
                                                 path("sharded.html"), "--shards", path("f2"), path("f0"), path("f1")});
  EXPECT_EQ(fromShards.status, 0) << fromShards.err;
  EXPECT_EQ(testing::fileContents(path("sharded.html")), testing::fileContents(path("searched.html")));

  const struct {
    std::vector<std::string> shards;
    std::string minLength, error;
  } refused[] = {
      {{"f0", "f2"}, "3", "shard 1 of 3 is missing"},
      {{"f0", "f1", "f1", "f2"}, "3", "shard 1 of 3 is given twice: " + path("f1") + " and " + path("f1")},
      {{"f0", "other1", "f2"}, "3", path("other1") + ": made from other melodies than " + path("f0")},
      {{"f0", "cut1", "f2"},
       "3",
       path("cut1") + ": truncated: " + std::to_string(cut.size()) + " bytes of " + std::to_string(cut.size() + 10)},
      {{"f0", "f1", "f2"}, "4", path("f0") + ": made at minimum length 3, the report's is 4"},
  };
  for (const auto& [shards, minLength, error] : refused) {
    std::vector<std::string> arguments = {"--melodies", melodies,        "--min-length", minLength,
                                          "--out",      path("no.html"), "--shards"};
    for (const std::string& shard : shards) arguments.push_back(path(shard));
    const testing::CommandRun run = report(arguments);
    EXPECT_EQ(run.status, 1) << error;
    EXPECT_EQ(run.out, "") << error;
    EXPECT_EQ(run.err, "counterpoint-report: " + error + "\n");
    EXPECT_FALSE(namesInDirectory().contains("no.html")) << error;
  }
  const testing::CommandRun otherMelodies = report({"--melodies", other, "--min-length", "3", "--out", path("no.html"),
                                                    "--shards", path("f0"), path("f1"), path("f2")});
  EXPECT_EQ(otherMelodies.err, "counterpoint-report: " + path("f0") + ": made from other melodies than the report's\n");
  EXPECT_EQ(otherMelodies.status, 1);
}

// While it works, one line on standard error tells how far the run has
// come, rewritten in place and cleared at the end: on a terminal only. A
// file or a pipe as standard error receives nothing.
TEST_F(ReportProgram, ShowsItsProgressOnATerminalOnly) {
  using namespace std::chrono_literals;
  const std::string melodies =
      "[[60,62,64,65,67,65,64,62,60],[67,65,64,62,64,65,67,69,67],[64,65,67,69,67,65,64,62,64]]";
  const std::vector<std::string> arguments = {"--melodies", melodies, "--min-length", "2", "--force"};
  const auto start = [&](int err, const std::string& page) {
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(path("out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> argv = arguments;
    argv.insert(argv.end(), {"--out", page});
    const pid_t pid =
        testing::startProgram({.in = in, .out = out, .err = err, .program = REPORT_BINARY, .arguments = argv});
    ::close(in);
    ::close(out);
    return pid;
  };

  const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(::grantpt(terminal), 0);
  ASSERT_EQ(::unlockpt(terminal), 0);
  const int side = ::open(::ptsname(terminal), O_RDWR | O_NOCTTY);
  ASSERT_GE(side, 0);
  const pid_t onTerminal = start(side, path("terminal.html"));
  ::close(side);
  const std::string shown = testing::readFor(terminal, 10s);
  ::close(terminal);
  EXPECT_EQ(testing::waitForEnd(onTerminal, 10s), 0);
  EXPECT_EQ(testing::fileContents(path("out.txt")), "wrote " + path("terminal.html") + "\n");
  const std::string lineStart = "\r\x1b[K";
  EXPECT_EQ(shown.rfind(lineStart, 0), 0u) << shown;
  EXPECT_NE(shown.find("two-part search: melody "), std::string::npos) << shown;
  EXPECT_NE(shown.find(" of 3, "), std::string::npos) << shown;
  EXPECT_TRUE(shown.ends_with(lineStart)) << shown;  // cleared
  EXPECT_EQ(shown.find('\n'), std::string::npos) << shown;

  const int file = ::open(path("err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(file, 0);
  const pid_t toFile = start(file, path("file.html"));
  ::close(file);
  EXPECT_EQ(testing::waitForEnd(toFile, 10s), 0);
  EXPECT_EQ(testing::fileContents(path("err.txt")), "");
  EXPECT_EQ(testing::fileContents(path("out.txt")), "wrote " + path("file.html") + "\n");
  EXPECT_EQ(testing::fileContents(path("terminal.html")), testing::fileContents(path("file.html")));
}

TEST_F(ReportProgram, FailsWithOneLineAndLeavesNothingBehind) {
  testing::writeFile(path("legend.tsv"), "0\tf\tp\t1\t1\t3\n");
  testing::writeFile(path("taken.html"), "keep me");
  const std::string melodies = "[[0,2,4],[4,7,7]]";
  const struct {
    std::vector<std::string> arguments;
    std::string err;
  } cases[] = {
      {{"--melodies-file", path("missing.txt"), "--min-length", "3", "--out", path("r.html")},
       "--melodies-file " + path("missing.txt") + ": cannot read: No such file or directory"},
      {{"--melodies", "[[0,2,4],[4,7,7]", "--min-length", "3", "--out", path("r.html")},
       "--melodies: Prelude.read: no parse"},
      {{"--melodies", melodies, "--min-length", "three", "--out", path("r.html")},
       "--min-length: Prelude.read: no parse"},
      {{"--melodies", melodies, "--min-length", "3", "--legend", path("legend.tsv"), "--out", path("r.html")},
       "--legend " + path("legend.tsv") + ": melody 1 is missing; the legend must name every melody"},
      {{"--melodies", melodies, "--min-length", "3", "--legend", path("none.tsv"), "--out", path("r.html")},
       "--legend " + path("none.tsv") + ": cannot read: No such file or directory"},
      {{"--melodies", melodies, "--min-length", "3", "--out", path("taken.html")},
       path("taken.html") + " already exists; use --force to replace it"},
      {{"--melodies", melodies, "--min-length", "3", "--out", path("no/such/dir.html")},
       path("no/such/dir.html") + ": cannot write: No such file or directory"},
      {{"--melodies", melodies, "--min-length", "3", "--out", path("."), "--force"},
       path(".") + ": cannot write: Is a directory"},
      {{"--melodies-file", path("."), "--min-length", "3", "--out", path("r.html")},
       "--melodies-file " + path(".") + ": cannot read: Is a directory"},
      {{"--melodies", melodies, "--out", path("r.html")}, "the minimum length is missing: give --min-length"},
      {{"--melodies", melodies, "--min-length", "3"}, "where to write is missing: give --out REPORT.html"},
      {{"--melodies", melodies, "--min-length", "3", "--top", "0", "--out", path("r.html")},
       "--top: expected a whole number from 1 up, not \"0\""},
      {{"--melodies", melodies, "--min-length", "3", "--colour", "red"}, "unknown option --colour (see --help)"},
      {{"--melodies", melodies, "--melodies", melodies}, "--melodies is given twice"},
      {{"--force=yes"}, "--force takes no value"},
  };
  for (const auto& c : cases) {
    const auto run = report(c.arguments);
    EXPECT_EQ(run.status, 1) << c.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "counterpoint-report: " + c.err + "\n");
    EXPECT_EQ(namesInDirectory(), (std::set<std::string>{"legend.tsv", "taken.html"})) << c.err;
  }
  EXPECT_EQ(testing::fileContents(path("taken.html")), "keep me");
  // With --force the page replaces it.
  ASSERT_EQ(report({"--melodies", melodies, "--min-length", "3", "--out", path("taken.html"), "--force"}).status, 0);
  EXPECT_EQ(testing::fileContents(path("taken.html")).rfind("<!DOCTYPE html>", 0), 0u);
}

TEST_F(ReportProgram, ExplainsItsOptions) {
  const auto run = report({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, usageText);
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace counterpoint::report
