#pragma once

// The desktop face of the main window: one Qt widget for each control of the form core,
// showing what the core holds and handing on what the user does.
//
// The core is the one store of every text, value, caption and colour. A widget shows a copy:
// after every act of the user (and once at start-up) the face asks the core what changed and
// writes that into the widgets, with its own signals ignored meanwhile (`showing_`). What the
// user changes in a widget (a typed text, a slider's step, a tick) goes to the core at once,
// and the widget then shows what the core made of it.

#include <QElapsedTimer>
#include <QIcon>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

#include "form/form1.h"

class QScrollArea;

namespace tarvelo {

class PictureBox;
namespace toolkit {
class FocusFrames;
}

// Shows the program's message; the window waits until it is closed.
using MessageBox = std::function<void(const QString& message)>;

// The modal message box: the message, one OK button, no icon.
void ShowModalMessage(QWidget* parent, const QString& message);

// The program's icon: the icon theme's, where the desktop's theme (or hicolor) holds it, the
// one built into the program otherwise.
QIcon ProgramIcon();

class Form1 : public QWidget {
  Q_OBJECT

 public:
  // `messageBox` shows the program's message; by default a modal box over the window.
  explicit Form1(MessageBox messageBox = {}, QWidget* parent = nullptr);
  ~Form1() override;

  // The form core the window shows.
  const form::Form1& Core() const { return core_; }

  // The state, for those who watch the window (tests, accessibility, automation).
  bool Direction() const { return core_.Direction(); }  // true: coefficients to cross points
  bool Locked() const { return core_.Locked(); }
  double Scale() const { return core_.Scale(); }
  Colour LineColour() const { return core_.LineColour(); }
  std::int16_t DrawingAreaSide() const { return core_.DrawingAreaSide(); }
  CrossPoints LastCrossPoints() const { return core_.LastCrossPoints(); }
  std::uint64_t LinesDrawn() const { return core_.LinesDrawn(); }
  const PictureBox& Picture() const { return *picture_; }

  // The window's outer size in twips, frame included, as the Load handler set it.
  QSize OuterSizeTwips() const;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildWidgets();
  void ConnectActs();
  void SetTabOrder();
  // Runs after every act handed to the core: shows what changed, the message if the core
  // asks for one, and closes the window once the core is unloaded.
  void AfterAct();
  void ShowChanges();
  void Show(form::Id id, unsigned changed);
  void ShowMessage();
  // Draws the picture anew at the window's pixel density where that changed.
  void FollowPixelRatio();
  void KeepShownParts();
  void FitClientToOuterSize();
  void FitToChangedFrame();  // fits the client area again if the frame changed
  void FollowSize();         // scrolls the form where the client area is smaller than it
  int ScrollBarExtent() const;
  void ScrollForm(bool scroll);
  void BringIntoView(QWidget* control);

  // The picture's pixels in the order of the window's backing store, so showing them is a
  // plain copy.
  form::Form1 core_{1.0, {}, PixelOrder::kBgrx};
  std::array<QWidget*, form::kControlCount> widgets_{};
  PictureBox* picture_ = nullptr;
  toolkit::FocusFrames* focusFrames_ = nullptr;  // over every control
  // Only where the window does not fit the screen: the controls on `content_`, scrolled.
  QScrollArea* scroller_ = nullptr;
  QWidget* content_ = nullptr;
  MessageBox messageBox_;
  bool showing_ = false;     // the face is writing into its widgets: their signals are its own
  QSize frameApplied_;       // frame size (outer minus client) the client size was fitted to
  QSize client_;             // the client area the outer size gives: the form's own size
  QSize sizeSet_;            // the client size the window set itself, last
  bool sizeGiven_ = false;   // others gave the window its size: it keeps that size
  QElapsedTimer formWheel_;  // since the wheel last reached the scrolling form
};

}  // namespace tarvelo
