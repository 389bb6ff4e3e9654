#include "FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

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

QString askSaveFileName(QWidget *parent, const QString &caption, const QString &suggestedName,
                        const QString &filter, const QString &suffix)
{
    QString path = interceptor() ? interceptor()(caption)
                                 : QFileDialog::getSaveFileName(
                                       parent, caption, QDir::home().filePath(suggestedName), filter);
    if (path.isEmpty())
        return {};
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + suffix;
    return path;
}

} // namespace tesvane::ui
