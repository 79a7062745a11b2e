// The intake of a scanned demo into the frame store: each frame pass stored
// as the next frame with its save mark, comment and key codes counted, and
// each mode record entered in the mode table before the next frame.
#pragma once

#include "format/demo_scan.h"
#include "format/frame_store.h"
#include "format/mode_probe.h"

namespace korvane {

// Stores the frame as frame CurrentFrame (the 2001st fails with 9) and
// counts its save mark, comment and key codes. The frame's texts move into
// the store.
void StoreScannedFrame(FrameStore& store, FrameScan&& frame);

// Enters a found mode record in the mode table before frame CurrentFrame,
// recognised or not (an unrecognised one has Kind 0 and ends the load).
void EnterScannedMode(FrameStore& store, const ModeScan& mode);

}  // namespace korvane
