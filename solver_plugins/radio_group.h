#pragma once
// A titled group of radio buttons whose selection is an item index, the
// way the plug-ins' windows offer a choice of a few fixed items.
#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>
#include <functional>

namespace solver_plugins {

class RadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  RadioGroup(const QString& title, const QStringList& items, QWidget* parent = nullptr);
  /// Selected item, -1 when none.
  int itemIndex() const;
  /// Selects an item; an index outside the items clears the selection.
  /// Does not call the change handler.
  void setItemIndex(int index);
  /// Called with the new index whenever the user picks an item.
  std::function<void(int)> onChanged;

 private:
  QButtonGroup* buttons_;
};

}  // namespace solver_plugins
