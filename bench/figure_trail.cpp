// One value slider event after 100,000 redraws of the trail, against one after 1,000: the
// trail must cost nothing to keep, in time or in memory. Two windows of the program are
// driven through the same slider steps, one to 1,000 redraws and one to 100,000; then
// their events take turns, timed as the slider figure times them. The memory is the heap
// in use and the resident size of the process, taken at 1,000 and at 100,000 redraws of the
// second window.
//
// Then the trail's bound: 100,000 redraws of random triangles in random colours into the
// picture alone, every one new, so the trail keeps all it may. The heap grows by no more than
// the trail's bound, and a redraw at the end takes as long as one at the start.

#include <malloc.h>

#include <unistd.h>
#include <QScrollBar>
#include <cstdio>
#include <fstream>
#include <random>

#include "bench/event_plan.h"
#include "bench/figures.h"
#include "bench/measure.h"
#include "view/line_trail.h"
#include "view/pixel_buffer.h"
#include "view/scene.h"
#include "window/form1.h"

namespace tarvelo::bench {
namespace {

struct Memory {
  double heap;      // bytes allocated and not freed
  double resident;  // bytes of the process in memory
};

Memory MemoryNow() {
  const struct mallinfo2 info = mallinfo2();
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return {static_cast<double>(info.uordblks + info.hblkhd),
          static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE))};
}

// A program window that follows the plan, one slider step per redraw.
class Driven {
 public:
  explicit Driven(const EventPlan& plan) : plan_(plan), window_([](const QString&) {}) {
    ShowAndWaitForFirstFrame(&window_);
    MoveToStart(window_, plan_);
    slider_ = window_.findChild<QScrollBar*>(kPlanSlider);
    redraws_ = 1;
  }
  void Step() {
    slider_->triggerAction(plan_.steps[next_].action);
    DeliverPosted();
    next_ = (next_ + 1) % plan_.steps.size();
    ++redraws_;
  }
  void StepUntil(long redraws) {
    while (redraws_ < redraws) Step();
  }
  long Redraws() const { return redraws_; }

 private:
  const EventPlan& plan_;
  Form1 window_;
  QScrollBar* slider_ = nullptr;
  std::size_t next_ = 0;
  long redraws_ = 0;
};

// Random redraws: the heap's growth over them, and redraw times early and late.
struct RandomTrail {
  double heapGrowth;
  Samples early, late;
};

RandomTrail RandomRedraws(long redraws) {
  PixelBuffer picture(7000, kDarkGrey, 2.0);
  const Projection view = Projection::Standard();
  std::mt19937 random(20261224);
  std::uniform_real_distribution<double> corner(-1.05, 1.05);
  RandomTrail out{};
  const double heapBefore = MemoryNow().heap;
  const long timed = std::min<long>(2000, redraws / 4);
  for (long k = 0; k < redraws; ++k) {
    const CrossPoints p{corner(random), corner(random), corner(random)};
    const Colour colour = static_cast<Colour>(random() & 0xFFFFFFu);
    const bool early = k >= timed && k < 2 * timed;
    const bool late = k >= redraws - timed;
    const Clock::time_point start = Clock::now();
    DrawScene(picture, view, p, 1.0, colour);
    if (early || late) (early ? out.early : out.late).Add(MicrosecondsSince(start));
  }
  out.heapGrowth = MemoryNow().heap - heapBefore;
  return out;
}

}  // namespace

std::vector<Figure> TrailFigures(const Effort& effort) {
  EventPlan plan;
  {
    Form1 recorder([](const QString&) {});
    ShowAndWaitForFirstFrame(&recorder);
    plan = RecordPlan(recorder);
  }
  const long few = 1'000;
  const long many = effort.quick ? 10'000 : 100'000;

  Driven young(plan);
  young.StepUntil(few);
  Driven old(plan);
  old.StepUntil(few);
  const Memory before = MemoryNow();
  old.StepUntil(many);
  const Memory after = MemoryNow();

  Samples youngTimes, oldTimes;
  const int events = effort.Count(4000);
  for (int k = 0; k < events; ++k) {
    for (int side = 0; side < 2; ++side) {
      Driven& driven = (side == 0) == (k % 2 == 0) ? young : old;
      const Clock::time_point start = Clock::now();
      driven.Step();
      ((&driven == &young) ? youngTimes : oldTimes).Add(MicrosecondsSince(start));
    }
  }

  const double mib = 1024.0 * 1024.0;
  Figure time;
  time.name = QStringLiteral("event after %1 redraws / after %2").arg(many).arg(few);
  time.goal = 1.05;
  time.ratio = oldTimes.Median() / youngTimes.Median();
  time.detail = QStringLiteral("median %1 µs (after %2: %3 µs), %4 events each")
                    .arg(oldTimes.Median(), 0, 'f', 1)
                    .arg(few)
                    .arg(youngTimes.Median(), 0, 'f', 1)
                    .arg(events);
  Figure memory;
  memory.name = QStringLiteral("memory growth from %1 to %2 redraws, MiB").arg(few).arg(many);
  memory.goal = 1.0;
  memory.plain = true;
  memory.width = 0.25;
  const double heapGrowth = (after.heap - before.heap) / mib;
  const double residentGrowth = (after.resident - before.resident) / mib;
  memory.ratio = std::max(heapGrowth, residentGrowth);
  memory.detail = QStringLiteral("heap in use %1 MiB, resident %2 MiB (at %3 redraws: %4, %5)")
                      .arg(heapGrowth, 0, 'f', 3)
                      .arg(residentGrowth, 0, 'f', 3)
                      .arg(few)
                      .arg(before.heap / mib, 0, 'f', 1)
                      .arg(before.resident / mib, 0, 'f', 1);

  const long randomRedraws = effort.quick ? 20'000 : 100'000;
  const RandomTrail random = RandomRedraws(randomRedraws);
  Figure bound;
  bound.name = QStringLiteral("memory growth over %1 random redraws, MiB").arg(randomRedraws);
  bound.goal = static_cast<double>(LineTrail::kMaxBytes) / mib;
  bound.plain = true;
  bound.width = 1;
  bound.ratio = random.heapGrowth / mib;
  bound.detail = QStringLiteral("heap in use grew %1 MiB; the trail keeps at most %2 lines")
                     .arg(bound.ratio, 0, 'f', 2)
                     .arg(LineTrail::kMaxLines);
  Figure late;
  late.name = QStringLiteral("random redraw late / early");
  late.goal = 1.05;
  late.ratio = random.late.Median() / random.early.Median();
  late.detail = QStringLiteral("median %1 µs at the end, %2 µs near the start")
                    .arg(random.late.Median(), 0, 'f', 2)
                    .arg(random.early.Median(), 0, 'f', 2);
  return {time, memory, bound, late};
}

}  // namespace tarvelo::bench
