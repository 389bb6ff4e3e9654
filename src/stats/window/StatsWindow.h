#pragma once

#include "stats/BackgroundStats.h"
#include "stats/StatsFilter.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QSqlDatabase>
#include <functional>

class QChart;
class QChartView;
class QComboBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

namespace tesvane::stats {

class StatsTableModel;

// The window 统计: filters, one or two grouping levels, the table of
// figures with a total row, a chart beside it, the customer statement and
// the exports. Modal, on its own connection; the query itself runs on a
// worker thread with a connection of its own, so the window stays
// responsive while it runs.
class StatsWindow : public QDialog
{
    Q_OBJECT
public:
    static inline const QString connectionName = QStringLiteral("统计.con1");

    // Opens the window's connection as a copy of source (an open connection
    // of data::openConnection), registered for restores; a failure shows
    // when the window is to be shown.
    explicit StatsWindow(QSqlDatabase source, QWidget *parent = nullptr);
    ~StatsWindow() override;

    // Opens an order in the editor's review mode (set by the main window).
    using OrderOpener = std::function<void(const QString &orderNumber)>;
    void setOrderOpener(OrderOpener opener) { m_openOrder = std::move(opener); }

    // Refreshes the lists of stored values, then shows the window modally.
    int showModal();

    // The filter and grouping as the controls give them.
    StatsFilter filterFromControls() const;
    bool isQuerying() const { return m_watcher.isRunning(); }
    StatsTableModel *model() const { return m_model; }
    QChart *chart() const;

    QDateEdit *dtp_ks = nullptr;  // first day
    QDateEdit *dtp_js = nullptr;  // last day
    QComboBox *cbb_lx = nullptr;  // 订单类型: 全部 / 原木订单 / 锯材订单
    QComboBox *cbb_kh = nullptr;  // 客户名称, editable; empty = all
    QComboBox *cbb_cz = nullptr;  // 材种, editable; empty = all
    QComboBox *cbb_jsr = nullptr; // 经手人, editable; empty = all
    QComboBox *cbb_fz1 = nullptr; // first grouping level
    QComboBox *cbb_fz2 = nullptr; // second grouping level, or none
    QComboBox *cbb_tb = nullptr;  // chart measure: 材积 / 价值
    QPushButton *btn_cx = nullptr;  // 查询
    QPushButton *btn_dzd = nullptr; // 对账单
    QPushButton *btn_xlsx = nullptr; // 导出Excel
    QPushButton *btn_pdf = nullptr;  // 导出PDF
    QTableView *dbg1 = nullptr;
    QChartView *cht1 = nullptr;
    QLabel *lbl_zt = nullptr;        // query state
    QProgressBar *pgb1 = nullptr;    // busy while the query runs

signals:
    void queryFinished();

public slots:
    void btn_cxClick();
    void btn_dzdClick();
    void btn_xlsxClick();
    void btn_pdfClick();
    void dbg1DblClick(const QModelIndex &index);

private:
    void buildControls();
    void fillStoredValues();
    // Whether the window's own connection is open; false and m_openError
    // when it could not be opened.
    bool openDatabase();
    void showOutcome();
    void redrawChart();
    void forgetFigures();
    QString conditionsText() const;
    QString statementCustomer() const;

    QString m_sourceName; // the connection the window's own copies
    QSqlDatabase m_db;
    QString m_openError;
    StatsTableModel *m_model = nullptr;
    QFutureWatcher<StatsOutcome> m_watcher;
    StatsFilter m_running; // the filter of the query that runs or ran last
    StatsFilter m_shown;   // the filter of the figures shown
    OrderOpener m_openOrder;
};

} // namespace tesvane::stats
