#pragma once

#include "import/ImportSession.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressDialog;
class QPushButton;
class QTableWidget;

namespace tesvane::import {

// 导入码单: a supplier's packing list chosen, previewed with the field each
// column is mapped to, checked and totalled; 导入 accepts the dialog and the
// caller opens the result in the order editor. A view over ImportSession.
class ImportDialog : public QDialog
{
    Q_OBJECT
public:
    ImportDialog(QSqlDatabase db, MappingMemory memory, QWidget *parent = nullptr);

    ImportSession &session() { return m_session; }

    // Reads a file as the browse button does after its file dialog: the
    // preview is shown first, then every row is checked with dlg_check.
    void openFile(const QString &path);

    QLineEdit *edt_file = nullptr;        // the packing list's path
    QPushButton *btn_file = nullptr;      // 浏览…
    QTableWidget *dbg_preview = nullptr;  // mapping combos, titles and first rows
    QPlainTextEdit *mmo_problems = nullptr;
    QCheckBox *chk_skip = nullptr;        // leave the rows with problems out
    QLabel *lbl_totals = nullptr;
    QLabel *lbl_columns = nullptr;        // which column was taken where titles were ambiguous
    // The file's species names beside the trader's own name for each.
    QTableWidget *tbl_species = nullptr;
    QComboBox *cbb_kh = nullptr;          // 客户名称, stored names offered
    QLineEdit *edt_jsr = nullptr;         // 经手人
    QLineEdit *edt_cz = nullptr;          // 材种 (empty: the one with most pieces)
    QDateEdit *dtm1 = nullptr;            // 检尺日期
    QComboBox *cbb_scale = nullptr;       // the supplier's scale
    QComboBox *cbb_length_unit = nullptr;   // the length column's unit
    QComboBox *cbb_diameter_unit = nullptr; // the diameter column's unit
    QComboBox *cbb_volume_unit = nullptr;   // the declared volume's unit
    QCheckBox *chk_gb = nullptr;          // class metric sizes by GB/T 144 too
    QLineEdit *edt_dj = nullptr;          // 单价 (empty: common price or 0)
    QPushButton *btn_import = nullptr;    // 导入
    QPushButton *btn_cancel = nullptr;
    // Shown while every row is checked; blocks the dialog meanwhile, and
    // its 取消 stops the check.
    QProgressDialog *dlg_check = nullptr;

private:
    void browse();
    void showSession(const QString &error);
    void fillPreview();
    void columnMapped(int column, int comboIndex);
    void headerChanged();
    void importClicked();
    void readHeader();
    void fillSpecies();
    void speciesNamed(int row);
    void showUnits();
    void unitsChanged();
    void gbClassesChanged();
    // Runs work (which checks every row) with dlg_check; its error text.
    QString checking(const std::function<QString()> &work);
    bool rowsChecked(int rows);

    ImportSession m_session;
    bool m_filling = false;
    bool m_cancelRequested = false;
};

} // namespace tesvane::import
