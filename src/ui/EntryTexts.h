#pragma once

#include <QString>

namespace tesvane::ui {

// The texts of the two ways an entry box stops the user (see EntryMessages).
inline const QString refusedInputText = QStringLiteral("对不起，输入非法！只能输入数字！");
inline const QString requiredText = QStringLiteral("请填写必填项！");

} // namespace tesvane::ui
