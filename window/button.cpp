/*
 * Enter is turned into a click before the base class sees it, and the wrapping button, which
 * inherits that, draws the style's button without text and then the caption itself.
 */
#include "window/button.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace tarvelo {

void Button::keyPressEvent(QKeyEvent* event) {
  // Enter on the keypad arrives with KeypadModifier set, so that bit is dropped first; Enter with
  // Ctrl, Alt or Shift still goes to QPushButton.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      modifiers == Qt::NoModifier) {
    event->accept();
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

void WrapButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QString caption = option.text;
  // The style would draw the caption unwrapped, so it is taken out here and drawn last, over the
  // finished button.
  option.text.clear();
  painter.drawControl(QStyle::CE_PushButton, option);

  QStyleOptionButton contents = option;
  contents.rect = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
  int flags = Qt::AlignCenter | Qt::TextWordWrap;
  flags |= style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this) ? Qt::TextShowMnemonic
                                                                           : Qt::TextHideMnemonic;
  painter.drawItemText(contents.rect, flags, palette(), isEnabled(), caption, QPalette::ButtonText);
}

}  // namespace tarvelo
