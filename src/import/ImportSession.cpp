#include "ImportSession.h"

#include "RepeatImport.h"
#include "TextLimits.h"
#include "data/StatsReads.h"
#include "rules/NumberReading.h"
#include "rules/NumberText.h"

namespace tesvane::import {

ImportSession::ImportSession(QSqlDatabase db, MappingMemory memory)
    : m_db(std::move(db)), m_memory(std::move(memory))
{
    header.date = QDate::currentDate();
}

ReadOptions ImportSession::readOptions() const
{
    ReadOptions options;
    options.chosen = m_chosen;
    options.gbClasses = m_gbClasses;
    return options;
}

QString ImportSession::openPreview(const QString &path)
{
    m_path = path;
    m_chosen.reset();
    m_list = {};
    m_grouping = {};
    m_grouped = false;
    m_checked = false;
    m_speciesNames.clear();
    m_preview = readPreview(path, readOptions(), previewRows);
    if (m_preview.error.isEmpty()) {
        if (auto remembered = m_memory.recall(titleKey(m_preview.titles))) {
            // A remembered mapping never changes what the titles say.
            applyTitleUnits(&*remembered, m_preview.titles);
            m_chosen = remembered;
            m_preview.map = *remembered;
        }
    }
    m_map = m_preview.map;
    return m_preview.error;
}

QString ImportSession::open(const QString &path)
{
    const QString error = openPreview(path);
    if (!error.isEmpty())
        return error;
    return checkRows();
}

QString ImportSession::checkRows()
{
    bool cancelled = false;
    const auto progress = [this, &cancelled](int rows) {
        cancelled = !checkProgress(rows);
        return !cancelled;
    };
    m_list = readPackingList(m_path, readOptions(), checkProgress ? progress : std::function<bool(int)>());
    m_map = m_list.map;
    m_grouped = false;
    m_checked = !cancelled;
    if (cancelled) {
        // Rows read up to the cancel are no list: nothing of them is kept.
        PackingList unchecked;
        unchecked.titleRow = m_list.titleRow;
        unchecked.titles = m_list.titles;
        unchecked.map = m_list.map;
        unchecked.error = QStringLiteral("码单尚未检查完（已取消检查），不能导入。请重新打开文件。");
        m_list = unchecked;
        m_grouping = {};
        return m_list.error;
    }
    if (!m_list.error.isEmpty())
        return m_list.error;
    for (const QString &written : std::as_const(m_list.fileSpecies)) {
        if (!m_speciesNames.contains(written)) {
            const QString own = m_memory.recallSpeciesName(written);
            if (!own.isEmpty())
                m_speciesNames.insert(written, own);
        }
    }
    applySpeciesNames(&m_list.rows, m_speciesNames);
    refuseLongRowTexts(m_db, &m_list);
    return regroup();
}

QString ImportSession::mapColumn(int column, std::optional<Field> field)
{
    ColumnMap map = m_map;
    map.notes.clear(); // the user has chosen
    if (const auto previous = map.fieldOf(column))
        map.setColumn(*previous, -1);
    if (field)
        map.setColumn(*field, column);
    m_chosen = map;
    m_map = map;
    m_preview.map = map;
    m_memory.remember(titleKey(m_preview.titles), map);
    if (!map.hasSizes()) {
        m_list = {};
        m_list.map = map;
        m_list.error = QStringLiteral("请为长度和径级各选一列。");
        m_grouped = false;
        m_checked = true; // nothing to check until both are chosen
        return m_list.error;
    }
    return checkRows();
}

QString ImportSession::setSpeciesName(const QString &written, const QString &own)
{
    const QString name = rules::trimBlanks(own);
    if (name.isEmpty() || name == written)
        m_speciesNames.remove(written);
    else
        m_speciesNames.insert(written, name);
    m_memory.rememberSpeciesName(written, name);
    // Read again: a row a long name refused comes back under a shorter one.
    return checkRows();
}

QString ImportSession::setGbClasses(bool classed)
{
    m_gbClasses = classed;
    if (m_path.isEmpty() || !m_map.hasSizes())
        return {};
    return checkRows();
}

QString ImportSession::setUnits(const Units &units)
{
    ColumnMap map = m_map;
    map.units = units;
    m_chosen = map;
    m_map = map;
    m_preview.map = map;
    m_memory.remember(titleKey(m_preview.titles), map);
    if (m_path.isEmpty() || !map.hasSizes())
        return {};
    return checkRows();
}

QString ImportSession::regroup()
{
    m_grouped = false;
    QString error;
    std::optional<QString> price = header.price;
    if (price && price->trimmed().isEmpty())
        price.reset();
    const auto priceOf = priceSource(m_db, price, &error);
    if (!priceOf)
        return error;
    m_grouping = groupRows(m_list.rows, header.species.trimmed(), *priceOf);
    m_grouped = true;
    return m_grouping.error;
}

QString ImportSession::totalsText() const
{
    if (!m_grouped)
        return {};
    QString text = QStringLiteral("码单 %1 行，%2 根；国标材积 %3 m³")
                       .arg(m_grouping.rowCount)
                       .arg(m_grouping.sums.pieces)
                       .arg(m_grouping.sums.volumeText());
    const auto declared = checkDeclared(m_grouping, m_list.rows, m_list.declaredUnit(),
                                        header.supplierScale);
    if (declared) {
        const QString unit = rules::scales::unitText(declared->unit);
        const bool cubic = declared->unit == rules::scales::VolumeUnit::CubicMetre;
        const auto figure = [cubic](double value) {
            return cubic ? rules::fourDecimalText(value) : rules::twoDecimalText(value);
        };
        text += QStringLiteral("；来货材积 %1 %2").arg(figure(declared->declared), unit);
        if (declared->ours && !cubic)
            text += QStringLiteral("；按%1 %2 %3").arg(declared->oursTitle, figure(*declared->ours), unit);
        if (declared->gain)
            text += QStringLiteral("；涨方 %1%").arg(rules::twoDecimalText(*declared->gain));
    }
    return text;
}

QString ImportSession::importBlocker() const
{
    if (m_path.isEmpty())
        return QStringLiteral("请先选择码单文件。");
    if (!m_checked && m_list.error.isEmpty())
        return QStringLiteral("码单尚未检查完，请稍候。");
    if (!m_list.error.isEmpty())
        return m_list.error;
    if (m_list.problemCount > 0 && !leaveOutBadRows)
        return QStringLiteral("码单有 %1 个问题，请先改正文件，或选择略去有问题的行：\n%2")
            .arg(m_list.problemCount)
            .arg(m_list.problemText());
    if (m_list.rows.isEmpty())
        return QStringLiteral("码单中没有可以导入的行。");
    if (!m_grouped)
        return QStringLiteral("码单还没有读完。");
    if (!m_grouping.error.isEmpty())
        return m_grouping.error;
    if (m_grouping.problemCount > 0)
        return m_grouping.problemText();
    if (m_grouping.species.isEmpty())
        return QStringLiteral("码单中没有材种，请填写材种。");
    if (rules::trimBlanks(header.customer).isEmpty())
        return QStringLiteral("请填写客户名称。");
    if (rules::trimBlanks(header.handler).isEmpty())
        return QStringLiteral("请填写经手人。");
    if (const QString tooLong = longHeaderTexts(m_db, header, m_grouping.species); !tooLong.isEmpty())
        return tooLong;
    if (header.price && !header.price->trimmed().isEmpty()) {
        const auto price = rules::readNumber(*header.price);
        if (!price || *price < 0)
            return QStringLiteral("单价“%1”不是不小于 0 的数字。").arg(*header.price);
    }
    return {};
}

QString ImportSession::earlierImport(QString *orderNumber) const
{
    return findEarlierImport(m_db, m_list.rows, orderNumber);
}

QStringList ImportSession::storedCustomers() const
{
    QStringList names;
    data::StatsReads(m_db).storedTexts(data::StatsReads::HeaderText::Customer, &names);
    return names;
}

editor::HeaderBoxes ImportSession::editorHeader(const QString &orderNumber) const
{
    return {orderNumber, header.date, rules::trimBlanks(header.customer),
            rules::trimBlanks(header.handler), m_grouping.species};
}

editor::OrderWriter::FirstSaveWrite ImportSession::packingRowsWrite() const
{
    return import::packingRowsWrite(m_list.rows, m_grouping.species, header.supplierScale, m_path,
                                    leaveOutBadRows ? int(m_list.badRows.size()) : 0,
                                    m_list.declaredUnit(), sameListAgain);
}

} // namespace tesvane::import
