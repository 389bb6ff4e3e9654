#include "OrderEditing.h"

#include "LineSetModel.h"
#include "OrderWriter.h"
#include "data/Names.h"
#include "data/OrderTable.h"
#include "rules/NumberReading.h"
#include "rules/NumberText.h"

namespace tesvane::editor {

namespace {

EditorStep requiredStep(RequiredBox box)
{
    EditorStep step = EditorStep::withNotice(Notice::Information, OrderEditing::requiredText);
    step.required = box;
    return step;
}

} // namespace

OrderEditing::OrderEditing(QSqlDatabase db, LineSetModel &lines)
    : m_db(std::move(db)), m_lines(lines), m_priceLookup(m_db)
{
}

void OrderEditing::startNewOrder(EditorMode mode, const QString &orderNumber)
{
    m_mode = mode;
    m_firstSaveWrite = {};
    m_lines.startPending(orderNumber);
}

QString OrderEditing::startImportedOrder(const QString &orderNumber, const QList<LineTexts> &lines,
                                         OrderWriter::FirstSaveWrite firstSaveWrite)
{
    startNewOrder(EditorMode::NewLog, orderNumber);
    for (const LineTexts &line : lines) {
        const QString error = m_lines.appendLine(line);
        if (!error.isEmpty()) {
            m_lines.startPending(orderNumber);
            return error;
        }
    }
    m_firstSaveWrite = std::move(firstSaveWrite);
    return {};
}

EditorStep OrderEditing::openOrder(EditorMode mode, const QString &orderNumber,
                                   const QString &speciesBox)
{
    m_mode = mode;
    m_speciesAtLoad = speciesBox;
    const QString error = m_lines.loadOrder(m_db, orderNumber);
    EditorStep step = error.isEmpty() ? EditorStep() : EditorStep::withNotice(Notice::Error, error);
    if (m_lines.lineCount() > 0)
        step.selectRow = 0;
    return step;
}

QString OrderEditing::readSettings()
{
    return readEditorSettings(m_db, &m_settings);
}

QString OrderEditing::readStoredNames(StoredNames *names) const
{
    *names = {};
    const data::OrderTable headers(m_db);
    QString error = headers.recentNames(data::NameColumn::Customer, &names->customers);
    if (error.isEmpty())
        error = headers.recentNames(data::NameColumn::Handler, &names->handlers);
    if (error.isEmpty())
        error = headers.recentNames(data::NameColumn::Species, &names->species);
    if (!error.isEmpty())
        *names = {};
    return error;
}

LookupResult OrderEditing::lookUpPrice(const TypedSizes &sizes) const
{
    if (!m_mode)
        return {};
    return m_priceLookup.lookUp(*m_mode, sizes);
}

QString OrderEditing::orderKind() const
{
    return m_mode && !isLogMode(*m_mode) ? data::names::sawnOrder : data::names::logOrder;
}

HeaderToWrite OrderEditing::headerToWrite(const HeaderBoxes &header) const
{
    return {orderKind(), header.number, header.customer, header.handler, header.species,
            header.date};
}

int OrderEditing::currentLine(int selectedRow) const
{
    if (m_lines.lineCount() == 0)
        return -1;
    return selectedRow >= 0 ? selectedRow : 0;
}

EditorStep OrderEditing::compute(const LineInput &input, const QString &diameterStep)
{
    if (!m_mode || !isNewMode(*m_mode))
        return {};
    const bool sawn = *m_mode == EditorMode::NewSawn;
    if (const auto missing = firstUnfilledForCompute(input, sawn))
        return requiredStep(*missing);
    const LineOutcome outcome = computedLine(input, sawn);
    QString error = outcome.error;
    if (error.isEmpty())
        error = m_lines.appendLine(outcome.texts);
    if (!error.isEmpty())
        return EditorStep::withNotice(Notice::Error, error);

    EditorStep step;
    step.selectRow = m_lines.lineCount() - 1;
    step.infoText = computedText;
    if (sawn) {
        step.focus = LineBox::Length;
        step.enableSave = true;
        return step;
    }
    // The next diameter class with the same length, count and price: Enter
    // in the price box computes it.
    const auto next = advancedDiameter(input.width, diameterStep, &error);
    if (!next) {
        step.notice = Notice::Error;
        step.noticeText = error;
        return step;
    }
    step.diameter = *next;
    if (m_settings.smartPriceMode()) {
        // The price typed or found for the last diameter is not this one's:
        // an empty box stops the next compute rather than use it.
        const LookupResult price = lookUpPrice({input.length, *next, input.height});
        if (!price.error.isEmpty()) {
            step.price = QString();
            step.notice = Notice::Error;
            step.noticeText = price.error;
        } else if (price.ran) {
            step.price = price.priceText;
        }
    }
    step.focus = LineBox::Price;
    step.enableSave = true;
    return step;
}

EditorStep OrderEditing::loadLine(int row, const QString &speciesBox)
{
    if (row < 0 || row >= m_lines.lineCount())
        return {};
    m_speciesAtLoad = speciesBox;
    const TallyLine line = m_lines.line(row);
    // An empty column reads as 0, which leaves its box empty.
    EditorStep step;
    step.lineBoxes = LineBoxTexts{rules::oneDecimalText(line.length.toDouble()),
                                  rules::oneDecimalText(line.diameter.toDouble()),
                                  rules::oneDecimalText(line.height.toDouble()),
                                  rules::oneDecimalText(line.pieces.toDouble()),
                                  rules::oneDecimalText(line.unitPrice.toDouble())};
    step.enableSave = true;
    return step;
}

EditorStep OrderEditing::saveOrChange(const HeaderBoxes &header, const LineInput &input,
                                      int selectedRow)
{
    if (!m_mode)
        return {};
    if (const auto missing = firstUnfilledForSave(header.species, header.customer, header.handler))
        return requiredStep(*missing);
    if (isNewMode(*m_mode))
        return saveNewOrder(header);
    return changeLine(header, input, selectedRow);
}

EditorStep OrderEditing::saveNewOrder(const HeaderBoxes &header)
{
    // Header and lines in one transaction: a failure stores nothing and the
    // lines stay pending for the next try.
    const SaveResult result =
        OrderWriter(m_db).saveNewOrder(headerToWrite(header), m_lines, m_firstSaveWrite);
    if (!result.ok) {
        return EditorStep::withNotice(Notice::Warning,
                                      result.error.isEmpty()
                                          ? addFailedText
                                          : addFailedText + QStringLiteral("\n\n") + result.error);
    }
    // Another order had the number: the order went in under the next free
    // one, which the box shows before the user is told.
    m_firstSaveWrite = {};
    EditorStep step = EditorStep::withNotice(
        Notice::Information, result.phoneLinesAdded > 0
                                 ? addedText + QStringLiteral("\n\n") + phoneLinesKeptText.arg(result.phoneLinesAdded)
                                 : addedText);
    step.orderNumber = result.number;
    step.orderSaved = true;
    return step;
}

EditorStep OrderEditing::changeLine(const HeaderBoxes &header, const LineInput &input,
                                    int selectedRow)
{
    const int row = currentLine(selectedRow);
    if (row < 0) {
        // Nothing to change; writing would store a line without an order.
        return EditorStep::withNotice(Notice::Information, noLineToChangeText);
    }
    const bool sawn = !isLogMode(*m_mode);
    LineInput lineInput = input;
    // The species box holds the order's species; a line of another species
    // keeps its own unless the user changed the box for it.
    if (input.species == m_speciesAtLoad) {
        const QString stored = m_lines.line(row).species;
        if (!rules::trimBlanks(stored).isEmpty())
            lineInput.species = stored;
    }
    const LineOutcome outcome = changedLine(lineInput, sawn);
    QString error = outcome.error;
    if (error.isEmpty())
        error = m_lines.changeLine(row, outcome.texts, sawn);
    if (!error.isEmpty())
        return EditorStep::withNotice(Notice::Error, error);
    EditorStep step = rewriteHeader(header);
    step.infoText = computedText;
    return step;
}

EditorStep OrderEditing::rewriteHeader(const HeaderBoxes &header)
{
    if (!m_mode || isNewMode(*m_mode))
        return {};
    int phoneLines = 0;
    const QString error = OrderWriter(m_db).rewriteHeader(headerToWrite(header), m_lines.sums(),
                                                          m_lines.storedIds(), &phoneLines);
    if (!error.isEmpty())
        return EditorStep::withNotice(Notice::Error, error);
    EditorStep step;
    step.headerRewritten = true;
    if (phoneLines > 0) {
        // Phones added lines while the order was open: show them too.
        const QString reloadError = m_lines.loadOrder(m_db, m_lines.orderNumber());
        step = reloadError.isEmpty()
                   ? EditorStep::withNotice(Notice::Information, phoneLinesReadText.arg(phoneLines))
                   : EditorStep::withNotice(Notice::Error, reloadError);
        step.headerRewritten = true;
    }
    return step;
}

EditorStep OrderEditing::deleteLine(int selectedRow, const HeaderBoxes &header,
                                    const std::function<bool()> &confirm)
{
    const int row = currentLine(selectedRow);
    if (row < 0)
        return EditorStep::withNotice(Notice::Information, noLineToDeleteText);
    if (confirm()) {
        const QString error = m_lines.removeLine(row);
        if (!error.isEmpty())
            return EditorStep::withNotice(Notice::Error, error);
    }
    // Cancelled or not, a reviewed order's header gets the sums as they stand.
    EditorStep step = rewriteHeader(header);
    step.resetLineBoxes = true;
    return step;
}

bool OrderEditing::hasUnsavedLines() const
{
    return m_mode && isNewMode(*m_mode) && m_lines.hasPendingWrites();
}

bool OrderEditing::mayClose(const std::function<bool()> &confirm) const
{
    return !hasUnsavedLines() || confirm();
}

void OrderEditing::close()
{
    // Lines never saved are dropped; the main list stays.
    m_firstSaveWrite = {};
    m_lines.reset();
}

} // namespace tesvane::editor
