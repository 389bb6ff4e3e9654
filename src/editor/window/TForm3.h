#pragma once

#include "editor/EditorMode.h"
#include "editor/EditorSettings.h"
#include "editor/LineEntry.h"
#include "editor/OrderEditing.h"
#include "editor/HeaderBoxes.h"

#include <QDateTime>
#include <QDialog>
#include <QSqlDatabase>
#include <memory>
#include <optional>

class QAbstractItemModel;
class QAction;
class QStringListModel;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSettings;
class QTableView;
class QTimer;

namespace tesvane::ui {
class EntryFilter;
class InfoPanel;
}

namespace tesvane::editor {

class LineFooter;
class LineSetModel;
struct EditorStep;
struct LineInput;
enum class RequiredBox;

// The order editor: one order's header, the entry row of a tally line and the
// tally grid. The main window runs one of the four mode setups and then
// shows it modally. The window is the view of an OrderEditing, which holds
// the mode and runs the workflow: the handlers hand it the boxes' texts and
// show what it answers.
class TForm3 : public QDialog
{
    Q_OBJECT
public:
    // db: the editor's own connection (TForm3.con1), open.
    explicit TForm3(QSqlDatabase db, QWidget *parent = nullptr);

    // Mode setups, run just before the window is shown.
    void setupNewLogOrder(const QString &orderNumber, const QDateTime &now);
    void setupNewSawnOrder(const QString &orderNumber, const QDateTime &now);
    // A new log order made from an imported packing list: the header boxes
    // filled, the lines pending as if typed; its first save also stores
    // the packing rows (firstSaveWrite). Empty text, or why the lines could
    // not be taken.
    QString setupImportedLogOrder(const HeaderBoxes &header, const QList<TallyLine> &lines,
                                  OrderWriter::FirstSaveWrite firstSaveWrite);
        void setupReviewLogOrder(const HeaderBoxes &header);
    void setupReviewSawnOrder(const HeaderBoxes &header);

    // None before the first mode setup.
    std::optional<EditorMode> mode() const { return m_editing->mode(); }

    // Read from the system record every time the window is shown.
    const EditorSettings &settings() const { return m_editing->settings(); }
    QString reportTitle() const { return settings().reportTitle; }
    bool smartPriceMode() const { return settings().smartPriceMode(); }

    // A short confirmation over the grid.
    void showInfo(const QString &text);

    QLineEdit *lineBox(LineBox box) const;

    QSqlDatabase database() const { return m_db; }
    // The program's settings file (not the system record's settings()
    // above): the windows opened from here keep their choices in it.
    void setSettings(QSettings *settings) { m_programSettings = settings; }

    // The order's lines as the grid shows them, and the grid's footer row.
    LineSetModel *lineSet() const { return m_lines; }
    LineFooter *footer() const { return m_footer; }

    static inline const QString &requiredText = OrderEditing::requiredText;
    static inline const QString deleteQuestion = QStringLiteral("确定要删除该条详细信息吗?");
    static inline const QString &addedText = OrderEditing::addedText;
    static inline const QString &addFailedText = OrderEditing::addFailedText;
    static inline const QString &noLineToChangeText = OrderEditing::noLineToChangeText;
    static inline const QString &noLineToDeleteText = OrderEditing::noLineToDeleteText;
    static inline const QString &unsavedLinesQuestion = OrderEditing::unsavedLinesQuestion;

    // Controls, named as the window's design names them.
    QLineEdit *edt_cz = nullptr;
    QLineEdit *edt_jsr = nullptr;
    QLineEdit *edt_kh = nullptr;
    QLineEdit *edt_jcdd = nullptr;
    QDateEdit *dtm1 = nullptr;
    QLabel *lbl6 = nullptr;
    QLineEdit *edt_tj = nullptr;
    QGroupBox *grp1 = nullptr;
    QLineEdit *edt_c = nullptr;
    QLineEdit *edt_k = nullptr;
    QLineEdit *edt_g = nullptr;
    QLineEdit *edt_gs = nullptr;
    QLineEdit *edt_y = nullptr;
    QPushButton *btn_js = nullptr;
    QPushButton *btn_bc = nullptr;
    QPushButton *btn_dy = nullptr;
    QTableView *dbg1 = nullptr;
    ui::InfoPanel *pnl1 = nullptr;
    QTimer *tmr1 = nullptr;
    QMenu *pmn1 = nullptr;
    QAction *N1 = nullptr; // 删除
    QAction *N2 = nullptr; // 导出XLS
    QAction *N3 = nullptr; // 打印表格
    QAction *N4 = nullptr; // 导出PDF
    QAction *N5 = nullptr; // 材积对照: a reviewed log order under other log scales
    QPushButton *btn_xg = nullptr; // never visible: its handler rewrites a reviewed header
    QPushButton *btn1 = nullptr;   // outside the visible area: its handler looks up the price

public slots:
    // Reads the report title and the smart price flag.
    void FormShow();
    // The price lookup of smart price mode: fills the price box from the
    // common unit prices of the sizes typed so far.
    void btn1Click();

    // The tally-line work (compute, save or change, the header rewrite,
    // loading a line, deleting a line, printing).
    void btn_jsClick();
    void btn_bcClick();
    void btn_xgClick();
    void btn_dyClick();
    void dbg1CellClick(const QModelIndex &index);
    void N1Click();
    // The grid's popup items 导出XLS, 打印表格 and 导出PDF (TForm3Print.cpp).
    void N2Click();
    void N3Click();
    void N4Click();
    // 材积对照 for the reviewed log order (TForm3Compare.cpp).
    void N5Click();

signals:
    // A new order was saved: the main list shows all orders again.
    void orderSaved();
    // A reviewed order's header was rewritten: the main list re-reads it.
    void headerRewritten();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildHeader();
    void buildLineRow();
    void buildGrid();
    void buildHiddenButtons();
    // Customer, handler and species boxes offer the names stored so far.
    void buildCompleters();
    static QStringListModel *offerStoredNames(QLineEdit *box);
    // Whether the window may close: asks first when typed lines are unsaved.
    bool FormCloseQuery();
    // What the window does when it closes.
    void FormClose();

    void setLineModel(QAbstractItemModel *model);
    void applyMode(EditorMode mode);
    void setPrompts(EditorMode mode);
    // Length, width (or diameter), price and count show their prompts.
    void showLinePrompts(const QString &widthPrompt);
    void fillHeader(const HeaderBoxes *header);

    // A taken key or Enter in a line edit, before it reaches the box.
    void lineBoxKeyPress(LineBox box, ui::KeyVerdict verdict);
    void lineBoxEnter(LineBox box);
    void lineBoxChanged(QLineEdit *box);
    void headerBoxChanged(QLineEdit *box);

    // The tally-line work: the boxes as the workflow takes them, and what
    // it answers shown.
    LineInput lineInput() const;
    HeaderBoxes headerBoxes() const;
    // The grid's selected line; -1 for none.
    int selectedRow() const;
    void showStep(const EditorStep &step);
    QLineEdit *requiredBox(RequiredBox box) const;
    void selectLine(int row);
    void resetLineBoxes();

    QSqlDatabase m_db;
    QSettings *m_programSettings = nullptr;
    QAbstractItemModel *m_lineModel = nullptr;
    LineSetModel *m_lines = nullptr;
    LineFooter *m_footer = nullptr;
    std::unique_ptr<OrderEditing> m_editing; // made once the grid has its line set
    ui::EntryFilter *m_entry = nullptr; // the line edits' keys and clicks
    // What the customer, handler and species boxes offer.
    QStringListModel *m_customerNames = nullptr;
    QStringListModel *m_handlerNames = nullptr;
    QStringListModel *m_speciesNames = nullptr;
};

} // namespace tesvane::editor
