// The check of a splice's joint as the loader reads it: the load of the
// output must carry on from the first file's bytes into the second demo's
// first record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "format/splice_plan.h"

namespace korvane {

// Where the second demo's first byte stands in the output, for the first
// file's count of bytes.
std::int64_t SecondDemoAt(const SplicePlan& plan, std::int64_t firstCount);

// Whether a load of the output can reach the second demo at all: a load
// never looks farther than its reach, so a joint beyond it is never read.
bool JointWithinReach(const SplicePlan& plan, std::int64_t firstCount);

// Why the output would not load at its joint, in the words of a warning;
// nothing when the load reads on into the second demo's first record.
// firstBytes are all the bytes the first file gives, secondHead the second
// demo's first bytes (as many as a load of the output can reach), and
// firstIsDemo tells a demo, which may fail to load on its own, from a mode
// file. A first demo whose load stops before the joint just as it stops in
// the output is no fault of the joint: such a splice goes on, as a copy
// makes no check of the bytes it copies.
std::optional<std::string> JointFault(const SplicePlan& plan, bool firstIsDemo, const std::string& firstBytes,
                                      const std::string& secondHead, std::int64_t secondLength);

}  // namespace korvane
