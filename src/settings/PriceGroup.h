#pragma once

#include "PriceTable.h"

#include <QGroupBox>
#include <QSqlDatabase>
#include <QVariant>

class QAction;
class QLineEdit;
class QMenu;
class QModelIndex;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;

namespace tesvane::ui {
class EntryFilter;
class InfoPanel;
}

namespace tesvane::settings {

class PriceListModel;

// The right group "常用单价设置": the common unit prices of 单价表 in a
// sawn-timber view and a log view. A modify writes only into the entry the
// user loaded from the grid; anything else returns the group to add mode.
class PriceGroup : public QGroupBox
{
    Q_OBJECT
public:
    PriceGroup(QSqlDatabase db, QWidget *parent);

    PriceKind kind() const { return m_kind; }
    bool inModifyMode() const { return m_loadedKey.isValid(); }
    PriceListModel *model() const { return m_model; }

    // After the window closed: sawn-timber view, rb1 checked, add mode.
    void resetToSawnView();

    QRadioButton *rb1 = nullptr;
    QRadioButton *rb2 = nullptr;
    QGroupBox *grp1 = nullptr;
    QLineEdit *edt_c = nullptr;
    QLineEdit *edt_k = nullptr;
    QLineEdit *edt_g = nullptr;
    QLineEdit *edt_y = nullptr;
    QPushButton *btn_bc = nullptr;
    QTableView *dbg1 = nullptr;
    QMenu *pmn1 = nullptr;
    QAction *N1 = nullptr;
    ui::InfoPanel *pnl1 = nullptr;
    QTimer *tmr1 = nullptr;

    static inline const QString addCaption = QStringLiteral("保存");
    static inline const QString modifyCaption = QStringLiteral("修改");
    static inline const QString sawnCaption =
        QStringLiteral("请依次输入长(M)、宽(CM)、高(CM)、单价(元)");
    static inline const QString logCaption = QStringLiteral("请依次输入长(M)、径(CM)、单价(元)");
    static inline const QString duplicateText = QStringLiteral("记录重复，请点击修改!");
    static inline const QString addedText = QStringLiteral("恭喜！添加单价成功！");
    static inline const QString addFailedText = QStringLiteral("对不起！添加单价失败！");
    static inline const QString modifiedText = QStringLiteral("修改成功!");
    static inline const QString modifyGoneText =
        QStringLiteral("对不起！修改单价失败！这条单价记录已不存在。");
    static inline const QString deleteQuestion = QStringLiteral("确定要删除吗?");
    static inline const QString deletedText = QStringLiteral("删除成功!");
    static inline const QString nothingToDeleteText =
        QStringLiteral("没有可删除的单价记录！请先在列表中选中要删除的一条。");
    static inline const QString deleteGoneText = QStringLiteral("这条单价记录已不存在。");

public slots:
    void rb1Click();
    void rb2Click();
    void btn_bcClick();
    void dbg1CellClick(const QModelIndex &index);
    void N1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    QLineEdit *addEdit(const char *name, int x);
    void setUpView(PriceKind kind);
    void showEntries(const QList<PriceEntry> &entries, int currentRow = 0);
    void save();
    void modify(const PriceTexts &texts);
    void showRefusal(const PriceOutcome &outcome);
    void deleteCurrent(bool confirmWithPanel);
    PriceTexts texts() const;
    QLineEdit *editFor(PriceField field) const;

    PriceTable m_table;
    PriceListModel *m_model = nullptr;
    ui::EntryFilter *m_filter = nullptr;
    PriceKind m_kind = PriceKind::Sawn;
    QVariant m_loadedKey; // the entry a modify writes into; invalid in add mode
};

} // namespace tesvane::settings
