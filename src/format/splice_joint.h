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

// Why the output would not load at its joint, if it would not: a load of
// the first file's bytes and the second's head must read on into the
// second demo. A first demo that stops loading on its own before the joint
// is no fault of the joint.
std::optional<std::string> JointFault(const SplicePlan& plan, bool firstIsDemo, const std::string& firstBytes,
                                      const std::string& secondHead, std::int64_t secondLength);

}  // namespace korvane
