// The piano roll of a passage, laid out and written exactly as
// counterpoint-render writes it (render/piano_roll.cc), with the measures
// and styles the program hands over (render/piano_roll_layout.h).

const {
  columnWidth, rowHeight, margin, keyboardWidth, keyWidth, keyNameGap, lineHeight, characterWidth, smallestWidth,
  namesEveryNotes, nameColumnWidth, titleBaseline, linesAboveLegend, swatchSize, swatchRise, swatchTextIndent,
  rowTextRise, boxRowInset, noteInset, nextNoteInset, noteNumberBaseline, axisCaptionBaseline, linesBelowRoll,
  endMarkOverhang, endTextGap, endTextBaseline, nextNotesReach, pitchRoom,
  documentStyle, backgroundStyle, titleStyle, legendNoteStyle, whiteLaneStyle, blackLaneStyle, whiteKeyStyle,
  blackKeyStyle, keyNameStyle, repeatedKeyNameStyle, boldStyle, barLineStyle, beatLineStyle, noteNumberStyle,
  axisCaptionStyle, nextCaptionStyle, noteStyle, nextNoteFill, nextNoteStyle, intervalStyle, endMarkStyle,
  forbiddenEndMarkStyle, forbiddenColour, melodyEndColour,
} = strict(data.pianoRoll, "the piano roll");

const colourOf = (voice) => data.voiceStyles[voice].colour;
const instrumentOf = (voice) => data.voiceStyles[voice].instrument;

// ---- The words of the picture.

function octavesText(octaves) {
  const count = Math.abs(octaves);
  return (octaves > 0 ? "up " : "down ") + count + (count === 1 ? " octave" : " octaves");
}

const octavesMoved = (passage) => Math.trunc(passage.octaveShift / data.semitonesPerOctave);

function voiceLabel(passage, index) {
  const voice = passage.voices[index];
  const melody = "melody " + voice.melody + " from note " + voice.start;
  let label = "Voice " + (index + 1) + ": ";
  if (voice.name === "") label += melody + ", ";
  else label += voice.name + (voice.place === "" ? "" : ", " + voice.place) + " (" + melody + "), ";
  const octaves = octavesMoved(passage);
  if (voice.transposition === 0) return label + (octaves === 0 ? "as entered" : "moved " + octavesText(octaves));
  label += "transposed " + transpositionWords(voice.transposition);
  return octaves === 0 ? label : label + " and moved " + octavesText(octaves);
}

function forbiddenStepText(step) {
  return "voices " + (step.firstVoice + 1) + " and " + (step.secondVoice + 1) + ": " + step.reason;
}

// ---- Drawing.

const fill = (colour) => 'fill="' + colour + '"';
// Text as the SVG holds it, as the program escapes it.
const xmlEscapes = { "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;", "'": "&apos;" };
const xmlEscaped = (text) => String(text).replace(/[&<>"']/g, (c) => xmlEscapes[c]);
const stroke = (colour) => 'stroke="' + colour + '"';
// Styles joined into one list of attributes; an empty one adds nothing.
const joined = (...styles) => styles.filter((style) => style !== "").join(" ");
const showsNextNotes = (passage) => passage.forbiddenNext.length > 0;

function svgWriter() {
  let text = "";
  return {
    rect(x, y, width, height, style) {
      text += '<rect x="' + x + '" y="' + y + '" width="' + width + '" height="' + height + '" ' + style + "/>\n";
    },
    line(x1, y1, x2, y2, style) {
      text += '<line x1="' + x1 + '" y1="' + y1 + '" x2="' + x2 + '" y2="' + y2 + '" ' + style + "/>\n";
    },
    text(x, y, content, style) {
      text += '<text x="' + x + '" y="' + y + '" ' + style + ">" + xmlEscaped(content) + "</text>\n";
    },
    raw(markup) { text += markup; },
    markup() { return text; },
  };
}

function drawnRange(passage) {
  const range = { lowest: passage.voices[0].pitches[0], highest: passage.voices[0].pitches[0] };
  const include = (pitch) => {
    range.lowest = Math.min(range.lowest, pitch);
    range.highest = Math.max(range.highest, pitch);
  };
  for (const voice of passage.voices) voice.pitches.forEach(include);
  const passageRange = { lowest: range.lowest, highest: range.highest };
  if (showsNextNotes(passage)) {
    for (const voice of passage.voices) {
      if (voice.nextPitch !== null && voice.nextPitch >= passageRange.lowest - nextNotesReach &&
          voice.nextPitch <= passageRange.highest + nextNotesReach) include(voice.nextPitch);
    }
  }
  return {
    lowest: Math.max(data.lowestMidiNote, range.lowest - pitchRoom),
    highest: Math.min(data.highestMidiNote, range.highest + pitchRoom),
  };
}

function column(passage, t) {
  return passage.voices.map((voice) => (t < passage.length ? voice.pitches[t] : voice.nextPitch));
}

function sliceOf(pitches, voice, left, width) {
  let slot = 0, count = 0;
  pitches.forEach((pitch, v) => {
    if (pitch !== pitches[voice]) return;
    if (v < voice) ++slot;
    ++count;
  });
  const from = left + Math.floor(width * slot / count);
  return { left: from, width: left + Math.floor(width * (slot + 1) / count) - from };
}

function voicesMeet(passage) {
  for (let t = 0; t < passage.length; ++t) {
    const pitches = column(passage, t);
    for (let v = 0; v < pitches.length; ++v) if (sliceOf(pitches, v, 0, columnWidth).width !== columnWidth) return true;
  }
  return false;
}

function legendLines(passage) {
  const lines = passage.voices.map((voice, v) => voiceLabel(passage, v) + " (" + instrumentOf(v) + ")");
  lines.push("Melody notes count from 0, as in the listings; the notes of the passage, numbered below, from 1");
  lines.push((passage.voices.length > 2 ? "On each note of voices 2 and 3" : "On each note of voice 2") +
    ": its interval above voice 1 (P perfect, M major, m minor, A augmented; - below)");
  if (voicesMeet(passage)) lines.push("Where voices meet on one note, its box is split between them");
  if (passage.octaveShift !== 0) {
    const octaves = octavesMoved(passage);
    const count = Math.abs(octaves);
    lines.push("The whole passage is moved " + (octaves > 0 ? "up " : "down ") + count +
      (count === 1 ? " octave" : " octaves") + " to lie around middle C");
  }
  return lines;
}

function endLines(passage) {
  if (showsNextNotes(passage)) return ["Next step forbidden:"].concat(passage.forbiddenNext.map(forbiddenStepText));
  const lines = ["End of the passage:"];
  passage.voices.forEach((voice, v) => {
    if (voice.nextPitch === null) lines.push("melody " + voice.melody + " (voice " + (v + 1) + ") has no further note");
  });
  return lines;
}

function layoutOf(passage, legendLineCount, longestEndLine) {
  const range = drawnRange(passage);
  const length = passage.length;
  const layout = { range, length, rollLeft: margin + keyboardWidth };
  layout.rollTop = margin + lineHeight * (legendLineCount + linesAboveLegend);
  layout.rowTop = (pitch) => layout.rollTop + (range.highest - pitch) * rowHeight;
  layout.columnLeft = (t) =>
    layout.rollLeft + t * columnWidth + Math.floor(Math.min(t, length - 1) / namesEveryNotes) * nameColumnWidth;
  layout.rollWidth = layout.columnLeft(length + 1) - layout.rollLeft;
  layout.rollHeight = (range.highest - range.lowest + 1) * rowHeight;
  const endTextWidth = columnWidth + endTextGap + characterWidth * longestEndLine + margin;
  layout.width = Math.max(layout.columnLeft(length) + endTextWidth, smallestWidth);
  layout.height = layout.rollTop + layout.rollHeight + linesBelowRoll * lineHeight + margin;
  return layout;
}

function drawHeading(svg, passage, legend, title) {
  svg.text(margin, margin + titleBaseline, title, titleStyle);
  legend.forEach((line, i) => {
    const baseline = margin + lineHeight * (i + linesAboveLegend);
    if (i < passage.voices.length) {
      svg.rect(margin, baseline - swatchRise, swatchSize, swatchSize, fill(colourOf(i)));
      svg.text(margin + swatchTextIndent, baseline, line, "");
    } else {
      svg.text(margin, baseline, line, legendNoteStyle);
    }
  });
}

function drawKeyboard(svg, layout, passageKey) {
  for (let pitch = layout.range.lowest; pitch <= layout.range.highest; ++pitch) {
    const key = keyOf(pitch);
    const name = noteNameInKey(pitch, passageKey);
    const top = layout.rowTop(pitch);
    const weight = key.boldName ? boldStyle : "";
    svg.rect(layout.rollLeft, top, layout.rollWidth, rowHeight, key.black ? blackLaneStyle : whiteLaneStyle);
    svg.rect(layout.rollLeft - keyWidth, top, keyWidth, rowHeight, key.black ? blackKeyStyle : whiteKeyStyle);
    svg.text(layout.rollLeft - keyWidth - keyNameGap, top + rowHeight - rowTextRise, name,
      joined(keyNameStyle, weight));
    for (let t = namesEveryNotes; t < layout.length; t += namesEveryNotes) {
      svg.text(layout.columnLeft(t) - nameColumnWidth / 2, top + rowHeight - rowTextRise, name,
        joined(repeatedKeyNameStyle, weight));
    }
  }
}

// The notes a bar line stands before, as counterpoint-render bars them
// (render/metre.h): where the score bars the first voice when the legend
// places its every note, and the end; otherwise every notesPerMeasure notes.
function barLinesOf(passage) {
  const { melody, start } = passage.voices[0];
  const places = data.places[melody];
  const measures = places ? places.measures.slice(start, start + passage.length) : [];
  const bars = new Set([0]);
  if (measures.length === passage.length && measures.every((measure) => measure !== "")) {
    for (let t = 1; t < passage.length; ++t) if (measures[t] !== measures[t - 1]) bars.add(t);
    bars.add(passage.length);
  } else {
    for (let t = data.notesPerMeasure; t <= passage.length; t += data.notesPerMeasure) bars.add(t);
  }
  return bars;
}

function drawTimeAxis(svg, layout, barLines, showsNext) {
  const bottom = layout.rollTop + layout.rollHeight;
  for (let t = 0; t <= layout.length; ++t) {
    const barLine = barLines.has(t);
    svg.line(layout.columnLeft(t), layout.rollTop, layout.columnLeft(t), bottom, barLine ? barLineStyle : beatLineStyle);
    if (t < layout.length) {
      svg.text(layout.columnLeft(t) + columnWidth / 2, bottom + noteNumberBaseline, String(t + 1), noteNumberStyle);
    }
  }
  svg.text(layout.rollLeft, bottom + axisCaptionBaseline, "note of the passage", axisCaptionStyle);
  if (showsNext) {
    svg.text(layout.columnLeft(layout.length) + columnWidth / 2, bottom + noteNumberBaseline, "next",
      joined(nextCaptionStyle, fill(forbiddenColour)));
  }
}

function drawNextNotes(svg, passage, layout) {
  const next = column(passage, layout.length).map((pitch) =>
    pitch !== null && (pitch < layout.range.lowest || pitch > layout.range.highest) ? null : pitch);
  next.forEach((pitch, v) => {
    if (pitch === null) return;
    const slice = sliceOf(next, v, layout.columnLeft(layout.length) + nextNoteInset, columnWidth - 2 * nextNoteInset);
    svg.rect(slice.left, layout.rowTop(pitch) + boxRowInset, slice.width, rowHeight - 2 * boxRowInset,
      joined(nextNoteFill, stroke(colourOf(v)), nextNoteStyle));
  });
}

function drawNotes(svg, passage, layout) {
  for (let t = 0; t < layout.length; ++t) {
    const pitches = column(passage, t);
    pitches.forEach((pitch, v) => {
      const slice = sliceOf(pitches, v, layout.columnLeft(t) + noteInset, columnWidth - 2 * noteInset);
      svg.rect(slice.left, layout.rowTop(pitch) + boxRowInset, slice.width, rowHeight - 2 * boxRowInset,
        joined(fill(colourOf(v)), noteStyle));
      if (v > 0) {
        svg.text(slice.left + Math.floor(slice.width / 2), layout.rowTop(pitch) + rowHeight - rowTextRise,
          intervalName(pitch - pitches[0]), intervalStyle);
      }
    });
  }
}

function drawEnd(svg, passage, end, layout) {
  const forbidden = showsNextNotes(passage);
  const colour = forbidden ? forbiddenColour : melodyEndColour;
  const endX = layout.columnLeft(layout.length);
  svg.line(endX, layout.rollTop - endMarkOverhang, endX, layout.rollTop + layout.rollHeight + endMarkOverhang,
    joined(stroke(colour), endMarkStyle, forbidden ? forbiddenEndMarkStyle : ""));
  end.forEach((line, i) => {
    svg.text(endX + columnWidth + endTextGap, layout.rollTop + endTextBaseline + lineHeight * i, line,
      joined(fill(colour), i === 0 ? boldStyle : ""));
  });
}

// Line lengths as the program counts them: in bytes of UTF-8.
const byteLength = (text) => new TextEncoder().encode(text).length;

function pianoRollSvg(passage, title) {
  const legend = legendLines(passage);
  const end = endLines(passage);
  const layout = layoutOf(passage, legend.length, Math.max(0, ...end.map(byteLength)));
  const svg = svgWriter();
  svg.raw('<?xml version="1.0" encoding="UTF-8"?>\n<svg xmlns="' + svgNamespace + '" width="' + layout.width +
    '" height="' + layout.height + '" viewBox="0 0 ' + layout.width + " " + layout.height + '" ' + documentStyle +
    ">\n");
  svg.raw("<title>" + title + "</title>\n");
  svg.rect(0, 0, layout.width, layout.height, backgroundStyle);
  drawHeading(svg, passage, legend, title);
  drawKeyboard(svg, layout, passage.key);
  drawTimeAxis(svg, layout, barLinesOf(passage), showsNextNotes(passage));
  if (showsNextNotes(passage)) drawNextNotes(svg, passage, layout);
  drawNotes(svg, passage, layout);
  drawEnd(svg, passage, end, layout);
  svg.raw("</svg>\n");
  return svg.markup();
}
