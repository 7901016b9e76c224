// Times the program against the straightforward build on every workload,
// both in one run: each run a whole process with its standard input from
// the workload; CPU time (user and system, from the kernel's accounting of
// the finished process) and wall time, the median of several runs (the
// program's spread between the straightforward build's); peak
// memory; whether both wrote the same bytes; and the output floor, the time
// the program's own listing code takes to write the same listings from
// records already in memory.
//
// Beside them, the CPU time of counterpoint-report on the same melodies and
// minimum length, and its ratio to the program's.
//
//   run_benchmark [--runs N] [--seed S] [--baseline-limit SECONDS] [--quick] [WORKLOAD...]
//   run_benchmark --threads [--runs N] [--seed S] [--quick] [WORKLOAD...]
//
// A straightforward run that takes longer than the limit (and than 25 times
// the program's median) is stopped; its times then stand as lower bounds
// ("> ..."), and the workload is not run again. --quick runs every workload
// a few times smaller, once, in seconds: a check of the ratios that prints
// them. No figure fails a run; output that differs between the builds does.
//
// --threads compares the program on one thread with the program on every
// CPU it may use instead, interleaved run by run (CPU and wall time, peak
// memory, their ratios, the same output), and adds the wall time the work
// per slice projects on more cores (slice_profile.cc).
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/options.h"
#include "cli/threads.h"
#include "core/failure.h"
#include "support/process.h"
#include "workloads.h"

namespace {

using namespace counterpoint::bench;
using counterpoint::testing::ProgramRun;

constexpr const char* usage =
    "usage: run_benchmark [--runs N] [--seed S] [--baseline-limit SECONDS] [--quick] [WORKLOAD...]\n"
    "       run_benchmark --threads [--runs N] [--seed S] [--quick] [WORKLOAD...]";

[[noreturn]] void fail(const std::string& text) {
  std::fprintf(stderr, "run_benchmark: %s\n", text.c_str());
  std::exit(2);
}

// Counts the records of the two listing lines (lines 6 and 8) and hashes
// every byte as they pass.
class OutputDigest {
 public:
  void feed(std::string_view data) {
    for (const char c : data) {
      hash_ = (hash_ ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
      if (c == '\n')
        ++line_;
      else if (c == '(' && (line_ == 5 || line_ == 7))
        ++records_[line_ == 5 ? 0 : 1];
    }
  }
  std::array<long, 2> records() const { return records_; }
  uint64_t hash() const { return hash_; }

 private:
  int line_ = 0;
  std::array<long, 2> records_{};
  uint64_t hash_ = 0xcbf29ce484222325ull;
};

struct Run {
  double cpuSeconds = 0, wallSeconds = 0;
  long peakKilobytes = 0;
  bool stopped = false;  // killed at the time limit
  bool failed = false;   // ended with a status other than 0
  std::string err;
  OutputDigest digest;  // filled only when asked for
};

// Runs binary with standard input from inputPath and standard output to
// /dev/null, or through a pipe into the digest.
Run runOnce(const char* binary, const std::string& inputPath, std::optional<double> limitSeconds, bool digest,
            std::vector<std::string> arguments = {}) {
  Run result;
  counterpoint::testing::RunOptions options{
      .program = binary, .stdinPath = inputPath, .arguments = std::move(arguments)};
  if (digest)
    options.onStdout = [&](std::string_view data) { result.digest.feed(data); };
  else
    options.stdoutPath = "/dev/null";
  if (limitSeconds) options.timeLimit = std::chrono::milliseconds(static_cast<long long>(*limitSeconds * 1000));
  const ProgramRun run = counterpoint::testing::runProgram("", options);
  result.cpuSeconds = run.cpuSeconds;
  result.wallSeconds = run.seconds;
  result.peakKilobytes = run.peakMemoryKiB;
  result.stopped = run.stopped;
  result.failed = !run.stopped && run.status != 0;
  result.err = run.err;
  return result;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string writeInput(const std::string& text) {
  char path[] = "/tmp/counterpoint-workload-XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0) fail("cannot make a temporary file");
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) fail("cannot write a temporary file");
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  return path;
}

std::string firstLineWith(const char* path, const std::string& prefix) {
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) return line.substr(line.find(':') + 1);
  return " unknown";
}

void describeMachine() {
  std::printf("machine:%s, %ld cores online,%s memory\n", firstLineWith("/proc/cpuinfo", "model name").c_str(),
              ::sysconf(_SC_NPROCESSORS_ONLN), firstLineWith("/proc/meminfo", "MemTotal").c_str());
  std::printf("compiler: g++ %s, all programs built alike (same CMake build)\n\n", __VERSION__);
}

// "1.234 s", or "> 1.234 s" for a lower bound.
std::string seconds(double value, bool bound) {
  char text[64];
  std::snprintf(text, sizeof text, value < 10 ? "%s%.3f s" : "%s%.1f s", bound ? "> " : "", value);
  return text;
}

std::string ratio(double numerator, double denominator, bool bound) {
  char text[64];
  if (denominator <= 0) return "-";
  std::snprintf(text, sizeof text, "%s%.0fx", bound ? "> " : "", numerator / denominator);
  return text;
}

// "1.23x": a ratio near 1, to two places.
std::string closeRatio(double numerator, double denominator) {
  char text[64];
  if (denominator <= 0) return "-";
  std::snprintf(text, sizeof text, "%.2fx", numerator / denominator);
  return text;
}

// The value of a numeric option, or fallback when it is not given.
template <typename Number>
Number numberOption(const counterpoint::cli::Options& options, std::string_view name, Number fallback, Number least) {
  const std::optional<std::string> text = options.value(name);
  if (!text) return fallback;
  Number value{};
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (error != std::errc() || end != text->data() + text->size() || value < least)
    fail(std::string(name) + " " + *text + ": not a number it takes (see --help)");
  return value;
}

// "1.9x", the ratio of two figures with one decimal.
std::string fineRatio(double numerator, double denominator) {
  char text[64];
  if (denominator <= 0) return "-";
  std::snprintf(text, sizeof text, "%.2fx", numerator / denominator);
  return text;
}

// The projected wall time on each number of cores (slice_profile's lines
// "CORES WALL LONGEST-SEARCH LONGEST-ASSEMBLY"), by number of cores.
struct Projection {
  std::map<size_t, double> wall;
  double longestSearch = 0, longestAssembly = 0;  // on the most cores
};

Projection projectOnCores(const std::string& inputPath, const std::vector<size_t>& cores) {
  std::vector<std::string> arguments;
  for (size_t c : cores) arguments.push_back(std::to_string(c));
  counterpoint::testing::RunOptions options{
      .program = COUNTERPOINT_SLICE_PROFILE, .stdinPath = inputPath, .arguments = arguments};
  const ProgramRun run = counterpoint::testing::runProgram("", options);
  if (run.status != 0) fail("slice_profile failed: " + run.err);
  Projection projection;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    size_t count = 0;
    double wall = 0;
    std::istringstream(line) >> count >> wall >> projection.longestSearch >> projection.longestAssembly;
    projection.wall[count] = wall;
  }
  return projection;
}

// The program on one thread against the program on every usable CPU, run
// after run; the projection beyond this machine's cores from the work per
// slice.
int compareThreads(const std::vector<std::string>& chosen, int runs, uint32_t seed, bool quick) {
  const int cores = counterpoint::cli::usableCpuCount();
  const std::string many = std::to_string(cores);
  const std::vector<size_t> projected = {1, 2, 4, 8, 16, 64};
  describeMachine();
  std::printf(
      "%s%d runs each of the program on 1 thread and on %d (--threads %d), interleaved, medians; CPU is user + "
      "system time of the whole process; standard output to /dev/null; seed %u. Projected: the wall time on N "
      "cores that the work per slice gives (slice_profile), as a speed-up over its own 1-core figure\n\n",
      quick ? "quick sizes, " : "", runs, cores, cores, seed);
  std::printf(
      "| workload | 2-part records | 3-part records | 1 thread CPU | 1 thread wall | %d threads CPU | %d threads "
      "wall | wall speed-up | CPU ratio | 1 thread peak | %d threads peak | peak ratio | same output | projected "
      "speed-up on 2 / 4 / 8 / 16 / 64 cores | longest slice on 64 cores (search / assembly) |\n",
      cores, cores, cores);
  std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|---|---|\n");
  bool allSame = true;
  for (const Workload& workload : workloads()) {
    if (!chosen.empty() && std::find(chosen.begin(), chosen.end(), workload.name) == chosen.end()) continue;
    const std::string inputPath =
        writeInput(workloadInput(workload.name, seed, quick ? WorkloadSize::quick : WorkloadSize::full));
    std::vector<double> cpu[2], wall[2];
    long peak[2] = {0, 0};
    for (int r = 0; r < runs; ++r)
      for (int k = 0; k < 2; ++k) {
        const Run run =
            runOnce(COUNTERPOINT_PROGRAM, inputPath, std::nullopt, false, {"--threads", k == 0 ? "1" : many});
        if (run.failed) fail(workload.name + ": the program failed: " + run.err);
        cpu[k].push_back(run.cpuSeconds);
        wall[k].push_back(run.wallSeconds);
        peak[k] = std::max(peak[k], run.peakKilobytes);
      }
    const Run one = runOnce(COUNTERPOINT_PROGRAM, inputPath, std::nullopt, true, {"--threads", "1"});
    const Run all = runOnce(COUNTERPOINT_PROGRAM, inputPath, std::nullopt, true, {"--threads", many});
    const bool same = !one.failed && !all.failed && one.digest.hash() == all.digest.hash();
    allSame = allSame && same;
    const Projection projection = projectOnCores(inputPath, projected);
    ::unlink(inputPath.c_str());
    std::string speedUps;
    for (size_t c : projected)
      if (c > 1) speedUps += (speedUps.empty() ? "" : " / ") + fineRatio(projection.wall.at(1), projection.wall.at(c));
    const std::array<long, 2> records = one.digest.records();
    std::printf(
        "| %s | %ld | %ld | %s | %s | %s | %s | %s | %s | %.1f MB | %.1f MB | %s | %s | %s | %.1f / %.1f ms |\n",
        workload.name.c_str(), records[0], records[1], seconds(median(cpu[0]), false).c_str(),
        seconds(median(wall[0]), false).c_str(), seconds(median(cpu[1]), false).c_str(),
        seconds(median(wall[1]), false).c_str(), fineRatio(median(wall[0]), median(wall[1])).c_str(),
        fineRatio(median(cpu[1]), median(cpu[0])).c_str(), peak[0] / 1024.0, peak[1] / 1024.0,
        fineRatio(static_cast<double>(peak[1]), static_cast<double>(peak[0])).c_str(), same ? "yes" : "NO",
        speedUps.c_str(), projection.longestSearch * 1000, projection.longestAssembly * 1000);
    std::fflush(stdout);
  }
  return allSame ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  counterpoint::cli::Options options;
  try {
    options = counterpoint::cli::readOptions(
        arguments, {{"--quick", "--threads"}, {"--runs", "--seed", "--baseline-limit"}, true});
  } catch (const counterpoint::Failure& failure) {
    fail(failure.text() + "\n" + usage);
  }
  const bool quick = options.has("--quick");
  const int runs = numberOption(options, "--runs", quick ? 1 : 3, 1);
  const uint32_t seed = numberOption<uint32_t>(options, "--seed", 1, 0);
  const double baselineLimit = numberOption(options, "--baseline-limit", 900.0, 0.0);
  if (options.help) {
    std::printf("%s\n\n", usage);
    std::printf(
        "Times the program and the straightforward build on each workload (CPU and wall time, the\n"
        "median of --runs runs, 3 by default; the program runs that many times again after each\n"
        "straightforward run, so both face the same load), with the output floor and peak memory,\n"
        "and checks that both write the same output. A straightforward run longer than --baseline-limit\n"
        "seconds (900 by default) and 25 times the program's median is stopped; its figures are\n"
        "then lower bounds. --quick runs each workload a few times smaller, once, in seconds. The\n"
        "figures never make the run fail; output that differs between the builds does (status 1).\n"
        "CPU time of counterpoint-report on the same melodies and minimum length stands beside the\n"
        "program's, with their ratio.\n\n"
        "With --threads: the program on one thread against the program on every CPU it may use,\n"
        "--runs runs of each interleaved, with their ratios, and the speed-up the work per slice\n"
        "projects on more cores.\n\n"
        "Workloads (all when none is named):\n");
    for (const Workload& workload : workloads())
      std::printf("  %-15s %s\n", workload.name.c_str(), workload.what.c_str());
    return 0;
  }
  const std::vector<std::string>& chosen = options.operands;
  const std::vector<Workload> known = workloads();
  for (const std::string& name : chosen)
    if (std::none_of(known.begin(), known.end(), [&](const Workload& w) { return w.name == name; }))
      fail("no workload named \"" + name + "\" (run_benchmark --help lists them)");

  if (options.has("--threads")) return compareThreads(chosen, runs, seed, quick);

  describeMachine();
  std::printf(
      "%s%d run%s of the straightforward build and output floor, %d of the program (%d before the "
      "straightforward build and %d after each of its runs), medians; the program and the report on "
      "every CPU they may use (%d); CPU is user + system time of the whole process; standard output to "
      "/dev/null; seed %u\n\n",
      quick ? "quick sizes, " : "", runs, runs == 1 ? "" : "s", runs * (runs + 1), runs, runs,
      counterpoint::cli::usableCpuCount(), seed);
  std::printf(
      "| workload | 2-part records | 3-part records | program CPU | program wall | straightforward CPU | "
      "straightforward wall | ratio CPU | ratio wall | output floor CPU | program / floor | "
      "program peak | straightforward peak | same output | report CPU | report / program |\n");
  std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|---:|---:|\n");
  std::vector<std::string> notes;
  bool allSame = true;
  for (const Workload& workload : workloads()) {
    if (!chosen.empty() && std::find(chosen.begin(), chosen.end(), workload.name) == chosen.end()) continue;
    const std::string input = workloadInput(workload.name, seed, quick ? WorkloadSize::quick : WorkloadSize::full);
    const std::string inputPath = writeInput(input);
    const auto check = [&](const Run& run, const char* what) {
      if (!run.failed) return true;
      notes.push_back(workload.name + ": the " + what + " failed: " + run.err);
      return false;
    };

    std::vector<double> programCpu, programWall;
    long programPeak = 0;
    bool ok = true;
    const auto runProgram = [&] {
      for (int r = 0; r < runs && ok; ++r) {
        const Run run = runOnce(COUNTERPOINT_PROGRAM, inputPath, std::nullopt, false);
        ok = check(run, "program");
        programCpu.push_back(run.cpuSeconds);
        programWall.push_back(run.wallSeconds);
        programPeak = std::max(programPeak, run.peakKilobytes);
      }
    };
    runProgram();
    std::vector<double> floorCpu;
    for (int r = 0; r < runs && ok; ++r) {
      const Run run = runOnce(COUNTERPOINT_OUTPUT_FLOOR, inputPath, std::nullopt, false);
      ok = check(run, "output floor");
      double cpu = 0, wall = 0;
      std::istringstream(run.err) >> cpu >> wall;
      floorCpu.push_back(cpu);
    }
    // The straightforward build through a pipe, to compare its output with
    // the program's; the program once more the same way. The program runs
    // again after each straightforward run, so that its median is taken
    // over the same stretch of a shared machine's load as the other's.
    std::vector<double> baselineCpu, baselineWall;
    long baselinePeak = 0;
    bool stopped = false;
    uint64_t baselineHash = 0;
    const double limit = std::max(baselineLimit, 25 * median(programWall));
    for (int r = 0; r < runs && ok && !stopped; ++r) {
      const Run run = runOnce(COUNTERPOINT_BASELINE, inputPath, limit, true);
      ok = check(run, "straightforward build");
      baselineCpu.push_back(run.cpuSeconds);
      baselineWall.push_back(run.wallSeconds);
      baselinePeak = std::max(baselinePeak, run.peakKilobytes);
      stopped = run.stopped;
      baselineHash = run.digest.hash();
      runProgram();
    }
    // counterpoint-report on the same melodies and minimum length, on as
    // many threads as the program (each its own choice, every usable CPU),
    // its page to a scratch file, as many times as the program ran first.
    std::vector<double> reportCpu;
    const std::string melodiesPath = writeInput(input.substr(0, input.find('\n')) + "\n");
    const std::string pagePath = melodiesPath + ".html";
    const size_t minLengthBegin = input.find('\n') + 1;
    const std::string minLength = input.substr(minLengthBegin, input.find('\n', minLengthBegin) - minLengthBegin);
    for (int r = 0; r < runs && ok; ++r) {
      const Run run =
          runOnce(COUNTERPOINT_REPORT, "/dev/null", std::nullopt, false,
                  {"--melodies-file", melodiesPath, "--min-length", minLength, "--out", pagePath, "--force"});
      ok = check(run, "report");
      reportCpu.push_back(run.cpuSeconds);
    }
    ::unlink(pagePath.c_str());
    ::unlink(melodiesPath.c_str());
    const Run counted = runOnce(COUNTERPOINT_PROGRAM, inputPath, std::nullopt, true);
    ok = ok && check(counted, "program");
    // The same melodies with no start pair at all: the memory of everything
    // but the held results.
    const std::string bare = writeInput(input.substr(0, input.find('\n')) + "\n2147483647\nx\n");
    const long barePeak = runOnce(COUNTERPOINT_PROGRAM, bare, std::nullopt, false).peakKilobytes;
    ::unlink(bare.c_str());
    ::unlink(inputPath.c_str());
    if (!ok) {
      std::printf("| %s | failed |\n", workload.name.c_str());
      allSame = false;
      continue;
    }

    const std::array<long, 2> records = counted.digest.records();
    const double pCpu = median(programCpu), pWall = median(programWall), fCpu = median(floorCpu);
    const double bCpu = stopped ? baselineCpu.back() : median(baselineCpu);
    const double bWall = stopped ? baselineWall.back() : median(baselineWall);
    const char* same = stopped ? "not compared" : counted.digest.hash() == baselineHash ? "yes" : "NO";
    allSame = allSame && (stopped || counted.digest.hash() == baselineHash);
    const double rCpu = median(reportCpu);
    std::printf("| %s | %ld | %ld | %s | %s | %s | %s | %s | %s | %s | %s | %.1f MB | %s%.1f MB | %s | %s | %s |\n",
                workload.name.c_str(), records[0], records[1], seconds(pCpu, false).c_str(),
                seconds(pWall, false).c_str(), seconds(bCpu, stopped).c_str(), seconds(bWall, stopped).c_str(),
                ratio(bCpu, pCpu, stopped).c_str(), ratio(bWall, pWall, stopped).c_str(), seconds(fCpu, false).c_str(),
                ratio(pCpu, fCpu, false).c_str(), programPeak / 1024.0, stopped ? "> " : "", baselinePeak / 1024.0,
                same, seconds(rCpu, false).c_str(), closeRatio(rCpu, pCpu).c_str());
    std::fflush(stdout);
    if (stopped)
      notes.push_back(workload.name + ": the straightforward build was stopped after " +
                      std::to_string(static_cast<int>(limit)) + " s, once; its times and peak are lower bounds");
    if (records[0] > 0) {
      char line[256];
      std::snprintf(line, sizeof line,
                    "%s: peak memory above the same melodies without results, %.1f MB, is %.1f bytes per "
                    "two-part record held",
                    workload.name.c_str(), (programPeak - barePeak) / 1024.0,
                    (programPeak - barePeak) * 1024.0 / static_cast<double>(records[0]));
      notes.push_back(line);
    }
  }
  std::printf("\n");
  for (const std::string& note : notes) std::printf("%s\n", note.c_str());
  // Figures never fail a run, quick or not; output that differs does.
  return allSame ? 0 : 1;
}
