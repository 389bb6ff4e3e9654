// The window 到货核对 on the hand-worked fixture: a row per bundle and the
// total, the bundles beyond the tolerance marked and a changed tolerance
// remembered, the claim at a typed price, and a bundle's declared rows
// beside its received lines on a double click.
#include "ReceivingFixture.h"
#include "TestSupport.h"
#include "receiving/StoredReceiving.h"
#include "receiving/window/BundleDetail.h"
#include "receiving/window/ReceivingWindow.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

using namespace tesvane;
using namespace tesvane::receiving;

class ReceivingWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void showsTheBundlesWithTheirMarks();
    void toleranceChangesTheMarksAndIsRemembered();
    void doubleClickShowsTheBundleSideBySide();

private:
    QString cell(QTableView *grid, int row, int column) const
    {
        return grid->model()->index(row, column).data().toString();
    }
    std::unique_ptr<test::TempDatabase> m_db;
    ReceivingCheck m_check;
};

void ReceivingWindowTest::initTestCase()
{
    m_db = std::make_unique<test::TempDatabase>();
    QVERIFY2(m_db->isOpen(), qPrintable(m_db->error()));
    const QString error = test::fillReceivingFixture(m_db->db());
    QVERIFY2(error.isEmpty(), qPrintable(error));
    LoadFailure failure = LoadFailure::None;
    QString loadError;
    const auto check = loadReceivingCheck(m_db->db(), test::packingOrder, std::nullopt, &failure,
                                          &loadError);
    QVERIFY2(check, qPrintable(loadError));
    m_check = *check;
}

void ReceivingWindowTest::showsTheBundlesWithTheirMarks()
{
    ReceivingWindow window(m_check);
    QTableView *grid = window.grdBundles;
    QCOMPARE(grid->model()->rowCount(), 7); // six bundles and 合计
    const int last = grid->model()->columnCount() - 1;
    QCOMPARE(cell(grid, 1, 0), QStringLiteral("B2"));
    QCOMPARE(cell(grid, 1, 3), QStringLiteral("-2"));
    QCOMPARE(cell(grid, 1, 6), QStringLiteral("-1.062"));
    QCOMPARE(cell(grid, 1, last), QStringLiteral("短少"));
    QCOMPARE(cell(grid, 5, 0), QStringLiteral("无捆号"));
    QCOMPARE(cell(grid, 6, 0), QStringLiteral("合计"));
    QCOMPARE(cell(grid, 6, 4), QStringLiteral("7.645"));
    // Marked rows stand out; a bundle that matches does not.
    QVERIFY(grid->model()->index(1, 0).data(Qt::BackgroundRole).isValid());
    QVERIFY(!grid->model()->index(0, 0).data(Qt::BackgroundRole).isValid());

    window.edtPrice->setText(QStringLiteral("200"));
    QVERIFY2(window.lblClaim->text().startsWith(QStringLiteral("131.80")), qPrintable(window.lblClaim->text()));
    window.edtPrice->setText(QStringLiteral("abc"));
    QVERIFY(!window.lblClaim->text().contains(QStringLiteral("131.80")));
}

void ReceivingWindowTest::toleranceChangesTheMarksAndIsRemembered()
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath("tesvane.ini"), QSettings::IniFormat);
    {
        ReceivingWindow window(m_check, &settings);
        QCOMPARE(window.spnTolerance->value(), 0.5);
        // B3 is 16 % short: within a 20 % tolerance it is no longer marked.
        window.spnTolerance->setValue(20);
        QCOMPARE(cell(window.grdBundles, 2, window.grdBundles->model()->columnCount() - 1), QString());
        QCOMPARE(cell(window.grdBundles, 1, window.grdBundles->model()->columnCount() - 1),
                 QStringLiteral("短少"));
    }
    ReceivingWindow again(m_check, &settings);
    QCOMPARE(again.spnTolerance->value(), 20.0);
}

void ReceivingWindowTest::doubleClickShowsTheBundleSideBySide()
{
    ReceivingWindow window(m_check);
    window.show();
    QStringList declared;
    QStringList received;
    test::ModalScript script({test::closeAfter<BundleDetail>([&](BundleDetail *detail) {
        for (int row = 0; row < detail->grdDeclared->model()->rowCount(); ++row)
            declared << detail->grdDeclared->model()->index(row, 4).data().toString();
        for (int row = 0; row < detail->grdReceived->model()->rowCount(); ++row)
            received << detail->grdReceived->model()->index(row, 4).data().toString();
    })});
    const QRect rowRect = window.grdBundles->visualRect(window.grdBundles->model()->index(1, 0));
    QTest::mouseClick(window.grdBundles->viewport(), Qt::LeftButton, {}, rowRect.center());
    QTest::mouseDClick(window.grdBundles->viewport(), Qt::LeftButton, {}, rowRect.center());
    QVERIFY2(script.finished(), qPrintable(script.failure()));
    QCOMPARE(declared, QStringList({"8"}));
    QCOMPARE(received, QStringList({"4", "2"}));
}

QTEST_MAIN(ReceivingWindowTest)
#include "test_receiving_window.moc"
