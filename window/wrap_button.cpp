/*
 * Paints a button in two passes: the style draws it without a caption, then the caption is drawn
 * word-wrapped inside the style's contents rectangle.
 */
#include "window/wrap_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace tarvelo {

void WrapButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QString caption = option.text;
  // Left in, the caption would also be drawn by the style, beneath the wrapped one.
  option.text.clear();
  painter.drawControl(QStyle::CE_PushButton, option);

  QStyleOptionButton contents = option;
  contents.rect = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
  int flags = Qt::AlignCenter | Qt::TextWordWrap;
  // Either flag takes the "&" out of the drawn caption; the style decides whether the underline
  // shows.
  flags |= style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this) ? Qt::TextShowMnemonic
                                                                           : Qt::TextHideMnemonic;
  painter.drawItemText(contents.rect, flags, palette(), isEnabled(), caption, QPalette::ButtonText);
}

}  // namespace tarvelo
