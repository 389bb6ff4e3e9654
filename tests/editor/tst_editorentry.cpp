/*
 * Drives the editor window's numeric line boxes through the four editor modes and checks which
 * keys they take, where Enter moves the focus, and what Enter in the price box starts. Each test
 * gets a freshly opened fixture from init and closes it in cleanup, sets a mode, shows the form,
 * then sends real key, mouse, input-method or paste events. It reads back the text, focus,
 * selection, colours and the messages the fixture records. The header boxes are checked apart from
 * the line boxes: they take any text and only lose their red mark.
 */
#include "EditorFixture.h"
#include "ui/BoxLook.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QSignalSpy>

using namespace tesvane;
using editor::EditorMode;
using editor::LineBox;

// Registering both enums lets QTest::addColumn and QFETCH carry them as row values in the
// data-driven tests.
Q_DECLARE_METATYPE(EditorMode)
Q_DECLARE_METATYPE(LineBox)

namespace {
// Compared as a whole string with what the fixture records, so it must match the form's refusal
// text exactly.
const QString refused = QStringLiteral("对不起，输入非法！只能输入数字！");
}

class TestEditorEntry : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY2(f.open(), qPrintable(f.db->error())); }
    void cleanup() { f.close(); }

    void keys_data();
    void keys();
    void enterInThePriceBox_data();
    void enterInThePriceBox();
    void clickEmptiesALineEdit();
    void changeTurnsBlackOnWhite();
    void headerEditsLoseTheRedMark();
    void inputMethodAndPasteCannotBringInText_data();
    void inputMethodAndPasteCannotBringInText();
    void escapeAndEnterOutsideTheLineEditsDoNothing();

private:
    test::EditorFixture f;
};

// Every row starts with "12" in the box and the cursor at its end; refusedKey says whether a
// refusal message is expected, and focusAfter names the box that must hold the focus afterwards.
void TestEditorEntry::keys_data()
{
    QTest::addColumn<EditorMode>("mode");
    QTest::addColumn<LineBox>("box");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after"); // the box's text after the key; it held "12"
    QTest::addColumn<bool>("refusedKey");
    QTest::addColumn<LineBox>("focusAfter");

    const auto L = LineBox::Length, W = LineBox::Width, H = LineBox::Height, N = LineBox::Count,
               P = LineBox::Price;
    const auto NL = EditorMode::NewLog, NS = EditorMode::NewSawn, RL = EditorMode::ReviewLog,
               RS = EditorMode::ReviewSawn;
    const int Enter = Qt::Key_Return;
    // Digits everywhere, "." only in length and price.
    QTest::newRow("length digit") << NL << L << int(Qt::Key_5) << "5" << "125" << false << L;
    QTest::newRow("length point") << NL << L << int(Qt::Key_Period) << "." << "12." << false << L;
    QTest::newRow("price point") << NS << P << int(Qt::Key_Period) << "." << "12." << false << P;
    QTest::newRow("width digit") << NS << W << int(Qt::Key_0) << "0" << "120" << false << W;
    // The same Width box serves as the sawn width and the log diameter, and it refuses "." in both
    // modes.
    QTest::newRow("width point refused") << NS << W << int(Qt::Key_Period) << "." << "12" << true << W;
    QTest::newRow("diameter point refused") << NL << W << int(Qt::Key_Period) << "." << "12" << true << W;
    QTest::newRow("height point refused") << NS << H << int(Qt::Key_Period) << "." << "12" << true << H;
    QTest::newRow("count point refused") << RL << N << int(Qt::Key_Period) << "." << "12" << true << N;
    QTest::newRow("letter refused") << NL << L << int(Qt::Key_A) << "a" << "12" << true << L;
    QTest::newRow("letter in price refused") << RS << P << int(Qt::Key_E) << "e" << "12" << true << P;
    QTest::newRow("minus refused") << NL << P << int(Qt::Key_Minus) << "-" << "12" << true << P;
    QTest::newRow("blank refused") << NS << N << int(Qt::Key_Space) << " " << "12" << true << N;
    QTest::newRow("comma refused") << NL << L << int(Qt::Key_Comma) << "," << "12" << true << L;
    // These two rows send Key_unknown with real text, so they are refused only if the filter
    // judges the typed text and not the key code.
    QTest::newRow("Chinese refused") << NL << N << int(Qt::Key_unknown) << "长" << "12" << true << N;
    QTest::newRow("full-width digit refused") << NL << N << int(Qt::Key_unknown) << "５" << "12" << true << N;
    // Backspace removes the last character ("12" becomes "1") without a message.
    QTest::newRow("backspace") << NL << N << int(Qt::Key_Backspace) << "\b" << "1" << false << N;
    // Arrow and Delete carry no text and pass silently; with the cursor at the end, Delete removes
    // nothing, so the text stays "12".
    QTest::newRow("arrow passes") << NL << L << int(Qt::Key_Left) << "" << "12" << false << L;
    QTest::newRow("delete passes") << NS << H << int(Qt::Key_Delete) << "" << "12" << false << H;
    QTest::newRow("escape refused") << NL << P << int(Qt::Key_Escape) << "\x1b" << "12" << true << P;
    // The Enter chain.
    QTest::newRow("enter length, new log") << NL << L << Enter << "\r" << "12" << false << W;
    QTest::newRow("enter length, review sawn") << RS << L << Enter << "\r" << "12" << false << W;
    QTest::newRow("enter width, new sawn") << NS << W << Enter << "\r" << "12" << false << H;
    QTest::newRow("enter width, review sawn") << RS << W << Enter << "\r" << "12" << false << N;
    QTest::newRow("enter diameter, new log") << NL << W << Enter << "\r" << "12" << false << N;
    QTest::newRow("enter diameter, review log") << RL << W << Enter << "\r" << "12" << false << N;
    QTest::newRow("enter height, new sawn") << NS << H << Enter << "\r" << "12" << false << N;
    QTest::newRow("enter height, review sawn") << RS << H << Enter << "\r" << "12" << false << N;
    QTest::newRow("enter count") << RL << N << Enter << "\r" << "12" << false << P;
    // The keypad Enter key follows the same chain as Return.
    QTest::newRow("keypad enter count") << NS << N << int(Qt::Key_Enter) << "\r" << "12" << false << P;
}

void TestEditorEntry::keys()
{
    QFETCH(EditorMode, mode);
    QFETCH(LineBox, box);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QString, after);
    QFETCH(bool, refusedKey);
    QFETCH(LineBox, focusAfter);

    f.setupMode(mode);
    QVERIFY(f.showForm());
    QLineEdit *edit = f.form->lineBox(box);
    edit->setText("12");
    edit->setFocus();
    QCOMPARE(QApplication::focusWidget(), edit);

    // The key's text is passed explicitly because the filter decides from it; a key code alone
    // would not show what was typed.
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(key), text, Qt::NoModifier);

    QCOMPARE(edit->text(), after);
    QLineEdit *focused = f.form->lineBox(focusAfter);
    QCOMPARE(QApplication::focusWidget(), focused);
    // A refused key brings up one information prompt and leaves the box's whole text selected, so
    // the next key typed replaces it.
    if (refusedKey) {
        QCOMPARE(f.messages->texts(), QStringList({refused}));
        QCOMPARE(f.messages->messages().first().caption, QString("提示"));
        QCOMPARE(f.messages->messages().first().kind, ui::MessageKind::Information);
        QCOMPARE(edit->selectedText(), edit->text());
    } else {
        QVERIFY(f.messages->messages().isEmpty());
    }
    // After any Enter, the text of the box that now has the focus is fully selected.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        QCOMPARE(focused->selectedText(), focused->text());
}

void TestEditorEntry::enterInThePriceBox_data()
{
    QTest::addColumn<EditorMode>("mode");
    QTest::addColumn<bool>("computes");
    QTest::newRow("new log computes") << EditorMode::NewLog << true;
    QTest::newRow("new sawn computes") << EditorMode::NewSawn << true;
    QTest::newRow("review log changes") << EditorMode::ReviewLog << false;
    QTest::newRow("review sawn changes") << EditorMode::ReviewSawn << false;
}

// New orders make Enter in the price box click the compute button, which the spy counts. Reviewed
// orders change the loaded line instead and click nothing.
void TestEditorEntry::enterInThePriceBox()
{
    QFETCH(EditorMode, mode);
    QFETCH(bool, computes);
    f.setupMode(mode);
    QVERIFY(f.showForm());
    QSignalSpy compute(f.form->btn_js, &QPushButton::clicked);
    f.form->edt_y->setFocus();
    QTest::keyClick(f.form->edt_y, Qt::Key_Return);
    QCOMPARE(compute.count(), computes ? 1 : 0);
    // The pure mode rule is checked next to the window's behaviour, so the two cannot drift apart.
    const editor::EnterMove move = editor::nextOnEnter(LineBox::Price, mode);
    QCOMPARE(move.kind, computes ? editor::EnterMove::Compute : editor::EnterMove::ChangeOrder);
    // Prompts only: a compute stops at the first required box; the reviewed
    // order has no line to change.
    QCOMPARE(f.messages->texts(), QStringList{computes ? editor::TForm3::requiredText
                                                       : editor::TForm3::noLineToChangeText});
}

// A mouse click empties each line box and switches it to the value colour, whatever it held
// before.
void TestEditorEntry::clickEmptiesALineEdit()
{
    f.setupMode(EditorMode::NewSawn);
    QVERIFY(f.showForm());
    for (QLineEdit *edit : {f.form->edt_c, f.form->edt_k, f.form->edt_g, f.form->edt_gs,
                            f.form->edt_y}) {
        edit->setText("12.5");
        ui::setTextColour(edit, ui::promptColour);
        QTest::mouseClick(edit, Qt::LeftButton);
        QVERIFY2(edit->text().isEmpty(), qPrintable(edit->objectName()));
        QCOMPARE(ui::textColour(edit), ui::valueColour);
    }
    // Moving in with the keyboard keeps the text.
    f.form->edt_c->setText("6");
    // Enter moves the focus into the width box, which is still empty from the click above and must
    // stay empty.
    QTest::keyClick(f.form->edt_c, Qt::Key_Return);
    QCOMPARE(f.form->edt_k->text(), QString(""));
    f.form->edt_k->setText("20");
    // The focus has moved on to the width box, so it is put back on length before the second
    // Enter.
    f.form->edt_c->setFocus();
    QTest::keyClick(f.form->edt_c, Qt::Key_Return);
    QCOMPARE(f.form->edt_k->text(), QString("20"));
    // The header boxes are not emptied by a click.
    f.form->edt_kh->setText("甲木业");
    QTest::mouseClick(f.form->edt_kh, Qt::LeftButton);
    QCOMPARE(f.form->edt_kh->text(), QString("甲木业"));
}

// In a new log order the count box starts in the prompt colour. Typing over the selected text
// turns it to the value colour and clears the red required mark.
void TestEditorEntry::changeTurnsBlackOnWhite()
{
    f.setupMode(EditorMode::NewLog);
    QVERIFY(f.showForm());
    QLineEdit *edit = f.form->edt_gs;
    QCOMPARE(ui::textColour(edit), ui::promptColour);
    ui::setBackground(edit, ui::requiredMark);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_7);
    QCOMPARE(edit->text(), QString("7"));
    QCOMPARE(ui::textColour(edit), ui::valueColour);
    QCOMPARE(ui::background(edit), ui::plainBackground);
    // A change made by the program counts as well.
    ui::setTextColour(f.form->edt_c, ui::promptColour);
    f.form->edt_c->setText("4");
    QCOMPARE(ui::textColour(f.form->edt_c), ui::valueColour);
}

// Each header box gets a Chinese character typed in. It must keep it, lose the red mark and show
// no refusal message.
void TestEditorEntry::headerEditsLoseTheRedMark()
{
    f.setupMode(EditorMode::NewLog);
    QVERIFY(f.showForm());
    for (QLineEdit *edit : {f.form->edt_cz, f.form->edt_kh, f.form->edt_jsr}) {
        ui::setBackground(edit, ui::requiredMark);
        edit->setFocus();
        test::typeChar(edit, QChar(0x677E)); // 松
        QCOMPARE(edit->text(), QString("松"));
        QCOMPARE(ui::background(edit), ui::plainBackground);
    }
    QVERIFY(f.messages->messages().isEmpty()); // header boxes take any text
}

// Text arriving by input method or paste must meet the same rule as typed keys. A string with any
// forbidden character is refused whole: "1e5" leaves "12", not "125".
void TestEditorEntry::inputMethodAndPasteCannotBringInText_data()
{
    QTest::addColumn<LineBox>("box");
    QTest::addColumn<QString>("incoming");
    QTest::addColumn<QString>("after"); // the box held "12", cursor at the end

    QTest::newRow("Chinese into length") << LineBox::Length << "长" << "12";
    QTest::newRow("full-width digits into count") << LineBox::Count << "３４" << "12";
    QTest::newRow("letters into price") << LineBox::Price << "1e5" << "12";
    // The width box takes no point, so even the digit in ".5" is not inserted.
    QTest::newRow("point into width") << LineBox::Width << ".5" << "12";
    QTest::newRow("digits into height") << LineBox::Height << "34" << "1234";
    // The price box takes a point, so ".75" is appended to give "12.75".
    QTest::newRow("decimal into price") << LineBox::Price << ".75" << "12.75";
}

// Each row is tried twice, first as an input-method commit and then as a clipboard paste, with the
// box reset to "12" in between.
void TestEditorEntry::inputMethodAndPasteCannotBringInText()
{
    QFETCH(LineBox, box);
    QFETCH(QString, incoming);
    QFETCH(QString, after);
    f.setupMode(EditorMode::NewSawn);
    QVERIFY(f.showForm());
    QLineEdit *edit = f.form->lineBox(box);

    edit->setText("12");
    edit->setFocus();
    QInputMethodEvent commit;
    commit.setCommitString(incoming);
    QApplication::sendEvent(edit, &commit);
    QCOMPARE(edit->text(), after);

    edit->setText("12");
    QApplication::clipboard()->setText(incoming);
    edit->paste();
    QCOMPARE(edit->text(), after);

    // The prompts the program sets are not affected.
    edit->setText("高(CM)");
    QCOMPARE(edit->text(), QString("高(CM)"));
}

// Return and Escape in the header boxes must neither click compute nor close the form, and must
// bring up no message.
void TestEditorEntry::escapeAndEnterOutsideTheLineEditsDoNothing()
{
    f.setupMode(EditorMode::NewLog);
    QVERIFY(f.showForm());
    QSignalSpy compute(f.form->btn_js, &QPushButton::clicked);
    // No button is a dialog default, so Enter in a header box clicks nothing.
    for (QWidget *widget : std::initializer_list<QWidget *>{f.form->edt_cz, f.form->edt_kh,
                                                            f.form->edt_jsr, f.form->edt_tj}) {
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_Return);
        QTest::keyClick(widget, Qt::Key_Escape);
    }
    QCOMPARE(compute.count(), 0);
    QVERIFY(f.form->isVisible());
    QVERIFY(f.messages->messages().isEmpty());
}

// QTEST_MAIN builds a full QApplication, which the widgets, focus handling and clipboard used here
// require.
QTEST_MAIN(TestEditorEntry)
#include "tst_editorentry.moc"
