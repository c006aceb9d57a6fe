#pragma once

// A run of value slider events that the program and its baseline both follow: the second
// coefficient slider stepping by one up and down a stretch of its range where every
// triangle is drawn whole and no product is zero, and what each step shows afterwards.

#include <QAbstractSlider>
#include <QFont>
#include <QLineF>
#include <QString>
#include <QStringList>
#include <vector>

#include "view/scene.h"

class QImage;
class QScrollBar;

namespace tarvelo {
class Form1;
}

namespace tarvelo::bench {

// The entry boxes whose texts a value slider event may change.
const QStringList& EntryNames();

// The slider the plan moves.
inline const QString kPlanSlider = QStringLiteral("ABC_HSB(1)");

struct PlanLine {
  QLineF twips;
  Colour colour;
};

struct PlanStep {
  QAbstractSlider::SliderAction action;
  int position;                 // the slider's value after the step
  std::vector<int> changed;     // indices into EntryNames() of the texts the step changes
  std::vector<QString> texts;   // every entry's text after the step, as EntryNames()
  std::vector<QFont> fonts;     // and its font, which the program fits to the text
  std::vector<PlanLine> lines;  // the scene the step draws, in drawing order
};

struct EventPlan {
  int start = 0;  // the slider's value before the first step
  std::vector<PlanStep> steps;
};

// Records the plan from a window of the program: moves its slider to the start, then one
// full cycle up and down, noting what each step left in the entries and what it drew.
EventPlan RecordPlan(Form1& window);

// Puts a program window at the start of the plan.
void MoveToStart(Form1& window, const EventPlan& plan);

// Draws the lines of a step into an image the way plain Qt does: one QPainter, a cosmetic pen
// one pixel wide, twips scaled to pixels (the lines figure's baseline).
void PaintLines(QImage& image, const std::vector<PlanLine>& lines);

// The entry texts of a window, as EntryNames().
std::vector<QString> EntryTexts(const QWidget& window);

// The entries' fonts, as EntryNames().
std::vector<QFont> EntryFonts(const QWidget& window);

}  // namespace tarvelo::bench
