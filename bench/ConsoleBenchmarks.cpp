// Micro-benchmarks of the console's two hot paths: the renderer that turns the screen model into
// terminal bytes (a full paint of the form on each kind of terminal, one changed cell as typing
// makes it, and the scan when nothing changed) and the key decoder on a stream of typed text mixed
// with arrow keys. The byte counters show what each render would put on the wire.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/Key.h"
#include "console/KeyDecoder.h"
#include "console/ScreenModel.h"
#include "console/ScreenRenderer.h"
#include "support/QuestionTable.h"

namespace {

// The form as it stands before the confirmation: the header, every prompt with its answer.
ScreenModel FilledForm() {
  constexpr TextAttribute kYellowOnBlack = 0x0E;
  constexpr TextAttribute kBlackOnLightGrey = 0x70;
  ScreenModel screen;
  screen.SetAttribute(kYellowOnBlack);
  screen.ClearScreen();
  screen.MoveCursor(30, 2);
  screen.SetAttribute(kBlackOnLightGrey);
  screen.WriteText(questiontable::kHeader);
  for (const questiontable::QuestionRow& question : questiontable::kQuestions) {
    screen.MoveCursor(questiontable::kPromptColumn, question.row);
    screen.SetAttribute(kLightGreyOnBlack);
    screen.WriteText(question.prompt);
    screen.SetAttribute(kYellowOnBlack);
    screen.WriteText(question.newYork.shown);
  }
  screen.MoveCursor(questiontable::kAnswerColumn, questiontable::kQuestions.front().row);
  return screen;
}

// The terminal kinds a full paint is measured on: with background colour erase, without it (every
// cell painted), and without colours.
TerminalTraits KindOf(std::int64_t kind) {
  switch (kind) {
    case 1:
      return TerminalTraits{.backgroundColourErase = false, .colour = true};
    case 2:
      return TerminalTraits{.backgroundColourErase = false, .colour = false};
    default:
      return TerminalTraits{};
  }
}

// Arg 0: a terminal with background colour erase; 1: without; 2: without colours.
void BM_RenderFullPaint(benchmark::State& state) {
  const ScreenModel screen = FilledForm();
  ScreenRenderer renderer(KindOf(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    renderer.Invalidate();
    std::string out = renderer.Render(screen);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RenderFullPaint)->Arg(0)->Arg(1)->Arg(2);

// What one typed character costs: one cell changes and the cursor moves one column on.
void BM_RenderOneCellChange(benchmark::State& state) {
  ScreenModel screen = FilledForm();
  ScreenRenderer renderer;
  benchmark::DoNotOptimize(renderer.Render(screen));
  std::size_t bytes = 0;
  bool flip = false;
  for (auto _ : state) {
    screen.MoveCursor(47, 6);
    screen.WriteText(flip ? "N" : "M");
    flip = !flip;
    std::string out = renderer.Render(screen);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RenderOneCellChange);

// The cost of the comparison alone, paid on every key even when nothing is to be sent.
void BM_RenderNoChange(benchmark::State& state) {
  const ScreenModel screen = FilledForm();
  ScreenRenderer renderer;
  benchmark::DoNotOptimize(renderer.Render(screen));
  for (auto _ : state) {
    std::string out = renderer.Render(screen);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_RenderNoChange);

// Answers as a user types them, with arrow keys (xterm CSI and SS3 forms) in between.
std::string TypedStream() {
  const std::string_view piece =
      "NEW YORK\x1b[D\x1b[C\r49\x1bOA\x1bOB\r6\r\x1b[1;5Cyes\r3\r\x7fY\r";
  std::string stream;
  while (stream.size() < 4096) stream += piece;
  return stream;
}

// Fed `chunk` bytes at a time: 1 is a user typing, the whole stream a paste.
void BM_DecodeTypedText(benchmark::State& state) {
  const std::string stream = TypedStream();
  const auto chunk = static_cast<std::size_t>(state.range(0));
  std::vector<Key> keys;
  keys.reserve(stream.size());
  for (auto _ : state) {
    KeyDecoder decoder;
    keys.clear();
    for (std::size_t at = 0; at < stream.size(); at += chunk) {
      decoder.Feed(std::string_view(stream).substr(at, chunk), keys);
    }
    benchmark::DoNotOptimize(keys.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
  state.counters["keys"] = static_cast<double>(keys.size());
}
BENCHMARK(BM_DecodeTypedText)->Arg(1)->Arg(4096);

}  // namespace

BENCHMARK_MAIN();
