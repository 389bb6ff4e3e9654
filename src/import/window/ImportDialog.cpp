#include "ImportDialog.h"

#include "import/RepeatImport.h"
#include "rules/NumberText.h"
#include "rules/scales/Scale.h"
#include "ui/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tesvane::import {

namespace {

using rules::SizeUnit;
using rules::scales::VolumeUnit;

const QList<SizeUnit> sizeUnits = {SizeUnit::Metre, SizeUnit::Centimetre, SizeUnit::Millimetre,
                                   SizeUnit::Foot, SizeUnit::Inch};
const QList<VolumeUnit> volumeUnits = {VolumeUnit::CubicMetre, VolumeUnit::BoardFoot,
                                       VolumeUnit::TenBoardFeet, VolumeUnit::HoppusFoot};

QComboBox *sizeUnitBox(const QString &name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    for (const SizeUnit unit : sizeUnits)
        box->addItem(rules::sizeUnitText(unit), rules::sizeUnitCode(unit));
    return box;
}

} // namespace

ImportDialog::ImportDialog(QSqlDatabase db, MappingMemory memory, QWidget *parent)
    : QDialog(parent), m_session(std::move(db), std::move(memory))
{
    setObjectName(QStringLiteral("ImportDialog"));
    setWindowTitle(QStringLiteral("导入码单"));
    resize(900, 640);

    auto *layout = new QVBoxLayout(this);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("码单文件："), this));
    edt_file = new QLineEdit(this);
    edt_file->setObjectName(QStringLiteral("edt_file"));
    edt_file->setReadOnly(true);
    fileRow->addWidget(edt_file, 1);
    btn_file = new QPushButton(QStringLiteral("浏览…"), this);
    btn_file->setObjectName(QStringLiteral("btn_file"));
    fileRow->addWidget(btn_file);
    layout->addLayout(fileRow);

    dbg_preview = new QTableWidget(this);
    dbg_preview->setObjectName(QStringLiteral("dbg_preview"));
    dbg_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(dbg_preview, 3);

    // The units of the mapped columns: from the titles where they say, and
    // the user's to change.
    auto *unitRow = new QHBoxLayout;
    unitRow->addWidget(new QLabel(QStringLiteral("长度单位："), this));
    cbb_length_unit = sizeUnitBox(QStringLiteral("cbb_length_unit"), this);
    unitRow->addWidget(cbb_length_unit);
    unitRow->addWidget(new QLabel(QStringLiteral("径级单位："), this));
    cbb_diameter_unit = sizeUnitBox(QStringLiteral("cbb_diameter_unit"), this);
    unitRow->addWidget(cbb_diameter_unit);
    unitRow->addWidget(new QLabel(QStringLiteral("来货材积单位："), this));
    cbb_volume_unit = new QComboBox(this);
    cbb_volume_unit->setObjectName(QStringLiteral("cbb_volume_unit"));
    cbb_volume_unit->addItem(QStringLiteral("按来货检尺法"), QString());
    for (const VolumeUnit unit : volumeUnits)
        cbb_volume_unit->addItem(rules::scales::unitText(unit), rules::scales::unitCode(unit));
    unitRow->addWidget(cbb_volume_unit);
    chk_gb = new QCheckBox(QStringLiteral("米制尺寸也按国标进级（GB/T 144）"), this);
    chk_gb->setObjectName(QStringLiteral("chk_gb"));
    chk_gb->setToolTip(QStringLiteral("由英尺、英寸、毫米换算的尺寸总是按国标检尺长、检尺径进级。"));
    unitRow->addWidget(chk_gb);
    unitRow->addStretch(1);
    layout->addLayout(unitRow);

    mmo_problems = new QPlainTextEdit(this);
    mmo_problems->setObjectName(QStringLiteral("mmo_problems"));
    mmo_problems->setReadOnly(true);
    mmo_problems->setPlaceholderText(QStringLiteral("码单各行的问题显示在这里。"));
    layout->addWidget(mmo_problems, 1);

    chk_skip = new QCheckBox(QStringLiteral("略去有问题的行"), this);
    chk_skip->setObjectName(QStringLiteral("chk_skip"));
    chk_skip->setEnabled(false);
    layout->addWidget(chk_skip);

    lbl_columns = new QLabel(this);
    lbl_columns->setObjectName(QStringLiteral("lbl_columns"));
    lbl_columns->setWordWrap(true);
    layout->addWidget(lbl_columns);

    lbl_totals = new QLabel(this);
    lbl_totals->setObjectName(QStringLiteral("lbl_totals"));
    layout->addWidget(lbl_totals);

    tbl_species = new QTableWidget(0, 2, this);
    tbl_species->setObjectName(QStringLiteral("tbl_species"));
    tbl_species->setHorizontalHeaderLabels(
        {QStringLiteral("码单中的材种"), QStringLiteral("本公司的材种名（空：不改）")});
    tbl_species->horizontalHeader()->setStretchLastSection(true);
    tbl_species->setMaximumHeight(110);
    tbl_species->setVisible(false);
    layout->addWidget(tbl_species);
    connect(tbl_species, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem *item) { speciesNamed(item->row()); });

    auto *form = new QFormLayout;
    cbb_kh = new QComboBox(this);
    cbb_kh->setObjectName(QStringLiteral("cbb_kh"));
    cbb_kh->setEditable(true);
    cbb_kh->addItems(m_session.storedCustomers());
    cbb_kh->setCurrentText(QString());
    form->addRow(QStringLiteral("客户名称："), cbb_kh);
    edt_jsr = new QLineEdit(this);
    edt_jsr->setObjectName(QStringLiteral("edt_jsr"));
    form->addRow(QStringLiteral("经手人："), edt_jsr);
    edt_cz = new QLineEdit(this);
    edt_cz->setObjectName(QStringLiteral("edt_cz"));
    edt_cz->setPlaceholderText(QStringLiteral("空：取根数最多的材种"));
    form->addRow(QStringLiteral("材种："), edt_cz);
    dtm1 = new QDateEdit(QDate::currentDate(), this);
    dtm1->setObjectName(QStringLiteral("dtm1"));
    dtm1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtm1->setCalendarPopup(true);
    form->addRow(QStringLiteral("检尺日期："), dtm1);
    cbb_scale = new QComboBox(this);
    cbb_scale->setObjectName(QStringLiteral("cbb_scale"));
    cbb_scale->setEditable(true);
    // The program's own scales, named as the comparison names them; any
    // other name may be typed.
    for (const rules::scales::Scale *scale : rules::scales::allScales()) {
        if (scale->info().name != QLatin1String("gb"))
            cbb_scale->addItem(scale->info().title, scale->info().name);
    }
    cbb_scale->setCurrentText(QString());
    form->addRow(QStringLiteral("来货检尺法："), cbb_scale);
    edt_dj = new QLineEdit(this);
    edt_dj->setObjectName(QStringLiteral("edt_dj"));
    edt_dj->setPlaceholderText(QStringLiteral("空：按常用单价（智能单价模式）或 0"));
    form->addRow(QStringLiteral("单价："), edt_dj);
    layout->addLayout(form);

    auto *buttons = new QDialogButtonBox(this);
    btn_import = buttons->addButton(QStringLiteral("导入"), QDialogButtonBox::AcceptRole);
    btn_import->setObjectName(QStringLiteral("btn_import"));
    btn_cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
    layout->addWidget(buttons);

    connect(btn_file, &QPushButton::clicked, this, &ImportDialog::browse);
    connect(btn_import, &QPushButton::clicked, this, &ImportDialog::importClicked);
    connect(btn_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The species and price change the lines and totals.
    connect(edt_cz, &QLineEdit::editingFinished, this, &ImportDialog::headerChanged);
    connect(edt_dj, &QLineEdit::editingFinished, this, &ImportDialog::headerChanged);
    connect(cbb_scale, &QComboBox::currentTextChanged, this, &ImportDialog::headerChanged);
    for (QComboBox *box : {cbb_length_unit, cbb_diameter_unit, cbb_volume_unit})
        connect(box, &QComboBox::currentIndexChanged, this, &ImportDialog::unitsChanged);
    connect(chk_gb, &QCheckBox::toggled, this, &ImportDialog::gbClassesChanged);

    dlg_check = new QProgressDialog(QString(), QStringLiteral("取消"), 0, 0, this);
    dlg_check->setObjectName(QStringLiteral("dlg_check"));
    dlg_check->setWindowTitle(QStringLiteral("检查码单"));
    // Modal over this dialog: the mapping cannot change nor the dialog
    // close under a running check.
    dlg_check->setWindowModality(Qt::WindowModal);
    dlg_check->reset(); // it shows when a check runs long, not on its own
    connect(dlg_check, &QProgressDialog::canceled, this, [this] { m_cancelRequested = true; });
    m_session.checkProgress = [this](int rows) { return rowsChecked(rows); };
}

QString ImportDialog::checking(const std::function<QString()> &work)
{
    m_cancelRequested = false;
    const QString error = work();
    dlg_check->reset();
    return error;
}

bool ImportDialog::rowsChecked(int rows)
{
    // Only files of some thousand rows get here: the bar shows them, the
    // preview above is painted meanwhile.
    dlg_check->setLabelText(QStringLiteral("正在检查码单的各行：已读 %1 行…").arg(rows));
    if (!m_cancelRequested)
        dlg_check->show();
    QCoreApplication::processEvents();
    return !m_cancelRequested;
}

void ImportDialog::showUnits()
{
    m_filling = true;
    const Units units = m_session.map().units;
    cbb_length_unit->setCurrentIndex(int(sizeUnits.indexOf(units.length)));
    cbb_diameter_unit->setCurrentIndex(int(sizeUnits.indexOf(units.diameter)));
    cbb_volume_unit->setCurrentIndex(units.declared ? int(volumeUnits.indexOf(*units.declared)) + 1 : 0);
    m_filling = false;
}

void ImportDialog::unitsChanged()
{
    if (m_filling)
        return;
    readHeader();
    Units units = m_session.map().units;
    units.length = sizeUnits.value(cbb_length_unit->currentIndex());
    units.diameter = sizeUnits.value(cbb_diameter_unit->currentIndex());
    const int volume = cbb_volume_unit->currentIndex();
    units.declared = volume > 0 ? std::optional<VolumeUnit>(volumeUnits.value(volume - 1)) : std::nullopt;
    units.declaredInThousands = false;
    const QString error = checking([&] { return m_session.setUnits(units); });
    fillPreview();
    showSession(error);
}

void ImportDialog::gbClassesChanged()
{
    readHeader();
    const QString error = checking([this] { return m_session.setGbClasses(chk_gb->isChecked()); });
    fillPreview();
    showSession(error);
}

void ImportDialog::browse()
{
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("选择码单文件"), QString(),
        QStringLiteral("码单 (*.csv *.txt *.xlsx *.xls);;所有文件 (*)"));
    if (!path.isEmpty())
        openFile(path);
}

void ImportDialog::openFile(const QString &path)
{
    edt_file->setText(path);
    readHeader();
    // The file's first rows show at once; checking every row takes longer.
    const QString previewError = m_session.openPreview(path);
    fillPreview();
    showSession(previewError);
    if (!previewError.isEmpty())
        return;
    const QString error = checking([this] { return m_session.checkRows(); });
    fillPreview(); // the check sizes beside the rows shown
    showSession(error);
}

void ImportDialog::fillPreview()
{
    m_filling = true;
    const Preview &preview = m_session.preview();
    int columns = int(preview.titles.size());
    for (const SheetRow &row : preview.rows)
        columns = qMax(columns, int(row.cells.size()));
    dbg_preview->clear();
    dbg_preview->setColumnCount(columns);
    dbg_preview->setRowCount(int(preview.rows.size()) + 2);
    QStringList letters;
    QStringList rowNumbers{QStringLiteral("对应"), QString::number(preview.titleRow)};
    for (int column = 0; column < columns; ++column)
        letters << columnLetter(column);
    dbg_preview->setHorizontalHeaderLabels(letters);
    for (int column = 0; column < columns; ++column) {
        auto *combo = new QComboBox(dbg_preview);
        combo->setObjectName(QStringLiteral("cbb_column_%1").arg(columnLetter(column)));
        combo->addItem(QStringLiteral("（不用）"));
        for (int i = 0; i < fieldCount; ++i)
            combo->addItem(fieldTitle(Field(i)));
        const auto field = preview.map.fieldOf(column);
        combo->setCurrentIndex(field ? int(*field) + 1 : 0);
        connect(combo, &QComboBox::currentIndexChanged, this,
                [this, column](int index) { columnMapped(column, index); });
        dbg_preview->setCellWidget(0, column, combo);
        if (column < preview.titles.size())
            dbg_preview->setItem(1, column, new QTableWidgetItem(preview.titles.at(column).text));
    }
    // The check sizes of the rows shown, where they differ from the list's.
    QHash<int, const ImportedRow *> checked;
    const int lastShown = preview.rows.isEmpty() ? 0 : preview.rows.constLast().number;
    for (const ImportedRow &row : m_session.list().rows) {
        if (row.sheetRow > lastShown)
            break;
        if (row.classed())
            checked.insert(row.sheetRow, &row);
    }
    const int lengthColumn = preview.map.column(Field::Length);
    const int diameterColumn = preview.map.column(Field::Diameter);
    for (int row = 0; row < preview.rows.size(); ++row) {
        const SheetRow &sheetRow = preview.rows.at(row);
        rowNumbers << QString::number(sheetRow.number);
        const ImportedRow *check = checked.value(sheetRow.number);
        for (int column = 0; column < sheetRow.cells.size(); ++column) {
            QString text = sheetRow.cells.at(column).text;
            if (check && column == lengthColumn)
                text += QStringLiteral("（检尺长 %1 米）").arg(rules::generalText(check->length));
            else if (check && column == diameterColumn)
                text += QStringLiteral("（检尺径 %1 厘米）").arg(check->diameter);
            dbg_preview->setItem(row + 2, column, new QTableWidgetItem(text));
        }
    }
    dbg_preview->setVerticalHeaderLabels(rowNumbers);
    m_filling = false;
    showUnits();
}

void ImportDialog::showSession(const QString &error)
{
    const PackingList &list = m_session.list();
    QString problems = error;
    if (error.isEmpty() && list.problemCount > 0)
        problems = list.problemText();
    else if (error.isEmpty() && m_session.grouping().problemCount > 0)
        problems = m_session.grouping().problemText();
    mmo_problems->setPlainText(problems);
    const int badRows = int(list.badRows.size());
    chk_skip->setEnabled(badRows > 0 && !list.rows.isEmpty());
    chk_skip->setText(badRows > 0 ? QStringLiteral("略去有问题的 %1 行（保存的订单会记下略去的行数）").arg(badRows)
                                  : QStringLiteral("略去有问题的行"));
    if (badRows == 0)
        chk_skip->setChecked(false);
    lbl_totals->setText(m_session.totalsText());
    const QStringList notes = m_session.map().notes;
    lbl_columns->setText(notes.isEmpty() ? QString()
                                         : notes.join(u'\n') + QStringLiteral("可在上面的“对应”行改选。"));
    fillSpecies();
    if (edt_cz->text().isEmpty())
        edt_cz->setPlaceholderText(m_session.grouping().species.isEmpty()
                                       ? QStringLiteral("空：取根数最多的材种")
                                       : QStringLiteral("空：%1（根数最多）").arg(m_session.grouping().species));
}

void ImportDialog::fillSpecies()
{
    // Items are changed in place, never replaced: this runs from the
    // table's own itemChanged too.
    m_filling = true;
    const QStringList written = m_session.fileSpecies();
    tbl_species->setRowCount(int(written.size()));
    for (int row = 0; row < written.size(); ++row) {
        for (int column = 0; column < 2; ++column) {
            if (!tbl_species->item(row, column))
                tbl_species->setItem(row, column, new QTableWidgetItem);
        }
        QTableWidgetItem *name = tbl_species->item(row, 0);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        name->setText(written.at(row));
        tbl_species->item(row, 1)->setText(m_session.speciesName(written.at(row)));
    }
    tbl_species->setVisible(!written.isEmpty());
    m_filling = false;
}

void ImportDialog::speciesNamed(int row)
{
    if (m_filling || row < 0 || row >= tbl_species->rowCount() || !tbl_species->item(row, 1))
        return;
    readHeader();
    const QString written = tbl_species->item(row, 0)->text();
    const QString own = tbl_species->item(row, 1)->text();
    showSession(checking([&] { return m_session.setSpeciesName(written, own); }));
}

void ImportDialog::columnMapped(int column, int comboIndex)
{
    if (m_filling)
        return;
    readHeader();
    const std::optional<Field> field =
        comboIndex > 0 ? std::optional<Field>(Field(comboIndex - 1)) : std::nullopt;
    const QString error = checking([&] { return m_session.mapColumn(column, field); });
    // A field has one column: the combo that had it shows 不用 now.
    fillPreview();
    showSession(error);
}

void ImportDialog::readHeader()
{
    ImportHeader &header = m_session.header;
    header.customer = cbb_kh->currentText();
    header.handler = edt_jsr->text();
    header.species = edt_cz->text().trimmed();
    header.date = dtm1->date();
    header.supplierScale = cbb_scale->currentText().trimmed();
    header.price = edt_dj->text().trimmed().isEmpty() ? std::nullopt
                                                      : std::optional<QString>(edt_dj->text().trimmed());
    m_session.leaveOutBadRows = chk_skip->isEnabled() && chk_skip->isChecked();
}

void ImportDialog::headerChanged()
{
    if (m_session.path().isEmpty() || !m_session.checked() || !m_session.list().error.isEmpty())
        return;
    readHeader();
    showSession(m_session.regroup());
}

void ImportDialog::importClicked()
{
    readHeader();
    // The lines are made again with the header as it stands now.
    QString blocker;
    if (!m_session.path().isEmpty() && m_session.checked() && m_session.list().error.isEmpty())
        blocker = m_session.regroup();
    if (blocker.isEmpty())
        blocker = m_session.importBlocker();
    if (!blocker.isEmpty()) {
        ui::Messages::warning(this, blocker);
        return;
    }
    QString earlier;
    const QString error = m_session.earlierImport(&earlier);
    if (!error.isEmpty()) {
        ui::Messages::error(this, error);
        return;
    }
    if (!earlier.isEmpty() && !ui::Messages::yesNo(this, earlierImportQuestion(earlier)))
        return;
    m_session.sameListAgain = earlier.isEmpty() ? SameListAgain::Refused : SameListAgain::Allowed;
    accept();
}

} // namespace tesvane::import
