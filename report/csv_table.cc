#include "report/csv_table.h"

#include "notation/listing.h"
#include "render/pitch_names.h"

namespace counterpoint::report {

namespace {

// A field as CSV writes it.
std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

void appendLine(std::string& csv, const std::vector<std::string>& fields) {
  for (size_t f = 0; f < fields.size(); ++f) {
    if (f > 0) csv += ',';
    csv += csvField(fields[f]);
  }
  csv += "\r\n";
}

// One voice of a passage of `length` notes: melody, piece, part, voice,
// the measure and beat of its first note, the measure of its last.
void appendVoice(std::vector<std::string>& fields, const std::vector<MelodySource>& names, int32_t melody,
                 int32_t start, int32_t length) {
  fields.push_back(std::to_string(melody));
  if (names.empty()) {
    fields.resize(fields.size() + csvVoiceColumns.size() - 1);
    return;
  }
  const MelodySource& source = names[static_cast<size_t>(melody)];
  fields.insert(fields.end(), {source.piece, source.part, source.voice});
  const auto placeAt = [&](int64_t note) -> const NotePlace* {
    if (note < 0 || static_cast<uint64_t>(note) >= source.places.size()) return nullptr;
    return &source.places[static_cast<size_t>(note)];
  };
  const NotePlace* first = placeAt(start);
  const NotePlace* last = length > 0 ? placeAt(int64_t{start} + length - 1) : nullptr;
  fields.push_back(first ? first->measure : "");
  fields.push_back(first ? first->beat : "");
  fields.push_back(last ? last->measure : "");
}

std::string intervalText(IntervalCode code) { return render::intervalName(int64_t{code} - unisonCode); }

}  // namespace

std::vector<std::string> csvHeader(size_t voiceCount) {
  std::vector<std::string> header;
  if (voiceCount == 2) header.assign(twoPartCsvColumns.begin(), twoPartCsvColumns.end());
  if (voiceCount == 3) header.assign(threePartCsvColumns.begin(), threePartCsvColumns.end());
  for (size_t v = 0; v < voiceCount; ++v)
    for (const std::string_view column : csvVoiceColumns)
      header.push_back(std::string(csvVoiceOrdinals[v]) + "_" + std::string(column));
  return header;
}

std::string twoPartCsv(const std::vector<MelodySource>& names, const KeptRows<TwoPartRow>& rows) {
  std::string csv;
  appendLine(csv, csvHeader(2));
  for (size_t kept = 0; kept < rows.inTop; ++kept) {
    const TwoPartRow& row = rows.rows[kept];
    const TwoPartCounterpoint& r = row.head;
    std::string interval = intervalText(r.startInterval);
    if (row.hasOctave()) interval += " or " + intervalText(octaveAboveCode);
    std::vector<std::string> fields = {recordText(r),
                                       std::to_string(r.length),
                                       std::to_string(row.starts + row.octaveStarts),
                                       interval,
                                       row.hasOctave() ? std::to_string(row.octaveLength) : "",
                                       row.hasOctave() ? std::to_string(row.octaveStarts) : ""};
    appendVoice(fields, names, r.firstMelody, r.firstStart, r.length);
    appendVoice(fields, names, r.secondMelody, r.secondStart, r.length);
    appendLine(csv, fields);
  }
  return csv;
}

std::string threePartCsv(const std::vector<MelodySource>& names, const KeptRows<ThreePartRow>& rows) {
  std::string csv;
  appendLine(csv, csvHeader(3));
  for (size_t kept = 0; kept < rows.inTop; ++kept) {
    const ThreePartRow& row = rows.rows[kept];
    const ThreePartCounterpoint& r = row.head.record;
    std::vector<std::string> fields = {recordText(r), std::to_string(row.length), std::to_string(row.starts)};
    for (const int32_t length : row.head.pairLengths) fields.push_back(std::to_string(length));
    appendVoice(fields, names, r.firstMelody, r.firstStart, row.length);
    appendVoice(fields, names, r.secondMelody, r.secondStart, row.length);
    appendVoice(fields, names, r.thirdMelody, r.thirdStart, row.length);
    appendLine(csv, fields);
  }
  return csv;
}

}  // namespace counterpoint::report
