// Fixtures shared by the korvane-dem tests: the sample demos of examples/,
// a small demo with modes of three joint forms, and the shape of a text
// form (the keywords of its record lines).
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "support/demo_builder.h"
#include "support/file_bytes.h"

namespace korvane::test {

// Name and bytes of every sample demo.
inline std::vector<std::pair<std::string, std::string>> SampleDemos() {
  std::vector<std::pair<std::string, std::string>> demos;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(KORVANE_SOURCE_DIR) / "examples"))
    if (entry.path().extension() == ".DEM" || entry.path().extension() == ".dem")
      demos.emplace_back(entry.path().filename().string(), ReadBytes(entry.path()));
  return demos;
}

// A leading kind-41 mode, frames with key codes and comments, a kind-30
// mode between frames and a trailing kind-31 mode: about 1.7 KB.
inline std::string SmallDemo() {
  return Demo({ModeRecord(ModeSize::Long, Joint::Byte),
               Frame({.x = 1 << 16, .heading = 16384}, "\x05\x06" + Comment("  roll(left)") + "\x07"),
               Frame({.marker = 129, .x = 2 << 16, .pitch = 65535}, Comment("cut(to)")),
               Frame({.x = 3 << 16, .y = -5}), ModeRecord(ModeSize::Short, Joint::None, 0x21),
               Frame({.x = 4 << 16, .z = 7}, std::string("\x00\x09", 2)),
               ModeRecord(ModeSize::Short, Joint::Byte, 0x33)});
}

// The keywords of the record lines of a text, a run of equal ones counted
// once: {"mode", "frame", "skip"}.
inline std::vector<std::string> Shape(const std::string& text) {
  std::vector<std::string> shape;
  std::size_t at = 0;
  bool header = true;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    const std::string keyword = line.substr(0, line.find(' '));
    if (shape.empty() || shape.back() != keyword) shape.push_back(keyword);
  }
  return shape;
}

// The record line of a text that begins with the given text.
inline std::string LineStarting(const std::string& text, const std::string& start) {
  const std::size_t at = text.find("\n" + start);
  if (at == std::string::npos) return "";
  return text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

}  // namespace korvane::test
