#include "AppWindowFixture.h"
#include "ImportFixtures.h"
#include "app/ImportOrderCommand.h"
#include "compare/StoredComparison.h"
#include "compare/window/ScaleCompareWindow.h"
#include "editor/LineSetModel.h"
#include "import/ImportSave.h"
#include "import/window/ImportDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace tesvane;

class TestImportWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void importOpensTheEditorAndSaveStoresTheRows();
    void savedImportOffersTheComparison_data();
    void savedImportOffersTheComparison();
    void rowProblemsKeepTheDialogOpen();
    void leftOutRowsAreNotedWithTheOrder();
    void changedMappingIsRememberedForTheSameTitles();
    void theDialogAsksBeforeImportingAListAgain();
    void theDialogShowsTakenColumnsAndSpecies();
    void unitsAreShownAndChangedInTheDialog();
    void thePreviewShowsBeforeEveryRowIsChecked();
    void aCancelledCheckBlocksImportUntilReopened_data();
    void aCancelledCheckBlocksImportUntilReopened();

private:
    // Ten thousand rows of 4 m × 20 cm, one piece each: long enough a
    // check for its progress to show.
    QString writeLongList();

    test::AppWindowFixture f;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QSettings> m_settings;
};

void TestImportWindow::init()
{
    QVERIFY2(f.open(), qPrintable(f.error()));
    QVERIFY(f.makeWindows(false));
    m_dir = std::make_unique<QTemporaryDir>();
    m_settings = std::make_unique<QSettings>(m_dir->filePath("settings.ini"), QSettings::IniFormat);
}

void TestImportWindow::cleanup()
{
    m_settings.reset();
    f.close();
}

void TestImportWindow::importOpensTheEditorAndSaveStoresTheRows()
{
    app::ImportOrderCommand command(f.main(), f.editorWindow(), m_settings.get());
    QVERIFY(f.main()->pm1->actions().contains(f.main()->pmnImport));
    QCOMPARE(f.main()->pmnImport->text(), QStringLiteral("导入码单…"));
    QCOMPARE(f.main()->pmnImport->shortcut(), QKeySequence(QStringLiteral("Ctrl+I")));

    int editorLines = -1;
    QString editorSpecies;
    f.messages().answerNext(true);  // the save's notice
    f.messages().answerNext(false); // no comparison now
    test::ModalScript script({
        test::closeAfter<import::ImportDialog>([](import::ImportDialog *dialog) {
            dialog->openFile(test::importFixture("packing-utf8.csv"));
            // GB 2.2884 against declared 2.09: (2.2884 − 2.09) ÷ 2.09 = 9.49 %.
            QCOMPARE(dialog->lbl_totals->text(),
                     QStringLiteral("码单 4 行，7 根；国标材积 2.2884 m³；来货材积 2.09 m³；涨方 9.49%"));
            QCOMPARE(dialog->mmo_problems->toPlainText(), QString());
            // The preview: mapping row, titles, then the first rows.
            QCOMPARE(dialog->dbg_preview->item(1, 2)->text(), QStringLiteral("长度(m)"));
            auto *lengthCombo = qobject_cast<QComboBox *>(dialog->dbg_preview->cellWidget(0, 2));
            QVERIFY(lengthCombo);
            QCOMPARE(lengthCombo->currentText(), QStringLiteral("长度"));
            dialog->cbb_kh->setCurrentText(QStringLiteral("东港木业"));
            dialog->edt_jsr->setText(QStringLiteral("李四"));
            dialog->cbb_scale->setCurrentText(QStringLiteral("JAS"));
            dialog->dtm1->setDate(QDate(2026, 12, 13));
            dialog->btn_import->click();
            QCOMPARE(dialog->result(), int(QDialog::Accepted));
        }),
        [&](QWidget *modal) {
            auto *editor = qobject_cast<editor::TForm3 *>(modal);
            if (!editor)
                return false;
            editorLines = editor->lineSet()->lineCount();
            editorSpecies = editor->edt_cz->text();
            editor->btn_bc->click();
            // A second save rewrites the header; the packing rows stay once.
            editor->btn_bc->click();
            editor->close();
            return true;
        },
    });
    f.main()->pmnImport->trigger();
    QVERIFY2(script.finished(), qPrintable(script.failure()));
    QCOMPARE(editorLines, 3);
    QCOMPARE(editorSpecies, QStringLiteral("樟子松"));
    QCOMPARE(f.db().scalar("SELECT [客户名称] || '|' || [检尺日期] || '|' || [材积] FROM [码单表] "
                           "WHERE [客户名称] = '东港木业'").toString(),
             QStringLiteral("东港木业|2026-12-13|2.2884"));
    QCOMPARE(f.db().scalar("SELECT count(*) || '|' || sum([来货材积]) || '|' || max([来货检尺法]) "
                           "FROM [来货码单表]").toString(),
             QStringLiteral("4|2.09|JAS"));

    // 材积对照 titles the declared column with the supplier's scale, also
    // after a tick makes it compare again.
    const QString number =
        f.db().scalar("SELECT [检尺码单号] FROM [码单表] WHERE [客户名称] = '东港木业'").toString();
    compare::LoadFailure failure = compare::LoadFailure::None;
    QString error;
    auto comparison = compare::loadComparison(f.db().db(), number, {}, &failure, &error);
    QVERIFY2(comparison, qPrintable(error));
    compare::ScaleCompareWindow window(*comparison);
    const QAbstractItemModel *totals = window.grdTotals->model();
    QCOMPARE(totals->index(1, 0).data().toString(), QStringLiteral("来货材积（JAS）"));
    window.scaleBox(QStringLiteral("doyle"))->setChecked(true);
    QCOMPARE(totals->index(1, 0).data().toString(), QStringLiteral("来货材积（JAS）"));
    QCOMPARE(totals->rowCount(), 6); // gb, declared, jas, gost, brereton, doyle
}

void TestImportWindow::savedImportOffersTheComparison_data()
{
    QTest::addColumn<QString>("supplierScale"); // as chosen or typed in the dialog
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("chosen"); // the scale ticked and taken as price basis
    QTest::newRow("English name") << "JAS" << "按供货商的尺规（日本 JAS）比较" << "jas";
    QTest::newRow("longer English name") << "International 1/4" << "（国际 1/4 英寸）" << "intl";
    QTest::newRow("Chinese title") << "多伊尔" << "（多伊尔）" << "doyle";
    QTest::newRow("no scale of ours") << "Acme rule" << "（Acme rule）" << "";
    QTest::newRow("none named") << "" << "是否打开材积对照，比较这张码单？" << "";
}

void TestImportWindow::savedImportOffersTheComparison()
{
    QFETCH(QString, supplierScale);
    QFETCH(QString, question);
    QFETCH(QString, chosen);
    app::ImportOrderCommand command(f.main(), f.editorWindow(), m_settings.get());
    QString editorNumber;
    QString comparedNumber;
    QStringList ticked;
    QString priceBasis;
    test::ModalScript script({
        test::closeAfter<import::ImportDialog>([&](import::ImportDialog *dialog) {
            dialog->openFile(test::importFixture("packing-utf8.csv"));
            dialog->cbb_kh->setCurrentText(QStringLiteral("东港木业"));
            dialog->edt_jsr->setText(QStringLiteral("李四"));
            dialog->cbb_scale->setCurrentText(supplierScale);
            dialog->btn_import->click();
        }),
        [&](QWidget *modal) {
            auto *editor = qobject_cast<editor::TForm3 *>(modal);
            if (!editor)
                return false;
            // Saved from the editor's own loop, so the comparison opens over it.
            QTimer::singleShot(0, editor, [editor, &editorNumber] {
                editor->btn_bc->click();
                editorNumber = editor->edt_jcdd->text();
            });
            return true;
        },
        test::closeAfter<compare::ScaleCompareWindow>([&](compare::ScaleCompareWindow *window) {
            comparedNumber = window->comparison().orderNumber;
            for (QCheckBox *box : window->findChildren<QCheckBox *>()) {
                if (box->isChecked())
                    ticked << box->property("scale").toString();
            }
            priceBasis = window->cmbPriceScale->currentData().toString();
        }),
        test::closeAfter<editor::TForm3>([](editor::TForm3 *) {}),
    });
    f.main()->pmnImport->trigger();
    QVERIFY2(script.finished(), qPrintable(script.failure()));
    const QStringList texts = f.messages().texts();
    QCOMPARE(texts.size(), 2); // the save's notice, then the offer
    QVERIFY2(texts.last().contains(question), qPrintable(texts.last()));
    QCOMPARE(f.messages().messages().last().kind, ui::MessageKind::YesNoQuestion);
    QVERIFY(!editorNumber.isEmpty());
    QCOMPARE(comparedNumber, editorNumber);
    if (!chosen.isEmpty()) {
        QVERIFY2(ticked.contains(chosen), qPrintable(ticked.join(u',')));
        QCOMPARE(priceBasis, chosen);
    }
}

void TestImportWindow::rowProblemsKeepTheDialogOpen()
{
    import::ImportDialog dialog(f.db().db(), import::MappingMemory(m_settings.get(), "import-mappings"));
    dialog.openFile(test::importFixture("bad-rows.csv"));
    QVERIFY(dialog.mmo_problems->toPlainText().contains("第 3 行（列 B）：长度“abc”不是数字"));
    dialog.cbb_kh->setCurrentText(QStringLiteral("甲"));
    dialog.edt_jsr->setText(QStringLiteral("乙"));
    dialog.btn_import->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(f.messages().lastText().contains("码单有 6 个问题"));
}

void TestImportWindow::leftOutRowsAreNotedWithTheOrder()
{
    app::ImportOrderCommand command(f.main(), f.editorWindow(), m_settings.get());
    f.messages().answerNext(true);  // the save's notice
    f.messages().answerNext(false); // no comparison now
    test::ModalScript script({
        test::closeAfter<import::ImportDialog>([this](import::ImportDialog *dialog) {
            dialog->openFile(test::importFixture("bad-rows.xlsx"));
            dialog->cbb_kh->setCurrentText(QStringLiteral("甲"));
            dialog->edt_jsr->setText(QStringLiteral("乙"));
            dialog->edt_cz->setText(QStringLiteral("樟子松"));
            QVERIFY(dialog->chk_skip->isEnabled());
            dialog->chk_skip->setChecked(true);
            dialog->btn_import->click();
            QVERIFY2(dialog->result() == QDialog::Accepted, qPrintable(f.messages().lastText()));
        }),
        [](QWidget *modal) {
            auto *editor = qobject_cast<editor::TForm3 *>(modal);
            if (!editor)
                return false;
            editor->btn_bc->click();
            editor->close();
            return true;
        },
    });
    f.main()->pmnImport->trigger();
    QVERIFY2(script.finished(), qPrintable(script.failure()));
    // Row 2 (4 m × 20 cm, 2 pieces) is kept; rows 3 to 8 are left out.
    QCOMPARE(f.db().scalar("SELECT [根数] || '|' || [材积] FROM [码单表]").toString(),
             QStringLiteral("2|0.3204"));
    QCOMPARE(f.db().scalar("SELECT [文件] || '|' || [行数] || '|' || [略去行数] FROM [来货码单导入表]")
                 .toString(),
             QStringLiteral("bad-rows.xlsx|1|6"));
}

void TestImportWindow::changedMappingIsRememberedForTheSameTitles()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list.csv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("尺寸一,尺寸二,数目\n4,20,2\n6,30,1\n");
    file.close();
    {
        import::ImportDialog dialog(f.db().db(), import::MappingMemory(m_settings.get(), "import-mappings"));
        dialog.openFile(path);
        QVERIFY(dialog.mmo_problems->toPlainText().contains("找不到长度和径级列"));
        for (const auto &[column, field] : {std::pair{0, import::Field::Length},
                                            std::pair{1, import::Field::Diameter},
                                            std::pair{2, import::Field::Pieces}}) {
            auto *combo = qobject_cast<QComboBox *>(dialog.dbg_preview->cellWidget(0, column));
            QVERIFY(combo);
            combo->setCurrentIndex(int(field) + 1);
        }
        QCOMPARE(dialog.mmo_problems->toPlainText(), QString());
        QCOMPARE(dialog.session().grouping().sums.pieces, 3);
    }
    import::ImportDialog again(f.db().db(), import::MappingMemory(m_settings.get(), "import-mappings"));
    again.openFile(path);
    QCOMPARE(again.mmo_problems->toPlainText(), QString());
    QCOMPARE(again.session().grouping().sums.volumeText(), QStringLiteral("0.8696")); // 2 × 0.1602 + 0.5492
}

void TestImportWindow::theDialogAsksBeforeImportingAListAgain()
{
    const auto fill = [](import::ImportDialog &dialog) {
        dialog.openFile(test::importFixture("packing-utf8.csv"));
        dialog.cbb_kh->setCurrentText(QStringLiteral("东港木业"));
        dialog.edt_jsr->setText(QStringLiteral("李四"));
    };
    import::ImportDialog first(f.db().db(), import::MappingMemory(m_settings.get(), "import-mappings"));
    fill(first);
    first.btn_import->click();
    QCOMPARE(first.result(), int(QDialog::Accepted));
    QVERIFY(f.messages().messages().isEmpty());
    const import::ImportSession &session = first.session();
    const editor::SaveResult saved = import::saveImportedOrder(
        f.db().db(), session.header, session.path(), session.list().rows, session.grouping());
    QVERIFY2(saved.ok, qPrintable(saved.error));

    import::ImportDialog again(f.db().db(), import::MappingMemory(m_settings.get(), "import-mappings"));
    fill(again);
    f.messages().answerNext(false);
    again.btn_import->click();
    QCOMPARE(f.messages().texts(),
             QStringList{QStringLiteral("该码单已导入为订单 %1，仍要导入吗？").arg(saved.number)});
    QCOMPARE(f.messages().messages().first().kind, ui::MessageKind::YesNoQuestion);
    QVERIFY(again.result() != QDialog::Accepted);
    f.messages().answerNext(true);
    again.btn_import->click();
    QCOMPARE(again.result(), int(QDialog::Accepted));
}

void TestImportWindow::theDialogShowsTakenColumnsAndSpecies()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list.csv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Species,Length,Diameter,Length,Pcs\nDouglas Fir,4,20,6,2\nHemlock,4,20,6,1\n");
    file.close();
    import::ImportDialog dialog(f.db().db(), import::MappingMemory(m_settings.get(), "import-mappings"));
    dialog.openFile(path);
    QVERIFY2(dialog.lbl_columns->text().startsWith(QStringLiteral("长度有 2 列标题相同（B、D），取了 B 列。")),
             qPrintable(dialog.lbl_columns->text()));
    // The user takes D instead: the note goes, D's lengths count.
    auto *combo = qobject_cast<QComboBox *>(dialog.dbg_preview->cellWidget(0, 3));
    QVERIFY(combo);
    combo->setCurrentIndex(int(import::Field::Length) + 1);
    QCOMPARE(dialog.lbl_columns->text(), QString());
    QCOMPARE(dialog.session().list().rows.first().length, 6.0);

    QCOMPARE(dialog.tbl_species->rowCount(), 2);
    QCOMPARE(dialog.tbl_species->item(0, 0)->text(), QStringLiteral("Douglas Fir"));
    dialog.tbl_species->item(0, 1)->setText(QStringLiteral("花旗松"));
    QStringList lineSpecies;
    for (const editor::TallyLine &line : dialog.session().lines())
        lineSpecies << line.species;
    QCOMPARE(lineSpecies, QStringList({"花旗松", "Hemlock"}));
    QCOMPARE(dialog.tbl_species->item(0, 1)->text(), QStringLiteral("花旗松"));
}

void TestImportWindow::unitsAreShownAndChangedInTheDialog()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("feet.csv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Length (ft),Dia,Pcs\n16,10,1\n");
    file.close();
    import::ImportDialog dialog(f.db().db(), import::MappingMemory(m_settings.get(), "import-mappings"));
    dialog.openFile(path);
    // The title says feet; the diameter's unit is the default until given.
    QCOMPARE(dialog.cbb_length_unit->currentText(), QStringLiteral("英尺"));
    QCOMPARE(dialog.cbb_diameter_unit->currentText(), QStringLiteral("厘米"));
    QCOMPARE(dialog.session().list().rows.at(0).diameter, 10);
    // The preview shows the check size beside the supplier's 16 ft.
    QCOMPARE(dialog.dbg_preview->item(2, 0)->text(), QStringLiteral("16（检尺长 4.8 米）"));

    dialog.cbb_diameter_unit->setCurrentIndex(dialog.cbb_diameter_unit->findData("in"));
    QCOMPARE(dialog.session().list().rows.at(0).diameter, 26); // 10 in
    QCOMPARE(dialog.dbg_preview->item(2, 1)->text(), QStringLiteral("10（检尺径 26 厘米）"));

    // Remembered for these titles with the unit the user gave.
    import::ImportDialog again(f.db().db(), import::MappingMemory(m_settings.get(), "import-mappings"));
    again.openFile(path);
    QCOMPARE(again.cbb_diameter_unit->currentText(), QStringLiteral("英寸"));
    QCOMPARE(again.session().list().rows.at(0).diameter, 26);
}

QString TestImportWindow::writeLongList()
{
    const QString path = m_dir->filePath("long.csv");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.write("长度,径级,根数\n" + QByteArray("4,20,1\n").repeated(10000))
        || !file.flush())
        return {};
    return path;
}

// 4 m × 20 cm is 0.1602 m³ by the national table: 10,000 pieces 1602 m³.
const QString longListTotals = QStringLiteral("码单 10000 行，10000 根；国标材积 1602 m³");

void TestImportWindow::thePreviewShowsBeforeEveryRowIsChecked()
{
    const QString path = writeLongList();
    QVERIFY(!path.isEmpty());
    import::ImportDialog dialog(f.db().db(), import::MappingMemory(m_settings.get(), "import-mappings"));
    dialog.show();
    // Runs from the check's first progress, while rows are still read.
    bool progressShown = false;
    QString titleMeanwhile;
    QString firstRowMeanwhile;
    QString totalsMeanwhile = QStringLiteral("not run");
    QString blockerMeanwhile;
    QTimer::singleShot(0, &dialog, [&] {
        progressShown = dialog.dlg_check->isVisible();
        const auto text = [](const QTableWidgetItem *item) { return item ? item->text() : QString(); };
        titleMeanwhile = text(dialog.dbg_preview->item(1, 0));
        firstRowMeanwhile = text(dialog.dbg_preview->item(2, 1));
        totalsMeanwhile = dialog.lbl_totals->text();
        blockerMeanwhile = dialog.session().importBlocker();
    });
    dialog.openFile(path);
    QVERIFY(progressShown);
    QCOMPARE(titleMeanwhile, QStringLiteral("长度"));
    QCOMPARE(firstRowMeanwhile, QStringLiteral("20"));
    QCOMPARE(totalsMeanwhile, QString());
    QCOMPARE(blockerMeanwhile, QStringLiteral("码单尚未检查完，请稍候。"));
    // The check's end: the totals as ever, the progress gone.
    QTRY_VERIFY(!dialog.dlg_check->isVisible());
    QCOMPARE(dialog.lbl_totals->text(), longListTotals);
    QCOMPARE(dialog.mmo_problems->toPlainText(), QString());
}

void TestImportWindow::aCancelledCheckBlocksImportUntilReopened_data()
{
    QTest::addColumn<bool>("remap"); // cancel the check a mapping change starts, not the opening's
    QTest::newRow("opening") << false;
    QTest::newRow("mapping changed") << true;
}

void TestImportWindow::aCancelledCheckBlocksImportUntilReopened()
{
    QFETCH(bool, remap);
    const QString path = writeLongList();
    QVERIFY(!path.isEmpty());
    import::ImportDialog dialog(f.db().db(), import::MappingMemory(m_settings.get(), "import-mappings"));
    dialog.show();
    dialog.cbb_kh->setCurrentText(QStringLiteral("东港木业"));
    dialog.edt_jsr->setText(QStringLiteral("李四"));
    dialog.edt_cz->setText(QStringLiteral("樟子松"));
    const auto cancelAtFirstProgress = [&dialog] {
        QTimer::singleShot(0, &dialog, [&dialog] {
            auto *cancel = dialog.dlg_check->findChild<QPushButton *>();
            QVERIFY(cancel);
            QCOMPARE(cancel->text(), QStringLiteral("取消"));
            cancel->click();
        });
    };
    if (remap) {
        dialog.openFile(path);
        QCOMPARE(dialog.lbl_totals->text(), longListTotals);
        auto *pieces = qobject_cast<QComboBox *>(dialog.dbg_preview->cellWidget(0, 2));
        QVERIFY(pieces);
        cancelAtFirstProgress();
        pieces->setCurrentIndex(0); // 不用: each row one piece, checked again
    } else {
        cancelAtFirstProgress();
        dialog.openFile(path);
    }
    const QString cancelled = QStringLiteral("码单尚未检查完（已取消检查），不能导入。请重新打开文件。");
    QCOMPARE(dialog.mmo_problems->toPlainText(), cancelled);
    QCOMPARE(dialog.lbl_totals->text(), QString());
    QCOMPARE(dialog.dbg_preview->item(1, 1)->text(), QStringLiteral("径级")); // the preview stays
    dialog.btn_import->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(f.messages().lastText(), cancelled);

    dialog.openFile(path);
    QCOMPARE(dialog.lbl_totals->text(), longListTotals);
    dialog.btn_import->click();
    QVERIFY2(dialog.result() == QDialog::Accepted, qPrintable(f.messages().lastText()));
}

QTEST_MAIN(TestImportWindow)
#include "tst_import_window.moc"
