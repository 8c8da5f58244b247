// The undo history on the worst-case document: what 100 steps of each kind
// cost in memory, what a commit and an undo cost in time.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <functional>
#include <memory>

#include "bench/worst_case.h"
#include "core/document/zon_fit.h"
#include "core/canvas/undo_commands.h"
#include "core/compile/compile_flow.h"
#include "core/document/commands.h"
#include "core/document/document_history.h"
#include "support/scripted_prompts.h"

namespace {

using zm::CanvasModel;

// The editor core on the worst-case document, as the window joins it.
struct Session {
  struct NoClipboard : zm::Clipboard {
    void SetText(const std::string&) override {}
  };
  struct NoFiles : zm::ProjectFilePort {
    Opening Open(const std::string&) override { return {}; }
    WriteResult Write(const std::string&, const zm::Document&) override { return {true, {}}; }
  };
  struct View : zm::DocumentViewPort {
    CanvasModel* model = nullptr;
    bool LoadNewImage() override { return false; }
    bool LoadImageFile(const std::string&) override { return true; }
    bool LoadChosenImage(const std::string&) override { return false; }
    bool FileExists(const std::string&) override { return true; }
    void ClearRegionDisplays() override { model->ResetForClearedDocument(); }
    void RebuildRegionDisplay(int i) override { model->RebuildRegionDisplay(i); }
    void ReplayPolygonPoint(std::int32_t x, std::int32_t y, bool closing) override {
      model->ReplayPolygonPoint(x, y, closing);
    }
    void BeginDisplayBatch() override { model->BeginChangeBatch(); }
    void EndDisplayBatch() override { model->EndChangeBatch(); }
    void ResetTool(int tool, bool suppress) override {
      model->suppress_tool_guide = suppress;
      model->ResetTool(tool);
    }
    void SelectRegion(int i) override { model->SelectRegion(i); }
    void ShowDocument(bool) override {}
    void SetCaption(const std::string&) override {}
    void ShutDown() override {}
  };

  explicit Session(zm::bench::Layout layout) : doc(zm::bench::WorstCaseDocument(layout)) {
    settings.show_tips = 1;
    doc.image_path = "/bench/worst.png";
    zm::bench::ShowInModel(doc, model);
    view.model = &model;
    model.set_history(&history);
    commands.set_history(&history);
    model.suppress_tool_guide = true;
    model.ResetTool(zm::kToolSelect);
    history.set_levels(zm::kDefaultUndoLevels);
    history.Reset();
  }

  zm::Document doc;
  zm::Settings settings;
  zm::test::ScriptedPrompts prompts;
  CanvasModel model{doc, settings, prompts};
  zm::DocumentHistory history{doc};
  NoClipboard clipboard;
  NoFiles files;
  View view;
  zm::CompileFlow compile{doc, settings, prompts, clipboard, {}};
  zm::DocumentCommands commands{doc, settings, prompts, compile, files, view};
  zm::UndoCommands edit{doc, model, commands, history};
};

// One step of a kind on the i-th pass.
using StepScript = std::function<void(Session&, int)>;

const StepScript kScripts[] = {
    // Nudging a different polygon each time: one record copied per step.
    [](Session& s, int i) {
      s.model.SelectRegion(1 + i % zm::kZonMaxRegions);
      s.model.KeyPressed(CanvasModel::Key::kRight, 0, 0);
    },
    // The back region to the front: every slot shifts.
    [](Session& s, int) {
      s.model.SelectRegion(s.doc.store.count());
      s.model.BringToFront();
    },
    // A URL edited on a different region each time.
    [](Session& s, int i) {
      const int r = 1 + i % zm::kZonMaxRegions;
      s.model.SelectRegion(r);
      s.model.StoreRegionUrl(s.doc.store.region(r).url + "#x");
    },
    // Deleting the front region until none is left.
    [](Session& s, int) {
      s.prompts.AnswerMessage(zm::MessageAnswer::Yes);
      s.model.SelectRegion(1);
      s.model.DeleteRegion();
    },
};
const char* const kScriptNames[] = {"nudge", "front", "url", "delete"};

std::size_t HeapInUse() { return mallinfo2().uordblks; }

// 100 steps of one kind (Arg: the script), sawtooth layout. Counters: the
// history's own estimate of the heap its states hold, and what malloc gets
// back when the history forgets the 100 steps (measured, not estimated).
void BM_History_HundredSteps(benchmark::State& state) {
  const int script = static_cast<int>(state.range(0));
  state.SetLabel(kScriptNames[script]);
  double held = 0, released = 0, start_held = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto session = std::make_unique<Session>(zm::bench::Layout::Sawtooth);
    start_held = double(session->history.MemoryBytes());
    state.ResumeTiming();
    for (int i = 0; i < 100; ++i) kScripts[script](*session, i);
    state.PauseTiming();
    if (session->history.step_count() != 100) state.SkipWithError("not 100 steps");
    held = double(session->history.MemoryBytes());
    const std::size_t heap_with_steps = HeapInUse();
    session->history.Reset();
    released = double(heap_with_steps) - double(HeapInUse());
    session.reset();
    state.ResumeTiming();
  }
  state.counters["history_MB"] = held / 1e6;
  state.counters["one_state_MB"] = start_held / 1e6;
  state.counters["steps_heap_MB"] = released / 1e6;
}
BENCHMARK(BM_History_HundredSteps)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3);

// A commit that finds nothing changed (every dialog OK without changes).
void BM_History_CommitUnchanged(benchmark::State& state) {
  Session s(zm::bench::Layout::Sawtooth);
  for (auto _ : state) benchmark::DoNotOptimize(s.history.Commit("Nothing", 1));
}
BENCHMARK(BM_History_CommitUnchanged)->Unit(benchmark::kMicrosecond);

// Undo and redo of a nudge on the worst-case document: the whole restore,
// every display rebuilt as loading does (Arg: layout).
void BM_History_UndoRedo(benchmark::State& state) {
  Session s(static_cast<zm::bench::Layout>(state.range(0)));
  s.model.SelectRegion(50);
  s.model.KeyPressed(CanvasModel::Key::kRight, 0, 0);
  bool undo = true;
  for (auto _ : state) {
    benchmark::DoNotOptimize(undo ? s.edit.Undo() : s.edit.Redo());
    undo = !undo;
  }
}
BENCHMARK(BM_History_UndoRedo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
