// The keep rule decides which backups are deleted, so its edges are where
// a trader's history could silently go.
#include "backup/KeepRule.h"

#include <QtTest>

using namespace tesvane::backup;

namespace {

QDateTime at(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QList<BackupStamp> stamps(const QStringList &times)
{
    QList<BackupStamp> out;
    for (const QString &time : times)
        out.append({time, at(qPrintable(time))});
    return out;
}

// One backup a day at noon from `first` to `last`.
QStringList daily(const QDate &first, const QDate &last)
{
    QStringList out;
    for (QDate day = first; day <= last; day = day.addDays(1))
        out << day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 12:00:00");
    return out;
}

} // namespace

class TestKeepRule : public QObject
{
    Q_OBJECT

private slots:
    void removes_data();
    void removes();
    void aYearOfDailyBackups();
};

void TestKeepRule::removes_data()
{
    QTest::addColumn<QStringList>("backups");
    QTest::addColumn<int>("keep");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QStringList>("removed");

    QTest::newRow("fewer than keep")
        << QStringList{"2026-12-10 08:00:00", "2026-12-11 08:00:00"} << 30 << "2026-12-13 10:00:00"
        << QStringList{};
    QTest::newRow("one over keep in one month: the oldest goes")
        << QStringList{"2026-12-11 08:00:00", "2026-12-10 08:00:00", "2026-12-12 08:00:00"} << 2
        << "2026-12-13 10:00:00" << QStringList{"2026-12-10 08:00:00"};
    // Twelve months back from December 2026 reach January 2026; December
    // 2025 is the thirteenth.
    QTest::newRow("newest of each month, twelve months only")
        << QStringList{"2025-12-31 23:59:59", "2026-01-01 00:00:00", "2026-01-15 09:00:00",
                       "2026-06-03 09:00:00", "2026-06-20 09:00:00", "2026-12-12 09:00:00"}
        << 1 << "2026-12-13 10:00:00"
        << QStringList{"2025-12-31 23:59:59", "2026-01-01 00:00:00", "2026-06-03 09:00:00"};
    QTest::newRow("a month's newest may be its only one")
        << QStringList{"2026-03-31 23:59:59", "2026-04-01 00:00:00", "2026-04-01 00:00:01"} << 1
        << "2026-12-13 10:00:00" << QStringList{"2026-04-01 00:00:00"};
    QTest::newRow("keep 0 still keeps the newest")
        << QStringList{"2024-05-01 08:00:00", "2024-05-02 08:00:00"} << 0 << "2026-12-13 10:00:00"
        << QStringList{"2024-05-01 08:00:00"};
    QTest::newRow("keep below zero still keeps the newest")
        << QStringList{"2024-05-01 08:00:00", "2024-05-02 08:00:00"} << -5 << "2026-12-13 10:00:00"
        << QStringList{"2024-05-01 08:00:00"};
    QTest::newRow("old backups survive while within keep")
        << QStringList{"2019-01-01 08:00:00", "2020-01-01 08:00:00"} << 2 << "2026-12-13 10:00:00"
        << QStringList{};
    // A clock set wrong once: the future backup counts among the newest but
    // covers no month, so the newest real one of December stays too.
    QTest::newRow("backup dated in the future")
        << QStringList{"2027-03-01 08:00:00", "2026-12-01 08:00:00", "2026-12-05 08:00:00"} << 1
        << "2026-12-13 10:00:00" << QStringList{"2026-12-01 08:00:00"};
    QTest::newRow("nothing to do") << QStringList{} << 30 << "2026-12-13 10:00:00" << QStringList{};
}

void TestKeepRule::removes()
{
    QFETCH(QStringList, backups);
    QFETCH(int, keep);
    QFETCH(QString, now);
    QFETCH(QStringList, removed);
    QStringList actual = backupsToRemove(stamps(backups), keep, at(qPrintable(now)));
    actual.sort();
    removed.sort();
    QCOMPARE(actual, removed);
}

void TestKeepRule::aYearOfDailyBackups()
{
    // Daily from 2025-10-01 to 2026-12-13 with the default keep of 30: the
    // last 30 days (2026-11-14 .. 2026-12-13) stay, plus the last day of
    // each month from January to October 2026 (November's newest, the 30th,
    // is among the 30). Everything else goes.
    const QStringList all = daily(QDate(2025, 10, 1), QDate(2026, 12, 13));
    QStringList expectedKept = daily(QDate(2026, 11, 14), QDate(2026, 12, 13));
    for (const char *day : {"2026-01-31", "2026-02-28", "2026-03-31", "2026-04-30", "2026-05-31",
                            "2026-06-30", "2026-07-31", "2026-08-31", "2026-09-30", "2026-10-31"})
        expectedKept << QString::fromLatin1(day) + QStringLiteral(" 12:00:00");

    const QStringList removed = backupsToRemove(stamps(all), 30, at("2026-12-13 18:00:00"));
    QStringList kept;
    for (const QString &name : all) {
        if (!removed.contains(name))
            kept << name;
    }
    kept.sort();
    expectedKept.sort();
    QCOMPARE(kept, expectedKept);
    QCOMPARE(removed.size() + kept.size(), all.size());
}

QTEST_GUILESS_MAIN(TestKeepRule)
#include "tst_keeprule.moc"
