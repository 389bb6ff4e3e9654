#pragma once

#include <QFont>
#include <QString>

namespace tesvane::ui {

// The installed CJK family every requested face falls back to, so no text
// ever shows empty boxes.
inline const QString fallbackFamily = QStringLiteral("WenQuanYi Micro Hei");

// A font of the given family and pixel height that falls back to the CJK
// family when the family is not installed.
QFont font(const QString &family, int pixelSize, bool bold = false);

// The family itself when it is installed, else the CJK fallback family.
// It asks fontconfig, which is slow: resolve a family once per window or
// report template, never for every painted text.
QString installedFamilyOr(const QString &family);

// "微软雅黑" at 15 pixels, the face of almost every box and label.
QFont yaheiFont(int pixelSize = 15);

// Maps the Windows families the windows ask for onto the installed CJK
// family; called once at start-up.
void installFontSubstitutions();

} // namespace tesvane::ui
