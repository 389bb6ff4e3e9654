// The editor's customer, handler and species boxes offer the names stored
// in earlier orders while the user types.
#include "EditorFixture.h"
#include "data/Names.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QPushButton>

using namespace tesvane;
using editor::EditorMode;

class TestEditorNames : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { f.close(); }

    void offeredWhileTyping_data();
    void offeredWhileTyping();
    void aSavedOrderIsOfferedNextTime();

private:
    // The completions the box's popup lists after typing text into it.
    QStringList offered(QLineEdit *box, const QString &text);
    test::EditorFixture f;
};

void TestEditorNames::init()
{
    QVERIFY(f.open());
    // In the order stored: the same customer in three spellings, a blank
    // name, and a handler and species used again later.
    struct Order { const char *customer, *handler, *species; };
    const Order orders[] = {
        {"甲木业", "张三", "樟子松"},       {"Abc Timber", "李四", "落叶松"},
        {"乙木业有限公司", "张三", "樟子松"}, {"", "王五", "红松"},
        {"abc wood", "张三丰", "樟子松"},   {"甲木业", "李四", "落叶松"},
    };
    int n = 0;
    for (const Order &o : orders) {
        QVERIFY(f.db->addOrder(data::names::logOrder,
                               QStringLiteral("YM2026120108000000%1").arg(++n),
                               QString::fromUtf8(o.customer), QStringLiteral("2026-12-01"),
                               QString::fromUtf8(o.handler), QString::fromUtf8(o.species)));
    }
}

QStringList TestEditorNames::offered(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->clear();
    test::typeText(box, text);
    QStringList names;
    QCompleter *completer = box->completer();
    if (!completer)
        return names;
    QAbstractItemModel *list = completer->completionModel();
    for (int row = 0; row < list->rowCount(); ++row)
        names << list->index(row, 0).data().toString();
    return names;
}

void TestEditorNames::offeredWhileTyping_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    // Most recently stored first; each name once.
    QTest::newRow("customer, contained") << "edt_kh" << "木业"
                                         << QStringList{"甲木业", "乙木业有限公司"};
    QTest::newRow("customer, prefix") << "edt_kh" << "甲" << QStringList{"甲木业"};
    QTest::newRow("customer, any case") << "edt_kh" << "ABC"
                                        << QStringList{"abc wood", "Abc Timber"};
    QTest::newRow("customer, contained any case") << "edt_kh" << "tImB"
                                                  << QStringList{"Abc Timber"};
    QTest::newRow("customer, none") << "edt_kh" << "丙" << QStringList{};
    QTest::newRow("handler") << "edt_jsr" << "张" << QStringList{"张三丰", "张三"};
    QTest::newRow("species") << "edt_cz" << "松" << QStringList{"落叶松", "樟子松", "红松"};
}

void TestEditorNames::offeredWhileTyping()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    f.setupMode(EditorMode::NewLog);
    QVERIFY(f.showForm());
    auto *edit = f.form->findChild<QLineEdit *>(box);
    QVERIFY(edit);
    QCOMPARE(offered(edit, typed), expected);
    if (!expected.isEmpty())
        QTRY_VERIFY(edit->completer()->popup()->isVisible());
    QCOMPARE(f.messages->texts(), QStringList());
}

void TestEditorNames::aSavedOrderIsOfferedNextTime()
{
    f.setupMode(EditorMode::NewLog);
    QVERIFY(f.showForm());
    editor::TForm3 &w = *f.form;
    w.edt_cz->setText(QStringLiteral("樟子松"));
    w.edt_kh->setText(QStringLiteral("丙木业"));
    w.edt_jsr->setText(QStringLiteral("赵六"));
    w.edt_c->setText("4");
    w.edt_k->setText("20");
    w.edt_gs->setText("3");
    w.edt_y->setText("1200");
    w.btn_js->click();
    w.btn_bc->click();
    QVERIFY(w.close());

    f.setupMode(EditorMode::NewLog);
    QVERIFY(f.showForm());
    QCOMPARE(offered(w.edt_kh, QStringLiteral("木业")),
             QStringList({"丙木业", "甲木业", "乙木业有限公司"}));
}

QTEST_MAIN(TestEditorNames)
#include "test_editor_names.moc"
