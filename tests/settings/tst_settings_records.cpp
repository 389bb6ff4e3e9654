// The system record and the price table on a real SQLite file, without a window.
#include "PriceRows.h"
#include "TestSupport.h"
#include "data/Names.h"
#include "data/SystemTable.h"
#include "settings/PriceEntryRules.h"
#include "settings/PriceTable.h"
#include "settings/SystemRecord.h"

#include <QSqlQuery>
#include <QtTest>

using namespace tesvane;
using namespace tesvane::settings;
using tesvane::test::priceRows;

Q_DECLARE_METATYPE(tesvane::settings::PriceKind)
Q_DECLARE_METATYPE(tesvane::settings::PriceField)

class SettingsRecordsTest : public QObject
{
    Q_OBJECT

private:
    static QVariant keyOf(PriceTable &table, PriceKind kind, int index)
    {
        QList<PriceEntry> entries;
        table.list(kind, &entries);
        return index < entries.size() ? entries.at(index).key : QVariant();
    }

private slots:
    void systemRecordRoundTrip_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("smart");
        QTest::addColumn<QString>("storedFlag");
        QTest::newRow("on") << QStringLiteral("木材检尺码单") << QStringLiteral("0571888") << true
                            << QStringLiteral("真");
        QTest::newRow("off") << QStringLiteral("码单") << QStringLiteral("1") << false
                             << QStringLiteral("假");
        QTest::newRow("blanks kept") << QStringLiteral("  标题 ") << QStringLiteral("   ") << true
                                     << QStringLiteral("真");
    }

    void systemRecordRoundTrip()
    {
        QFETCH(QString, title);
        QFETCH(QString, phone);
        QFETCH(bool, smart);
        QFETCH(QString, storedFlag);
        test::TempDatabase database(data::connections::settingsWindow);
        QVERIFY2(database.isOpen(), qPrintable(database.error()));
        // Whatever was stored before, the save writes "真" or "假".
        QVERIFY(database.exec(QStringLiteral("UPDATE [系统表] SET [启用单价模式] = '' WHERE [编号] = 1")));

        SystemInfo info{QStringLiteral("林海木业"), QStringLiteral(" 江边路 1 号"),
                        QStringLiteral("王五"), phone, title, smart};
        SystemRecord record(database.db());
        QCOMPARE(record.save(info), QString());

        // Read back the way the editor reads it: a fresh connection, the
        // record's title text and its flag.
        QSqlDatabase editor = database.openAnother(data::connections::editor);
        QSqlQuery q(editor);
        QVERIFY(q.exec(QStringLiteral("SELECT \"报表标题\", \"启用单价模式\", \"联系电话\", \"单位地址\" "
                                      "FROM \"系统表\" WHERE \"编号\" = 1")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), title);
        QCOMPARE(q.value(1).toString(), storedFlag);
        QCOMPARE(q.value(2).toString(), phone);
        QCOMPARE(q.value(3).toString(), QStringLiteral(" 江边路 1 号"));
        QCOMPARE(data::isSmartPriceOn(q.value(1).toString()), smart);
        q.finish();

        SystemInfo loaded;
        QCOMPARE(SystemRecord(editor).load(&loaded), QString());
        QCOMPARE(loaded.companyName, info.companyName);
        QCOMPARE(loaded.companyAddress, info.companyAddress);
        QCOMPARE(loaded.contactPerson, info.contactPerson);
        QCOMPARE(loaded.contactPhone, phone);
        QCOMPARE(loaded.reportTitle, title);
        QCOMPARE(loaded.smartPriceMode, smart);
    }

    void smartPriceOnlyForExactTrue_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("on");
        QTest::newRow("真") << QStringLiteral("真") << true;
        QTest::newRow("假") << QStringLiteral("假") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("blank after") << QStringLiteral("真 ") << false;
        QTest::newRow("true") << QStringLiteral("true") << false;
    }

    void smartPriceOnlyForExactTrue()
    {
        QFETCH(QString, flag);
        QFETCH(bool, on);
        test::TempDatabase database;
        QVERIFY(database.exec(QStringLiteral("UPDATE [系统表] SET [启用单价模式] = ? WHERE [编号] = 1"),
                              {flag}));
        SystemInfo info;
        QCOMPARE(SystemRecord(database.db()).load(&info), QString());
        QCOMPARE(info.smartPriceMode, on);
    }

    void missingRecordIsCreatedByTheFirstSave()
    {
        test::TempDatabase database;
        QVERIFY(database.exec(QStringLiteral("DELETE FROM [系统表]")));
        SystemRecord record(database.db());
        SystemInfo info;
        info.companyName = QStringLiteral("旧值");
        QCOMPARE(record.load(&info), QString());
        QCOMPARE(info.companyName, QString());
        QCOMPARE(info.smartPriceMode, false);

        info = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("1"),
                QStringLiteral("标题"), true};
        QCOMPARE(record.save(info), QString());
        QCOMPARE(record.save(info), QString());
        QCOMPARE(database.scalar(QStringLiteral("SELECT count(*) FROM [系统表]")).toInt(), 1);
        QCOMPARE(database.scalar(QStringLiteral("SELECT [报表标题] FROM [系统表] WHERE [编号] = 1")).toString(),
                 QStringLiteral("标题"));
    }

    void requiredFieldsInOrder_data()
    {
        QTest::addColumn<int>("emptyMask"); // bit i: field i is empty
        QTest::addColumn<int>("first");     // -1: none
        QTest::newRow("all filled") << 0 << -1;
        QTest::newRow("all empty") << 0x1f << int(SystemField::CompanyName);
        QTest::newRow("address and title") << 0x12 << int(SystemField::CompanyAddress);
        QTest::newRow("phone") << 0x08 << int(SystemField::ContactPhone);
        QTest::newRow("title only") << 0x10 << int(SystemField::ReportTitle);
    }

    void requiredFieldsInOrder()
    {
        QFETCH(int, emptyMask);
        QFETCH(int, first);
        SystemInfo info;
        QString *texts[] = {&info.companyName, &info.companyAddress, &info.contactPerson,
                            &info.contactPhone, &info.reportTitle};
        for (int i = 0; i < 5; ++i)
            *texts[i] = (emptyMask & (1 << i)) ? QString() : QStringLiteral(" ");
        const auto found = firstEmptyField(info);
        QCOMPARE(found ? int(*found) : -1, first);
    }

    void unfilledPriceFields_data()
    {
        QTest::addColumn<PriceKind>("kind");
        QTest::addColumn<QStringList>("texts"); // length, width, height, price
        QTest::addColumn<int>("first");         // -1: none
        const auto sawn = PriceKind::Sawn;
        const auto log = PriceKind::Log;
        QTest::newRow("sawn filled") << sawn << QStringList{"4", "20", "5", "1200"} << -1;
        QTest::newRow("length prompt") << sawn << QStringList{"长（M）", "20", "5", "1200"}
                                       << int(PriceField::Length);
        QTest::newRow("width prompt") << sawn << QStringList{"4", "宽（CM）", "5", "1200"}
                                      << int(PriceField::Width);
        QTest::newRow("diameter prompt") << log << QStringList{"4", "直径（CM）", "", "1200"}
                                         << int(PriceField::Width);
        QTest::newRow("height prompt") << sawn << QStringList{"4", "20", "高（CM）", "1200"}
                                       << int(PriceField::Height);
        QTest::newRow("log height not checked") << log << QStringList{"4", "20", "高（CM）", "800"} << -1;
        QTest::newRow("price empty") << sawn << QStringList{"4", "20", "5", ""} << int(PriceField::Price);
        QTest::newRow("price prompt") << log << QStringList{"4", "20", "", "单价（元）"}
                                      << int(PriceField::Price);
        QTest::newRow("blanks") << sawn << QStringList{"4", "  ", "5", "1"} << int(PriceField::Width);
    }

    void unfilledPriceFields()
    {
        QFETCH(PriceKind, kind);
        QFETCH(QStringList, texts);
        QFETCH(int, first);
        const auto found = firstUnfilled(kind, {texts[0], texts[1], texts[2], texts[3]});
        QCOMPARE(found ? int(*found) : -1, first);
    }

    void addingEntriesAndDuplicates()
    {
        test::TempDatabase database(data::connections::settingsWindow);
        PriceTable table(database.db());
        using S = PriceOutcome::Status;

        QCOMPARE(table.add(PriceKind::Log, {"4", "20", "99", "800"}).status, S::Done);
        QCOMPARE(table.add(PriceKind::Sawn, {"4", "20", "5", "1200"}).status, S::Done);
        // Same length and width, another height: a different sawn entry.
        QCOMPARE(table.add(PriceKind::Sawn, {"4", "20", "6", "1300"}).status, S::Done);
        // A log entry's height stays empty whatever the hidden edit holds.
        QCOMPARE(priceRows(database.db()),
                 (QStringList{"原木|4|20|-|800", "锯材|4|20|5|1200", "锯材|4|20|6|1300"}));

        // Numbers compare by value: "4." and "4.0" are the stored 4.
        const PriceOutcome sawnAgain = table.add(PriceKind::Sawn, {"4.", "20", "6", "1"});
        QCOMPARE(sawnAgain.status, S::Duplicate);
        QCOMPARE(sawnAgain.duplicates.size(), 1);
        QCOMPARE(sawnAgain.duplicates.first().height.toDouble(), 6.0);
        QCOMPARE(sawnAgain.duplicates.first().price.toDouble(), 1300.0);
        const PriceOutcome logAgain = table.add(PriceKind::Log, {"4.0", "20", "", "1"});
        QCOMPARE(logAgain.status, S::Duplicate);
        QCOMPARE(logAgain.duplicates.size(), 1);
        QCOMPARE(logAgain.duplicates.first().kind, QStringLiteral("原木"));
        // A log of the sawn entries' size is no duplicate of them.
        QCOMPARE(table.add(PriceKind::Log, {"4", "22", "", "850"}).status, S::Done);
        QCOMPARE(priceRows(database.db()).size(), 4);

        QList<PriceEntry> logs;
        QCOMPARE(table.list(PriceKind::Log, &logs), QString());
        QCOMPARE(logs.size(), 2);
        for (const PriceEntry &e : logs)
            QCOMPARE(e.kind, QStringLiteral("原木"));
    }

    void refusedTextsWriteNothing_data()
    {
        QTest::addColumn<PriceKind>("kind");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("field");
        QTest::newRow("two points in length") << PriceKind::Sawn << QStringList{"4..5", "20", "5", "1"}
                                              << int(PriceField::Length);
        QTest::newRow("points between digits") << PriceKind::Log << QStringList{"1.2.3", "20", "", "1"}
                                               << int(PriceField::Length);
        QTest::newRow("empty length") << PriceKind::Log << QStringList{"", "20", "", "1"}
                                      << int(PriceField::Length);
        QTest::newRow("empty sawn height") << PriceKind::Sawn << QStringList{"4", "20", " ", "1"}
                                           << int(PriceField::Height);
        QTest::newRow("pasted price") << PriceKind::Sawn << QStringList{"4", "20", "5", "12元"}
                                      << int(PriceField::Price);
        QTest::newRow("prompt width") << PriceKind::Log << QStringList{"4", "直径（CM）", "", "1"}
                                      << int(PriceField::Width);
    }

    void refusedTextsWriteNothing()
    {
        QFETCH(PriceKind, kind);
        QFETCH(QStringList, texts);
        QFETCH(int, field);
        test::TempDatabase database;
        PriceTable table(database.db());
        QCOMPARE(table.add(PriceKind::Sawn, {"6", "30", "4", "1500"}).status, PriceOutcome::Status::Done);
        const QStringList before = priceRows(database.db());

        const PriceTexts typed{texts[0], texts[1], texts[2], texts[3]};
        const PriceOutcome added = table.add(kind, typed);
        QCOMPARE(added.status, PriceOutcome::Status::Refused);
        QCOMPARE(int(added.field), field);
        QVERIFY(!added.message.isEmpty());

        const PriceOutcome modified = table.modify(keyOf(table, PriceKind::Sawn, 0), kind, typed);
        QCOMPARE(modified.status, PriceOutcome::Status::Refused);
        QCOMPARE(priceRows(database.db()), before);
    }

    void modifyAndRemoveReachOnlyTheKeyedEntry()
    {
        test::TempDatabase database;
        PriceTable table(database.db());
        using S = PriceOutcome::Status;
        QCOMPARE(table.add(PriceKind::Sawn, {"4", "20", "5", "1200"}).status, S::Done);
        QCOMPARE(table.add(PriceKind::Sawn, {"6", "20", "5", "1500"}).status, S::Done);
        QCOMPARE(table.add(PriceKind::Log, {"4", "20", "", "800"}).status, S::Done);

        const QVariant second = keyOf(table, PriceKind::Sawn, 1);
        // Giving it the first entry's key is accepted: both entries exist.
        QCOMPARE(table.modify(second, PriceKind::Sawn, {"4", "20", "5", "8.35"}).status, S::Done);
        const QVariant log = keyOf(table, PriceKind::Log, 0);
        QCOMPARE(table.modify(log, PriceKind::Log, {"4.5", "22", "", "810"}).status, S::Done);
        QCOMPARE(priceRows(database.db()),
                 (QStringList{"锯材|4|20|5|1200", "锯材|4|20|5|8.35", "原木|4.5|22|-|810"}));

        QCOMPARE(table.remove(second).status, S::Done);
        QCOMPARE(table.remove(second).status, S::NotWritten);
        QCOMPARE(table.modify(second, PriceKind::Sawn, {"1", "1", "1", "1"}).status, S::NotWritten);
        QCOMPARE(priceRows(database.db()), (QStringList{"锯材|4|20|5|1200", "原木|4.5|22|-|810"}));
    }
};

QTEST_GUILESS_MAIN(SettingsRecordsTest)
#include "tst_settings_records.moc"
