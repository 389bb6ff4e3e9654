// Makes the screenshots in docs/ from the real windows on a sample
// database: the main window, the order editor with the customer box
// offering stored names, the statistics window and the scale comparison on a
// 1024 x 768 screen. Run it offscreen on that screen, from the source folder:
//   export QT_QPA_PLATFORM=offscreen:configfile=tests/support/screens/small-1024x768.json
//   build/tests/app/make_screenshots docs
#include "AppWindowFixture.h"
#include "compare/StoredComparison.h"
#include "compare/window/ScaleCompareWindow.h"
#include "editor/window/TForm3.h"
#include "stats/window/StatsWindow.h"
#include "ui/FocusFrames.h"
#include "ui/Fonts.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace tesvane;

namespace {

struct SampleLine
{
    const char *species;
    int diameter;
    int pieces;
    double volume;
    double price;
};

// A year of orders of a small yard: four customers, logs and sawn timber.
bool fillSample(test::TempDatabase &db)
{
    const QStringList customers = {QStringLiteral("林海木业"), QStringLiteral("北方建材"),
                                   QStringLiteral("兴安木材厂"), QStringLiteral("东港家具")};
    const QStringList handlers = {QStringLiteral("张三"), QStringLiteral("李四")};
    // 6 m logs, their volumes by the national rule (0.3656, 0.2638, 0.5492
    // and 0.4839 m³ a log), so that the scale comparison shows real gains.
    const SampleLine lines[] = {{"樟子松", 24, 12, 4.3872, 1250}, {"落叶松", 20, 20, 5.276, 1100},
                                {"红松", 30, 8, 4.3936, 1680}, {"樟子松", 28, 10, 4.839, 1300}};
    int serial = 0;
    for (int month = 1; month <= 12; ++month) {
        for (int i = 0; i < (month % 3) + 2; ++i) {
            ++serial;
            const bool sawn = serial % 4 == 0;
            const QString kind = sawn ? QStringLiteral("锯材订单") : QStringLiteral("原木订单");
            const QDate day(2026, month, 3 + 8 * i);
            // As the editor numbers orders: kind, date and time, a serial.
            const QString number = (sawn ? QStringLiteral("JC") : QStringLiteral("YM"))
                                   + day.toString(QStringLiteral("yyyyMMdd"))
                                   + QStringLiteral("%1").arg(90000 + serial * 137 % 40000, 6, 10, QLatin1Char('0'))
                                   + QStringLiteral("%1").arg(serial, 3, 10, QLatin1Char('0'));
            const QString date = day.toString(QStringLiteral("yyyy-MM-dd"));
            const SampleLine &a = lines[serial % 4];
            const SampleLine &b = lines[(serial + 1) % 4];
            const double value = a.volume * a.price + b.volume * b.price;
            if (!db.exec(QStringLiteral("INSERT INTO [码单表] ([订单类型], [检尺码单号], [客户名称], [检尺日期], "
                                        "[经手人], [材种], [根数], [材积], [价值]) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {kind, number, customers[serial % 4], date, handlers[serial % 2],
                          QString::fromUtf8(a.species), a.pieces + b.pieces, a.volume + b.volume,
                          qRound(value * 100) / 100.0}))
                return false;
            for (const SampleLine *line : {&a, &b}) {
                if (!db.exec(QStringLiteral("INSERT INTO [详单表] ([订单编号], [材种], [长], [径], [高], [根], "
                                            "[材积], [单价], [价值]) VALUES (?, ?, 6, ?, ?, ?, ?, ?, ?)"),
                             {number, QString::fromUtf8(line->species), line->diameter,
                              sawn ? QVariant(5) : QVariant(), line->pieces, line->volume, line->price,
                              qRound(line->volume * line->price * 100) / 100.0}))
                    return false;
            }
        }
    }
    return true;
}

bool save(QWidget *window, const QString &path)
{
    const bool saved = window->grab().save(path);
    qInfo("%s %s", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    ui::installFontSubstitutions();
    ui::showKeyboardFocus();
    const QDir target(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs"));

    test::AppWindowFixture f;
    if (!f.open() || !fillSample(f.db()) || !f.makeWindows())
        return 1;
    f.main()->statusPanel1->clear();
    f.main()->statusPanel2->setText(QStringLiteral("数据库：/home/trader/tesvane/db.sqlite"));
    bool saved = save(f.main(), target.filePath(QStringLiteral("main-window.png")));

    stats::StatsWindow *window = nullptr;
    bool done = false;
    test::ModalScript script({
        [&](QWidget *modal) {
            window = qobject_cast<stats::StatsWindow *>(modal);
            if (!window)
                return false;
            window->dtp_ks->setDate(QDate(2026, 1, 1));
            window->dtp_js->setDate(QDate(2026, 12, 31));
            window->cbb_fz1->setCurrentIndex(window->cbb_fz1->findText(QStringLiteral("客户名称")));
            window->cbb_fz2->setCurrentIndex(window->cbb_fz2->findText(QStringLiteral("材种")));
            window->cbb_tb->setCurrentIndex(window->cbb_tb->findText(QStringLiteral("图表：价值")));
            QObject::connect(window, &stats::StatsWindow::queryFinished, [&] { done = true; });
            window->btn_cx->click();
            return true;
        },
        [&](QWidget *modal) {
            if (modal != window || !done)
                return false;
            QTest::qWait(200); // the chart's layout settles after the reset
            saved = save(window, target.filePath(QStringLiteral("statistics-window.png"))) && saved;
            window->reject();
            return true;
        },
    });
    f.main()->btn_tj->click();
    bool finished = QTest::qWaitFor([&] { return script.finished(); }, 30000);

    // A new order: typing in the customer box offers the stored names. The
    // list is a window of its own, so the shot is taken from the screen.
    test::ModalScript editorScript({[&](QWidget *modal) {
        auto *editorWindow = qobject_cast<editor::TForm3 *>(modal);
        if (!editorWindow)
            return false;
        QLineEdit *box = editorWindow->edt_kh;
        QCompleter *completer = box->completer();
        if (!completer) {
            qInfo("the customer box offers no names: no editor screenshot");
        } else {
            const QString typed = QStringLiteral("木");
            box->setFocus();
            box->setText(typed);
            completer->setCompletionPrefix(typed);
            completer->complete();
            QTest::qWait(200);
            const QRect area = editorWindow->geometry().united(completer->popup()->geometry());
            const QPixmap shot = editorWindow->screen()->grabWindow(0, area.x(), area.y(),
                                                                    area.width(), area.height());
            const QString path = target.filePath(QStringLiteral("editor-completer.png"));
            const bool written = shot.save(path);
            qInfo("%s %s", written ? "wrote" : "could not write", qPrintable(path));
            saved = written && saved;
            completer->popup()->hide();
            box->clear();
        }
        editorWindow->close();
        return true;
    }});
    f.main()->btn_xym->click();
    finished = QTest::qWaitFor([&] { return editorScript.finished(); }, 30000) && finished;

    // The first log order under the default scales and Doyle's board feet,
    // with a contract price per JAS m³.
    const QString logOrder =
        f.db().scalar(QStringLiteral("SELECT min([检尺码单号]) FROM [码单表] WHERE [订单类型] = '原木订单'"))
            .toString();
    compare::LoadFailure failure = compare::LoadFailure::None;
    QString error;
    const auto comparison = compare::loadComparison(f.db().db(), logOrder, {}, &failure, &error);
    if (!comparison) {
        qInfo("no comparison: %s", qPrintable(error));
        saved = false;
    } else {
        compare::ScaleCompareWindow compareWindow(*comparison);
        compareWindow.scaleBox(QStringLiteral("doyle"))->setChecked(true);
        compareWindow.cmbPriceScale->setCurrentIndex(compareWindow.cmbPriceScale->findData("jas"));
        compareWindow.edtPrice->setText(QStringLiteral("1250"));
        compareWindow.show();
        QTest::qWait(200);
        saved = save(&compareWindow, target.filePath(QStringLiteral("scale-comparison.png"))) && saved;
    }
    f.close();
    return saved && finished ? 0 : 1;
}
