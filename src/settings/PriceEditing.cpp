#include "PriceEditing.h"

#include "PriceEntryRules.h"
#include "PriceListModel.h"
#include "data/ColumnTitles.h"
#include "rules/NumberText.h"

#include <algorithm>

namespace tesvane::settings {

namespace {

// A stored size as the edits show it: at most one decimal, empty for none.
QString editText(const QVariant &stored)
{
    return rules::oneDecimalText(stored.isNull() ? 0.0 : stored.toDouble());
}

// A stored price is a typed four-decimal amount (8.35 exactly, not the
// double just below it), so its half is rounded up: 8.35 shows as 8.4.
QString priceEditText(const QVariant &stored)
{
    return rules::decimalText(stored.isNull() ? 0.0 : stored.toDouble(), 1, rules::HalfOf::Typed);
}

PriceStep withNotice(PriceNotice kind, const QString &text)
{
    PriceStep step;
    step.notice = kind;
    step.noticeText = text;
    return step;
}

} // namespace

PriceEditing::PriceEditing(QSqlDatabase db, PriceListModel &model)
    : m_table(std::move(db)), m_model(model)
{
}

void PriceEditing::showEntries(const QList<PriceEntry> &entries, int currentRow, PriceStep *step)
{
    m_model.setEntries(entries);
    // Like a result set, a list with rows always has a current row.
    if (!entries.isEmpty())
        step->currentRow = std::clamp(currentRow, 0, int(entries.size()) - 1);
}

PriceStep PriceEditing::showView(PriceKind kind)
{
    m_kind = kind;
    m_loaded.reset();
    m_model.setWidthTitle(data::columnTitles::sizeTitle(kind == PriceKind::Sawn));
    PriceStep step;
    step.viewSetUp = true;
    QList<PriceEntry> entries;
    const QString error = m_table.list(kind, &entries);
    showEntries(entries, 0, &step);
    if (!error.isEmpty()) {
        step.notice = PriceNotice::Error;
        step.noticeText = error;
    }
    return step;
}

PriceStep PriceEditing::save(const PriceTexts &typed)
{
    if (const auto unfilled = firstUnfilled(m_kind, typed)) {
        PriceStep step;
        step.required = *unfilled;
        return step;
    }
    return inModifyMode() ? modify(typed) : add(typed);
}

PriceStep PriceEditing::add(const PriceTexts &typed)
{
    const PriceOutcome outcome = m_table.add(m_kind, typed);
    if (const auto stopped = refusedOrFailed(outcome))
        return *stopped;
    PriceStep step;
    if (outcome.status == PriceOutcome::Status::Duplicate) {
        // The grid lists the entries with this key, ready to be loaded.
        showEntries(outcome.duplicates, 0, &step);
        step.panelText = duplicateText;
        return step;
    }
    if (outcome.done()) {
        step = showView(m_kind);
        step.panelText = addedText;
    } else {
        m_model.clear();
        step.panelText = addFailedText;
    }
    step.focus = PriceField::Length;
    return step;
}

PriceStep PriceEditing::modify(const PriceTexts &typed)
{
    PriceTexts values = typed;
    // The log view has no height edit: the loaded entry's height stays.
    if (m_kind == PriceKind::Log)
        values.height = isUnfilled(PriceField::Height, m_loaded->height) ? QString() : m_loaded->height;

    const PriceOutcome outcome = m_table.modify(m_loaded->key, m_kind, values);
    if (const auto stopped = refusedOrFailed(outcome))
        return *stopped;
    PriceStep step = showView(m_kind);
    if (outcome.status == PriceOutcome::Status::NotWritten) {
        // The list's own failure, if any, is told with it.
        step.noticeText = step.noticeText.isEmpty()
                              ? modifyGoneText
                              : modifyGoneText + QStringLiteral("\n\n") + step.noticeText;
        if (step.notice == PriceNotice::None)
            step.notice = PriceNotice::Warning;
    } else {
        step.panelText = modifiedText;
    }
    step.focus = PriceField::Length;
    return step;
}

std::optional<PriceStep> PriceEditing::refusedOrFailed(const PriceOutcome &outcome) const
{
    if (outcome.status == PriceOutcome::Status::Failed)
        return withNotice(PriceNotice::Error, outcome.message);
    if (outcome.status != PriceOutcome::Status::Refused)
        return std::nullopt;
    PriceStep step = withNotice(PriceNotice::Warning,
                                QStringLiteral("%1：%2\n没有保存任何内容。")
                                    .arg(fieldName(outcome.field, m_kind), outcome.message));
    step.refused = outcome.field;
    step.focus = outcome.field;
    return step;
}

PriceStep PriceEditing::loadEntry(int row)
{
    if (row < 0 || row >= m_model.rowCount())
        return {};
    const PriceEntry &entry = m_model.entry(row);
    PriceStep step;
    step.boxes = PriceBoxTexts{editText(entry.length), editText(entry.width),
                               editText(entry.height), priceEditText(entry.price)};
    m_loaded = Loaded{entry.key, step.boxes->height};
    return step;
}

PriceStep PriceEditing::deleteEntry(int currentRow, const std::function<bool()> &confirm,
                                    bool confirmWithPanel)
{
    if (currentRow < 0 || currentRow >= m_model.rowCount())
        return withNotice(PriceNotice::Information, nothingToDeleteText);
    if (!confirm())
        return {};
    const PriceEntry entry = m_model.entry(currentRow);
    const PriceOutcome outcome = m_table.remove(entry.key);
    if (outcome.status == PriceOutcome::Status::Failed)
        return withNotice(PriceNotice::Error, outcome.message);
    // A loaded entry may be gone now: no later modify may land elsewhere.
    m_loaded.reset();
    PriceStep step;
    QList<PriceEntry> rest = m_model.entries();
    rest.removeAt(currentRow);
    showEntries(rest, currentRow, &step);
    if (outcome.status == PriceOutcome::Status::NotWritten) {
        step.notice = PriceNotice::Information;
        step.noticeText = deleteGoneText;
    } else if (confirmWithPanel) {
        step.panelText = deletedText;
    }
    return step;
}

} // namespace tesvane::settings
