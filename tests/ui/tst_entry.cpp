// The entry-box scheme the order editor and the settings window share: which
// keys a box takes, refuses or passes on, and what the filter does with them.
#include "TestSupport.h"
#include "ui/BoxLook.h"
#include "ui/EntryFilter.h"
#include "ui/EntryKeys.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QtTest>

using namespace tesvane;
using ui::AllowedCharacters;
using ui::KeyVerdict;

Q_DECLARE_METATYPE(tesvane::ui::AllowedCharacters)
Q_DECLARE_METATYPE(tesvane::ui::KeyVerdict)

namespace {
const QString refused = QStringLiteral("对不起，输入非法！只能输入数字！");

void type(QWidget *box, Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers = {})
{
    QTest::sendKeyEvent(QTest::Click, box, key, text, modifiers);
}
} // namespace

class EntryTest : public QObject
{
    Q_OBJECT

private slots:
    void keys_data()
    {
        QTest::addColumn<AllowedCharacters>("allowed");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<KeyVerdict>("verdict");
        const auto digits = AllowedCharacters::Digits;
        const auto point = AllowedCharacters::DigitsAndPoint;
        const auto any = AllowedCharacters::Any;
        const int none = Qt::NoModifier;
        const int ctrl = Qt::ControlModifier;
        const auto pass = KeyVerdict::PassThrough, take = KeyVerdict::Accept,
                   enter = KeyVerdict::Enter, refuse = KeyVerdict::Refuse;
        // Number boxes: the length and price of the editor, the length of the
        // price group; the sizes and count, the price group's others, the phone.
        QTest::newRow("digit") << digits << int(Qt::Key_7) << none << "7" << take;
        QTest::newRow("point where taken") << point << int(Qt::Key_Period) << none << "." << take;
        QTest::newRow("point in whole numbers") << digits << int(Qt::Key_Period) << none << "." << refuse;
        QTest::newRow("keypad digit") << digits << int(Qt::Key_3) << int(Qt::KeypadModifier) << "3" << take;
        QTest::newRow("backspace") << digits << int(Qt::Key_Backspace) << none << "\b" << take;
        QTest::newRow("return") << digits << int(Qt::Key_Return) << none << "\r" << enter;
        QTest::newRow("keypad enter") << point << int(Qt::Key_Enter) << none << "\r" << enter;
        QTest::newRow("letter") << point << int(Qt::Key_A) << none << "a" << refuse;
        QTest::newRow("minus") << digits << int(Qt::Key_Minus) << none << "-" << refuse;
        QTest::newRow("blank") << digits << int(Qt::Key_Space) << none << " " << refuse;
        QTest::newRow("comma") << point << int(Qt::Key_Comma) << none << "," << refuse;
        QTest::newRow("Chinese") << digits << int(Qt::Key_unknown) << none << "长" << refuse;
        QTest::newRow("full-width digit") << point << int(Qt::Key_unknown) << none << "５" << refuse;
        QTest::newRow("digits then letter") << digits << int(Qt::Key_unknown) << none << "12a" << refuse;
        QTest::newRow("paste") << digits << int(Qt::Key_V) << ctrl << "\x16" << refuse;
        QTest::newRow("copy without text") << point << int(Qt::Key_C) << ctrl << "" << refuse;
        // Keys that type nothing are the box's own business.
        QTest::newRow("left") << digits << int(Qt::Key_Left) << none << "" << pass;
        QTest::newRow("delete with a character") << digits << int(Qt::Key_Delete) << none << "\x7f" << pass;
        QTest::newRow("escape") << point << int(Qt::Key_Escape) << none << "\x1b" << pass;
        QTest::newRow("tab") << digits << int(Qt::Key_Tab) << none << "\t" << pass;
        QTest::newRow("shift alone") << digits << int(Qt::Key_Shift) << none << "" << pass;
        // Free-text boxes take everything but still run their Enter step.
        QTest::newRow("free text letter") << any << int(Qt::Key_A) << none << "a" << pass;
        QTest::newRow("free text copy") << any << int(Qt::Key_C) << ctrl << "\x03" << pass;
        QTest::newRow("free text return") << any << int(Qt::Key_Return) << none << "\r" << enter;
    }

    void keys()
    {
        QFETCH(AllowedCharacters, allowed);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(KeyVerdict, verdict);
        QCOMPARE(ui::classifyKey(allowed, key, Qt::KeyboardModifiers(modifiers), text), verdict);
    }

    // The order editor's line boxes take Escape's character as typed input
    // and refuse it; a free-text box still lets it through.
    void escapeTyped()
    {
        using ui::EscapeKey;
        QCOMPARE(ui::classifyKey(AllowedCharacters::DigitsAndPoint, Qt::Key_Escape, {}, "\x1b",
                                 EscapeKey::Typed),
                 KeyVerdict::Refuse);
        QCOMPARE(ui::classifyKey(AllowedCharacters::Digits, Qt::Key_Escape, {}, "\x1b",
                                 EscapeKey::Typed),
                 KeyVerdict::Refuse);
        QCOMPARE(ui::classifyKey(AllowedCharacters::Any, Qt::Key_Escape, {}, "\x1b",
                                 EscapeKey::Typed),
                 KeyVerdict::PassThrough);
    }

    void typedCharacters_data()
    {
        QTest::addColumn<int>("allowed");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        const int digits = int(AllowedCharacters::Digits);
        const int point = int(AllowedCharacters::DigitsAndPoint);
        QTest::newRow("digit") << digits << QStringLiteral("7") << true;
        QTest::newRow("backspace") << digits << QStringLiteral("\b") << true;
        QTest::newRow("enter") << digits << QStringLiteral("\r") << true;
        QTest::newRow("point in digits") << digits << QStringLiteral(".") << false;
        QTest::newRow("point in length") << point << QStringLiteral(".") << true;
        for (const char *c : {"-", "+", " ", "(", ")", "a"})
            QTest::newRow(qPrintable(QStringLiteral("refused %1").arg(QLatin1String(c))))
                << digits << QString::fromLatin1(c) << false;
        QTest::newRow("full-width digit") << point << QStringLiteral("１") << false;
        QTest::newRow("paste control") << digits << QStringLiteral("\x16") << false;
        QTest::newRow("anything in text edit") << int(AllowedCharacters::Any) << QStringLiteral("木") << true;
    }

    void typedCharacters()
    {
        QFETCH(int, allowed);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QCOMPARE(ui::acceptsCharacter(AllowedCharacters(allowed), typed.at(0)), accepted);
    }

    void unfilled_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("unfilled");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("blanks") << " \t " << true;
        QTest::newRow("a prompt") << "长(M)" << true;
        QTest::newRow("the other prompt") << "径(CM)" << true;
        QTest::newRow("a value") << "4" << false;
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("a prompt with a blank") << "长(M) " << false;
    }

    void unfilled()
    {
        QFETCH(QString, text);
        QFETCH(bool, unfilled);
        QCOMPARE(ui::isUnfilled(text, {QStringLiteral("长(M)"), QStringLiteral("径(CM)")}),
                 unfilled);
    }

    // One number box under the filter, as either window watches it.
    void filterOnABox()
    {
        test::MessageRecorder messages;
        QWidget window;
        auto *box = new QLineEdit(&window);
        auto *next = new QLineEdit(&window);
        QStringList seen; // the box's text each time the step before a key ran
        int enters = 0;
        ui::EntryFilter filter;
        filter.watch(box, {.allowed = AllowedCharacters::DigitsAndPoint,
                           .enter =
                               [&] {
                                   ++enters;
                                   ui::focusAndSelect(next);
                               },
                           .beforeKey =
                               [&](KeyVerdict verdict) {
                                   seen << QStringLiteral("%1:%2").arg(int(verdict)).arg(box->text());
                               },
                           .clearOnClick = true});
        QSignalSpy returnPressed(box, &QLineEdit::returnPressed);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        box->setFocus();

        type(box, Qt::Key_1, "1");
        type(box, Qt::Key_A, "a");
        QCOMPARE(box->text(), QString("1"));
        QCOMPARE(messages.texts(), QStringList{refused});
        // The refusal leaves the whole text selected for retyping.
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(box->selectedText(), QString("1"));
        type(box, Qt::Key_End, "");
        type(box, Qt::Key_Period, ".");
        type(box, Qt::Key_5, "5");
        QCOMPARE(box->text(), QString("1.5"));
        // The step ran before each taken key reached the box, never for a refused one.
        const int take = int(KeyVerdict::Accept), enter = int(KeyVerdict::Enter);
        QCOMPARE(seen, (QStringList{QStringLiteral("%1:").arg(take), QStringLiteral("%1:1").arg(take),
                                    QStringLiteral("%1:1.").arg(take)}));

        seen.clear();
        type(box, Qt::Key_Return, "\r");
        QCOMPARE(enters, 1);
        QCOMPARE(seen, QStringList{QStringLiteral("%1:1.5").arg(enter)});
        QCOMPARE(returnPressed.count(), 0); // Enter never reaches the box
        QCOMPARE(QApplication::focusWidget(), next);

        // A paste cannot bring in what the keys refuse.
        box->setText("12");
        box->setCursorPosition(2);
        QApplication::clipboard()->setText("3a");
        box->paste();
        QCOMPARE(box->text(), QString("12"));
        QApplication::clipboard()->setText(".5");
        box->paste();
        QCOMPARE(box->text(), QString("12.5"));

        // A click empties the box and turns a prompt's silver black.
        ui::showPrompt(box, QStringLiteral("长(M)"));
        QCOMPARE(ui::textColour(box), ui::promptColour);
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(box->text(), QString());
        QCOMPARE(ui::textColour(box), ui::valueColour);
        QCOMPARE(messages.texts().size(), 1);
    }

    // A free-text box takes anything, keeps its paste, and still moves on with Enter.
    void filterOnAFreeTextBox()
    {
        test::MessageRecorder messages;
        QLineEdit box;
        int enters = 0;
        ui::EntryFilter filter;
        filter.watch(&box, {.allowed = AllowedCharacters::Any, .enter = [&] { ++enters; }});
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.setText("No. 5");
        type(&box, Qt::Key_unknown, "木");
        type(&box, Qt::Key_Return, "\r");
        QCOMPARE(box.text(), QString("No. 5木"));
        QCOMPARE(enters, 1);
        QTest::mouseClick(&box, Qt::LeftButton);
        QCOMPARE(box.text(), QString("No. 5木")); // no click rule
        QVERIFY(messages.messages().isEmpty());
    }
};

QTEST_MAIN(EntryTest)
#include "tst_entry.moc"
