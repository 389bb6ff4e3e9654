#pragma once

#include "receiving/ReceivingCheck.h"

#include <QDialog>
#include <QSqlDatabase>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSettings;
class QStandardItemModel;
class QTableView;

namespace tesvane::receiving {

struct SheetOptions;

// 到货核对: an imported packing list against the tallies that checked it,
// a row per bundle with shortages and overages beyond the tolerance marked,
// the totals and the claim at a contract price, and the printed sheet. A
// double click on a bundle shows its declared rows beside its received
// lines. A view of a ReceivingCheck; the tolerance only changes the marks.
class ReceivingWindow : public QDialog
{
    Q_OBJECT
public:
    // settings keep the tolerance between runs (none: the default each time).
    explicit ReceivingWindow(ReceivingCheck check, QSettings *settings = nullptr,
                             QWidget *parent = nullptr);

    const ReceivingCheck &check() const { return m_check; }
    SheetOptions sheetOptions() const;

    QLabel *lblOrder = nullptr;            // the list, its tallies and scale
    QTableView *grdBundles = nullptr;      // a row per bundle, then 合计
    QDoubleSpinBox *spnTolerance = nullptr; // 允差 %, beyond it a bundle is marked
    QLineEdit *edtPrice = nullptr;         // 合同单价 per supplier unit
    QLabel *lblClaim = nullptr;            // the value of the total difference
    QLabel *lblNotes = nullptr;
    QComboBox *cmbLanguage = nullptr;      // the printed sheet's language
    QPushButton *btnPreview = nullptr;     // 打印预览 (print and PDF from there)
    QPushButton *btnPdf = nullptr;         // 导出PDF
    QPushButton *btnClose = nullptr;

public slots:
    void fillBundles();
    void updateClaim();
    void btnPreviewClick();
    void btnPdfClick();
    // The declared rows and received lines of the bundle in a grid row.
    void showBundle(int row);

private:
    // The sheet as shown, saved where the user chooses; true when written.
    bool exportPdf(QWidget *parent, const SheetOptions &options);

    ReceivingCheck m_check;
    QSettings *m_settings = nullptr;
    QStandardItemModel *m_bundles = nullptr;
};

// Opens 到货核对 modally for an order: the packing list it is, or the one it
// checks. An order that is neither, or a check that cannot be read, is told
// in a message instead.
void showReceivingCheck(QWidget *parent, const QSqlDatabase &db, const QString &orderNumber,
                        QSettings *settings = nullptr);

// 核对来货码单…: asks which imported order's packing list a tally checks
// (or none) and records it; a message tells a failure.
void chooseCheckedList(QWidget *parent, const QSqlDatabase &db, const QString &tallyOrder);

} // namespace tesvane::receiving
