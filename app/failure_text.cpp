/*
 * Turns a caught exception into a message of two lines, the headline and then a reason.
 * FailureText decides where the reason comes from, and SystemReason maps errno values to fixed
 * sentences, with a numbered fallback for values outside its cases.
 */
#include "failure_text.h"

#include <cerrno>
#include <system_error>

namespace qrapp {

QString SystemReason(int error) {
  switch (error) {
  case ENOENT:
    return QStringLiteral("指定されたフォルダまたはファイルがありません。");
  case EACCES:
  case EPERM:
    return QStringLiteral("アクセスが拒否されました。書き込みの許可がありません。");
  case EROFS:
    return QStringLiteral("読み取り専用の場所には書き込めません。");
  case ENOSPC:
  case EDQUOT:
    return QStringLiteral("ディスクに空きがありません。");
  case EISDIR:
    return QStringLiteral("同じ名前のフォルダがあります。");
  case ENOTDIR:
    return QStringLiteral("パスの途中にフォルダでないものがあります。");
  case ENAMETOOLONG:
    return QStringLiteral("ファイル名が長すぎます。");
  case ELOOP:
    return QStringLiteral("シンボリックリンクが多すぎるか、循環しています。");
  case EIO:
    return QStringLiteral("入出力エラーが発生しました。");
  default:
    return QStringLiteral("システムエラー (エラー番号 %1) が発生しました。").arg(error);
  }
}

QString FailureText(const QString& headline, const std::exception& failure,
                    const QString& otherwise) {
  const auto* system = dynamic_cast<const std::system_error*>(&failure);
  // A std::system_error of another category carries codes that need not be errno values, so it
  // gets the otherwise sentence, as does an exception of another type.
  const bool hasErrno = system != nullptr && system->code().category() == std::generic_category();
  return headline + QLatin1Char('\n') +
         (hasErrno ? SystemReason(system->code().value()) : otherwise);
}

} // namespace qrapp
