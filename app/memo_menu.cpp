/*
 * Builds pieces of a context menu that hand the user's choice back through the callback each was
 * given, so nothing here depends on who uses them.
 */
#include "memo_menu.h"

#include <QAction>
#include <QMenu>

namespace qrapp {
namespace {

constexpr int LabelLength = 40;

} // namespace

QString MenuLabel(const QString& text) {
  const QString firstLine = text.section(QLatin1Char('\n'), 0, 0);
  QString label = firstLine.size() > LabelLength ? firstLine.left(LabelLength) + QStringLiteral("…")
                                                 : firstLine;
  if (firstLine.size() < text.size() && label.size() == firstLine.size())
    label += QStringLiteral(" …");
  // Doubled after the cut, so the limit counts the text's own characters and no pair is split:
  // "A&B" becomes "A&&B".
  return label.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void AddHistoryMenu(QMenu& menu, const QStringList& history,
                    const std::function<void(const QString&)>& use) {
  QMenu* recent = menu.addMenu(QStringLiteral("最近の文字列"));
  recent->setObjectName(QStringLiteral("HistoryMenu"));
  recent->setEnabled(!history.isEmpty());
  for (const QString& text : history) {
    QAction* entry = recent->addAction(MenuLabel(text));
    // Text and callback are copied, as the entry outlives this call.
    QObject::connect(entry, &QAction::triggered, recent, [use, text] { use(text); });
  }
}

void AddLiveMakeEntry(QMenu& menu, bool on, const std::function<void(bool)>& set) {
  QAction* live = menu.addAction(QStringLiteral("入力中に作成"));
  live->setObjectName(QStringLiteral("LiveMakeEntry"));
  live->setCheckable(true);
  live->setChecked(on);
  // Connected after setChecked, so the initial state does not call set.
  QObject::connect(live, &QAction::toggled, &menu, set);
}

} // namespace qrapp
