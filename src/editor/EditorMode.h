#pragma once

#include <QString>

namespace tesvane::editor {

// The four ways the order editor is used; the window caption shows it.
enum class EditorMode { NewLog, NewSawn, ReviewLog, ReviewSawn };

inline const QString newLogCaption = QStringLiteral("新建原木订单");
inline const QString newSawnCaption = QStringLiteral("新建锯材订单");
inline const QString reviewLogCaption = QStringLiteral("查阅修改原木订单");
inline const QString reviewSawnCaption = QStringLiteral("查阅修改锯材订单");

QString modeCaption(EditorMode mode);

inline bool isNewMode(EditorMode mode)
{
    return mode == EditorMode::NewLog || mode == EditorMode::NewSawn;
}

inline bool isLogMode(EditorMode mode)
{
    return mode == EditorMode::NewLog || mode == EditorMode::ReviewLog;
}

} // namespace tesvane::editor
