#include "ImportCommand.h"

#include "import/RepeatImport.h"
#include "import/TextLimits.h"
#include "cli/CheckedOutput.h"
#include "rules/NumberReading.h"

#include <QCommandLineParser>
#include <QDir>

namespace tesvane::app {

namespace {

const QString importConnection = QStringLiteral("tesvane.import");
const QString seeHelp = QStringLiteral("用 --help 查看用法。");

void print(FILE *stream, const QString &text)
{
    std::fputs(text.toUtf8().constData(), stream);
    std::fflush(stream);
}

int notSaved(FILE *err, const QString &file, const QString &why)
{
    print(err, QStringLiteral("无法导入“%1”：%2\n没有保存任何内容。\n")
                   .arg(QDir::toNativeSeparators(file), why));
    return 1;
}

} // namespace

ImportCommandLine::ImportCommandLine()
    : m_import(QStringLiteral("import"),
               QStringLiteral("把供货商的码单（CSV、xlsx 或 xls）导入为新的原木订单，输出订单"
                              "编号后退出；需要 --customer 和 --handler。退出码 0：已保存；"
                              "1：有问题的行（什么也没有保存）；2：用法错误。"),
               QStringLiteral("FILE")),
      m_handler(QStringLiteral("handler"), QStringLiteral("--import 导入的订单的经手人。"),
                QStringLiteral("TEXT")),
      m_date(QStringLiteral("date"),
             QStringLiteral("--import 导入的订单的检尺日期（yyyy-MM-dd，默认今天）。"),
             QStringLiteral("DATE")),
      m_price(QStringLiteral("price"),
              QStringLiteral("--import 导入的每一行的单价（默认：智能价格模式下为常用单价，"
                             "否则为 0）；--receiving-check 的合同单价（每立方米、每霍普斯立方英尺"
                             "或每千板英尺），给出时另算差额价值。"),
              QStringLiteral("PRICE")),
      m_supplierScale(QStringLiteral("supplier-scale"),
                      QStringLiteral("码单中来货材积所用的检尺法（如 JAS）。"),
                      QStringLiteral("NAME")),
      m_columns(QStringLiteral("columns"),
                QStringLiteral("按列字母而不是按列标题对应各列："
                               "length=C,diameter=D,pieces=E,species=B,declared=F,bundle=A。"),
                QStringLiteral("MAP")),
      m_sheet(QStringLiteral("sheet"), QStringLiteral("要导入的工作表（xlsx、xls）。"),
              QStringLiteral("NAME")),
      m_units(QStringLiteral("units"),
              QStringLiteral("标题中没有写单位的列的单位：长度,径级[,来货材积]，长度和径级为 m、cm、mm、"
                             "ft、in，材积为 m3、bf、mbf、10bf、hoppus-ft3（默认 m,cm，材积按来货检尺法）；"
                             "标题中写明的单位（如 长度(ft)、径(mm)、材积(BF)）总是优先。"),
              QStringLiteral("L,D[,V]")),
      m_again(QStringLiteral("again"),
              QStringLiteral("码单的各行已导入为一个订单时仍然再导入一次（否则拒绝，退出码 1）。")),
      m_headerRow(QStringLiteral("header-row"),
                  QStringLiteral("标题行的行号（默认：在前 20 个非空行中找有长度和径级标题的行）；"
                                 "它上面的行不读。"),
                  QStringLiteral("N")),
      m_speciesMap(QStringLiteral("species-map"),
                   QStringLiteral("把码单中的材种名换成本公司的材种名，如 \"Douglas Fir=花旗松\"；"
                                  "几对之间用分号分开，也可以多次给出。"),
                   QStringLiteral("NAME=名称")),
      m_gbClasses(QStringLiteral("gb-classes"),
                  QStringLiteral("米制尺寸也按 GB/T 144 进级为国标检尺长、检尺径（由英尺、英寸、毫米换算的"
                                 "尺寸总是进级）。"))
{
}

QList<QCommandLineOption> ImportCommandLine::options() const
{
    return {m_import, m_handler, m_date,  m_price,     m_supplierScale, m_columns,
            m_sheet,  m_units,   m_again, m_headerRow, m_speciesMap,    m_gbClasses};
}

bool ImportCommandLine::isRequested(const QCommandLineParser &parser) const
{
    return parser.isSet(m_import);
}

QString ImportCommandLine::read(const QCommandLineParser &parser, ImportRequest *request) const
{
    *request = {};
    if (!parser.isSet(m_import)) {
        for (const QCommandLineOption &option :
             {m_handler, m_date, m_price, m_supplierScale, m_columns, m_sheet, m_units, m_again,
              m_headerRow, m_speciesMap, m_gbClasses}) {
            // The receiving check takes its contract price by the same name.
            if (parser.isSet(option)
                && !(option.names() == m_price.names()
                     && parser.isSet(QStringLiteral("receiving-check"))))
                return QStringLiteral("--%1 只能与 --import 一起使用。").arg(option.names().first());
        }
        return {};
    }
    request->file = parser.value(m_import);
    if (request->file.isEmpty())
        return QStringLiteral("--import 需要一个码单文件。");
    import::ImportHeader &header = request->header;
    header.customer = parser.value(QStringLiteral("customer")).trimmed();
    header.handler = parser.value(m_handler).trimmed();
    header.species = parser.value(QStringLiteral("species")).trimmed();
    header.supplierScale = parser.value(m_supplierScale).trimmed();
    if (header.customer.isEmpty())
        return QStringLiteral("--import 需要 --customer 客户名称。");
    if (header.handler.isEmpty())
        return QStringLiteral("--import 需要 --handler 经手人。");
    header.date = QDate::currentDate();
    if (parser.isSet(m_date)) {
        header.date = QDate::fromString(parser.value(m_date), QStringLiteral("yyyy-MM-dd"));
        if (!header.date.isValid())
            return QStringLiteral("--date “%1”不是 yyyy-MM-dd 形式的日期。").arg(parser.value(m_date));
    }
    if (parser.isSet(m_price)) {
        const QString text = parser.value(m_price).trimmed();
        const auto price = rules::readNumber(text);
        if (!price || *price < 0)
            return QStringLiteral("--price “%1”不是不小于 0 的数字。").arg(text);
        header.price = text;
    }
    QString error;
    if (parser.isSet(m_units)) {
        const auto units = import::parseUnits(parser.value(m_units), &error);
        if (!units)
            return error;
        request->read.units = *units;
    }
    if (parser.isSet(m_columns)) {
        request->read.columns =
            import::parseColumnsOption(parser.value(m_columns), request->read.units, &error);
        if (!request->read.columns)
            return error;
    }
    request->read.source.sheetName = parser.value(m_sheet);
    if (parser.isSet(m_headerRow)) {
        bool ok = false;
        const int row = parser.value(m_headerRow).trimmed().toInt(&ok);
        if (!ok || row < 1)
            return QStringLiteral("--header-row “%1”不是大于 0 的行号。").arg(parser.value(m_headerRow));
        request->read.headerRow = row;
    }
    if (parser.isSet(m_speciesMap)) {
        const auto names = import::parseSpeciesMap(parser.values(m_speciesMap), &error);
        if (!names)
            return error;
        request->read.speciesNames = *names;
    }
    request->again = parser.isSet(m_again);
    request->read.gbClasses = parser.isSet(m_gbClasses);
    return {};
}

int runImportCommand(const data::DatabaseOptions &database, const ImportRequest &request,
                     FILE *out, FILE *err)
{
    import::PackingList list = import::readPackingList(request.file, request.read);
    if (!list.error.isEmpty())
        return notSaved(err, request.file, list.error);
    if (!list.ok())
        return notSaved(err, request.file,
                        QStringLiteral("%1 行有问题：\n%2").arg(list.badRows.size()).arg(list.problemText()));
    if (!request.read.columns && !list.map.notes.isEmpty())
        return notSaved(err, request.file,
                        QStringLiteral("%1\n列不明确：请用 --columns 指定要用的列。")
                            .arg(list.map.notes.join(u'\n')));
    bool anySpecies = !request.header.species.isEmpty();
    for (qsizetype i = 0; i < list.rows.size() && !anySpecies; ++i)
        anySpecies = !list.rows.at(i).species.isEmpty();
    if (!anySpecies) {
        print(err, QStringLiteral("tesvane: 码单中没有材种，请用 --species 给出材种。\n") + seeHelp
                       + QLatin1Char('\n'));
        return importUsageError;
    }

    const QString openError = data::openConnection(database, importConnection);
    if (!openError.isEmpty())
        return notSaved(err, request.file, openError);
    int exitCode = 1;
    {
        QSqlDatabase db = QSqlDatabase::database(importConnection);
        QString error;
        QString earlier;
        import::refuseLongRowTexts(db, &list);
        if (!list.ok())
            error = QStringLiteral("%1 行有问题：\n%2").arg(list.badRows.size()).arg(list.problemText());
        if (error.isEmpty() && !request.again)
            error = import::findEarlierImport(db, list.rows, &earlier);
        const auto price = error.isEmpty() && earlier.isEmpty()
                               ? import::priceSource(db, request.header.price, &error)
                               : std::nullopt;
        if (!earlier.isEmpty()) {
            exitCode = notSaved(err, request.file,
                                import::earlierImportRefusal(earlier)
                                    + QStringLiteral("要再导入一次，请加 --again。"));
        } else if (!price) {
            exitCode = notSaved(err, request.file, error);
        } else {
            const import::TallyGrouping grouping =
                import::groupRows(list.rows, request.header.species, *price);
            const QString tooLong =
                import::longHeaderTexts(db, request.header, grouping.species);
            if (!grouping.error.isEmpty()) {
                exitCode = notSaved(err, request.file, grouping.error);
            } else if (!tooLong.isEmpty()) {
                exitCode = notSaved(err, request.file, tooLong);
            } else if (!grouping.ok()) {
                exitCode = notSaved(err, request.file,
                                    QStringLiteral("有的尺寸无法计算材积：\n%1")
                                        .arg(grouping.problemText()));
            } else {
                const editor::SaveResult saved =
                    import::saveImportedOrder(db, request.header, request.file, list.rows, grouping,
                                              list.declaredUnit(),
                                              request.again ? import::SameListAgain::Allowed
                                                            : import::SameListAgain::Refused);
                if (saved.ok) {
                    // The order is stored; only its number did not get out.
                    const QString lost = cli::writeChecked(out, saved.number + QLatin1Char('\n'));
                    exitCode = lost.isEmpty() ? 0 : 1;
                    if (!lost.isEmpty())
                        print(err, QStringLiteral("“%1”已保存为订单 %2，但%3\n")
                                       .arg(QDir::toNativeSeparators(request.file), saved.number, lost));
                } else {
                    exitCode = notSaved(err, request.file,
                                        saved.error.isEmpty() ? QStringLiteral("数据库没有保存订单。")
                                                              : saved.error);
                }
            }
        }
    }
    data::closeConnection(importConnection);
    return exitCode;
}

} // namespace tesvane::app
