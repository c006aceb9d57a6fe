// One value slider event end to end, against the toolkit's floor.
//
// The program: the slider steps by one; its handler writes the value, recomputes, redraws
// into the picture; then the window's pending repaint is delivered, so every control that
// changed is painted and the frame is flushed inside the timed part.
//
// The floor: a plain copy of the same window (same controls, places, fonts and texts) in
// which the same step is set directly: the slider's value, the entry texts that change (and
// their fonts, where the program's fitting of a text to its box changed the size), the
// same lines drawn the fastest way there is (the program's own line drawing, into a pixel
// buffer of the same size, density and byte order shown through an image over its pixels)
// and the same parts of the drawing area repainted, then the same delivery of the repaint.

#include <QBackingStore>
#include <QLineEdit>
#include <QPaintEvent>
#include <QRegion>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <map>

#include "bench/event_plan.h"
#include "bench/figures.h"
#include "bench/measure.h"
#include "bench/plain_window.h"
#include "view/pixel_buffer.h"
#include "view/twips.h"
#include "window/form1.h"
#include "window/picture_box.h"
#include "window/toolkit.h"

namespace tarvelo::bench {
namespace {

// The floor's part of one step: the toolkit's calls for what the program's step changes.
class Floor {
 public:
  Floor(const WindowLook& look, int sideTwips, const PixelBuffer& picture)
      : window_(look),
        buffer_(sideTwips, picture.Background(), picture.DevicePixelRatio(), picture.Order()) {
    slider_ = window_.Get<QScrollBar>(kPlanSlider);
    for (const QString& name : EntryNames()) entries_.push_back(window_.Get<QLineEdit>(name));
    // The picture the program shows, pixel for pixel, and the floor's image over it.
    window_.Picture()->Image() = QImage(
        reinterpret_cast<const uchar*>(buffer_.Data()), buffer_.Width(), buffer_.Height(),
        static_cast<qsizetype>(buffer_.Stride()) * 4,
        buffer_.Order() == PixelOrder::kBgrx ? QImage::Format_RGB32 : QImage::Format_RGBX8888);
    window_.Picture()->Image().setDevicePixelRatio(buffer_.DevicePixelRatio());
    buffer_.TakeDirty();
  }
  PlainWindow& Window() { return window_; }

  void Step(const PlanStep& step) {
    slider_->setValue(step.position);
    for (int i : step.changed) {
      entries_[i]->setText(step.texts[i]);
      if (entries_[i]->font() != step.fonts[i]) entries_[i]->setFont(step.fonts[i]);
    }
    for (const PlanLine& line : step.lines) {
      buffer_.Line(static_cast<float>(line.twips.x1()), static_cast<float>(line.twips.y1()),
                   static_cast<float>(line.twips.x2()), static_cast<float>(line.twips.y2()),
                   line.colour);
    }
    QRegion changed;
    for (const PixelRect& rect : buffer_.TakeDirtyRects()) {
      changed += LogicalArea(rect, buffer_.DevicePixelRatio());
    }
    window_.Picture()->update(changed);
  }

 private:
  PlainWindow window_;
  PixelBuffer buffer_;
  QScrollBar* slider_ = nullptr;
  std::vector<QLineEdit*> entries_;
};

// Counts the paint events of every control of a window and the pixels they covered.
class PaintCount : public QObject {
 public:
  std::map<QString, std::pair<int, qint64>> counts;  // name: events, pixels
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      auto& [events, pixels] = counts[watched->objectName()];
      ++events;
      for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
        pixels += r.width() * r.height();
    }
    return false;
  }
  void Watch(QWidget& window) {
    for (QWidget* child : window.findChildren<QWidget*>()) child->installEventFilter(this);
  }
  void Unwatch(QWidget& window) {
    for (QWidget* child : window.findChildren<QWidget*>()) child->removeEventFilter(this);
  }
};

QString Describe(const PaintCount& count) {
  QStringList parts;
  for (const auto& [name, value] : count.counts) {
    parts << QStringLiteral("%1 %2x %3px").arg(name).arg(value.first).arg(value.second);
  }
  return parts.join(QStringLiteral(", "));
}

// What a widget shows, as the window's backing store would hold it.
QImage ShownPixels(QWidget* widget) {
  return widget ? widget->grab().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
}

// The image format of the window's backing store, which the picture is copied into.
QImage::Format BackingStoreFormat(QWidget& window) {
  QPaintDevice* device = window.backingStore()->paintDevice();
  return device && device->devType() == QInternal::Image ? static_cast<QImage*>(device)->format()
                                                         : QImage::Format_Invalid;
}

const char* FormatName(QImage::Format format) {
  switch (format) {
    case QImage::Format_RGB32:
      return "RGB32";
    case QImage::Format_ARGB32_Premultiplied:
      return "ARGB32_Premultiplied";
    case QImage::Format_Invalid:
      return "none";
    default:
      return "another";
  }
}

}  // namespace

std::vector<Figure> SliderEventFigures(const Effort& effort) {
  const auto noMessage = [](const QString&) {};
  EventPlan plan;
  {
    Form1 recorder(noMessage);
    ShowAndWaitForFirstFrame(&recorder);
    plan = RecordPlan(recorder);
  }

  Form1 program(noMessage);
  ShowAndWaitForFirstFrame(&program);
  MoveToStart(program, plan);
  auto* slider = program.findChild<QScrollBar*>(kPlanSlider);
  Floor floor(ReadLook(program, program.Picture().Image()), program.DrawingAreaSide(),
              program.Picture().Buffer());
  ShowAndWaitForFirstFrame(&floor.Window());

  // Each side's time before the repaint (handler or direct setting), for the record.
  Samples programSet, floorSet;
  const auto programStep = [&](const PlanStep& step) {
    const Clock::time_point start = Clock::now();
    slider->triggerAction(step.action);
    programSet.Add(MicrosecondsSince(start));
    DeliverPosted();
  };
  const auto floorStep = [&](const PlanStep& step) {
    const Clock::time_point start = Clock::now();
    floor.Step(step);
    floorSet.Add(MicrosecondsSince(start));
    DeliverPosted();
  };

  // One untimed cycle, so that caches and glyphs are warm on both sides; it also notes what
  // each side repaints.
  PaintCount programPaints, floorPaints;
  programPaints.Watch(program);
  floorPaints.Watch(floor.Window());
  for (const PlanStep& step : plan.steps) {
    programStep(step);
    floorStep(step);
  }
  programSet.Clear();
  floorSet.Clear();
  // The floor is a floor only where it shows what the program shows: after the same cycle,
  // its picture and the entries the plan changes, pixel for pixel.
  bool sameShown = ShownPixels(program.findChild<QWidget*>(QStringLiteral("Picture1"))) ==
                   ShownPixels(floor.Window().Picture());
  for (int i = 0; i < EntryNames().size(); ++i) {
    const bool changes = std::any_of(plan.steps.begin(), plan.steps.end(), [i](const PlanStep& s) {
      return std::find(s.changed.begin(), s.changed.end(), i) != s.changed.end();
    });
    if (!changes) continue;
    sameShown = sameShown && ShownPixels(program.findChild<QWidget*>(EntryNames()[i])) ==
                                 ShownPixels(floor.Window().Get(EntryNames()[i]));
  }
  programPaints.Unwatch(program);
  floorPaints.Unwatch(floor.Window());
  std::fprintf(stderr, "  one cycle of %zu events repaints, program: %s\n  floor: %s\n",
               plan.steps.size(), qPrintable(Describe(programPaints)),
               qPrintable(Describe(floorPaints)));
  const QImage::Format pictureFormat = program.Picture().Image().format();
  const QImage::Format storeFormat = BackingStoreFormat(program);
  std::fprintf(stderr, "  picture image format %s, the window's backing store %s\n",
               FormatName(pictureFormat), FormatName(storeFormat));

  Samples programTimes, floorTimes;
  const int events = effort.Count(4000);
  programTimes.Reserve(static_cast<std::size_t>(events));
  floorTimes.Reserve(static_cast<std::size_t>(events));
  bool followed = true;
  for (int k = 0; k < events; ++k) {
    const PlanStep& step = plan.steps[static_cast<std::size_t>(k) % plan.steps.size()];
    // Turn about which goes first, so that neither always finds the caches the other left.
    for (int side = 0; side < 2; ++side) {
      if ((side == 0) == (k % 2 == 0)) {
        if (!effort.Runs(false)) continue;
        const Clock::time_point start = Clock::now();
        programStep(step);
        programTimes.Add(MicrosecondsSince(start));
      } else {
        if (!effort.Runs(true)) continue;
        const Clock::time_point start = Clock::now();
        floorStep(step);
        floorTimes.Add(MicrosecondsSince(start));
      }
    }
    if (effort.Runs(false) && slider->value() != step.position) followed = false;
  }
  followed =
      followed && (!effort.Runs(false) ||
                   EntryTexts(program) == plan.steps[(events - 1) % plan.steps.size()].texts);

  Figure figure;
  figure.name = QStringLiteral("value slider event, end to end, at scale %1")
                    .arg(program.devicePixelRatioF());
  figure.goal = 1.10;
  figure.ratio = programTimes.Median() / floorTimes.Median();
  figure.program = programTimes.Median();
  figure.detail = QStringLiteral("median %1 µs (floor %2), p99 %3 µs (floor %4), %5 events")
                      .arg(programTimes.Median(), 0, 'f', 1)
                      .arg(floorTimes.Median(), 0, 'f', 1)
                      .arg(programTimes.Quantile(0.99), 0, 'f', 1)
                      .arg(floorTimes.Quantile(0.99), 0, 'f', 1)
                      .arg(events);
  figure.detail += QStringLiteral("; before the repaint %1 µs (floor %2)")
                       .arg(programSet.Median(), 0, 'f', 1)
                       .arg(floorSet.Median(), 0, 'f', 1);
  if (!followed) {
    figure.detail += QStringLiteral("; THE PROGRAM DID NOT FOLLOW THE PLAN");
    figure.ratio = qInf();
  }
  if (!sameShown) {
    figure.detail += QStringLiteral("; THE FLOOR SHOWED OTHER PIXELS");
    figure.ratio = qInf();
  }
  return {figure};
}

// Each step of the plan drawn into a copy of the program's picture at the start of the plan:
// the pixels its dirty rectangles hold against those it changed (a before/after comparison of
// the pixels) and against the tiles those lie in. Counts, the same in every run.
std::vector<Figure> CopyFigures(const Effort&) {
  EventPlan plan;
  {
    Form1 recorder([](const QString&) {});
    ShowAndWaitForFirstFrame(&recorder);
    plan = RecordPlan(recorder);
  }
  Form1 program([](const QString&) {});
  ShowAndWaitForFirstFrame(&program);
  MoveToStart(program, plan);
  PixelBuffer buffer = program.Picture().Buffer();
  buffer.TakeDirty();
  const std::size_t size =
      static_cast<std::size_t>(buffer.Width()) * static_cast<std::size_t>(buffer.Height());
  constexpr int t = PixelBuffer::kTileSide;
  const int across = (buffer.Width() + t - 1) / t;
  std::int64_t copied = 0, changed = 0, tiles = 0, rects = 0;
  for (const PlanStep& step : plan.steps) {
    const std::vector<std::uint32_t> before(buffer.Data(), buffer.Data() + size);
    for (const PlanLine& line : step.lines) {
      buffer.Line(static_cast<float>(line.twips.x1()), static_cast<float>(line.twips.y1()),
                  static_cast<float>(line.twips.x2()), static_cast<float>(line.twips.y2()),
                  line.colour);
    }
    const std::uint32_t* after = buffer.Data();
    std::vector<char> touched(static_cast<std::size_t>(across) * static_cast<std::size_t>(across));
    for (std::size_t i = 0; i < size; ++i) {
      if (before[i] == after[i]) continue;
      ++changed;
      const int x = static_cast<int>(i % static_cast<std::size_t>(buffer.Width()));
      const int y = static_cast<int>(i / static_cast<std::size_t>(buffer.Width()));
      touched[static_cast<std::size_t>(y / t * across + x / t)] = 1;
    }
    for (int ty = 0; ty < across; ++ty) {
      for (int tx = 0; tx < across; ++tx) {
        if (!touched[static_cast<std::size_t>(ty * across + tx)]) continue;
        tiles += std::int64_t{std::min(t, buffer.Width() - tx * t)} *
                 std::min(t, buffer.Height() - ty * t);
      }
    }
    for (const PixelRect& r : buffer.TakeDirtyRects()) {
      copied += std::int64_t{r.width} * r.height;
      ++rects;
    }
  }
  const double steps = static_cast<double>(plan.steps.size());
  const double ratio = program.devicePixelRatioF();
  Figure pixels;
  pixels.name = QStringLiteral("pixels a step copies / it changes, at scale %1").arg(ratio);
  pixels.goal = qInf();  // shown beside the tiles' figure: a tile holds many changed pixels
  pixels.once = true;
  pixels.ratio = changed > 0 ? static_cast<double>(copied) / static_cast<double>(changed) : 0;
  pixels.detail = QStringLiteral(
                      "a step of %1 x %2 device pixels copies %3 pixels in %4 rectangles, "
                      "changes %5, whose %6 x %6 tiles hold %7")
                      .arg(buffer.Width())
                      .arg(buffer.Height())
                      .arg(static_cast<double>(copied) / steps, 0, 'f', 0)
                      .arg(static_cast<double>(rects) / steps, 0, 'f', 1)
                      .arg(static_cast<double>(changed) / steps, 0, 'f', 0)
                      .arg(t)
                      .arg(static_cast<double>(tiles) / steps, 0, 'f', 0);
  Figure ofTiles;
  ofTiles.name = QStringLiteral("pixels a step copies / its changed tiles, at scale %1").arg(ratio);
  ofTiles.goal = 2;
  ofTiles.once = true;
  ofTiles.ratio = tiles > 0 ? static_cast<double>(copied) / static_cast<double>(tiles) : 0;
  ofTiles.detail = QStringLiteral("the whole picture %1 pixels").arg(size);
  return {pixels, ofTiles};
}

}  // namespace tarvelo::bench
