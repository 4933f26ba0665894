#include "app/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quendrel {

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, int selected,
                         QWidget* parent)
    : QGroupBox(caption, parent), items_(new QButtonGroup(this)) {
  // The items share the frame's height evenly, each centred in its own slot.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(6, 0, 2, 1);
  column->setSpacing(0);
  for (int i = 0; i < items.size(); ++i) {
    auto* item = new QRadioButton(items[i], this);
    item->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    items_->addButton(item, i);
    column->addWidget(item);
  }
  // Tab enters a group at its selected item only; the arrow keys move on from there.
  connect(items_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    for (QAbstractButton* item : items_->buttons())
      item->setFocusPolicy(item->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    if (checked) emit ItemIndexChanged(id);
  });
  SetItemIndex(selected);
}

int TRadioGroup::ItemIndex() const { return items_->checkedId(); }

void TRadioGroup::SetItemIndex(int index) {
  if (QAbstractButton* item = items_->button(index)) item->setChecked(true);
}

int TRadioGroup::Count() const { return static_cast<int>(items_->buttons().size()); }

QRadioButton* TRadioGroup::Item(int index) const {
  return qobject_cast<QRadioButton*>(items_->button(index));
}

}  // namespace quendrel
