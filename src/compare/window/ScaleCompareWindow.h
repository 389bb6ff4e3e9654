#pragma once

#include "compare/CompareChoices.h"
#include "compare/ScaleComparison.h"
#include "report/SheetLanguage.h"

#include <QDialog>
#include <QList>
#include <QSqlDatabase>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSettings;
class QStandardItemModel;
class QTableView;

namespace tesvane::compare {

// 材积对照: one stored log order under the scales the user ticks, beside the
// national-rule volumes stored with it; the totals and gains per scale, a
// contract price turned into the equal price per GB m³, and the printed
// sheet. A view of compareLines: it recomputes whenever a tick changes.
class ScaleCompareWindow : public QDialog
{
    Q_OBJECT
public:
    // The comparison must hold the order's header and lines (loadComparison
    // with any scales). The scales and price basis chosen last are kept in
    // settings (null: in this window only); the default scales are ticked
    // when none were chosen yet.
    explicit ScaleCompareWindow(ScaleComparison base, QSettings *settings = nullptr,
                                QWidget *parent = nullptr);

    const ScaleComparison &comparison() const { return m_comparison; }
    // The grid column of the first compared column in grdLines: after the
    // sizes, the pieces and, where they differ, the supplier's sizes.
    int firstComparedColumn() const { return m_firstComparedColumn; }
    QCheckBox *scaleBox(const QString &name) const;
    // Ticks the scale (by its name) and takes it as the price basis; false
    // when the window offers no such scale. The program's choice for this
    // order, not the user's: it is not remembered for the next one.
    bool chooseScale(const QString &name);

    QTableView *grdLines = nullptr;  // a row per tally line
    QTableView *grdTotals = nullptr; // a row per column: total, lines left out, gain
    QLabel *lblNotes = nullptr;
    QComboBox *cmbPriceScale = nullptr; // the scale the contract price is per unit of
    QLineEdit *edtPrice = nullptr;      // 合同单价
    QLabel *lblGbPrice = nullptr;       // the equal price per GB m³
    QComboBox *cmbLanguage = nullptr;   // the printed sheet's language
    QPushButton *btnPreview = nullptr;  // 打印预览 (print and PDF from there)
    QPushButton *btnPdf = nullptr;      // 导出PDF
    QPushButton *btnClose = nullptr;

public slots:
    void recompare();
    void updateGbPrice();
    void btnPreviewClick();
    void btnPdfClick();

private:
    QList<const rules::scales::Scale *> tickedScales() const;
    // The sheet as shown, saved where the user chooses; true when written.
    bool exportPdf(QWidget *parent, report::SheetLanguage language);
    void fillLines();
    void fillTotals();
    void rememberTicked();

    ScaleComparison m_comparison;
    CompareChoices m_choices;
    int m_firstComparedColumn = 3;
    bool m_programChoosing = false; // chooseScale at work: nothing to remember
    QList<QCheckBox *> m_scaleBoxes;
    QStandardItemModel *m_lines = nullptr;
    QStandardItemModel *m_totals = nullptr;
};

// Opens 材积对照 for a stored order, modally; an order that cannot be
// compared (unknown, sawn timber, unreadable) is told in a message instead.
// With chosenScale (a scale's name, may be empty) ticked and the price basis;
// the user's choices are kept in settings (may be null).
void showScaleComparison(QWidget *parent, const QSqlDatabase &db, const QString &orderNumber,
                         QSettings *settings, const QString &chosenScale = {});

} // namespace tesvane::compare
