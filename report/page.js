"use strict";
// The report page: reads the data the program embedded, draws the overview,
// the tables and, for a chosen row, the same piano roll counterpoint-render
// draws, and plays it.
(function () {
  const data = JSON.parse(document.getElementById("report-data").textContent);
  const $ = (id) => document.getElementById(id);
  const rowsPerPage = 50;
  const svgNamespace = "http://www.w3.org/2000/svg";

  // ---- Names of pitches and intervals, as counterpoint-render writes them.

  const sharpNames = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"];
  const simpleQuality = ["P", "m", "M", "m", "M", "P", "A", "P", "m", "M", "m", "M"];
  const simpleNumber = [1, 2, 2, 3, 3, 4, 4, 5, 6, 6, 7, 7];
  const simpleWords = ["a unison", "a minor second", "a major second", "a minor third", "a major third",
    "a perfect fourth", "an augmented fourth (tritone)", "a perfect fifth", "a minor sixth", "a major sixth",
    "a minor seventh", "a major seventh"];
  const compoundWords = ["an octave", "a minor ninth", "a major ninth", "a minor tenth", "a major tenth",
    "a perfect eleventh", "an augmented eleventh", "a perfect twelfth", "a minor thirteenth",
    "a major thirteenth", "a minor fourteenth", "a major fourteenth"];
  const octaveCounts = ["two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"];

  function noteName(pitch) {
    return sharpNames[((pitch % 12) + 12) % 12] + String(Math.floor(pitch / 12) - 1);
  }

  function intervalName(semitones) {
    const size = Math.abs(semitones);
    const octaves = Math.floor(size / 12);
    const within = size % 12;
    return (semitones < 0 ? "-" : "") + simpleQuality[within] + String(simpleNumber[within] + 7 * octaves);
  }

  function intervalWords(semitones) {
    const size = Math.abs(semitones);
    const octaves = Math.floor(size / 12);
    const within = size % 12;
    let words;
    if (octaves < 2) {
      words = octaves === 0 ? simpleWords[within] : compoundWords[within];
    } else {
      words = (octaves - 2 < octaveCounts.length ? octaveCounts[octaves - 2] : String(octaves)) + " octaves";
      if (within !== 0) words += " and " + simpleWords[within];
    }
    return semitones < 0 ? words + " below" : words;
  }

  // A start interval code (1 unison .. 13 octave) as the filters and tables name it.
  function startIntervalName(code) {
    return code === 1 ? "P1 (unison)" : intervalName(code - 1) + " above";
  }

  // ---- The passage of a row, from the melodies and the facts of its picture.

  const wrap = (value) => value | 0;  // to 32 bits, as the search computes

  function rowVoices(kind, row) {
    if (kind === 2) {
      return { sources: [[row[1], row[3], 1], [row[2], row[4], row[5]]], length: row[6], picture: row[7] };
    }
    return {
      sources: [[row[1], row[4], 1], [row[2], row[5], row[7]], [row[3], row[6], row[8]]],
      length: Math.min(row[9], row[10], row[11]),
      picture: row[12],
    };
  }

  function recordText(kind, row) {
    return "(" + row.slice(1, kind === 2 ? 7 : 9).join(",") + ")";
  }

  function passageOf(kind, row) {
    const { sources, length, picture } = rowVoices(kind, row);
    if (typeof picture === "string") return { failure: picture };
    const shift = picture[0];
    const base = data.melodies[sources[0][0]][sources[0][1]];
    const voices = sources.map(([melody, start, startInterval]) => {
      const notes = data.melodies[melody];
      const first = notes[start];
      const pitchAt = (index) => base + wrap(wrap(notes[start + index] - first) + (startInterval - 1));
      const pitches = [];
      for (let t = 0; t < length; ++t) pitches.push(pitchAt(t) + shift);
      return {
        melody, start, pitches,
        nextPitch: start + length < notes.length ? pitchAt(length) + shift : null,
        transposition: pitchAt(0) - first,
      };
    });
    const forbiddenNext = [];
    for (let i = 1; i + 3 < picture.length; i += 4) {
      forbiddenNext.push({ firstVoice: picture[i], secondVoice: picture[i + 1], motion: picture[i + 2], interval: picture[i + 3] });
    }
    return { voices, length, forbiddenNext, octaveShift: shift };
  }

  // ---- The words of the picture.

  function octavesText(octaves) {
    const count = Math.abs(octaves);
    return (octaves > 0 ? "up " : "down ") + count + (count === 1 ? " octave" : " octaves");
  }

  function voiceLabel(passage, index) {
    const voice = passage.voices[index];
    let label = "Voice " + (index + 1) + ": melody " + voice.melody + " from note " + voice.start + ", ";
    const octaves = Math.trunc(passage.octaveShift / 12);
    if (voice.transposition === 0) return label + (octaves === 0 ? "as entered" : "moved " + octavesText(octaves));
    label += "transposed " + (voice.transposition > 0 ? "+" : "") + voice.transposition;
    return octaves === 0 ? label : label + " and moved " + octavesText(octaves);
  }

  function motionText(motion) {
    return motion > 0 ? "similar motion" : motion < 0 ? "contrary motion" : "oblique motion";
  }

  function ruleText(code) {
    if (data.dissonantIntervals.includes(code)) return "a dissonance";
    if (data.outOfRangeIntervals.includes(code)) return "the voices too far apart";
    return "a perfect consonance reached in similar motion";
  }

  function forbiddenStepText(step) {
    return "voices " + (step.firstVoice + 1) + " and " + (step.secondVoice + 1) + ": " + motionText(step.motion) +
      " into " + intervalWords(step.interval - 1) + ", " + ruleText(step.interval);
  }

  // ---- The piano roll, laid out and written exactly as counterpoint-render writes it.

  const columnWidth = 56, rowHeight = 16, margin = 16, keyboardWidth = 72, keyWidth = 32, lineHeight = 20;
  const characterWidth = 7, smallestWidth = 760, namesEveryNotes = 16, nameColumnWidth = 32;
  const forbiddenColour = "#c00000", melodyEndColour = "#555555", highestMidiNote = 127;
  const colourOf = (voice) => data.voiceStyles[voice][1];
  const instrumentOf = (voice) => data.voiceStyles[voice][0];

  const isBlackKey = (pitch) => [1, 3, 6, 8, 10].includes(pitch % 12);
  const fill = (colour) => 'fill="' + colour + '"';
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
        text += '<text x="' + x + '" y="' + y + '" ' + style + ">" + content + "</text>\n";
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
        if (voice.nextPitch !== null && voice.nextPitch >= passageRange.lowest - 12 &&
            voice.nextPitch <= passageRange.highest + 12) include(voice.nextPitch);
      }
    }
    return { lowest: Math.max(0, range.lowest - 2), highest: Math.min(highestMidiNote, range.highest + 2) };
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
      const octaves = Math.trunc(passage.octaveShift / 12);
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
    layout.rollTop = margin + lineHeight * (legendLineCount + 2);
    layout.rowTop = (pitch) => layout.rollTop + (range.highest - pitch) * rowHeight;
    layout.columnLeft = (t) =>
      layout.rollLeft + t * columnWidth + Math.floor(Math.min(t, length - 1) / namesEveryNotes) * nameColumnWidth;
    layout.rollWidth = layout.columnLeft(length + 1) - layout.rollLeft;
    layout.rollHeight = (range.highest - range.lowest + 1) * rowHeight;
    const endTextWidth = columnWidth + 8 + characterWidth * longestEndLine + margin;
    layout.width = Math.max(layout.columnLeft(length) + endTextWidth, smallestWidth);
    layout.height = layout.rollTop + layout.rollHeight + 2 * lineHeight + margin;
    return layout;
  }

  function drawHeading(svg, passage, legend, title) {
    svg.text(margin, margin + 14, title, 'font-size="16" font-weight="bold"');
    legend.forEach((line, i) => {
      const baseline = margin + lineHeight * (i + 2);
      if (i < passage.voices.length) {
        svg.rect(margin, baseline - 11, 14, 14, fill(colourOf(i)));
        svg.text(margin + 22, baseline, line, "");
      } else {
        svg.text(margin, baseline, line, 'fill="#333333"');
      }
    });
  }

  function drawKeyboard(svg, layout) {
    for (let pitch = layout.range.lowest; pitch <= layout.range.highest; ++pitch) {
      const black = isBlackKey(pitch);
      const top = layout.rowTop(pitch);
      const name = noteName(pitch);
      svg.rect(layout.rollLeft, top, layout.rollWidth, rowHeight,
        fill(black ? "#e4e4e4" : "#f7f7f7") + ' stroke="#dddddd" stroke-width="0.5"');
      svg.rect(layout.rollLeft - keyWidth, top, keyWidth, rowHeight,
        fill(black ? "#222222" : "#ffffff") + ' stroke="#888888" stroke-width="0.5"');
      const weight = pitch % 12 === 0 ? ' font-weight="bold"' : "";
      svg.text(layout.rollLeft - keyWidth - 4, top + rowHeight - 4, name, 'text-anchor="end" font-size="10"' + weight);
      for (let t = namesEveryNotes; t < layout.length; t += namesEveryNotes) {
        svg.text(layout.columnLeft(t) - nameColumnWidth / 2, top + rowHeight - 4, name,
          'text-anchor="middle" font-size="9" fill="#666666"' + weight);
      }
    }
  }

  function drawTimeAxis(svg, layout, showsNext) {
    const bottom = layout.rollTop + layout.rollHeight;
    for (let t = 0; t <= layout.length; ++t) {
      const barLine = t % data.notesPerMeasure === 0;
      svg.line(layout.columnLeft(t), layout.rollTop, layout.columnLeft(t), bottom,
        barLine ? 'stroke="#999999" stroke-width="1.5"' : 'stroke="#cccccc" stroke-width="0.75"');
      if (t < layout.length) {
        svg.text(layout.columnLeft(t) + columnWidth / 2, bottom + 16, String(t + 1),
          'text-anchor="middle" font-size="11" fill="#555555"');
      }
    }
    svg.text(layout.rollLeft, bottom + 34, "note of the passage", 'font-size="11" fill="#555555"');
    if (showsNext) {
      svg.text(layout.columnLeft(layout.length) + columnWidth / 2, bottom + 16, "next",
        'text-anchor="middle" font-size="11" ' + fill(forbiddenColour));
    }
  }

  function drawNextNotes(svg, passage, layout) {
    const next = column(passage, layout.length).map((pitch) =>
      pitch !== null && (pitch < layout.range.lowest || pitch > layout.range.highest) ? null : pitch);
    next.forEach((pitch, v) => {
      if (pitch === null) return;
      const slice = sliceOf(next, v, layout.columnLeft(layout.length) + 3, columnWidth - 6);
      svg.rect(slice.left, layout.rowTop(pitch) + 1, slice.width, rowHeight - 2,
        'fill="none" stroke="' + colourOf(v) + '" stroke-width="1.5" stroke-dasharray="4 3" rx="3"');
    });
  }

  function drawNotes(svg, passage, layout) {
    for (let t = 0; t < layout.length; ++t) {
      const pitches = column(passage, t);
      pitches.forEach((pitch, v) => {
        const slice = sliceOf(pitches, v, layout.columnLeft(t) + 2, columnWidth - 4);
        svg.rect(slice.left, layout.rowTop(pitch) + 1, slice.width, rowHeight - 2,
          fill(colourOf(v)) + ' stroke="#000000" stroke-opacity="0.35" rx="3"');
        if (v > 0) {
          svg.text(slice.left + Math.floor(slice.width / 2), layout.rowTop(pitch) + rowHeight - 4,
            intervalName(pitch - pitches[0]), 'text-anchor="middle" font-size="10" font-weight="bold" fill="#ffffff"');
        }
      });
    }
  }

  function drawEnd(svg, passage, end, layout) {
    const forbidden = showsNextNotes(passage);
    const colour = forbidden ? forbiddenColour : melodyEndColour;
    const endX = layout.columnLeft(layout.length);
    svg.line(endX, layout.rollTop - 6, endX, layout.rollTop + layout.rollHeight + 6,
      'stroke="' + colour + '" stroke-width="3"' + (forbidden ? ' stroke-dasharray="6 4"' : ""));
    end.forEach((line, i) => {
      svg.text(endX + columnWidth + 8, layout.rollTop + 14 + lineHeight * i, line,
        fill(colour) + (i === 0 ? ' font-weight="bold"' : ""));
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
      '" height="' + layout.height + '" viewBox="0 0 ' + layout.width + " " + layout.height +
      '" font-family="DejaVu Sans, Verdana, sans-serif" font-size="12">\n');
    svg.raw("<title>" + title + "</title>\n");
    svg.rect(0, 0, layout.width, layout.height, fill("#ffffff"));
    drawHeading(svg, passage, legend, title);
    drawKeyboard(svg, layout);
    drawTimeAxis(svg, layout, showsNextNotes(passage));
    if (showsNextNotes(passage)) drawNextNotes(svg, passage, layout);
    drawNotes(svg, passage, layout);
    drawEnd(svg, passage, end, layout);
    svg.raw("</svg>\n");
    return svg.markup();
  }

  // ---- Melodies by name.

  function melodyLabel(melody) {
    const name = data.names[melody];
    if (!name) return String(melody);
    const [, part, voice] = name;
    return melody + " " + part + (voice ? " (" + voice + ")" : "");
  }

  function melodyTitle(melody) {
    const name = data.names[melody];
    if (!name) return "melody " + melody + ", " + data.melodies[melody].length + " notes";
    return "melody " + melody + ": " + name[1] + ", voice or channel " + name[2] + ", from " + name[3] + " in " +
      name[0] + ", " + data.melodies[melody].length + " notes";
  }

  const numberText = (value) => value.toLocaleString("en-US");
  const notesText = (count) => numberText(count) + (count === 1 ? " note" : " notes");

  // ---- The header.

  function fillHeader() {
    const melodies = data.melodies.length;
    $("summary").textContent = numberText(melodies) + (melodies === 1 ? " melody" : " melodies") +
      ", minimum length " + data.minLength + ": " + numberText(data.twoPartCount) + " two-part and " +
      numberText(data.threePartCount) + " three-part results.";
    const named = data.names.length > 0;
    if (!named) {  // only the number and the note count
      const heading = $("melodies").tHead.rows[0];
      while (heading.cells.length > 2) heading.deleteCell(-1);
    }
    const fragment = document.createDocumentFragment();
    data.melodies.forEach((notes, m) => {
      const row = document.createElement("tr");
      for (const text of named ? [m, notes.length].concat(data.names[m]) : [m, notes.length]) {
        row.appendChild(document.createElement("td")).textContent = String(text);
      }
      fragment.appendChild(row);
    });
    $("melodies").tBodies[0].appendChild(fragment);
    if (melodies <= 8) $("melody-list").open = true;
  }

  // ---- The matrix of melody pairs.

  const matrix = { cell: 0, offset: 0, cells: new Map(), longest: 0, shortest: 0 };

  function shade(longest) {
    if (matrix.longest === matrix.shortest) return "rgb(31,119,180)";
    const share = (longest - matrix.shortest) / (matrix.longest - matrix.shortest);
    const mix = (from, to) => Math.round(from + (to - from) * (0.15 + 0.85 * share));
    return "rgb(" + mix(235, 8) + "," + mix(243, 48) + "," + mix(250, 107) + ")";
  }

  function drawMatrix() {
    const count = data.melodies.length;
    const canvas = $("matrix");
    if (count === 0) {
      canvas.hidden = true;
      $("matrix-scale").textContent = "No melodies.";
      return;
    }
    for (const [first, second, results, longest] of data.melodyPairs) {
      matrix.cells.set(first * count + second, [results, longest]);
    }
    matrix.longest = data.melodyPairs.reduce((most, cell) => Math.max(most, cell[3]), -Infinity);
    matrix.shortest = data.melodyPairs.reduce((least, cell) => Math.min(least, cell[3]), Infinity);
    $("matrix-scale").textContent = data.melodyPairs.length === 0 ? "No pair of melodies has a result."
      : "Longest passages from " + notesText(matrix.shortest) + " (lightest) to " + notesText(matrix.longest) +
        " (darkest); grey: no result.";
    // Cells of 3 to 28 pixels; a very long list of melodies gets smaller
    // ones, down to one pixel, so that the canvas stays within what
    // browsers draw.
    matrix.cell = Math.max(Math.min(3, Math.floor(8192 / count)), Math.min(28, Math.floor(560 / count)));
    if (matrix.cell < 1) {
      canvas.hidden = true;
      $("matrix-scale").textContent = "Too many melodies to draw every pair; the tables and filters still show them.";
      return;
    }
    matrix.offset = matrix.cell >= 12 ? 28 : 0;  // room for the melody numbers
    const size = matrix.offset + count * matrix.cell;
    canvas.width = size;
    canvas.height = size;
    const context = canvas.getContext("2d");
    context.fillStyle = "#ffffff";
    context.fillRect(0, 0, size, size);
    context.font = "11px sans-serif";
    context.fillStyle = "#666666";
    context.textAlign = "center";
    context.textBaseline = "middle";
    if (matrix.offset) {
      for (let m = 0; m < count; ++m) {
        const middle = matrix.offset + m * matrix.cell + matrix.cell / 2;
        context.fillText(String(m), middle, matrix.offset / 2);
        context.fillText(String(m), matrix.offset / 2, middle);
      }
    }
    for (let first = 0; first < count; ++first) {
      for (let second = 0; second < count; ++second) {
        const cell = matrix.cells.get(first * count + second);
        context.fillStyle = cell ? shade(cell[1]) : "#f3f3f3";
        context.fillRect(matrix.offset + second * matrix.cell, matrix.offset + first * matrix.cell,
          matrix.cell - (matrix.cell > 4 ? 1 : 0), matrix.cell - (matrix.cell > 4 ? 1 : 0));
      }
    }
    const cellAt = (event) => {
      const box = canvas.getBoundingClientRect();
      const x = Math.floor((event.clientX - box.left - matrix.offset) / matrix.cell);
      const y = Math.floor((event.clientY - box.top - matrix.offset) / matrix.cell);
      return x >= 0 && y >= 0 && x < count && y < count ? { first: y, second: x } : null;
    };
    const tip = $("matrix-tip");
    canvas.addEventListener("mousemove", (event) => {
      const at = cellAt(event);
      if (!at) {
        tip.hidden = true;
        return;
      }
      const cell = matrix.cells.get(at.first * count + at.second);
      tip.textContent = melodyLabel(at.first) + " against " + melodyLabel(at.second) + ": " +
        (cell ? numberText(cell[0]) + (cell[0] === 1 ? " result" : " results") + ", longest " + notesText(cell[1])
          : "no result");
      tip.style.left = (event.offsetX + 14) + "px";
      tip.style.top = (event.offsetY + 14) + "px";
      tip.hidden = false;
    });
    canvas.addEventListener("mouseleave", () => { tip.hidden = true; });
    canvas.addEventListener("click", (event) => {
      const at = cellAt(event);
      if (at) setFilters({ pair: [at.first, at.second] });
    });
  }

  // ---- Histograms of lengths.

  function drawHistogram(title, lengths, colour) {
    const width = 520, height = 150, left = 56, bottom = 24, top = 22;
    const svg = document.createElementNS(svgNamespace, "svg");
    svg.setAttribute("width", width);
    svg.setAttribute("height", height);
    const add = (name, attributes, text) => {
      const element = document.createElementNS(svgNamespace, name);
      for (const key in attributes) element.setAttribute(key, attributes[key]);
      if (text !== undefined) element.textContent = text;
      svg.appendChild(element);
      return element;
    };
    add("text", { x: 0, y: 14, "font-size": 12, "font-weight": "bold" }, title);
    if (lengths.length === 0) {
      add("text", { x: left, y: 60, "font-size": 12, fill: "#666" }, "no results");
      return svg;
    }
    const lowest = lengths[0][0], highest = lengths[lengths.length - 1][0];
    const binWidth = Math.max(1, Math.ceil((highest - lowest + 1) / 60));
    const bins = new Map();
    for (const [length, count] of lengths) {
      const bin = lowest + Math.floor((length - lowest) / binWidth) * binWidth;
      bins.set(bin, (bins.get(bin) || 0) + count);
    }
    const binCount = Math.floor((highest - lowest) / binWidth) + 1;
    const most = Math.max(...bins.values());
    const barWidth = (width - left - 8) / binCount;
    const plotHeight = height - top - bottom;
    for (const [bin, count] of bins) {
      const barHeight = Math.max(1, Math.round(plotHeight * count / most));
      const x = left + ((bin - lowest) / binWidth) * barWidth;
      const bar = add("rect", { x: x.toFixed(1), y: top + plotHeight - barHeight, width: Math.max(1, barWidth - 1).toFixed(1),
        height: barHeight, fill: colour });
      const span = binWidth === 1 ? String(bin) : bin + " to " + (bin + binWidth - 1);
      bar.appendChild(document.createElementNS(svgNamespace, "title")).textContent =
        "length " + span + ": " + numberText(count);
    }
    add("text", { x: left - 4, y: top + 8, "font-size": 10, "text-anchor": "end", fill: "#666" }, numberText(most));
    add("text", { x: left - 4, y: top + plotHeight, "font-size": 10, "text-anchor": "end", fill: "#666" }, "0");
    add("text", { x: left, y: height - 6, "font-size": 10, fill: "#666" }, String(lowest));
    add("text", { x: width - 8, y: height - 6, "font-size": 10, "text-anchor": "end", fill: "#666" },
      String(highest) + " notes");
    return svg;
  }

  // ---- Filters and tables.

  const filters = { melody: null, interval: null, minLength: null, pair: null };

  function lengthOf(kind, row) { return kind === 2 ? row[6] : Math.min(row[9], row[10], row[11]); }

  function matches(kind, row) {
    const melodies = kind === 2 ? [row[1], row[2]] : [row[1], row[2], row[3]];
    const intervals = kind === 2 ? [row[5]] : [row[7], row[8]];
    if (filters.melody !== null && !melodies.includes(filters.melody)) return false;
    if (filters.interval !== null && !intervals.includes(filters.interval)) return false;
    if (filters.minLength !== null && lengthOf(kind, row) < filters.minLength) return false;
    if (filters.pair !== null) {
      if (melodies[0] !== filters.pair[0] || !melodies.slice(1).includes(filters.pair[1])) return false;
    }
    return true;
  }

  function makeTable(kind) {
    const rows = kind === 2 ? data.twoPart : data.threePart;
    const total = kind === 2 ? data.twoPartCount : data.threePartCount;
    const prefix = kind === 2 ? "two" : "three";
    return { kind, rows, total, prefix, shown: rows.map((row, i) => i), page: 0, chosen: -1 };
  }

  const tables = [makeTable(2), makeTable(3)];
  let activeTable = tables[0];

  function cell(row, text, className, title) {
    const element = row.appendChild(document.createElement("td"));
    element.textContent = String(text);
    if (className) element.className = className;
    if (title) element.title = title;
  }

  function renderTable(table) {
    const kept = table.rows.length;
    const filtered = table.shown.length;
    const anyFilter = filters.melody !== null || filters.interval !== null || filters.minLength !== null ||
      filters.pair !== null;
    let text = numberText(table.total) + (table.total === 1 ? " result" : " results");
    if (kept < table.total) text += "; the best " + numberText(kept) + " are kept here (--top " + data.top + ")";
    if (anyFilter) text += "; " + numberText(filtered) + " match the filters";
    $(table.prefix + "-count").textContent = text + ".";

    const pages = Math.max(1, Math.ceil(filtered / rowsPerPage));
    table.page = Math.min(table.page, pages - 1);
    const body = $(table.prefix + "-table").tBodies[0];
    const fragment = document.createDocumentFragment();
    const from = table.page * rowsPerPage;
    for (let at = from; at < Math.min(filtered, from + rowsPerPage); ++at) {
      const index = table.shown[at];
      const row = table.rows[index];
      const tr = document.createElement("tr");
      tr.dataset.index = String(index);
      if (index === table.chosen) tr.className = "chosen";
      cell(tr, index + 1);
      const voice = (melody, start, interval) =>
        cell(tr, melodyLabel(melody) + ", note " + start + (interval ? ", " + startIntervalName(interval) : ""), "voice",
          melodyTitle(melody));
      if (table.kind === 2) {
        voice(row[1], row[3]);
        voice(row[2], row[4]);
        cell(tr, startIntervalName(row[5]));
        cell(tr, row[6]);
      } else {
        voice(row[1], row[4]);
        voice(row[2], row[5], row[7]);
        voice(row[3], row[6], row[8]);
        cell(tr, lengthOf(3, row) + " (" + row[9] + ", " + row[10] + ", " + row[11] + ")");
      }
      fragment.appendChild(tr);
    }
    body.replaceChildren(fragment);

    const pager = $(table.prefix + "-pager");
    pager.replaceChildren();
    const button = (label, page) => {
      const element = pager.appendChild(document.createElement("button"));
      element.type = "button";
      element.textContent = label;
      element.disabled = page < 0 || page >= pages || page === table.page;
      element.addEventListener("click", () => {
        table.page = page;
        renderTable(table);
      });
    };
    button("first", 0);
    button("previous", table.page - 1);
    pager.appendChild(document.createElement("span")).textContent =
      "page " + numberText(table.page + 1) + " of " + numberText(pages);
    button("next", table.page + 1);
    button("last", pages - 1);
  }

  function applyFilters() {
    for (const table of tables) {
      table.shown = [];
      table.rows.forEach((row, i) => {
        if (matches(table.kind, row)) table.shown.push(i);
      });
      table.page = 0;
      renderTable(table);
    }
    const chip = $("filter-pair");
    chip.hidden = filters.pair === null;
    if (filters.pair !== null) {
      chip.textContent = "first voice " + melodyLabel(filters.pair[0]) + ", with " + melodyLabel(filters.pair[1]);
    }
  }

  function setFilters(changes) {
    Object.assign(filters, changes);
    $("filter-melody").value = filters.melody === null ? "" : String(filters.melody);
    $("filter-interval").value = filters.interval === null ? "" : String(filters.interval);
    $("filter-length").value = filters.minLength === null ? "" : String(filters.minLength);
    applyFilters();
  }

  function fillFilterChoices() {
    const melodySelect = $("filter-melody");
    data.melodies.forEach((notes, m) => {
      const option = melodySelect.appendChild(document.createElement("option"));
      option.value = String(m);
      option.textContent = melodyLabel(m);
    });
    const intervalSelect = $("filter-interval");
    for (let code = 1; code <= 13; ++code) {
      const option = intervalSelect.appendChild(document.createElement("option"));
      option.value = String(code);
      option.textContent = startIntervalName(code);
    }
    const number = (text) => (text === "" ? null : Number(text));
    melodySelect.addEventListener("change", () => setFilters({ melody: number(melodySelect.value) }));
    intervalSelect.addEventListener("change", () => setFilters({ interval: number(intervalSelect.value) }));
    $("filter-length").addEventListener("input", () => {
      const value = $("filter-length").value;
      setFilters({ minLength: value === "" || !Number.isFinite(Number(value)) ? null : Math.floor(Number(value)) });
    });
    $("clear-filters").addEventListener("click", () =>
      setFilters({ melody: null, interval: null, minLength: null, pair: null }));
  }

  // ---- The chosen row: its picture, its sound, its command.

  let chosen = null;  // { kind, row, passage }

  function choose(table, index) {
    for (const other of tables) {
      if (other !== table) other.chosen = -1;
    }
    activeTable = table;
    table.chosen = index;
    const at = table.shown.indexOf(index);
    if (at >= 0) table.page = Math.floor(at / rowsPerPage);
    for (const each of tables) renderTable(each);
    const row = table.rows[index];
    const passage = passageOf(table.kind, row);
    chosen = { kind: table.kind, row, passage };
    const record = recordText(table.kind, row);
    $("detail-title").textContent = (table.kind === 2 ? "Two-part" : "Three-part") + " result " + record +
      ", rank " + numberText(index + 1);
    $("detail-controls").hidden = false;
    $("command").hidden = false;
    $("command").textContent = data.renderCommand + " --record '" + record + "' --out passage-" +
      row.slice(1, table.kind === 2 ? 7 : 9).join("-");
    $("copied").hidden = true;
    $("play").disabled = Boolean(passage.failure);
    $("no-picture").hidden = !passage.failure;
    if (passage.failure) {
      $("no-picture").textContent = "No picture: counterpoint-render refuses this record (" + passage.failure + ").";
      $("roll").replaceChildren();
      return;
    }
    const svg = pianoRollSvg(passage, "Counterpoint " + record);
    $("roll").innerHTML = svg.slice(svg.indexOf("<svg"));
  }

  function tableOfRow(element) {
    return tables.find((table) => $(table.prefix + "-table").contains(element));
  }

  function moveChoice(table, step) {
    if (table.shown.length === 0) return;
    const at = table.shown.indexOf(table.chosen);
    const next = at < 0 ? 0 : Math.max(0, Math.min(table.shown.length - 1, at + step));
    choose(table, table.shown[next]);
    const row = $(table.prefix + "-table").querySelector("tr.chosen");
    if (row) row.scrollIntoView({ block: "nearest" });
  }

  // ---- Sound: one timbre per voice, a quarter note per note.

  let audio = null;
  let sounding = [];
  window.__scheduled = 0;

  const timbres = [
    { wave: "sawtooth", cutoff: 1200, level: 0.18 },  // cello
    { wave: "square", cutoff: 2000, level: 0.12 },    // clarinet
    { wave: "sine", cutoff: 6000, level: 0.3 },       // flute
  ];

  function play() {
    if (!chosen || chosen.passage.failure) return;
    if (!audio) audio = new (window.AudioContext || window.webkitAudioContext)();
    if (audio.state === "suspended") audio.resume();
    for (const oscillator of sounding) {
      try { oscillator.stop(); } catch (error) { /* already ended */ }
    }
    sounding = [];
    const quarter = 60 / data.beatsPerMinute;
    const start = audio.currentTime + 0.05;
    let scheduled = 0;
    chosen.passage.voices.forEach((voice, v) => {
      const timbre = timbres[v];
      const filter = audio.createBiquadFilter();
      filter.type = "lowpass";
      filter.frequency.value = timbre.cutoff;
      filter.connect(audio.destination);
      voice.pitches.forEach((pitch, t) => {
        const oscillator = audio.createOscillator();
        const gain = audio.createGain();
        oscillator.type = timbre.wave;
        oscillator.frequency.value = 440 * Math.pow(2, (pitch - 69) / 12);
        const from = start + t * quarter, to = from + quarter;
        gain.gain.setValueAtTime(0, from);
        gain.gain.linearRampToValueAtTime(timbre.level, from + 0.02);
        gain.gain.setValueAtTime(timbre.level, to - 0.06);
        gain.gain.linearRampToValueAtTime(0, to - 0.01);
        oscillator.connect(gain).connect(filter);
        oscillator.start(from);
        oscillator.stop(to);
        sounding.push(oscillator);
        ++scheduled;
      });
    });
    window.__scheduled = scheduled;
  }

  function copyCommand() {
    const text = $("command").textContent;
    const done = () => { $("copied").hidden = false; };
    const fallback = () => {
      const area = document.body.appendChild(document.createElement("textarea"));
      area.value = text;
      area.select();
      document.execCommand("copy");
      area.remove();
      done();
    };
    if (navigator.clipboard && window.isSecureContext) navigator.clipboard.writeText(text).then(done, fallback);
    else fallback();
  }

  // ---- Wiring.

  function wire() {
    for (const table of tables) {
      $(table.prefix + "-table").tBodies[0].addEventListener("click", (event) => {
        const tr = event.target.closest("tr");
        if (tr && tr.dataset.index !== undefined) choose(table, Number(tr.dataset.index));
      });
    }
    $("play").addEventListener("click", play);
    $("copy").addEventListener("click", copyCommand);
    document.addEventListener("keydown", (event) => {
      const tag = event.target.tagName;
      if (tag === "INPUT" || tag === "SELECT" || tag === "TEXTAREA" || event.altKey || event.ctrlKey || event.metaKey) return;
      if (tag === "BUTTON" && event.key === " ") return;  // the button's own action
      const table = tableOfRow(event.target) || activeTable;
      if (event.key === "ArrowDown" || event.key === "ArrowUp") {
        moveChoice(table, event.key === "ArrowDown" ? 1 : -1);
      } else if (event.key === "ArrowRight" || event.key === "ArrowLeft") {
        moveChoice(table, event.key === "ArrowRight" ? rowsPerPage : -rowsPerPage);
      } else if (event.key === " ") {
        play();
      } else {
        return;
      }
      event.preventDefault();
    });
  }

  fillHeader();
  drawMatrix();
  $("histograms").append(drawHistogram("Two-part results by length", data.twoPartLengths, "#1f77b4"),
    drawHistogram("Three-part results by their shortest pair", data.threePartLengths, "#1b9e77"));
  fillFilterChoices();
  wire();
  applyFilters();

  // For tests: the picture of a row as the page draws it, and where a matrix cell is.
  window.__report = {
    svgOf(kind, index) {
      const rows = kind === 2 ? data.twoPart : data.threePart;
      const row = rows[index];
      return pianoRollSvg(passageOf(kind, row), "Counterpoint " + recordText(kind, row));
    },
    cellCenter(first, second) {
      return [matrix.offset + second * matrix.cell + matrix.cell / 2, matrix.offset + first * matrix.cell + matrix.cell / 2];
    },
    readyMs: performance.now(),
  };
})();
