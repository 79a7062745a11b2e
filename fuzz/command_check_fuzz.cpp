// Arbitrary bytes as the comments of a small demo (one comment a line),
// checked by the command check and then translated. The check's lines must
// lie within the demo, and it must agree with the translator: a comment the
// translator carries out is never "no command", and one the check calls no
// command stays as it was.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/command_check.h"
#include "engine/translator.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvane;
  fuzz::FuzzProgram f;
  Program& p = f.p;
  std::vector<std::string> comments(1);
  for (std::size_t i = 0; i < size && comments.size() <= 60; ++i) {
    if (data[i] == '\n')
      comments.emplace_back();
    else
      comments.back() += static_cast<char>(data[i]);
  }
  FrameRecord frame;
  frame.Seconds = 1;
  p.store.StartLoad("RACE.DEM", Bytes(), 120);
  p.store.EnterMode(41, 528, 1, false);
  for (const std::string& comment : comments) p.store.TakeFrame(frame, "", comment, SaveMark::None);
  p.store.FinishLoad();
  p.macros.entries[1] = {"climb", "\x46\x50"};
  p.macros.entries[2] = {"cut(to)", "\x01"};
  p.macros.MacroCount = 2;

  const CommandCheck check = CheckCommands({p.store, p.macros, p.commands, "KORVANE.KEY"});
  std::vector<bool> noCommand(comments.size() + 1, false);
  for (const CheckLine& line : check.Lines) {
    if (line.First < 0 || line.Last < line.First || line.Last > p.store.FrameCount()) std::abort();
    if (line.Words.find("is no command") != std::string::npos || line.Words.find("is none") != std::string::npos)
      noCommand[static_cast<std::size_t>(line.First)] = true;
  }
  if (CheckReportLines(check).size() != check.Lines.size() + 1) std::abort();
  std::vector<std::string> loaded;
  for (int i = 1; i <= p.store.FrameCount(); ++i) loaded.push_back(p.store.FrameComment(i));
  Translate(EngineOf(p));
  for (int i = 1; i <= p.store.FrameCount(); ++i)
    if (noCommand[static_cast<std::size_t>(i)] && p.store.FrameComment(i) != loaded[static_cast<std::size_t>(i - 1)])
      std::abort();
  return 0;
}
