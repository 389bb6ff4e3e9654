#pragma once

#include "report/SheetLanguage.h"

class QComboBox;
class QWidget;

namespace tesvane::report {

// The choice of a printed sheet's language in a window: 中文 (first, the
// default) or English. The box is named cmbLanguage.
QComboBox *makeSheetLanguageBox(QWidget *parent);
SheetLanguage chosenSheetLanguage(const QComboBox *box);

} // namespace tesvane::report
