#include "FileDialogs.h"

#include <QFileDialog>

namespace tesvane::ui {

namespace {
SaveFileInterceptor &interceptor()
{
    static SaveFileInterceptor instance;
    return instance;
}
} // namespace

void setSaveFileInterceptor(SaveFileInterceptor replacement)
{
    interceptor() = std::move(replacement);
}

QString askSaveFileName(QWidget *parent, const QString &caption, const QString &suggestedPath,
                        const QString &filter)
{
    if (interceptor())
        return interceptor()(caption);
    return QFileDialog::getSaveFileName(parent, caption, suggestedPath, filter);
}

} // namespace tesvane::ui
