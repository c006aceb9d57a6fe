/*
 * Drives a window's slider through a fixed cycle and records what each step leaves in the entries
 * and the lines of its scene, so that the same steps can be replayed elsewhere. The window is read
 * only after its posted events are delivered. Texts, fonts and the indices of changed texts all
 * follow one order of names.
 */
#include "bench/event_plan.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPen>
#include <QScrollBar>

#include "bench/measure.h"
#include "view/twips.h"
#include "window/form1.h"
#include "window/look.h"

namespace tarvelo::bench {
namespace {

constexpr int kLow = 103;   // b = 1.2563: beta -0.796 lies inside the view
constexpr int kHigh = 160;  // b = 29.899

// Keeps the lines drawn onto it.
class RecordingSurface : public LineSurface {
 public:
  std::vector<PlanLine> lines;
  void Line(float x1, float y1, float x2, float y2, Colour colour) override {
    lines.push_back({QLineF(x1, y1, x2, y2), colour});
  }
  void Clear() override { lines.clear(); }
};

QScrollBar* Slider(QWidget& window) {
  return window.findChild<QScrollBar*>(kPlanSlider);
}

}  // namespace

const QStringList& EntryNames() {
  static const QStringList names = {QStringLiteral("ABC_TXT(0)"), QStringLiteral("ABC_TXT(1)"),
                                    QStringLiteral("ABC_TXT(2)"), QStringLiteral("D_TXT"),
                                    QStringLiteral("ABG_TXT(0)"), QStringLiteral("ABG_TXT(1)"),
                                    QStringLiteral("ABG_TXT(2)")};
  return names;
}

std::vector<QString> EntryTexts(const QWidget& window) {
  std::vector<QString> texts;
  for (const QString& name : EntryNames())
    texts.push_back(window.findChild<QLineEdit*>(name)->text());
  return texts;
}

std::vector<QFont> EntryFonts(const QWidget& window) {
  std::vector<QFont> fonts;
  for (const QString& name : EntryNames())
    fonts.push_back(window.findChild<QLineEdit*>(name)->font());
  return fonts;
}

void MoveToStart(Form1& window, const EventPlan& plan) {
  Slider(window)->setValue(plan.start);
  DeliverPosted();
}

EventPlan RecordPlan(Form1& window) {
  EventPlan plan;
  plan.start = kLow;
  MoveToStart(window, plan);
  QScrollBar* slider = Slider(window);
  std::vector<QString> before = EntryTexts(window);
  // With 57 values between the ends, k = 0 to 56 steps up from 103 to 160 and k = 57 to 113 back
  // to 103, so the plan can be repeated without a jump.
  for (int k = 0; k < 2 * (kHigh - kLow); ++k) {
    PlanStep step;
    step.action = k < kHigh - kLow ? QAbstractSlider::SliderSingleStepAdd
                                   : QAbstractSlider::SliderSingleStepSub;
    slider->triggerAction(step.action);
    DeliverPosted();
    step.position = slider->value();
    step.texts = EntryTexts(window);
    step.fonts = EntryFonts(window);
    for (std::size_t i = 0; i < step.texts.size(); ++i) {
      // Compared with the step before, not with the start of the plan.
      if (step.texts[i] != before[i]) step.changed.push_back(static_cast<int>(i));
    }
    before = step.texts;
    RecordingSurface scene;
    // Draws the scene again from the state the step left in the window, so it must follow the
    // delivery above.
    DrawScene(scene, Projection::Standard(), window.LastCrossPoints(), window.Scale(),
              window.LineColour());
    step.lines = std::move(scene.lines);
    plan.steps.push_back(std::move(step));
  }
  return plan;
}

void PaintLines(QImage& image, const std::vector<PlanLine>& lines) {
  QPainter painter(&image);
  painter.scale(1.0 / kTwipsPerPixel, 1.0 / kTwipsPerPixel);
  QPen pen;
  // Without this the painter's scale would shrink the pen to one twip.
  pen.setCosmetic(true);
  pen.setWidth(1);
  pen.setCapStyle(Qt::SquareCap);
  for (const PlanLine& line : lines) {
    pen.setColor(ToQColor(line.colour));
    // The painter keeps its own copy of the pen, so a new colour needs the pen set again.
    painter.setPen(pen);
    painter.drawLine(line.twips);
  }
}

}  // namespace tarvelo::bench
