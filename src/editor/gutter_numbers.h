#pragma once

// The numbers the editor and its attachments give Scintilla for margins,
// markers and indicators, all given out here: two attachments on one number
// would draw, find and clear each other's marks.
namespace kelda::gutter {

// Margins, left to right.
inline constexpr int lineNumberMargin = 0;
inline constexpr int changeMargin = 1;     // ChangeMarks' bar
inline constexpr int errorMargin = 2;      // ErrorMarks' signs, as wide with marks as without

// Markers: a line's markers are the bits of one mask.
inline constexpr int changedMarker = 0;    // ChangeMarks: changed since the file was opened
inline constexpr int savedMarker = 1;      // ChangeMarks: changed, then saved
inline constexpr int trimMarker = 2;       // BlankTrimming: the line typed on, never drawn
inline constexpr int errorMarker = 10;     // ErrorMarks
inline constexpr int warningMarker = 11;   // ErrorMarks

// Indicators: the underlines.
inline constexpr int errorIndicator = 20;   // ErrorMarks
inline constexpr int warningIndicator = 21; // ErrorMarks

constexpr int markerBit(int marker) { return 1 << marker; }

// Scintilla keeps markers 25 to 31 for folding and indicators from 36 for
// input methods; indicators below 8 belong to lexers.
static_assert(changedMarker != savedMarker && savedMarker != trimMarker && trimMarker != errorMarker
              && errorMarker != warningMarker && warningMarker < 25);
static_assert(errorIndicator >= 8 && errorIndicator != warningIndicator && warningIndicator < 36);

} // namespace kelda::gutter
