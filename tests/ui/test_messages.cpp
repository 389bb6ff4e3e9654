// The real message box of a yes/no question: its caption, its two buttons
// worded 是 and 否, and the answer each gives.
#include "TestSupport.h"
#include "ui/Messages.h"

#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using namespace tesvane;

class TestMessages : public QObject
{
    Q_OBJECT

private slots:
    void yesNoQuestion_data();
    void yesNoQuestion();
};

void TestMessages::yesNoQuestion_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<bool>("answer");
    QTest::newRow("是") << "是" << true;
    QTest::newRow("否") << "否" << false;
}

void TestMessages::yesNoQuestion()
{
    QFETCH(QString, clicked);
    QFETCH(bool, answer);
    QStringList buttons;
    QString caption, text;
    test::ModalScript script({[&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return false;
        caption = box->windowTitle();
        text = box->text();
        QPushButton *chosen = nullptr;
        for (QAbstractButton *button : box->buttons()) {
            buttons << button->text();
            if (button->text() == clicked)
                chosen = qobject_cast<QPushButton *>(button);
        }
        if (chosen)
            QTimer::singleShot(0, chosen, &QPushButton::click);
        else
            QTimer::singleShot(0, box, &QDialog::reject);
        return true;
    }});
    const bool given = ui::Messages::yesNo(nullptr, QStringLiteral("有未保存的明细，确定要关闭吗？"));
    QVERIFY2(script.finished(), qPrintable(script.failure()));
    QCOMPARE(caption, QStringLiteral("提示"));
    QCOMPARE(text, QStringLiteral("有未保存的明细，确定要关闭吗？"));
    buttons.sort();
    QCOMPARE(buttons, QStringList({"否", "是"})); // in code-point order
    QCOMPARE(given, answer);
}

QTEST_MAIN(TestMessages)
#include "test_messages.moc"
