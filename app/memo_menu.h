// Pieces of the memo's context menu that the window adds after the memo's
// own text commands.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QMenu;

namespace qrapp {

// A menu entry's label for a text: its first line, shortened to about 40
// characters, with "&" kept as a character rather than a shortcut mark.
QString MenuLabel(const QString& text);

// The submenu 「最近の文字列」: one entry per text, newest first, each handing
// its whole text to use; greyed when there is none.
void AddHistoryMenu(QMenu& menu, const QStringList& history,
                    const std::function<void(const QString&)>& use);

// The checkable entry 「入力中に作成」: whether a symbol is made after a pause
// in typing.
void AddLiveMakeEntry(QMenu& menu, bool on, const std::function<void(bool)>& set);

} // namespace qrapp
