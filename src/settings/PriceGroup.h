#pragma once

#include "PriceEditing.h"

#include <QGroupBox>
#include <QSqlDatabase>
#include <memory>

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
// sawn-timber view and a log view. A view of PriceEditing, which holds the
// workflow: a modify writes only into the entry the user loaded from the
// grid; anything else returns the group to add mode.
class PriceGroup : public QGroupBox
{
    Q_OBJECT
public:
    PriceGroup(QSqlDatabase db, QWidget *parent);

    PriceKind kind() const { return m_editing->kind(); }
    bool inModifyMode() const { return m_editing->inModifyMode(); }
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
    void showStep(const PriceStep &step);
    void layOutView();
    void deleteCurrent(bool confirmWithPanel);
    PriceTexts texts() const;
    QLineEdit *editFor(PriceField field) const;

    PriceListModel *m_model = nullptr;
    std::unique_ptr<PriceEditing> m_editing;
    ui::EntryFilter *m_filter = nullptr;
};

} // namespace tesvane::settings
