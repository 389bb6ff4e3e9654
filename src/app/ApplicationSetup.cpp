#include "ApplicationSetup.h"

#include "DataLocation.h"
#include "ProgramName.h"
#include "ui/Fonts.h"
#include "update/ProgramVersion.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tesvane::app {

void setUpApplication()
{
    // The name is what the system shows for the program. No display name:
    // Qt would append it to every window caption.
    QApplication::setApplicationName(QStringLiteral(TESVANE_APPLICATION_TITLE));
    QApplication::setApplicationVersion(update::programVersionText());
    // Ties the window to its menu entry and icon where it is installed.
    QGuiApplication::setDesktopFileName(applicationId());
    QApplication::setWindowIcon(QIcon::fromTheme(applicationId()));

    // A Chinese program under any system locale: Qt's own buttons and
    // dialogs from its translations, day and month names (the date boxes'
    // calendar) from the default locale.
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    auto *qtTexts = new QTranslator(qApp);
    if (qtTexts->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtTexts);
    else
        delete qtTexts;
    ui::installFontSubstitutions();
}

} // namespace tesvane::app
