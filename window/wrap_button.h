#pragma once

#include <QPushButton>

namespace tarvelo {

// A push button whose caption wraps onto more lines when it is wider than the button, as a
// desktop button shows a long caption. The access key ("&") works as on any button.
class WrapButton : public QPushButton {
  Q_OBJECT

 public:
  using QPushButton::QPushButton;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace tarvelo
