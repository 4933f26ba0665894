// The window's radio groups: Setting, Street and Light.
#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace quendrel {

// A captioned frame of mutually exclusive items. Once an item is selected the user can
// move the selection but never clear it.
class TRadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  TRadioGroup(const QString& caption, const QStringList& items, int selected, QWidget* parent);

  int ItemIndex() const;  // the selected item, -1 before one is
  void SetItemIndex(int index);
  int Count() const;
  QRadioButton* Item(int index) const;

 signals:
  // Another item was selected, by the user or by SetItemIndex.
  void ItemIndexChanged(int index);

 private:
  QButtonGroup* items_;
};

}  // namespace quendrel
