#include "RestoreDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tesvane::backup {

namespace {

QTableWidgetItem *cell(const QString &text, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

} // namespace

RestoreDialog::RestoreDialog(const QList<BackupEntry> &backups, QWidget *parent)
    : QDialog(parent), m_backups(backups)
{
    setObjectName(QStringLiteral("RestoreDialog"));
    setWindowTitle(QStringLiteral("恢复备份"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("请选择要恢复的备份："), this));

    list = new QTableWidget(int(backups.size()), 4, this);
    list->setObjectName(QStringLiteral("list"));
    list->setHorizontalHeaderLabels(
        {QStringLiteral("备份时间"), QStringLiteral("大小"), QStringLiteral("订单数"), QStringLiteral("明细行数")});
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->verticalHeader()->setVisible(false);
    const QLocale locale;
    for (int row = 0; row < backups.size(); ++row) {
        const BackupEntry &entry = backups[row];
        list->setItem(row, 0, cell(entry.file.taken.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
        list->setItem(row, 1, cell(locale.formattedDataSize(entry.file.size), Qt::AlignRight));
        if (entry.error.isEmpty()) {
            list->setItem(row, 2, cell(QString::number(entry.summary.orders), Qt::AlignRight));
            list->setItem(row, 3, cell(QString::number(entry.summary.lines), Qt::AlignRight));
        } else {
            list->setItem(row, 2, cell(QStringLiteral("无法读取")));
            list->setItem(row, 3, cell(QString()));
            for (int column = 0; column < 4; ++column) {
                list->item(row, column)->setFlags(Qt::NoItemFlags);
                list->item(row, column)->setToolTip(entry.error);
            }
        }
    }
    list->resizeColumnsToContents();
    layout->addWidget(list);

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("恢复"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list, &QTableWidget::itemSelectionChanged, this, &RestoreDialog::updateButtons);
    connect(list, &QTableWidget::cellDoubleClicked, this, [this] {
        if (!selectedPath().isEmpty())
            accept();
    });
    resize(520, 360);
    updateButtons();
}

QString RestoreDialog::selectedPath() const
{
    const QList<QTableWidgetItem *> selected = list->selectedItems();
    if (selected.isEmpty())
        return {};
    const BackupEntry &entry = m_backups.at(selected.first()->row());
    return entry.error.isEmpty() ? entry.file.path : QString();
}

void RestoreDialog::updateButtons()
{
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!selectedPath().isEmpty());
}

QString RestoreDialog::choose(QWidget *parent, const QList<BackupEntry> &backups)
{
    RestoreDialog dialog(backups, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedPath() : QString();
}

} // namespace tesvane::backup
