/*
 * Asks for a count and a place, rolls that many encounters on the caller's session and sends the
 * result to a printer or a PDF. PrepareSheetFromDialog runs the whole path: the dialog, Request()
 * for the values, PrepareSheet for the rolls, SheetDocument for the text, then the output that
 * Chosen() names. The dialog itself rolls nothing, and its two output buttons close it only
 * through Finish, once the count has passed.
 */
#include "app/sheet_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/radio_group.h"

namespace quendrel {

SheetDialog::SheetDialog(const SheetItems& items, const Selections& selected, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Prepare a sheet"));
  Count = new QLineEdit(QString::number(20), this);
  Count->setAccessibleName(QStringLiteral("Encounters"));
  const auto choice = [this](const QStringList& names, int index) {
    auto* box = new QComboBox(this);
    box->addItems(names);
    box->setCurrentIndex(index);
    return box;
  };
  Setting = choice(items.settings, selected.Setting);
  Street = choice(items.streets, selected.Street);
  Light = choice(items.lights, selected.Light);
  // The Town has one table for both streets.
  const auto townStreets = [this] { Street->setEnabled(Setting->currentIndex() != 0); };
  connect(Setting, &QComboBox::currentIndexChanged, this, townStreets);
  // Run once by hand: the indexes were set before the connection was made, so no signal has
  // matched Street to the Setting it opens on. A disabled Street keeps its index, which Request()
  // still reads.
  townStreets();

  Problem = new QLabel(this);
  Problem->setWordWrap(true);
  Problem->hide();

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Encounters (1 to %1):").arg(kMaxSheetEncounters), Count);
  form->addRow(QStringLiteral("&Setting:"), Setting);
  form->addRow(QStringLiteral("S&treet:"), Street);
  form->addRow(QStringLiteral("&Light:"), Light);

  auto* buttons = new QDialogButtonBox(this);
  PrintButton = buttons->addButton(QStringLiteral("&Print\u2026"), QDialogButtonBox::AcceptRole);
  SaveButton =
      buttons->addButton(QStringLiteral("Save as P&DF\u2026"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QDialogButtonBox::Cancel);
  PrintButton->setDefault(true);
  // The box's accepted signal is left unconnected: a click goes through Finish, so that a count of
  // 0 or 150 keeps the dialog open.
  connect(PrintButton, &QPushButton::clicked, this, [this] { Finish(Then::kPrint); });
  connect(SaveButton, &QPushButton::clicked, this, [this] { Finish(Then::kSavePdf); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(Problem);
  layout->addWidget(buttons);
}

SheetRequest SheetDialog::Request() const {
  // Text that is no number gives 0 here, so the count is sure to be in range only after Finish has
  // accepted it.
  return {Count->text().trimmed().toInt(),
          {Setting->currentIndex(), Street->currentIndex(), Light->currentIndex()}};
}

void SheetDialog::Finish(Then then) {
  const QString problem = SheetCountProblem(Count->text());
  if (!problem.isEmpty()) {
    Problem->setText(problem);
    Problem->show();
    Count->setFocus();
    Count->selectAll();
    return;
  }
  then_ = then;
  accept();
}

SheetItems ItemsOf(const TRadioGroup& settings, const TRadioGroup& streets,
                   const TRadioGroup& lights) {
  const auto names = [](const TRadioGroup& group) {
    QStringList names;
    // Items keep the group's order, so an index means the same in both; the shortcut mark goes,
    // and "&Day" is listed as "Day".
    for (int i = 0; i < group.Count(); ++i) names << group.Item(i)->text().remove(QLatin1Char('&'));
    return names;
  };
  return {names(settings), names(streets), names(lights)};
}

QString PrepareSheetFromDialog(const SheetContext& context, QWidget* parent) {
  SheetDialog dialog(context.items, context.selected, parent);
  if (dialog.exec() != QDialog::Accepted || context.session == nullptr) return {};
  const SheetRequest request = dialog.Request();
  // Calling an empty std::function would throw, so without placeOf the place is left blank.
  const QString place = context.placeOf ? context.placeOf(request.selections) : QString();
  Sheet sheet;
  try {
    sheet = PrepareSheet(*context.session, request, place, context.pageAddress, context.rolled);
  } catch (const std::invalid_argument& refused) {
    return QString::fromUtf8(refused.what());
  }
  const std::unique_ptr<QTextDocument> document = SheetDocument(sheet);
  // The rolls are already made by now: cancelling the print or the save does not take them back
  // from the session.
  return dialog.Chosen() == SheetDialog::Then::kPrint ? PrintSheet(*document, parent)
                                                      : SaveSheetPdf(*document, parent);
}

}  // namespace quendrel
