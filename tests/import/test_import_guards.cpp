// Packing lists that would once have been read wrongly or without end: a
// file changing while read, headings above the titles, ambiguous titles,
// other encodings and formats, hostile sizes, the same list twice, the
// supplier's species names.
#include "ImportFixtures.h"
#include "TestSupport.h"
#include "data/Names.h"
#include "data/PackingRowTable.h"
#include "import/ImportSave.h"
#include "import/ImportSession.h"
#include "import/PackingList.h"
#include "import/RepeatImport.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

using namespace tesvane;

namespace {

QString writeTemp(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return {};
    return path;
}

// The rows as sheet row|length|diameter|pieces|species, one a line.
QStringList rowsOf(const import::PackingList &list)
{
    QStringList rows;
    for (const import::ImportedRow &row : list.rows)
        rows << QStringLiteral("%1|%2|%3|%4|%5")
                    .arg(row.sheetRow)
                    .arg(row.length)
                    .arg(row.diameter)
                    .arg(row.pieces)
                    .arg(row.species);
    return rows;
}

qint64 peakMemoryMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024; // kilobytes on Linux
}

} // namespace

class ImportGuardsTest : public QObject
{
    Q_OBJECT
private slots:
    void aFileChangedWhileReadGivesNoRows();
    void titleRowUnderHeadings_data();
    void titleRowUnderHeadings();
    void ambiguousTitlesSayWhichColumnWasTaken_data();
    void ambiguousTitlesSayWhichColumnWasTaken();
    void readersTellWhatTheFileHolds_data();
    void readersTellWhatTheFileHolds();
    void hostileFilesEndInAMessageWithinBoundedMemory_data();
    void hostileFilesEndInAMessageWithinBoundedMemory();
    void speciesGetTheTradersNames();
    void theSameListIsFoundAmongStoredImports();

private:
    QTemporaryDir m_dir;
};

void ImportGuardsTest::aFileChangedWhileReadGivesNoRows()
{
    QByteArray content = "长度,径级,根数\n";
    for (int i = 0; i < 10000; ++i)
        content += "4,20,1\n";
    const QString path = writeTemp(m_dir, "growing.csv", content);
    QVERIFY(!path.isEmpty());
    // Another program goes on writing the file while it is read.
    bool appended = false;
    const import::PackingList list = import::readPackingList(path, {}, [&](int) {
        if (!appended) {
            QFile file(path);
            appended = file.open(QIODevice::Append) && file.write("6,30,1\n") == 7;
        }
        return true;
    });
    QVERIFY(appended);
    QVERIFY2(list.error.contains(QStringLiteral("读取时文件被改动了")), qPrintable(list.error));
    QVERIFY(list.rows.isEmpty());

    // Unchanged, the same file reads whole.
    QVERIFY(!writeTemp(m_dir, "growing.csv", content).isEmpty());
    QCOMPARE(import::readPackingList(path, {}).rows.size(), 10000);
}

void ImportGuardsTest::titleRowUnderHeadings_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("columns");  // --columns, or empty
    QTest::addColumn<int>("headerRow");     // --header-row, or 0
    QTest::addColumn<int>("titleRow");
    QTest::addColumn<QStringList>("rows");  // or, with the error, its beginning
    QTest::addColumn<QString>("error");

    const QByteArray headed = "PACKING LIST,,\nSupplier: Pacific Timber,,\n,,\n"
                              "Length (m),Diameter (cm),Pcs\n4,20,2\n6,30,1\n";
    const QStringList headedRows{"5|4|20|2|", "6|6|30|1|"};
    QTest::newRow("found under headings") << headed << "" << 0 << 4 << headedRows << "";
    QTest::newRow("--columns under headings") << headed << "length=A,diameter=B,pieces=C" << 0
                                              << 4 << headedRows << "";
    QTest::newRow("--header-row") << headed << "" << 4 << 4 << headedRows << "";
    QTest::newRow("--header-row on a heading")
        << headed << "" << 2 << 0 << QStringList() << "第 2 行的标题中找不到长度和径级列";
    QTest::newRow("--header-row past the end")
        << headed << "" << 40 << 0 << QStringList() << "文件没有第 40 行";

    QByteArray deep;
    for (int i = 1; i <= 21; ++i)
        deep += "Note " + QByteArray::number(i) + ",,\n";
    deep += "长度,径级,根数\n4,20,2\n";
    QTest::newRow("titles below the first 20 rows")
        << deep << "" << 0 << 0 << QStringList() << "第 1 行的标题中找不到长度和径级列";
    QTest::newRow("below 20 rows with --header-row") << deep << "" << 22 << 22
                                                     << QStringList{"23|4|20|2|"} << "";
}

void ImportGuardsTest::titleRowUnderHeadings()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, columns);
    QFETCH(int, headerRow);
    QFETCH(int, titleRow);
    QFETCH(QStringList, rows);
    QFETCH(QString, error);
    const QString path = writeTemp(m_dir, "headed.csv", content);
    import::ReadOptions options;
    options.headerRow = headerRow;
    if (!columns.isEmpty()) {
        QString wrong;
        options.columns = import::parseColumnsOption(columns, {}, &wrong);
        QVERIFY2(options.columns, qPrintable(wrong));
    }
    const import::PackingList list = import::readPackingList(path, options);
    if (!error.isEmpty()) {
        QVERIFY2(list.error.startsWith(error), qPrintable(list.error));
        return;
    }
    QVERIFY2(list.ok(), qPrintable(list.error + list.problemText()));
    QCOMPARE(list.titleRow, titleRow);
    QCOMPARE(rowsOf(list), rows);
    // The window's preview starts at the same row.
    const import::Preview preview = import::readPreview(path, options, 5);
    QCOMPARE(preview.titleRow, titleRow);
    QCOMPARE(preview.rows.first().number, rows.first().section(u'|', 0, 0).toInt());
}

void ImportGuardsTest::ambiguousTitlesSayWhichColumnWasTaken_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("note");
    // Two visible columns titled 长度: the first is taken, and said.
    QTest::newRow("same title twice")
        << writeTemp(m_dir, "twice.csv", "长度,径级,长度,根数\n4,20,6,2\n") << "2|4|20|2|"
        << "长度有 2 列标题相同（A、C），取了 A 列。";
    // The hidden column A is titled as B: the visible B is the length.
    QTest::newRow("hidden column") << test::importFixture("hidden-column.xlsx") << "2|4|20|2|"
                                   << "长度：隐藏的 A 列标题相同，没有用它，取了 B 列。";
}

void ImportGuardsTest::ambiguousTitlesSayWhichColumnWasTaken()
{
    QFETCH(QString, file);
    QFETCH(QString, rows);
    QFETCH(QString, note);
    const import::PackingList list = import::readPackingList(file, {});
    QVERIFY2(list.ok(), qPrintable(list.error + list.problemText()));
    QCOMPARE(rowsOf(list), QStringList{rows});
    QCOMPARE(list.map.notes, QStringList{note});
}

void ImportGuardsTest::readersTellWhatTheFileHolds_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("problem"); // a row problem, or the file's error, or empty

    // A spreadsheet's "Unicode text": UTF-16 with its mark, tab-separated.
    const QString unicodeText = QStringLiteral("长度\t径级\t根数\t材种\r\n4\t20\t2\t红松\r\n");
    QByteArray utf16("\xFF\xFE", 2);
    for (const QChar c : unicodeText)
        utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    QTest::newRow("UTF-16 text") << writeTemp(m_dir, "unicode.txt", utf16)
                                 << QStringList{"2|4|20|2|红松"} << "";
    // 红松 with the last byte of 松 cut off.
    QByteArray cut = QStringLiteral("长度,径级,根数,材种\n4,20,2,红松\n6,30,1,红松").toUtf8();
    cut.chop(1);
    QTest::newRow("UTF-8 cut inside the last character")
        << writeTemp(m_dir, "cut.csv", cut) << QStringList{"2|4|20|2|红松"}
        << "第 3 行（列 D）：最后一个字符不完整（文件在字符中间截断了）";
    QTest::newRow("formula without its result")
        << test::importFixture("formula-no-result.xlsx") << QStringList{"2|4|20|2|"}
        << "第 3 行（列 A）：长度是公式（=A2*2），文件中没有存下它的结果；请在表格程序中打开并保存后再导入";
    QTest::newRow("password-protected workbook")
        << test::importFixture("password.xlsx") << QStringList() << "文件有密码保护";
}

void ImportGuardsTest::readersTellWhatTheFileHolds()
{
    QFETCH(QString, file);
    QFETCH(QStringList, rows);
    QFETCH(QString, problem);
    QVERIFY(!file.isEmpty());
    const import::PackingList list = import::readPackingList(file, {});
    if (rows.isEmpty()) {
        QVERIFY2(list.error.startsWith(problem), qPrintable(list.error));
        return;
    }
    QVERIFY2(list.error.isEmpty(), qPrintable(list.error));
    QCOMPARE(rowsOf(list), rows);
    QCOMPARE(list.problems, problem.isEmpty() ? QStringList() : QStringList{problem});
}

void ImportGuardsTest::hostileFilesEndInAMessageWithinBoundedMemory_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("error");
    // 200,000 columns: short enough a line for the reader, far too wide
    // for the window's preview.
    QByteArray wide = "长度,径级,根数";
    wide += QByteArray(",x").repeated(200000);
    wide += "\n4,20,2\n";
    QTest::newRow("a title row of 200,000 columns")
        << writeTemp(m_dir, "wide.csv", wide) << "第 1 行超过 1024 列";
    QTest::newRow("forty million shared strings")
        << test::importFixture("shared-strings-40m.xlsx") << "xlsx 表格的共享文本太多";
}

void ImportGuardsTest::hostileFilesEndInAMessageWithinBoundedMemory()
{
    QFETCH(QString, file);
    QFETCH(QString, error);
    const import::Preview preview = import::readPreview(file, {}, 20);
    QVERIFY2(preview.error.startsWith(error), qPrintable(preview.error));
    const import::PackingList list = import::readPackingList(file, {});
    QVERIFY2(list.error.startsWith(error), qPrintable(list.error));
    QVERIFY2(peakMemoryMb() < 500, qPrintable(QString::number(peakMemoryMb())));
}

void ImportGuardsTest::speciesGetTheTradersNames()
{
    const QString path = writeTemp(m_dir, "species.csv",
                                   "Species,Length,Diameter,Pcs\nDouglas Fir,4,20,2\n"
                                   "Hemlock,4,20,1\nDouglas Fir,6,30,1\n");
    QSettings settings(m_dir.filePath("settings.ini"), QSettings::IniFormat);
    test::TempDatabase db;
    QVERIFY2(db.isOpen(), qPrintable(db.error()));
    {
        import::ImportSession session(db.db(), import::MappingMemory(&settings, "import-mappings"));
        QCOMPARE(session.open(path), QString());
        QCOMPARE(session.fileSpecies(), QStringList({"Douglas Fir", "Hemlock"}));
        QCOMPARE(session.setSpeciesName("Douglas Fir", QStringLiteral("花旗松")), QString());
        QCOMPARE(rowsOf(session.list()),
                 QStringList({"2|4|20|2|花旗松", "3|4|20|1|Hemlock", "4|6|30|1|花旗松"}));
        // The lines too, not only the order's species.
        QStringList lineSpecies;
        for (const editor::TallyLine &line : session.lines())
            lineSpecies << line.species;
        QCOMPARE(lineSpecies, QStringList({"花旗松", "花旗松", "Hemlock"}));
        QCOMPARE(session.grouping().species, QStringLiteral("花旗松"));
    }
    // Remembered for the next list that writes the name.
    import::ImportSession again(db.db(), import::MappingMemory(&settings, "import-mappings"));
    QCOMPARE(again.open(path), QString());
    QCOMPARE(again.speciesName("Douglas Fir"), QStringLiteral("花旗松"));
    QCOMPARE(rowsOf(again.list()).first(), QStringLiteral("2|4|20|2|花旗松"));

    // The command line's --species-map, read into the same names.
    QString error;
    const auto names = import::parseSpeciesMap({"Douglas Fir=花旗松；Hemlock = 铁杉"}, &error);
    QVERIFY2(names, qPrintable(error));
    import::ReadOptions options;
    options.speciesNames = *names;
    QCOMPARE(rowsOf(import::readPackingList(path, options)),
             QStringList({"2|4|20|2|花旗松", "3|4|20|1|铁杉", "4|6|30|1|花旗松"}));
    QVERIFY(!import::parseSpeciesMap({"Douglas Fir"}, &error));
    QVERIFY2(error.contains(QStringLiteral("Douglas Fir")), qPrintable(error));
}

void ImportGuardsTest::theSameListIsFoundAmongStoredImports()
{
    test::TempDatabase db;
    QVERIFY2(db.isOpen(), qPrintable(db.error()));
    const auto save = [&](const QString &file,
                          import::SameListAgain again = import::SameListAgain::Allowed) {
        const import::PackingList list = import::readPackingList(file, {});
        import::ImportHeader header;
        header.customer = QStringLiteral("东港木业");
        header.handler = QStringLiteral("李四");
        header.species = QStringLiteral("樟子松");
        header.date = QDate(2026, 12, 13);
        QString error;
        const auto price = import::priceSource(db.db(), QStringLiteral("0"), &error);
        const import::TallyGrouping grouping = import::groupRows(list.rows, header.species, *price);
        return import::saveImportedOrder(db.db(), header, file, list.rows, grouping, std::nullopt, again);
    };
    const auto earlier = [&](const QString &file) {
        QString number;
        const QString error =
            import::findEarlierImport(db.db(), import::readPackingList(file, {}).rows, &number);
        return error.isEmpty() ? number : error;
    };
    const QString first = writeTemp(m_dir, "first.csv", "长度,径级,根数\n4,20,2\n6,30,1\n");
    // Another list of as many rows, differing in one piece count.
    const QString other = writeTemp(m_dir, "other.csv", "长度,径级,根数\n4,20,2\n6,30,2\n");
    QCOMPARE(earlier(first), QString());
    const QString number = save(first).number;
    QVERIFY(!number.isEmpty());
    QCOMPARE(earlier(first), number);
    // The same rows under another file name are the same list.
    QCOMPARE(earlier(writeTemp(m_dir, "renamed.xlsx.csv", "长度,径级,根数\n4,20,2\n6,30,1\n")),
             number);
    QCOMPARE(earlier(other), QString());
    QCOMPARE(import::earlierImportQuestion(number),
             QStringLiteral("该码单已导入为订单 %1，仍要导入吗？").arg(number));

    // Stored meanwhile (after the question was asked, before the save): a
    // save that was not told to import it again stores nothing.
    const auto orders = [&db] { return db.scalar(QStringLiteral("SELECT count(*) FROM [码单表]")).toInt(); };
    const int stored = orders();
    const editor::SaveResult refused = save(first, import::SameListAgain::Refused);
    QVERIFY(!refused.ok);
    QCOMPARE(refused.error, QStringLiteral("该码单已导入为订单 %1。").arg(number));
    QCOMPARE(orders(), stored);
    const editor::SaveResult allowed = save(first);
    QVERIFY2(allowed.ok, qPrintable(allowed.error));
    QCOMPARE(orders(), stored + 1);
}

QTEST_MAIN(ImportGuardsTest)
#include "test_import_guards.moc"
