// 设置 in the main window shows the settings window modally, each window on
// its own connection, and the price group is back in its first view after.
#include "TestSupport.h"
#include "app/TForm1.h"
#include "data/Names.h"
#include "settings/PriceGroup.h"
#include "settings/SystemGroup.h"
#include "settings/TForm2.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace tesvane;

class SettingsOpeningTest : public QObject
{
    Q_OBJECT

private slots:
    void settingsButtonShowsTheWindowModally()
    {
        test::TempDatabase database(data::connections::mainWindow);
        QVERIFY2(database.isOpen(), qPrintable(database.error()));
        QSqlDatabase settingsDb = database.openAnother(data::connections::settingsWindow);
        QVERIFY(settingsDb.isValid());
        test::MessageRecorder messages;

        app::TForm1 mainWindow(database.db());
        settings::TForm2 settingsWindow(settingsDb);
        settingsWindow.FormCreate();
        mainWindow.setSettingsWindow(&settingsWindow);
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowActive(&mainWindow));

        // While it is up: switch to logs and save the company information.
        test::ModalScript user({[&](QWidget *modal) {
            if (modal != &settingsWindow)
                return false;
            settingsWindow.priceGroup->rb2->setChecked(true);
            for (QLineEdit *edit : {settingsWindow.systemGroup->edt_dw, settingsWindow.systemGroup->edt_dz,
                                    settingsWindow.systemGroup->edt_lxr, settingsWindow.systemGroup->edt_dh,
                                    settingsWindow.systemGroup->edt_bt})
                edit->setText(QStringLiteral("1"));
            settingsWindow.systemGroup->btn_xg->click();
            settingsWindow.reject();
            return true;
        }});
        mainWindow.btn_dj->click();

        QVERIFY2(user.finished(), qPrintable(user.failure()));
        QVERIFY(!settingsWindow.isVisible());
        QVERIFY(messages.messages().isEmpty());
        QVERIFY(settingsWindow.priceGroup->rb1->isChecked());
        QCOMPARE(settingsWindow.priceGroup->kind(), settings::PriceKind::Sawn);
        // Written through the settings connection, seen through the main one.
        QCOMPARE(database.scalar(QStringLiteral("SELECT [报表标题] FROM [系统表] WHERE [编号] = 1")).toString(),
                 QStringLiteral("1"));
    }
};

QTEST_MAIN(SettingsOpeningTest)
#include "tst_settings_opening.moc"
