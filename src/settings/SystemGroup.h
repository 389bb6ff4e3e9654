#pragma once

#include "SystemRecord.h"

#include <QGroupBox>
#include <QSqlDatabase>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace tesvane::ui {
class EntryFilter;
class InfoPanel;
}

namespace tesvane::settings {

// The left group "系统设置": the company information and the smart price
// switch of the system record.
class SystemGroup : public QGroupBox
{
    Q_OBJECT
public:
    SystemGroup(QSqlDatabase db, QWidget *parent);

    // Fills the edits and the check box from the system record; done once.
    // Returns the engine's message on failure.
    QString load();

    QLineEdit *edt_dw = nullptr;
    QLineEdit *edt_dz = nullptr;
    QLineEdit *edt_lxr = nullptr;
    QLineEdit *edt_dh = nullptr;
    QLineEdit *edt_bt = nullptr;
    QCheckBox *chk1 = nullptr;
    QPushButton *btn_xg = nullptr;
    QPlainTextEdit *mmo1 = nullptr;
    ui::InfoPanel *pnl2 = nullptr;
    QTimer *tmr2 = nullptr;

    static inline const QString savedText = QStringLiteral("修改成功!");

public slots:
    void btn_xgClick();

private:
    void buildControls();
    QLineEdit *addEdit(const char *name, const QString &label, int y);
    QLineEdit *editFor(SystemField field) const;

    SystemRecord m_record;
    ui::EntryFilter *m_filter = nullptr;
};

} // namespace tesvane::settings
