// The order editor's tally-line work: compute, load, change and delete a
// line, save or change the order, rewrite the reviewed header, and close.
#include "TForm3.h"

#include "LineCompute.h"
#include "LineFooter.h"
#include "LineSetModel.h"
#include "OrderWriter.h"
#include "data/Names.h"
#include "rules/NumberText.h"
#include "ui/BoxLook.h"
#include "ui/Messages.h"

#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace tesvane::editor {

LineInput TForm3::lineInput() const
{
    return {edt_c->text(), edt_k->text(), edt_g->text(), edt_gs->text(), edt_y->text(),
            edt_cz->text()};
}

OrderHeader TForm3::orderHeader() const
{
    const bool sawn = mode() && !isLogMode(*mode());
    return {sawn ? data::names::sawnOrder : data::names::logOrder,
            edt_jcdd->text(),
            edt_kh->text(),
            edt_jsr->text(),
            edt_cz->text(),
            dtm1->date()};
}

QLineEdit *TForm3::requiredBox(RequiredBox box) const
{
    switch (box) {
    case RequiredBox::Length:
        return edt_c;
    case RequiredBox::Width:
        return edt_k;
    case RequiredBox::Count:
        return edt_gs;
    case RequiredBox::Height:
        return edt_g;
    case RequiredBox::Price:
        return edt_y;
    case RequiredBox::Species:
        return edt_cz;
    case RequiredBox::Customer:
        return edt_kh;
    case RequiredBox::Handler:
        return edt_jsr;
    }
    return nullptr;
}

void TForm3::markRequired(QLineEdit *box)
{
    ui::Messages::info(this, requiredText);
    ui::markRed(box);
    ui::focusAndSelect(box);
}

int TForm3::currentLine() const
{
    if (m_lines->lineCount() == 0)
        return -1;
    const QModelIndex current = dbg1->currentIndex();
    return current.isValid() ? current.row() : 0;
}

void TForm3::selectLine(int row)
{
    if (row < 0 || row >= m_lines->lineCount())
        return;
    dbg1->setCurrentIndex(m_lines->index(row, ColSpecies));
    dbg1->selectionModel()->select(m_lines->index(row, ColSpecies),
                                   QItemSelectionModel::ClearAndSelect
                                       | QItemSelectionModel::Rows);
}

void TForm3::resetLineBoxes()
{
    // The width box shows its width prompt in every mode here.
    edt_g->setText(prompts::height);
    edt_c->setText(prompts::length);
    edt_k->setText(prompts::width);
    edt_y->setText(prompts::price);
    edt_gs->setText(prompts::count);
    for (QLineEdit *box : {edt_c, edt_k, edt_g, edt_gs, edt_y})
        ui::setTextColour(box, ui::promptColour);
}

void TForm3::btn_jsClick()
{
    const std::optional<EditorMode> current = mode();
    if (!current || !isNewMode(*current))
        return;
    const bool sawn = *current == EditorMode::NewSawn;
    const LineInput input = lineInput();
    if (const auto missing = firstUnfilledForCompute(input, sawn)) {
        markRequired(requiredBox(*missing));
        return;
    }
    const LineOutcome outcome = computedLine(input, sawn);
    QString error = outcome.error;
    if (error.isEmpty())
        error = m_lines->appendLine(outcome.texts);
    if (!error.isEmpty()) {
        ui::Messages::error(this, error);
        return;
    }
    selectLine(m_lines->lineCount() - 1);
    dbg1->scrollToBottom();
    showInfo(btn_js->text() + QStringLiteral("成功!"));

    if (sawn) {
        ui::focusAndSelect(edt_c);
        btn_bc->setEnabled(true);
        return;
    }
    // The next diameter class with the same length, count and price: Enter
    // in the price box computes it.
    const auto next = advancedDiameter(edt_k->text(), edt_tj->text(), &error);
    if (!next) {
        ui::Messages::error(this, error);
        return;
    }
    edt_k->setText(*next);
    ui::focusAndSelect(edt_y);
    btn_bc->setEnabled(true);
}

void TForm3::dbg1CellClick(const QModelIndex &index)
{
    if (!index.isValid() || index.row() >= m_lines->lineCount())
        return;
    const TallyLine &line = m_lines->line(index.row());
    // An empty column reads as 0, which leaves its box empty.
    edt_c->setText(rules::oneDecimalText(line.length.toDouble()));
    edt_k->setText(rules::oneDecimalText(line.diameter.toDouble()));
    edt_g->setText(rules::oneDecimalText(line.height.toDouble()));
    edt_y->setText(rules::oneDecimalText(line.unitPrice.toDouble()));
    edt_gs->setText(rules::oneDecimalText(line.pieces.toDouble()));
    for (QLineEdit *box : {edt_c, edt_k, edt_g, edt_gs, edt_y})
        ui::setTextColour(box, ui::valueColour);
    btn_bc->setEnabled(true);
}

void TForm3::btn_bcClick()
{
    const std::optional<EditorMode> current = mode();
    if (!current)
        return;
    if (const auto missing = firstUnfilledForSave(edt_cz->text(), edt_kh->text(), edt_jsr->text())) {
        markRequired(requiredBox(*missing));
        return;
    }
    if (isNewMode(*current))
        saveNewOrder();
    else
        changeCurrentLine();
}

void TForm3::saveNewOrder()
{
    // Header and lines in one transaction: a failure stores nothing and the
    // lines stay pending for the next try.
    const SaveResult result = OrderWriter(m_db).saveNewOrder(orderHeader(), *m_lines);
    if (!result.ok) {
        ui::Messages::warning(this, result.error.isEmpty()
                                        ? addFailedText
                                        : addFailedText + QStringLiteral("\n\n") + result.error);
        return;
    }
    // Another order had the number: the order went in under the next free
    // one, which the box shows before the user is told.
    edt_jcdd->setText(result.number);
    ui::Messages::info(this, addedText);
    emit orderSaved();
}

void TForm3::changeCurrentLine()
{
    const int row = currentLine();
    if (row < 0) {
        // Nothing to change; writing would store a line without an order.
        ui::Messages::info(this, noLineToChangeText);
        return;
    }
    const bool sawn = !edt_g->isHidden();
    const LineOutcome outcome = changedLine(lineInput(), sawn);
    QString error = outcome.error;
    if (error.isEmpty())
        error = m_lines->changeLine(row, outcome.texts, sawn);
    if (!error.isEmpty()) {
        ui::Messages::error(this, error);
        return;
    }
    showInfo(btn_js->text() + QStringLiteral("成功!"));
    btn_xgClick();
}

void TForm3::btn_xgClick()
{
    const std::optional<EditorMode> current = mode();
    if (!current || isNewMode(*current))
        return;
    const QString error = OrderWriter(m_db).rewriteHeader(orderHeader(), m_lines->sums());
    if (!error.isEmpty()) {
        ui::Messages::error(this, error);
        return;
    }
    emit headerRewritten();
}

void TForm3::N1Click()
{
    const int row = currentLine();
    if (row < 0) {
        ui::Messages::info(this, noLineToDeleteText);
        return;
    }
    if (ui::Messages::question(this, deleteQuestion)) {
        const QString error = m_lines->removeLine(row);
        if (!error.isEmpty()) {
            ui::Messages::error(this, error);
            return;
        }
    }
    resetLineBoxes();
    // Cancelled or not, a reviewed order's header gets the sums as they stand.
    const std::optional<EditorMode> current = mode();
    if (current && !isNewMode(*current))
        btn_xgClick();
}

void TForm3::FormClose()
{
    // Lines never saved are dropped; no question, the main list stays.
    m_lines->reset();
    btn_bc->setEnabled(false);
    resetLineBoxes();
    for (QLineEdit *box : {edt_cz, edt_kh, edt_jsr, edt_jcdd})
        box->clear();
    dtm1->setDateTime(QDateTime::currentDateTime());
}

} // namespace tesvane::editor
