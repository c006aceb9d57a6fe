// Reading and writing a million values: the program's writer and reader on each value,
// against std::to_chars and std::from_chars alone on the same values (the 15 significant
// digits that the writer keeps, then reading them back). Google Benchmark runs both, with
// their repetitions interleaved at random.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <map>
#include <random>
#include <string>

#include "bench/figures.h"
#include "bench/measure.h"
#include "model/number_text.h"
#include "model/round4.h"

namespace tarvelo::bench {
namespace {

constexpr std::size_t kValues = 1'000'000;

// Values of every kind the entries meet: four-decimal results and slider values, plain
// magnitudes, and doubles of any exponent.
std::vector<double> MakeValues() {
  std::mt19937_64 random(20261223);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<double> values;
  values.reserve(kValues);
  for (std::size_t i = 0; i < kValues; ++i) {
    const double sign = unit(random) < 0.5 ? -1 : 1;
    switch (i % 3) {
      case 0:
        values.push_back(Round4(sign * 1e4 * unit(random)));
        break;
      case 1:
        values.push_back(sign * (1 + unit(random)) * std::pow(10.0, -12 + 32 * unit(random)));
        break;
      default:
        values.push_back(sign * (1 + unit(random)) * std::pow(10.0, -300 + 600 * unit(random)));
        break;
    }
  }
  return values;
}

// Keeps the real time of every repetition of each benchmark, and prints nothing.
class Collect : public benchmark::BenchmarkReporter {
 public:
  std::map<std::string, Samples> times;  // microseconds
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      times[run.run_name.function_name].Add(run.real_accumulated_time * 1e6 /
                                            static_cast<double>(run.iterations));
    }
  }
};

}  // namespace

std::vector<Figure> NumberTextFigures(const Effort& effort) {
  const std::vector<double> values = MakeValues();
  int mismatches = 0;
  for (double v : values) {
    const double back = ReadNumber(WriteNumber(v));
    char text[32];
    const auto written =
        std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, 14);
    double reference = 0;
    std::from_chars(text, written.ptr, reference);
    if (back != reference) ++mismatches;
  }

  benchmark::RegisterBenchmark("program", [&](benchmark::State& state) {
    for (auto _ : state) {
      double sum = 0;
      for (double v : values) sum += ReadNumber(WriteNumber(v));
      benchmark::DoNotOptimize(sum);
    }
  });
  benchmark::RegisterBenchmark("charconv", [&](benchmark::State& state) {
    for (auto _ : state) {
      double sum = 0;
      char text[32];
      for (double v : values) {
        const auto written =
            std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, 14);
        double back = 0;
        std::from_chars(text, written.ptr, back);
        sum += back;
      }
      benchmark::DoNotOptimize(sum);
    }
  });
  const int repetitions = effort.Count(21);
  const std::string repetitionFlag = "--benchmark_repetitions=" + std::to_string(repetitions);
  std::string name = "tarvelo_bench";
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  std::string once = "--benchmark_min_time=0";
  std::string repeat = repetitionFlag;
  char* argv[] = {name.data(), interleave.data(), once.data(), repeat.data(), nullptr};
  int argc = 4;
  benchmark::Initialize(&argc, argv);
  Collect collect;
  benchmark::RunSpecifiedBenchmarks(&collect);
  benchmark::Shutdown();

  const Samples& program = collect.times["program"];
  const Samples& charconv = collect.times["charconv"];
  Figure figure;
  figure.name = QStringLiteral("reading and writing a million values");
  figure.goal = 1.5;
  figure.ratio = program.Median() / charconv.Median();
  figure.detail =
      QStringLiteral("median %1 ns a value (to_chars and from_chars %2 ns), %3 runs each")
          .arg(program.Median() * 1000 / kValues, 0, 'f', 1)
          .arg(charconv.Median() * 1000 / kValues, 0, 'f', 1)
          .arg(program.Size());
  if (mismatches) {
    figure.detail += QStringLiteral("; %1 VALUES READ BACK DIFFERENTLY").arg(mismatches);
    figure.ratio = qInf();
  }
  return {figure};
}

}  // namespace tarvelo::bench
