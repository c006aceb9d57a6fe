#pragma once

#include <QPushButton>

class QKeyEvent;

namespace tarvelo {

// A push button that Enter presses as Space does, as on the desktops people use (GNOME, KDE,
// Windows). The access key ("&") works as on any button.
class Button : public QPushButton {
  Q_OBJECT

 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A button whose caption wraps onto more lines when it is wider than the button, as a
// desktop button shows a long caption.
class WrapButton : public Button {
  Q_OBJECT

 public:
  using Button::Button;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace tarvelo
