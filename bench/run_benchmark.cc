// Times the program against the straightforward build on every workload:
// each run a whole process with its standard input from the workload and
// its standard output to /dev/null; several runs, the median; peak memory
// from the kernel's accounting of the finished process.
//
//   run_benchmark [--runs N] [--seed S] [--baseline-limit SECONDS] [WORKLOAD...]
//
// A straightforward run that takes longer than the limit (and than 25 times
// the program's median) is stopped; its time then stands as a lower bound
// ("> ..."), and the workload is not run again.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/process.h"
#include "workloads.h"

namespace {

using namespace counterpoint::bench;
using counterpoint::testing::ProgramRun;

constexpr const char* usage = "usage: run_benchmark [--runs N] [--seed S] [--baseline-limit SECONDS] [WORKLOAD...]";

[[noreturn]] void fail(const std::string& text) {
  std::fprintf(stderr, "run_benchmark: %s\n", text.c_str());
  std::exit(2);
}

// Counts the records of the two listing lines (lines 6 and 8) as they pass.
class RecordCounter {
 public:
  void feed(std::string_view data) {
    for (const char c : data) {
      if (c == '\n') ++line_;
      else if (c == '(' && (line_ == 5 || line_ == 7)) ++records_[line_ == 5 ? 0 : 1];
    }
  }
  std::array<long, 2> records() const { return records_; }

 private:
  int line_ = 0;
  std::array<long, 2> records_{};
};

struct Run {
  double seconds = 0;
  long peakKilobytes = 0;
  bool stopped = false;  // killed at the time limit
  std::array<long, 2> records{};  // counted only when asked for
};

// Runs binary with standard input from inputPath and standard output to
// /dev/null, or through a pipe to count the records.
Run runOnce(const char* binary, const std::string& inputPath, std::optional<double> limitSeconds, bool count) {
  RecordCounter counter;
  counterpoint::testing::RunOptions options{.program = binary, .stdinPath = inputPath};
  if (count) options.onStdout = [&](std::string_view data) { counter.feed(data); };
  else options.stdoutPath = "/dev/null";
  if (limitSeconds)
    options.timeLimit = std::chrono::milliseconds(static_cast<long long>(*limitSeconds * 1000));
  const ProgramRun run = counterpoint::testing::runProgram("", options);
  if (!run.stopped && run.status != 0) fail(std::string(binary) + " ended with status " + std::to_string(run.status));
  return Run{run.seconds, run.peakMemoryKiB, run.stopped, counter.records()};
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
  std::printf("compiler: g++ %s, both programs built alike (same CMake build)\n\n", __VERSION__);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  uint32_t seed = 1;
  double baselineLimit = 900;
  std::vector<std::string> chosen;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    if ((arg == "--runs" || arg == "--seed" || arg == "--baseline-limit") && k + 1 < argc) {
      const char* value = argv[++k];
      if (arg == "--runs") runs = std::max(1, std::atoi(value));
      if (arg == "--seed") seed = static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
      if (arg == "--baseline-limit") baselineLimit = std::atof(value);
    } else if (arg == "--help") {
      std::printf("%s\n\nWorkloads (all when none is named):\n", usage);
      for (const Workload& workload : workloads()) std::printf("  %-12s %s\n", workload.name.c_str(), workload.what.c_str());
      return 0;
    } else if (!arg.empty() && arg[0] != '-') {
      const std::vector<Workload> known = workloads();
      if (std::none_of(known.begin(), known.end(), [&](const Workload& w) { return w.name == arg; }))
        fail("no workload named \"" + arg + "\" (run_benchmark --help lists them)");
      chosen.push_back(arg);
    } else {
      fail(usage);
    }
  }

  describeMachine();
  std::printf("%d runs each, median wall time of the whole process, standard output to /dev/null; seed %u\n\n",
              runs, seed);
  std::printf("| workload | 2-part records | 3-part records | program | straightforward | ratio | "
              "program peak | straightforward peak |\n");
  std::printf("|---|---:|---:|---:|---:|---:|---:|---:|\n");
  std::vector<std::string> notes;
  for (const Workload& workload : workloads()) {
    if (!chosen.empty() && std::find(chosen.begin(), chosen.end(), workload.name) == chosen.end()) continue;
    const std::string input = workloadInput(workload.name, seed);
    const std::string inputPath = writeInput(input);

    std::vector<double> programTimes;
    long programPeak = 0;
    for (int r = 0; r < runs; ++r) {
      const Run run = runOnce(COUNTERPOINT_PROGRAM, inputPath, std::nullopt, false);
      programTimes.push_back(run.seconds);
      programPeak = std::max(programPeak, run.peakKilobytes);
    }
    const double programMedian = median(programTimes);

    std::vector<double> baselineTimes;
    long baselinePeak = 0;
    bool stopped = false;
    const double limit = std::max(baselineLimit, 25 * programMedian);
    for (int r = 0; r < runs && !stopped; ++r) {
      const Run run = runOnce(COUNTERPOINT_BASELINE, inputPath, limit, false);
      baselineTimes.push_back(run.seconds);
      baselinePeak = std::max(baselinePeak, run.peakKilobytes);
      stopped = run.stopped;
    }
    const double baselineMedian = stopped ? baselineTimes.back() : median(baselineTimes);

    // One more run through a pipe counts the records; one on the same
    // melodies with no start pair at all gives the memory of everything
    // but the held results.
    const std::array<long, 2> records = runOnce(COUNTERPOINT_PROGRAM, inputPath, std::nullopt, true).records;
    const std::string bare = writeInput(input.substr(0, input.find('\n')) + "\n2147483647\nx\n");
    const long barePeak = runOnce(COUNTERPOINT_PROGRAM, bare, std::nullopt, false).peakKilobytes;
    ::unlink(bare.c_str());
    ::unlink(inputPath.c_str());

    const char* bound = stopped ? "> " : "";
    std::printf("| %s | %ld | %ld | %.3f s | %s%.2f s | %s%.0fx | %.1f MB | %s%.1f MB |\n", workload.name.c_str(),
                records[0], records[1], programMedian, bound, baselineMedian, bound, baselineMedian / programMedian,
                programPeak / 1024.0, bound, baselinePeak / 1024.0);
    std::fflush(stdout);
    if (stopped)
      notes.push_back(workload.name + ": the straightforward build was stopped after " +
                      std::to_string(static_cast<int>(limit)) + " s, once; its time and peak are lower bounds");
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
  return 0;
}
