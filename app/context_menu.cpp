#include "app/context_menu.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

namespace quendrel {
namespace {

void Copy(const QString& text) { QGuiApplication::clipboard()->setText(text); }

}  // namespace

void AddOutputEntries(QMenu& menu, const OutputMenuContext& context) {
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

  QMenu* keys = menu.addMenu(QStringLiteral("Keys"));
  for (const KeyEntry& key : context.keys) {
    // After a tab, the menu sets the key in its column of shortcuts.
    keys->addAction(key.what + QLatin1Char('\t') + key.key, key.action);
  }
}

}  // namespace quendrel
