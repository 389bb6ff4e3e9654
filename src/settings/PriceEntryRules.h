#pragma once

#include "PriceTable.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tesvane::settings {

// The grey texts the price edits show until something is typed.
namespace prompts {
inline const QString length = QStringLiteral("长（M）");
inline const QString width = QStringLiteral("宽（CM）");
inline const QString diameter = QStringLiteral("直径（CM）");
inline const QString height = QStringLiteral("高（CM）");
inline const QString price = QStringLiteral("单价（元）");
} // namespace prompts

// The prompt the width/diameter edit shows in a view: the log view asks for
// the diameter.
QString widthPrompt(PriceKind kind);

// The prompt texts the field's edit may show.
QStringList promptsOf(PriceField field);

// True when the text leaves the field unfilled: empty, blanks only, or one
// of the field's prompts.
bool isUnfilled(PriceField field, const QString &text);

// The first unfilled field in checking order: length, width, height (sawn
// timber only), price.
std::optional<PriceField> firstUnfilled(PriceKind kind, const PriceTexts &texts);

// The field's name in messages.
QString fieldName(PriceField field, PriceKind kind);

} // namespace tesvane::settings
