#include "app/what_walks_here.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/location_tables.h"
#include "record/names.h"
#include "session/odds.h"

namespace quendrel {
namespace {

// The share of a row, 1 to 100, kept beside its text for the bar.
constexpr int kShareRole = Qt::UserRole;

// The kind as its encounters' headings name it, which is what the game master reads in
// the output area ("Town Watch" rather than the operation's "Town").
QString HeadingOf(Kind kind) {
  // The enum's value is the index, so kKindNames has to keep the order of Kind. A kind whose
  // second name is null goes by its first.
  const KindNames& names = kKindNames[static_cast<std::size_t>(kind)];
  return QString::fromUtf8(names.names[1] != nullptr ? names.names[1] : names.names[0]);
}

// A row's name: a built-in kind's heading, or a house table's own name.
QString NameOf(const OddsRow& row) {
  if (row.house) return QString::fromUtf8(row.kind.data(), static_cast<qsizetype>(row.kind.size()));
  return HeadingOf(row.builtIn);
}

QString RollsOf(const OddsRow& range) {
  return range.from == range.to ? QString::number(range.from)
                                : QStringLiteral("%1-%2").arg(range.from).arg(range.to);
}

// The largest share of the table's rows, to which every bar is scaled.
int LargestShare(const QAbstractItemModel* model, int column) {
  int largest = 0;
  for (int row = 0; row < model->rowCount(); ++row)
    largest = std::max(largest, model->index(row, column).data(kShareRole).toInt());
  return largest;
}

// The filled part of a bar `width` wide: its share of the largest.
int BarWidth(int width, int share, int largest) {
  return largest <= 0 ? 0 : width * std::clamp(share, 0, largest) / largest;
}

// The share as a bar scaled to the largest share of the place (as the page draws it),
// then its percent.
class ShareBar final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString percent = item.text;
    item.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    const int pad = item.fontMetrics.horizontalAdvance(QLatin1Char(' '));
    const int textWidth = item.fontMetrics.horizontalAdvance(QStringLiteral("100%"));
    const QRect area = option.rect.adjusted(pad, pad / 2, -pad, -pad / 2);
    const QRect bar(area.left(), area.top(), std::max(0, area.width() - textWidth - pad),
                    area.height());
    const int share = index.data(kShareRole).toInt();
    const int largest = std::max(1, LargestShare(index.model(), index.column()));
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const QPalette& palette = option.palette;
    painter->save();
    // On a selected row too the filled part is the share and the rest is blank, as on
    // every other row, so that 46 % never reads as 54 %.
    if (selected) painter->fillRect(bar, palette.color(QPalette::Base));
    painter->setPen(selected ? palette.color(QPalette::HighlightedText)
                             : palette.color(QPalette::Text));
    painter->drawRect(bar.adjusted(0, 0, -1, -1));
    painter->fillRect(
        QRect(bar.left(), bar.top(), BarWidth(bar.width(), share, largest), bar.height()),
        palette.color(QPalette::Highlight));
    painter->setFont(item.font);
    painter->drawText(QRect(bar.right() + pad, area.top(), textWidth, area.height()),
                      Qt::AlignRight | Qt::AlignVCenter, percent);
    painter->restore();
  }

  // The height stays the base class's; the width is measured in letters, so bars widen with the
  // zoom.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Room for a bar a reader can compare at a glance: a share of 1 is still seen.
    size.setWidth(option.fontMetrics.horizontalAdvance(QLatin1Char('m')) * 16);
    return size;
  }
};

}  // namespace

WhatWalksHere::WhatWalksHere(QWidget* parent)
    : QDialog(parent),
      place_(new QLabel(this)),
      rows_(new QTableWidget(0, 3, this)),
      mark_(new QLabel(this)) {
  setObjectName(QStringLiteral("WhatWalksHere"));
  setWindowTitle(QStringLiteral("What walks here"));
  setModal(false);
  setAccessibleName(QStringLiteral("What walks here"));

  place_->setObjectName(QStringLiteral("Place"));
  place_->setWordWrap(true);
  place_->setBuddy(rows_);

  rows_->setObjectName(QStringLiteral("Kinds"));
  rows_->setHorizontalHeaderLabels(
      {QStringLiteral("Kind"), QStringLiteral("Rolls"), QStringLiteral("Share")});
  rows_->verticalHeader()->hide();
  rows_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  rows_->setSelectionBehavior(QAbstractItemView::SelectRows);
  rows_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Tab leaves the table for the next widget instead of stepping through its cells.
  rows_->setTabKeyNavigation(false);
  rows_->setShowGrid(false);
  rows_->setWordWrap(false);
  // A view does not own its delegate, so the table is made its parent to delete it.
  rows_->setItemDelegateForColumn(kShareColumn, new ShareBar(rows_));
  rows_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // The last column, the bars, takes the width left over.
  rows_->horizontalHeader()->setStretchLastSection(true);
  rows_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Makes the table's size hint follow its contents, which FitToRows counts on.
  rows_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  rows_->setAccessibleDescription(
      QStringLiteral("Each kind of encounter the table of this place reaches, the rolls of "
                     "the d100 that reach it and its share of them. The kind of the "
                     "encounter shown is marked as shown."));

  mark_->setObjectName(QStringLiteral("Mark"));
  mark_->setWordWrap(true);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // Close has the reject role, so it arrives as rejected.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* column = new QVBoxLayout(this);
  column->addWidget(place_);
  column->addWidget(rows_, 1);
  column->addWidget(mark_);
  column->addWidget(buttons);
}

void WhatWalksHere::Follow(const Selections& selected, const QString& place,
                           const std::optional<Shown>& shown) {
  const LocationTable* table = ChooseTable(selected);
  rows_->clearContents();
  if (table == nullptr) {
    rows_->setRowCount(0);
    place_->setText(place);
    mark_->clear();
    return;
  }
  const QString tableName =
      QString::fromUtf8(table->name.data(), static_cast<qsizetype>(table->name.size()));
  place_->setText(
      QStringLiteral("%1 (table %2): what the d100 of a roll reaches.").arg(place, tableName));
  rows_->setAccessibleName(QStringLiteral("What walks in %1").arg(place));

  // The mark belongs to this table only where the encounter shown was read on it.
  const bool markHere = shown.has_value() && ChooseTable(shown->selections) == table;
  const std::vector<OddsRow> odds = OddsRows(*table, tables_);
  rows_->setRowCount(static_cast<int>(odds.size()));
  int markedRow = -1;
  QString markedName;
  for (int row = 0; row < rows_->rowCount(); ++row) {
    const OddsRow& range = odds[static_cast<std::size_t>(row)];
    // The row its d100 reached, where known; else the row of its kind.
    const bool marked =
        markHere && markedRow < 0 &&
        (shown->roll.has_value() ? range.from <= *shown->roll && *shown->roll <= range.to
                                 : !range.house && shown->kind == range.builtIn);
    auto* kind =
        new QTableWidgetItem(marked ? NameOf(range) + QStringLiteral(" (shown)") : NameOf(range));
    auto* rolls = new QTableWidgetItem(RollsOf(range));
    const int percent = range.to - range.from + 1;
    auto* share = new QTableWidgetItem(QStringLiteral("%1%").arg(percent));
    share->setData(kShareRole, percent);
    rolls->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QTableWidgetItem* item : {kind, rolls, share}) {
      QFont font = rows_->font();
      font.setBold(marked);
      item->setFont(font);
    }
    rows_->setItem(row, kKindColumn, kind);
    rows_->setItem(row, kRollsColumn, rolls);
    rows_->setItem(row, kShareColumn, share);
    if (marked) {
      markedRow = row;
      markedName = NameOf(range);
    }
  }
  // The keyboard starts on the kind shown, or on the first.
  rows_->setCurrentCell(markedRow >= 0 ? markedRow : 0, kKindColumn);

  if (!shown.has_value()) {
    mark_->setText(QStringLiteral("No encounter is shown."));
  } else if (markHere && markedRow >= 0) {
    const QString roll =
        shown->roll.has_value() ? QStringLiteral(", a roll of %1,").arg(*shown->roll) : QString();
    mark_->setText(
        QStringLiteral("The encounter shown%1 is %2: marked as shown.").arg(roll, markedName));
  } else {
    mark_->setText(
        QStringLiteral("The encounter shown was rolled for %1, another table.").arg(shown->place));
  }
  FitToRows();
}

// Expects a size above zero, as Qt accepts no other. Rows filled later start from the table's
// font, which inherits this one.
void WhatWalksHere::SetPoints(int points) {
  QFont font = this->font();
  font.setPointSize(points);
  setFont(font);
  // The rows' own fonts were set apart from the dialog's, for the mark.
  for (int row = 0; row < rows_->rowCount(); ++row) {
    for (int column = 0; column < rows_->columnCount(); ++column) {
      QTableWidgetItem* item = rows_->item(row, column);
      if (item == nullptr) continue;
      QFont itemFont = font;
      // Bold is the mark itself, so it is carried over from the old font.
      itemFont.setBold(item->font().bold());
      item->setFont(itemFont);
    }
  }
  FitToRows();
}

// The order matters: the columns take their new widths, the layout is told its old hint is stale,
// and only then is the dialog's hint read.
void WhatWalksHere::FitToRows() {
  rows_->resizeColumnsToContents();
  rows_->updateGeometry();
  // Qt's adjustSize() keeps a window within two thirds of the screen, which cuts the bars
  // of a large zoom on a small screen; the whole screen is the bound here.
  QSize size = sizeHint();
  if (const QScreen* shown = screen()) size = size.boundedTo(shown->availableGeometry().size());
  resize(size);
}

}  // namespace quendrel
