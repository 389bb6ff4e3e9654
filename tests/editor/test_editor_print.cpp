// 打印 and the grid's export items of the order editor, through the window:
// the preview, its PDF export and the three popup items, read back from the
// files they write.
#include "EditorFixture.h"
#include "PdfReader.h"
#include "XlsxReader.h"
#include "editor/LineSetModel.h"
#include "ui/FileDialogs.h"
#include "ui/InfoPanel.h"

#include <QAction>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <functional>

using namespace tesvane;
using tesvane::test::pdfText;
using tesvane::test::squeezed;
using tesvane::test::ModalScript;
using tesvane::test::SaveAnswers;

namespace {

const QString orderNumber = QStringLiteral("YM20261212093000000");

editor::LineTexts line(const char *diameter, const char *pieces, const char *volume,
                       const char *value)
{
    return {QStringLiteral("樟子松"), QStringLiteral("6"), QString::fromLatin1(diameter), QString(),
            QString::fromLatin1(pieces), QString::fromLatin1(volume), QStringLiteral("1200"),
            QString::fromLatin1(value)};
}

} // namespace

class EditorPrintTest : public QObject
{
    Q_OBJECT

private:
    test::EditorFixture f;
    editor::LineSetModel *lines = nullptr;

private slots:
    // A new order with three computed lines, of which the first two were
    // saved: the third is pending.
    void init()
    {
        QVERIFY(f.open());
        QVERIFY(f.db->exec(QStringLiteral("UPDATE [系统表] SET [报表标题] = ?, [单位名称] = ? WHERE [编号] = 1"),
                           {QStringLiteral("林海码单"), QStringLiteral("林海木业")}));
        QVERIFY(f.showForm());
        f.setupMode(editor::EditorMode::NewLog);
        f.form->edt_kh->setText(QStringLiteral("王五"));
        f.form->edt_cz->setText(QStringLiteral("樟子松"));
        lines = qobject_cast<editor::LineSetModel *>(f.form->dbg1->model());
        QVERIFY(lines);
        QCOMPARE(lines->appendLine(line("24", "10", "0.4806", "576.72")), QString());
        QCOMPARE(lines->appendLine(line("30", "2", "0.226", "271.2")), QString());
        QCOMPARE(lines->appendLine(line("40", "1", "0.1", "120")), QString());
        for (const auto &stored : {QVariantList{24, 10, 0.4806, 576.72}, QVariantList{30, 2, 0.226, 271.2}}) {
            QVERIFY(f.db->exec(QStringLiteral("INSERT INTO [详单表] ([订单编号], [材种], [长], [径], [根], "
                                              "[材积], [单价], [价值]) VALUES (?, '樟子松', 6, ?, ?, ?, 1200, ?)"),
                               QVariantList{orderNumber} + stored));
        }
        // a line of another order never shows
        QVERIFY(f.db->exec(QStringLiteral("INSERT INTO [详单表] ([订单编号], [材种], [径]) VALUES (?, '红松', 99)"),
                           {orderNumber + QLatin1Char('\'')}));
    }

    void cleanup() { f.close(); }

    void printPreviewsStoredRowsWithTheFooterTotals()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sheet.pdf"));
        bool maximised = false;
        qreal zoom = 0;
        int pages = 0;
        QPrintPreviewDialog *preview = nullptr;
        SaveAnswers answers({path});
        ModalScript script({
            [&](QWidget *modal) {
                preview = qobject_cast<QPrintPreviewDialog *>(modal);
                if (!preview)
                    return false;
                maximised = preview->windowState().testFlag(Qt::WindowMaximized);
                auto *widget = preview->findChild<QPrintPreviewWidget *>();
                zoom = widget ? widget->zoomFactor() : 0;
                pages = widget ? widget->pageCount() : 0;
                auto *exportPdf = preview->findChild<QAction *>(QStringLiteral("exportPdf"));
                if (!exportPdf)
                    return false;
                QTimer::singleShot(0, exportPdf, &QAction::trigger);
                return true;
            },
            [&](QWidget *modal) {
                if (modal != preview || !QFile::exists(path))
                    return false;
                QTimer::singleShot(0, preview, &QDialog::reject);
                return true;
            },
        });
        QTest::mouseClick(f.form->btn_dy, Qt::LeftButton);
        QVERIFY2(script.finished(), qPrintable(script.failure()));
        QVERIFY(maximised);
        QCOMPARE(zoom, 1.0);
        QCOMPARE(pages, 1);
        QVERIFY(f.messages->texts().isEmpty());

        const QString text = squeezed(pdfText(path));
        QVERIFY2(text.startsWith(QStringLiteral("林海码单客户名称：王五订单编号：") + orderNumber), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("樟子松6.024100.48061200.00576.72")));
        QVERIFY(text.contains(QStringLiteral("樟子松6.03020.22601200.00271.20")));
        // the pending line is not a row, but it is in the totals
        QVERIFY(!text.contains(QStringLiteral("樟子松6.040")));
        QVERIFY(!text.contains(QStringLiteral("红松")));
        QVERIFY2(text.contains(QStringLiteral("合计130.8066967.92")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("制表单位：林海木业")));
    }

    void popupItemsWriteTheirFiles()
    {
        QTemporaryDir dir;
        const QString xlsx = dir.filePath(QStringLiteral("lines")); // suffix added
        const QString grid = dir.filePath(QStringLiteral("grid.pdf"));
        const QString sheet = dir.filePath(QStringLiteral("sheet.pdf"));
        {
            SaveAnswers answers({xlsx, grid, sheet});
            f.form->N2->trigger();
            f.form->N3->trigger();
            f.form->N4->trigger();
            QCOMPARE(answers.captions(), QStringList({QStringLiteral("导出XLS"), QStringLiteral("打印表格"),
                                                      QStringLiteral("导出PDF")}));
        }
        QVERIFY(f.messages->texts().isEmpty());

        // the spreadsheet holds every line the grid shows, pending ones too
        const auto cells = test::worksheetCells(xlsx + QStringLiteral(".xlsx"));
        QStringList values;
        for (const test::XlsxCell &cell : cells)
            values << cell.value;
        QVERIFY2(cells.value("C4").number, qPrintable(values.join('|')));
        QCOMPARE(cells.value("C4").value, QStringLiteral("40")); // the pending line's diameter
        QVERIFY(cells.value("D5").number);
        QCOMPARE(cells.value("D5").value, QStringLiteral("13"));  // pieces sum under 根
        QVERIFY(values.contains(QStringLiteral("合计")));
        QVERIFY(!values.contains(QStringLiteral("高(CM)")));      // a log order has no height column

        // the printed grid shows the grid as it stands, with its footer
        const QString gridText = squeezed(pdfText(grid));
        QVERIFY2(gridText.contains(QStringLiteral("订单编号：") + orderNumber), qPrintable(gridText));
        QVERIFY(gridText.contains(QStringLiteral("樟子松6401")));
        QVERIFY(gridText.contains(QStringLiteral("合计130.8066")));

        // 导出PDF writes the same sheet as the preview
        const QString sheetText = squeezed(pdfText(sheet));
        QVERIFY(sheetText.contains(QStringLiteral("合计130.8066967.92")));
        QVERIFY(!sheetText.contains(QStringLiteral("樟子松6.040")));
    }

    // A full disk: every item says why in a warning, reports no success and
    // keeps the file that stood there.
    void popupItemsShowWhyAFileWasNotWritten()
    {
        QTemporaryDir dir;
        const QString full = dir.filePath(QStringLiteral("full.pdf"));
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), full));
        const QString kept = dir.filePath(QStringLiteral("kept.xlsx"));
        const QByteArray good = "an earlier export";
        {
            QFile old(kept);
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write(good) == good.size());
        }
        QVERIFY(f.form->pnl1->isHidden());
        {
            SaveAnswers answers({kept, full, full});
            {
                test::FileSizeLimit fullDisk(1024);
                f.form->N2->trigger();
            }
            f.form->N3->trigger();
            f.form->N4->trigger();
        }
        const QList<ui::ShownMessage> &shown = f.messages->messages();
        QCOMPARE(shown.size(), 3);
        for (const ui::ShownMessage &message : shown) {
            QCOMPARE(message.kind, ui::MessageKind::Warning);
            QVERIFY2(message.text.startsWith(QStringLiteral("无法写入")), qPrintable(message.text));
        }
        QVERIFY(shown[0].text.contains(kept));
        QVERIFY(shown[1].text.contains(full) && shown[1].text.contains(QStringLiteral("No space left")));
        QVERIFY(shown[2].text.contains(full) && shown[2].text.contains(QStringLiteral("No space left")));
        QVERIFY(f.form->pnl1->isHidden());
        QFile old(kept);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), good);
        QCOMPARE(test::folderEntries(dir.path()), (QStringList{"full.pdf", "kept.xlsx"}));
    }

    void cancelledDialogWritesNothing()
    {
        SaveAnswers answers({}); // the user cancels the dialog
        f.form->N2->trigger();
        QCOMPARE(answers.captions(), QStringList({QStringLiteral("导出XLS")}));
        QVERIFY(f.messages->texts().isEmpty());
    }
};

QTEST_MAIN(EditorPrintTest)
#include "test_editor_print.moc"
