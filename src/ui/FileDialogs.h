#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace tesvane::ui {

// Asks for the name of a file to write with the standard file dialog,
// suggesting suggestedName in the home folder; the suffix is added when the
// user typed none. Empty when the user cancelled.
QString askSaveFileName(QWidget *parent, const QString &caption, const QString &suggestedName,
                        const QString &filter, const QString &suffix);

// Tests (and scripted runs) answer the question instead of a dialog: the
// interceptor gets the caption and returns the chosen path (empty = cancel).
using SaveFileInterceptor = std::function<QString(const QString &caption)>;
void setSaveFileInterceptor(SaveFileInterceptor interceptor);

} // namespace tesvane::ui
