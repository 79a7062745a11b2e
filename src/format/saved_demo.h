// The bytes of a saved demo: every frame of the cut range rebuilt from the
// frame store (state block with the save mark, comment, key series), the
// mode blocks attached to those frames copied from the loaded demo and, for
// panel entries, brought up to date, and the trailing mode.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "format/frame_store.h"
#include "platform/files.h"

namespace korvane {

// The answers to the save menu's questions.
struct SaveAnswers {
  bool WithModes = false;
  bool CentreMessages = false;
  bool StartupCopy = false;
  // Every frame whatever the cuts, as the recovery copy keeps them.
  bool WholeDemo = false;
};

// Where the bytes of a saved demo go, in order.
using ByteSink = std::function<void(std::string_view bytes)>;
// Told each frame of the cut range once its record is written.
using FrameWritten = std::function<void(int frame)>;

// The frames a save writes: CutFrom to CutTo, or the whole demo when the
// cuts are improper (CutFrom not below CutTo) or the whole demo is asked for.
struct CutRange {
  int From = 0, To = 0;
  bool Holds(int frame) const { return frame >= From && frame <= To; }
};
CutRange SavedRange(const FrameStore& store, const SaveAnswers& answers);

// The range of cuts from one frame to another; none when they are improper.
std::optional<CutRange> ProperCut(int from, int to);

// The frame record as written: state block (with the save mark on frames
// 1, 11, 21 ...), then the comment, centred when asked, then the key series.
// It replaces what the record held, so that a writer keeps one text for
// all its records.
void FrameBytes(const FrameStore& store, int frame, bool centre, std::string& record);

// Writes the demo: for each frame, the modes before it (copied from the
// loaded demo's bytes, DemoBytes) when modes are saved, then its record when it
// lies in the saved range; then the trailing mode when that range reaches
// the last frame.
void WriteSavedDemo(const FrameStore& store, const SaveAnswers& answers, const ByteSink& out,
                    const FrameWritten& written);

}  // namespace korvane
