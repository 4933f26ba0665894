#include "app/context_menu.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMenu>
#include <QStringList>
#include <exception>
#include <string>

#include "record/draw_names.h"

namespace quendrel {
namespace {

void Copy(const QString& text) { QGuiApplication::clipboard()->setText(text); }

// A face for a die too large for a menu, asked beside the window without stopping it.
void AskFace(QWidget* window, const DrawEntry& draw, std::function<void(int)> chosen) {
  auto* dialog = new QInputDialog(window);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(QStringLiteral("Choose a face"));
  dialog->setInputMode(QInputDialog::IntInput);
  dialog->setLabelText(
      QStringLiteral("%1\nThe face it shows, 1 to %2:").arg(DrawLabel(draw)).arg(draw.sides));
  dialog->setIntRange(1, draw.sides);
  dialog->setIntValue(draw.face);
  dialog->setAccessibleName(QStringLiteral("Choose a face of %1").arg(DrawLabel(draw)));
  QObject::connect(dialog, &QInputDialog::intValueSelected, dialog, std::move(chosen));
  dialog->open();
}

// The faces of a draw by number alone, the one it shows ticked.
void AddFaceNumbers(QMenu& faces, std::size_t k, const DrawEntry& draw,
                    const OutputMenuContext& context) {
  for (int face = 1; face <= draw.sides; ++face) {
    QAction* entry = faces.addAction(QString::number(face),
                                     [k, face, shape = context.choose] { shape(k, face); });
    // The face it shows already: ticked, and nothing to choose.
    entry->setCheckable(face == draw.face);
    entry->setChecked(face == draw.face);
    entry->setEnabled(face != draw.face);
  }
}

// The faces of a draw with what each gives, so that the game master picks what the
// encounter then reads rather than a number: faces that read alike are one entry, which
// sets the first of them; those that change nothing one entry, with nothing to choose.
void AddFaces(QMenu& faces, std::size_t k, const DrawEntry& draw,
              const OutputMenuContext& context) {
  std::vector<FaceOutcome> outcomes;
  try {
    if (context.faces) outcomes = context.faces(k);
  } catch (const std::exception&) {
    outcomes.clear();  // a line changed by hand: Choose itself says what is wrong
  }
  if (outcomes.empty()) return AddFaceNumbers(faces, k, draw, context);
  for (const FaceOutcome& outcome : outcomes) {
    const int face = outcome.faces.front();
    QAction* entry =
        faces.addAction(FaceLabel(outcome), [k, face, shape = context.choose] { shape(k, face); });
    entry->setEnabled(!outcome.changesNothing);
  }
}

// Roll again, and Choose: an entry for each draw, named by what it decides.
void AddShapingEntries(QMenu& menu, const OutputMenuContext& context) {
  QMenu* again = menu.addMenu(QStringLiteral("Roll again"));
  QMenu* choose = menu.addMenu(QStringLiteral("Choose…"));
  again->setEnabled(!context.draws.empty());
  choose->setEnabled(!context.draws.empty());
  // A name that comes more than once is numbered, as the page numbers it.
  std::vector<std::string> what;
  for (const DrawEntry& draw : context.draws) what.push_back(draw.what.toStdString());
  const std::vector<std::string> names = NumberedDrawNames(what);
  for (std::size_t k = 1; k <= context.draws.size(); ++k) {
    DrawEntry draw = context.draws[k - 1];
    draw.what = QString::fromStdString(names[k - 1]);
    const QString label = DrawLabel(draw);
    again->addAction(label, [k, shape = context.again] { shape(k); });
    if (draw.sides > kFacesInAMenu) {
      choose->addAction(label + QStringLiteral("…"),
                        [k, draw, window = context.window, shape = context.choose] {
                          AskFace(window, draw, [k, shape](int face) { shape(k, face); });
                        });
      continue;
    }
    AddFaces(*choose->addMenu(label), k, draw, context);
  }
}

}  // namespace

QString FaceLabel(const FaceOutcome& outcome) {
  QStringList faces;
  for (const int face : outcome.faces) faces << QString::number(face);
  QString gives;
  if (outcome.changesNothing) {
    gives = QStringLiteral("nothing changes");
  } else if (outcome.changed.empty()) {
    gives = QStringLiteral("the encounter ends sooner");  // only lines fewer
  } else {
    QStringList lines;
    for (const FaceOutcome::Line& line : outcome.changed)
      lines << QString::fromStdString(line.text).simplified();
    gives = lines.join(QStringLiteral(" / "));
  }
  QString label = faces.join(QStringLiteral(", ")) + QStringLiteral(": ") + gives;
  if (label.size() > kFaceLabelChars) label = label.left(kFaceLabelChars - 1) + QChar(0x2026);
  // An ampersand in a line would be read as a menu accelerator.
  return label.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString DrawLabel(const DrawEntry& draw) {
  return QStringLiteral("%1: d%2 = %3").arg(draw.what).arg(draw.sides).arg(draw.face);
}

void AddOutputEntries(QMenu& menu, const OutputMenuContext& context) {
  menu.addSeparator();
  AddShapingEntries(menu, context);
  menu.addSeparator();
  const bool shown = !context.text.isEmpty();
  QAction* text = menu.addAction(QStringLiteral("Copy the encounter as text"),
                                 [text = context.text] { Copy(text); });
  text->setEnabled(shown);
  QAction* markdown = menu.addAction(QStringLiteral("Copy the encounter as Markdown"),
                                     [markdown = context.markdown] { Copy(markdown); });
  markdown->setEnabled(shown);

  // The seed is what replays the evening: here for a game master who started the window
  // from the desktop's menu and never saw the terminal it is told on.
  if (context.seed.has_value()) {
    const QString seed = QString::number(*context.seed);
    menu.addAction(QStringLiteral("Session seed %1: copy").arg(seed), [seed] { Copy(seed); });
  } else {
    menu.addAction(QStringLiteral("No session seed: the dice are the caller's"))->setEnabled(false);
  }

  menu.addAction(QStringLiteral("What walks here…"), context.whatWalksHere);
  menu.addSeparator();
  for (QAction* paper : context.paper) menu.addAction(paper);
  if (!context.houseTables.empty()) {
    QMenu* house = menu.addMenu(QStringLiteral("House tables…"));
    for (QAction* entry : context.houseTables) house->addAction(entry);
  }

  for (QAction* evening : context.evenings) {
    if (evening->isVisible()) menu.addAction(evening);
  }

  QMenu* keys = menu.addMenu(QStringLiteral("Keys"));
  // The actions themselves: the menu sets each one's key in its column of shortcuts.
  for (QAction* key : context.keys) keys->addAction(key);
}

}  // namespace quendrel
