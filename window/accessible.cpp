#include "window/accessible.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QScrollBar>
#include <QString>
#include <QVariant>

#include "window/control_table.h"
#include "window/toolkit.h"

namespace tarvelo {
namespace {

// A slider: its position, range and step as the toolkit's scroll bar gives them, its value
// as text what the position stands for. A screen reader that sets the value moves the slider
// as a key press does, through its change.
class SliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit SliderAccessible(QScrollBar* bar) : QAccessibleWidget(bar, QAccessible::Slider) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return toolkit::ValueText(widget());
    return QAccessibleWidget::text(t);
  }

  QVariant currentValue() const override { return Bar()->value(); }
  void setCurrentValue(const QVariant& value) override { Bar()->setValue(value.toInt()); }
  QVariant maximumValue() const override { return Bar()->maximum(); }
  QVariant minimumValue() const override { return Bar()->minimum(); }
  QVariant minimumStepSize() const override { return Bar()->singleStep(); }

 private:
  QScrollBar* Bar() const { return static_cast<QScrollBar*>(widget()); }
};

QAccessibleInterface* Roles(const QString& key, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  if (key == QLatin1String("tarvelo::Form1") && widget->isWindow()) {
    return new QAccessibleWidget(widget, QAccessible::Window);
  }
  if (key == QLatin1String("tarvelo::PictureBox")) {
    return new QAccessibleWidget(widget, QAccessible::Graphic);
  }
  if (key == QLatin1String("QScrollBar") && toolkit::IsSlider(object)) {
    return new SliderAccessible(static_cast<QScrollBar*>(widget));
  }
  return nullptr;
}

}  // namespace

void InstallAccessibleRoles() {
  static const bool installed = [] {
    QAccessible::installFactory(Roles);
    return true;
  }();
  static_cast<void>(installed);
}

}  // namespace tarvelo
