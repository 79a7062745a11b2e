// What one level of undo costs in memory for each kind of change on the
// largest demo: 2000 frames of 100 key codes each, every tenth with a
// comment. The figure is the heap the change holds, beside the heap a copy
// of the whole frame store would hold.
#include <benchmark/benchmark.h>

#include <functional>

#include "bench_support.h"
#include "editor/demo/load_demo.h"
#include "engine/comment_import.h"
#include "engine/frame_changes.h"
#include "engine/marking.h"
#include "engine/translator.h"

namespace korvane::bench {
namespace {

std::size_t Held(const std::string& text) { return text.capacity() > 15 ? text.capacity() + 1 : 0; }

template <typename Value>
std::size_t Held(const std::vector<FieldChange<Value>>& entries) {
  std::size_t bytes = entries.capacity() * sizeof(FieldChange<Value>);
  if constexpr (std::is_same_v<Value, std::string>)
    for (const auto& entry : entries) bytes += Held(entry.before) + Held(entry.after);
  return bytes;
}

// The bytes one change keeps: the value itself and what it holds on the heap.
std::size_t ChangeBytes(const DemoChange& change) {
  return sizeof(DemoChange) + Held(change.step.value) + Held(change.store.comments) + Held(change.store.keys) +
         Held(change.store.records) + Held(change.store.modes);
}

std::size_t StoreBytes(const FrameStore& store) {
  std::size_t bytes = FrameCapacity * (sizeof(FrameRecord) + 2 * sizeof(std::string));
  for (int i = 1; i <= FrameCapacity; ++i) bytes += Held(store.FrameKeys(i)) + Held(store.FrameComment(i));
  return bytes;
}

// The largest demo the format allows, loaded, with the commands of a
// translation among its comments; the last frame holds fewer keys, as a
// last frame must.
struct LoadedLargestDemo : BenchProgram {
  LoadedLargestDemo() {
    std::string demo = BigDemo(0);
    for (int i = 1; i <= Frames; ++i) {
      FrameRecord record;
      record.Seconds = 1;
      record.Heading = static_cast<float>(i % 360);
      demo += EncodeStateBlock(record);
      const std::string comment = i == 10 ? "roll(left)" : i == 1990 ? "roll(off)" : i == 100 ? "turb(high)"
                                  : i == 1500 ? "turb(off)" : i % 10 == 5 ? "a frame comment" : "";
      if (!comment.empty()) demo += std::string("\x84") + comment + '\0';
      demo += std::string(i == Frames ? 60 : 100, '\x46');
    }
    dir.Write("BIG.DEM", demo);
    dir.Write("BIG.BRD", [] {
      std::string list;
      for (int i = 2; i <= Frames; i += 2) list += std::to_string(i) + ",an imported comment\r\n";
      return list + "-1,\r\n";
    }());
    LoadDemo(p, "BIG.DEM");
  }
};

void UndoLevelMemory(benchmark::State& state) {
  const std::pair<const char*, std::function<const DemoChange&(LoadedLargestDemo&)>> kinds[] = {
      {"comment_bytes", [](LoadedLargestDemo& d) -> const DemoChange& { return ReplaceComment(EngineOf(d.p), 7, "a new one"); }},
      {"keys_bytes", [](LoadedLargestDemo& d) -> const DemoChange& { return ReplaceKeySeries(EngineOf(d.p), 7, ParseKeySeries("70,80")); }},
      {"clear_keys_bytes", [](LoadedLargestDemo& d) -> const DemoChange& { return ClearAllKeys(EngineOf(d.p)); }},
      {"import_bytes",
       [](LoadedLargestDemo& d) -> const DemoChange& {
         return ImportCommentText(EngineOf(d.p), "BIG.BRD", test::ReadBytes(d.dir.path() / "BIG.BRD"));
       }},
      {"mark_bytes", [](LoadedLargestDemo& d) -> const DemoChange& { return Mark(EngineOf(d.p), MarkFlag::Mark); }},
      {"translate_bytes", [](LoadedLargestDemo& d) -> const DemoChange& { return Translate(EngineOf(d.p)); }},
  };
  for (auto _ : state) {
    for (const auto& [name, run] : kinds) {
      LoadedLargestDemo d;
      state.counters[name] = static_cast<double>(ChangeBytes(run(d)));
      state.counters["store_copy_bytes"] = static_cast<double>(StoreBytes(d.p.store));
    }
  }
}
BENCHMARK(UndoLevelMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvane::bench
