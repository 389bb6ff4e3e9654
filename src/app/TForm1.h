#pragma once

#include <QMainWindow>
#include <QSqlDatabase>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTableView;

namespace tesvane::settings {
class TForm2;
}
namespace tesvane::stats {
class StatsWindow;
}
namespace tesvane::update {
class UpdateController;
struct UpdateSettings;
} // namespace tesvane::update

namespace tesvane::app {

class OrderListModel;

// The main window: the list of saved orders with its search, and the
// commands that create, open and delete orders.
class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    // The connection (TForm1.con1) must be open.
    explicit TForm1(QSqlDatabase db, QWidget *parent = nullptr);

    // The creation steps after the window exists: caption and the main
    // list, which opens whatever happened before; the start-up update check
    // follows once the window is shown, off the window's thread.
    void FormCreate();

    // Where the online update comes from (before FormCreate).
    void setUpdateSettings(const update::UpdateSettings &settings);
    update::UpdateController *updater() const { return m_update; }

    // Writes and starts the replacement script for the downloaded update and
    // closes the window; on a write error the window stays open.
    void upgrade();

    OrderListModel *listModel() const { return m_model; }

    // The settings window that 设置 shows (created after this window).
    void setSettingsWindow(settings::TForm2 *window) { m_settingsWindow = window; }
    QSqlDatabase database() const { return m_db; }
    // The statistics window once 统计 has been clicked, else null.
    stats::StatsWindow *statsWindow() const { return m_statsWindow; }

    // Controls, named as the window's design names them.
    QLineEdit *edit1 = nullptr;
    QPushButton *btn_s = nullptr;
    QPushButton *btn_qb = nullptr;
    QPushButton *btn_sc = nullptr;
    QPushButton *btn_xjc = nullptr;
    QPushButton *btn_xym = nullptr;
    QPushButton *btn_dj = nullptr;
    QPushButton *btn_tj = nullptr; // 统计: statistics and customer statements
    QPushButton *btn_gx = nullptr;
    QPushButton *btn_bf = nullptr;   // 备份: opens pm_bf
    QMenu *pm_bf = nullptr;          // the backup menu
    QAction *pmnBackupNow = nullptr; // 立即备份
    QAction *pmnRestore = nullptr;   // 恢复…
    QTableView *dbg1 = nullptr;
    QLabel *statusPanel1 = nullptr; // first panel of StatusBar1
    QLabel *statusPanel2 = nullptr; // second panel: the database in use
    QLabel *statusPanel3 = nullptr; // third panel: backups
    QLabel *statusPanel4 = nullptr; // fourth panel: the listed orders and their totals
    QProgressBar *ProgressBar1 = nullptr;
    QMenu *pm1 = nullptr;
    QAction *pmnCompare = nullptr; // 材积对照: the current order under other log scales
    QAction *pmnImport = nullptr; // 导入码单…, also Ctrl+I in the window

    static inline const QString searchPrompt =
        QStringLiteral("请输入需要搜索的订单号或客户名称。");

public slots:
    void btn_sClick();
    void btn_qbClick();
    void btn_djClick();
    void btn_tjClick();
    void edit1Click();
    void edit1Change();
    // Re-queries the list as it stands (all orders or the search) and keeps
    // the current row, so that a changed order shows its new values there.
    void refreshListKeepingRow();
    // Re-queries the list as it stands and keeps the current order (found
    // by its number, wherever it moved): new lines from phones show up
    // without losing the search or the selection.
    void refreshKeepingOrder();
    void btn_gxClick();
    // Tells the user, once, when the database file was removed or replaced
    // outside the program; run whenever the window regains focus.
    void checkDatabaseFile();

signals:
    // A double click on a row of the main list (the current row).
    void dbg1DblClick();
    // The statistics window asks to open a stored order in review mode.
    void orderOpenRequested(const QString &orderNumber);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void configureListColumns();
    // The list follows the window's size; the buttons stay where they are.
    void fitListToWindow();
    void showListError(const QString &error);
    // The update check of 更新 and of the start-up.
    void runUpdateCheck(bool askedByUser);
    // After every query of the list: how many orders it lists, and their sums.
    void showListTotals();

    QSqlDatabase m_db;
    OrderListModel *m_model = nullptr;
    settings::TForm2 *m_settingsWindow = nullptr;
    stats::StatsWindow *m_statsWindow = nullptr; // made on the first 统计
    update::UpdateController *m_update = nullptr;
    QString m_mainProgramPath;
    bool m_fileLossShown = false;
    bool m_checkWhenShown = false;
};

} // namespace tesvane::app
