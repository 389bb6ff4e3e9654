#pragma once

#include <QObject>

class QSettings;
class QSqlRecord;

namespace tesvane::editor {
class TForm3;
}

namespace tesvane::app {

class TForm1;

// The main window's commands on orders: new log order, new sawn order, open
// the current order (double click) and delete it. Connects itself to the main
// window's buttons and list; the popup items run the buttons.
class OrderCommands : public QObject
{
    Q_OBJECT
public:
    OrderCommands(TForm1 *mainWindow, editor::TForm3 *editor, QObject *parent = nullptr);

    static inline const QString emptyListText =
        QStringLiteral("数据库中无记录或表格未打开状态!");
    static inline const QString deletedText = QStringLiteral("删除订单成功!");
    static QString deleteQuestion(const QString &orderNumber);
    // Where the receiving check keeps its tolerance; none: its default.
    void setSettings(QSettings *settings) { m_settings = settings; }

public slots:
    void btn_xymClick();
    void btn_xjcClick();
    void dbg1DblClick();
    void btn_scClick();
    // Opens a stored order by its number in the review mode of its kind,
    // as the double click does for the current row (the statistics
    // window's order lists use it).
    void openOrder(const QString &orderNumber);
    // 材积对照 for the current order of the main list.
    void compareCurrentOrder();
    // 到货核对 for the current order (a packing list or a tally of one).
    void checkCurrentOrder();
    // 核对来货码单…: which packing list the current order checks.
    void chooseListOfCurrentOrder();

private:
    // Opens the order of a 码单表 row in the review mode of its kind.
    void openHeaderRecord(const QSqlRecord &record);
    // The main list's current row, or -1 when the list shows no rows.
    int currentRow() const;

    TForm1 *m_main;
    editor::TForm3 *m_editor;
    QSettings *m_settings = nullptr;
};

} // namespace tesvane::app
