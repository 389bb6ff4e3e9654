// The order editor's tally-line work: the handlers hand the boxes' texts to
// the workflow (OrderEditing) and show what it answers.
#include "TForm3.h"

#include "editor/EditorStep.h"
#include "LineFooter.h"
#include "editor/LineSetModel.h"
#include "ui/BoxLook.h"
#include "ui/EntryMessages.h"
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

HeaderBoxes TForm3::headerBoxes() const
{
    return {edt_jcdd->text(), dtm1->date(), edt_kh->text(), edt_jsr->text(), edt_cz->text()};
}

int TForm3::selectedRow() const
{
    const QModelIndex current = dbg1->currentIndex();
    return current.isValid() ? current.row() : -1;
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

void TForm3::selectLine(int row)
{
    if (row < 0 || row >= m_lines->lineCount())
        return;
    dbg1->setCurrentIndex(m_lines->index(row, ColSpecies));
    dbg1->selectionModel()->select(m_lines->index(row, ColSpecies),
                                   QItemSelectionModel::ClearAndSelect
                                       | QItemSelectionModel::Rows);
    dbg1->scrollTo(m_lines->index(row, ColSpecies));
}

void TForm3::resetLineBoxes()
{
    // The width box shows its width prompt in every mode here.
    ui::showPrompt(edt_g, prompts::height);
    showLinePrompts(prompts::width);
}

void TForm3::showStep(const EditorStep &step)
{
    if (step.selectRow)
        selectLine(*step.selectRow);
    if (!step.infoText.isEmpty())
        showInfo(step.infoText);
    if (step.lineBoxes) {
        // In the order a loaded line sets them.
        edt_c->setText(step.lineBoxes->length);
        edt_k->setText(step.lineBoxes->width);
        edt_g->setText(step.lineBoxes->height);
        edt_y->setText(step.lineBoxes->price);
        edt_gs->setText(step.lineBoxes->count);
        for (QLineEdit *box : {edt_c, edt_k, edt_g, edt_gs, edt_y})
            ui::setTextColour(box, ui::valueColour);
    }
    if (step.resetLineBoxes)
        resetLineBoxes();
    if (step.diameter)
        edt_k->setText(*step.diameter);
    if (step.price) {
        edt_y->setText(*step.price);
        lineBoxChanged(edt_y);
    }
    if (step.orderNumber)
        edt_jcdd->setText(*step.orderNumber);
    if (step.required) {
        ui::markRequired(requiredBox(*step.required));
    } else {
        switch (step.notice) {
        case Notice::None:
            break;
        case Notice::Information:
            ui::Messages::info(this, step.noticeText);
            break;
        case Notice::Warning:
            ui::Messages::warning(this, step.noticeText);
            break;
        case Notice::Error:
            ui::Messages::error(this, step.noticeText);
            break;
        }
    }
    if (step.focus)
        ui::focusAndSelect(lineBox(*step.focus));
    if (step.enableSave)
        btn_bc->setEnabled(true);
    if (step.orderSaved)
        emit orderSaved();
    if (step.headerRewritten)
        emit headerRewritten();
}

void TForm3::btn_jsClick()
{
    showStep(m_editing->compute(lineInput(), edt_tj->text()));
}

void TForm3::dbg1CellClick(const QModelIndex &index)
{
    showStep(m_editing->loadLine(index.isValid() ? index.row() : -1, edt_cz->text()));
}

void TForm3::btn_bcClick()
{
    showStep(m_editing->saveOrChange(headerBoxes(), lineInput(), selectedRow()));
}

void TForm3::btn_xgClick()
{
    showStep(m_editing->rewriteHeader(headerBoxes()));
}

void TForm3::N1Click()
{
    showStep(m_editing->deleteLine(selectedRow(), headerBoxes(), [this] {
        return ui::Messages::question(this, deleteQuestion);
    }));
}

bool TForm3::FormCloseQuery()
{
    return m_editing->mayClose([this] { return ui::Messages::yesNo(this, unsavedLinesQuestion); });
}

void TForm3::FormClose()
{
    m_editing->close();
    btn_bc->setEnabled(false);
    resetLineBoxes();
    for (QLineEdit *box : {edt_cz, edt_kh, edt_jsr, edt_jcdd})
        box->clear();
    dtm1->setDateTime(QDateTime::currentDateTime());
}

} // namespace tesvane::editor
