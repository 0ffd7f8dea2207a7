// lotto-bench: runs the setup program in a pseudo-terminal the way a user would, types one
// complete setup into it, and sets what it costs beside a floor program that draws the same
// first screen and echoes with nothing else to do, and beside dialog and whiptail asking the
// same first question where they are installed. The figures: time to the first prompt, peak
// memory at the first prompt, bytes sent to the terminal in a whole run and per echoed
// character, peak memory of the whole run and exit status.
// Informative only: the exit status is non-zero when a run failed, never because an aim was
// missed.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "PtyRun.h"
#include "support/QuestionTable.h"

namespace {

// The first screen is done once this has arrived.
constexpr std::string_view kFirstPrompt = questiontable::PromptWords(0);

// The aims, relative to the floor for time and absolute for echo.
constexpr double kFirstPromptRatioAim = 1.5;
constexpr double kEchoBytesAim = 1.2;

struct Target {
  std::string label;
  std::string path;
  std::string term = "xterm-256color";
  std::vector<std::string> arguments;
  std::vector<std::string> answers;  // empty: the whole setup
};

Target MakeTarget(std::string label, std::string path, std::string term = "xterm-256color") {
  Target target;
  target.label = std::move(label);
  target.path = std::move(path);
  target.term = std::move(term);
  return target;
}

struct Summary {
  std::string label;
  int runs = 0;
  int failedRuns = 0;
  bool measured = false;     // at least one run went through
  bool bytesVaried = false;  // not every run wrote the same number of bytes
  std::string firstFailure;
  double firstPromptMs = 0;  // median
  double firstPromptMinMs = 0;
  std::size_t firstScreenBytes = 0;
  std::size_t totalBytes = 0;  // median
  double echoBytesPerKey = 0;  // of the run with the median total
  std::size_t echoBytes = 0;
  int printableKeys = 0;
  long peakKiB = 0;              // largest of all runs
  long firstPromptPeakKiB = -1;  // largest at the first prompt, of the runs that went through
  int exitStatus = 0;            // the first non-zero one, else 0
  int filesLeft = 0;
};

template <typename T>
T Median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::string Escaped(std::string_view bytes) {
  std::string text;
  for (char byte : bytes) {
    auto code = static_cast<unsigned char>(byte);
    if (code == 0x1b) {
      text += "\\e";
    } else if (code < 32 || code == 127) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02x", code);
      text += buffer;
    } else {
      text += byte;
    }
  }
  return text;
}

void PrintTrace(const std::string& label, const PtyRunResult& result) {
  std::printf("%s, run 1: first prompt after %.2f ms, %zu bytes before the first key\n",
              label.c_str(), result.firstPromptMs, result.firstScreenBytes);
  for (const KeyOutput& key : result.keys) {
    std::printf("  key %-4s %5zu bytes  %s\n",
                key.key == '\r' ? "CR" : std::string(1, key.key).c_str(), key.bytes,
                Escaped(key.output).c_str());
  }
}

// The runs of all targets, taken in turns so that a burst of load on the machine falls on
// every target alike rather than on whichever happened to run then. A target stops at its
// first failed run: it would fail the same way again, each time after the full deadline.
std::vector<std::vector<PtyRunResult>> RunAll(const std::vector<Target>& targets,
                                              const PtyRunOptions& base, int runs, bool trace) {
  std::vector<std::vector<PtyRunResult>> results(targets.size());
  std::vector<bool> stopped(targets.size(), false);
  for (int run = 0; run < runs; ++run) {
    for (std::size_t t = 0; t < targets.size(); ++t) {
      if (stopped[t]) continue;
      PtyRunOptions options = base;
      options.program = targets[t].path;
      options.term = targets[t].term;
      options.arguments = targets[t].arguments;
      if (!targets[t].answers.empty()) options.answers = targets[t].answers;
      options.keepKeyOutput = trace && run == 0;
      PtyRunResult& result = results[t].emplace_back(RunInPty(options));
      if (options.keepKeyOutput) PrintTrace(targets[t].label, result);
      stopped[t] = !result.Succeeded();
    }
  }
  return results;
}

Summary Summarise(const Target& target, const std::vector<PtyRunResult>& results) {
  Summary summary;
  summary.label = target.label;
  summary.runs = static_cast<int>(results.size());
  for (const PtyRunResult& result : results) {
    if (result.Succeeded()) continue;
    ++summary.failedRuns;
    if (summary.firstFailure.empty()) {
      summary.firstFailure = !result.failure.empty()
                                 ? result.failure
                                 : "exit status " + std::to_string(result.exitStatus);
    }
    if (summary.exitStatus == 0) summary.exitStatus = result.exited ? result.exitStatus : -1;
  }

  // The figures come from the runs that went through; a failed run says nothing about cost.
  std::vector<const PtyRunResult*> good;
  for (const PtyRunResult& result : results) {
    if (result.Succeeded()) good.push_back(&result);
    summary.peakKiB = std::max(summary.peakKiB, result.peakKiB);
  }
  summary.measured = !good.empty();
  if (!summary.measured) return summary;
  std::vector<double> times;
  std::vector<std::size_t> totals;
  for (const PtyRunResult* result : good) {
    times.push_back(result->firstPromptMs);
    summary.firstPromptPeakKiB = std::max(summary.firstPromptPeakKiB, result->firstPromptPeakKiB);
    totals.push_back(result->totalBytes);
  }
  summary.firstPromptMs = Median(times);
  summary.firstPromptMinMs = *std::min_element(times.begin(), times.end());
  summary.totalBytes = Median(totals);
  for (const PtyRunResult* result : good) {
    if (result->totalBytes != summary.totalBytes) continue;
    summary.firstScreenBytes = result->firstScreenBytes;
    summary.echoBytes = result->echoBytes;
    summary.printableKeys = result->printableKeys;
    summary.echoBytesPerKey = result->EchoBytesPerKey();
    summary.filesLeft = result->filesLeft;
    break;
  }
  summary.bytesVaried = std::any_of(good.begin(), good.end(), [&](const PtyRunResult* result) {
    return result->totalBytes != summary.totalBytes;
  });
  return summary;
}

void PrintTable(const std::vector<Summary>& summaries, int runs) {
  std::printf("%-12s %22s %10s %12s %11s %17s %9s %5s %6s\n", "target", "first prompt ms (min)",
              "prompt KiB", "screen bytes", "run bytes", "bytes/echoed char", "peak KiB", "exit",
              "files");
  for (const Summary& s : summaries) {
    if (!s.measured) {
      std::printf("%-12s %22s %10s %12s %11s %17s %9ld %5d %6s\n", s.label.c_str(), "-", "-", "-",
                  "-", "-", s.peakKiB, s.exitStatus, "-");
      continue;
    }
    char prompt[32];
    std::snprintf(prompt, sizeof prompt, "%.2f (%.2f)", s.firstPromptMs, s.firstPromptMinMs);
    char echo[32];
    std::snprintf(echo, sizeof echo, "%.2f (%zu/%d)", s.echoBytesPerKey, s.echoBytes,
                  s.printableKeys);
    std::printf("%-12s %22s %10ld %12zu %10zu%s %17s %9ld %5d %6d\n", s.label.c_str(), prompt,
                s.firstPromptPeakKiB, s.firstScreenBytes, s.totalBytes, s.bytesVaried ? "~" : " ",
                echo, s.peakKiB, s.exitStatus, s.filesLeft);
  }
  std::printf(
      "first prompt: median (and least) of %d runs, from fork to the prompt's text; screen\n"
      "bytes: all written before the first key; run bytes: all written in the run, median\n"
      "(~ when runs differed); bytes/echoed char: echo bytes / printable keys typed;\n"
      "prompt KiB: the most resident at the first prompt (VmHWM once the first screen is\n"
      "complete), the largest of the runs; peak KiB: the largest ru_maxrss of a whole run;\n"
      "files: entries the run left in its directory; dialog and whiptail ask the first\n"
      "question alone in an input box (--inputbox) and are given its answer;\n"
      "lotto-setup and floor are told TERM=xterm-256color (background colour erase), no-bce\n"
      "is lotto-setup told TERM=tmux-256color, where it paints every cell itself\n",
      runs);
  for (const Summary& s : summaries) {
    if (s.failedRuns > 0) {
      std::printf("%s: %d of %d runs failed, first: %s\n", s.label.c_str(), s.failedRuns, s.runs,
                  s.firstFailure.c_str());
    }
  }
}

void PrintAims(const Summary& program, const Summary* floor) {
  if (floor != nullptr) {
    std::printf("aim: first prompt within %.1fx the floor's time: ", kFirstPromptRatioAim);
    if (program.measured && floor->measured && floor->firstPromptMs > 0) {
      double ratio = program.firstPromptMs / floor->firstPromptMs;
      std::printf("%.2fx -- %s\n", ratio, ratio <= kFirstPromptRatioAim ? "met" : "NOT met");
    } else {
      std::printf("not measured\n");
    }
  }
  std::printf("aim: at most %.1f bytes per echoed character: ", kEchoBytesAim);
  if (program.measured) {
    std::printf("%.2f -- %s\n", program.echoBytesPerKey,
                program.echoBytesPerKey <= kEchoBytesAim ? "met" : "NOT met");
  } else {
    std::printf("not measured\n");
  }
}

// The first executable `name` on PATH, or empty.
std::string OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "";
  while (!rest.empty()) {
    std::size_t colon = rest.find(':');
    std::string directory(rest.substr(0, colon));
    rest = colon == std::string_view::npos ? "" : rest.substr(colon + 1);
    std::string candidate = (directory.empty() ? "." : directory) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

void PrintUsage(const char* name) {
  std::printf(
      "usage: %s [--program PATH] [--package PATH] [--locale NAME] [--runs N]\n"
      "          [--settle-ms MS] [--deadline-ms MS] [--trace]\n"
      "  Without --program: the setup program, the floor, and dialog and whiptail where\n"
      "  installed, side by side with the aims.\n"
      "  --program PATH  measure only this command\n"
      "  --package PATH  measure this lotto-setup too, as \"package\" (the Debian package's\n"
      "                  program, with the shared C++ runtime), in the same runs\n"
      "  --locale NAME   tell every target LC_ALL=NAME (C, C.UTF-8, ...): all in one locale\n"
      "  --runs N        runs per target, the first prompt time is their median (10)\n"
      "  --settle-ms MS  output quiet this long counts as a finished answer to a key (20)\n"
      "  --deadline-ms   the longest any wait may take before the run is given up (5000)\n"
      "  --trace         show what the first run wrote in answer to each key\n",
      name);
}

}  // namespace

int main(int argc, char** argv) {
  PtyRunOptions options;
  options.firstPrompt = std::string(kFirstPrompt);
  // The New York run, each answer typed as LOTTO.SET stores it, then a yes.
  for (const questiontable::QuestionRow& question : questiontable::kQuestions) {
    options.answers.emplace_back(question.newYork.stored);
  }
  options.answers.emplace_back("Y");
  int runs = 10;
  bool trace = false;
  std::string onlyProgram;
  std::string packageProgram;

  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    auto value = [&](long low, long high, long& out) {
      if (i + 1 >= argc) return false;
      char* end = nullptr;
      out = std::strtol(argv[++i], &end, 10);
      return *end == '\0' && out >= low && out <= high;
    };
    long number = 0;
    if (arg == "--program" && i + 1 < argc) {
      onlyProgram = argv[++i];
    } else if (arg == "--package" && i + 1 < argc) {
      packageProgram = argv[++i];
    } else if (arg == "--locale" && i + 1 < argc) {
      options.locale = argv[++i];
    } else if (arg == "--runs" && value(1, 1000, number)) {
      runs = static_cast<int>(number);
    } else if (arg == "--settle-ms" && value(1, 1000, number)) {
      options.settle = std::chrono::milliseconds(number);
    } else if (arg == "--deadline-ms" && value(100, 60000, number)) {
      options.deadline = std::chrono::milliseconds(number);
    } else if (arg == "--trace") {
      trace = true;
    } else if (arg == "--help" || arg == "-h") {
      PrintUsage(argv[0]);
      return 0;
    } else {
      PrintUsage(argv[0]);
      return 2;
    }
  }

  std::vector<Target> targets;
  if (!onlyProgram.empty()) {
    targets.push_back(MakeTarget("program", onlyProgram));
  } else {
    targets.push_back(MakeTarget("lotto-setup", LOTTO_SETUP_PATH));
    targets.push_back(MakeTarget("floor", LOTTO_FLOOR_PATH));
    // The same program on a terminal without background colour erase: the first frame paints
    // every cell of the form instead of erasing in black.
    targets.push_back(MakeTarget("no-bce", LOTTO_SETUP_PATH, "tmux-256color"));
    if (!packageProgram.empty()) targets.push_back(MakeTarget("package", packageProgram));
    // The tools a setup dialogue is otherwise written with, asking the same first question.
    for (const char* peer : {"dialog", "whiptail"}) {
      std::string path = OnPath(peer);
      if (path.empty()) {
        std::printf("%s: not installed, left out (Debian: apt-get install %s)\n", peer, peer);
        continue;
      }
      targets.push_back({peer,
                         path,
                         "xterm-256color",
                         {"--inputbox", std::string(kFirstPrompt), "8", "60"},
                         {"NEW YORK"}});
    }
  }
  std::vector<std::vector<PtyRunResult>> results = RunAll(targets, options, runs, trace);
  std::vector<Summary> summaries;
  for (std::size_t t = 0; t < targets.size(); ++t) {
    summaries.push_back(Summarise(targets[t], results[t]));
  }
  std::printf("locale: %s\n",
              options.locale.empty() ? "the environment's" : ("LC_ALL=" + options.locale).c_str());
  PrintTable(summaries, runs);
  PrintAims(summaries[0], summaries.size() > 1 ? &summaries[1] : nullptr);

  bool anyFailed = std::any_of(summaries.begin(), summaries.end(),
                               [](const Summary& s) { return s.failedRuns > 0; });
  return anyFailed ? 1 : 0;
}
