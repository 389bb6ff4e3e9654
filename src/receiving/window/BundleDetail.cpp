#include "BundleDetail.h"

#include "compare/CompareText.h"
#include "compare/SheetWords.h"
#include "receiving/ReceivingSheet.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace tesvane::receiving {

namespace {

QStandardItem *cell(const QString &text, bool number = true)
{
    auto *item = new QStandardItem(text);
    item->setEditable(false);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QTableView *grid(QWidget *parent, const char *name, QStandardItemModel *model)
{
    auto *view = new QTableView(parent);
    view->setObjectName(QLatin1String(name));
    view->setModel(model);
    view->verticalHeader()->hide();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

} // namespace

BundleDetail::BundleDetail(const ReceivingCheck &check, const BundleCheck &bundle, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBundleDetail"));
    setWindowTitle(QStringLiteral("捆号 %1").arg(bundleName(bundle.bundle)));
    resize(1000, 500);
    const QString unit = compare::unitWords(check.unit());

    auto *declared = new QStandardItemModel(0, 6, this);
    declared->setHorizontalHeaderLabels({QStringLiteral("行号"), QStringLiteral("材种"),
                                         QStringLiteral("长 m"), QStringLiteral("径 cm"),
                                         QStringLiteral("根"),
                                         QStringLiteral("来货材积 ") + unit});
    for (int index : bundle.declaredRows) {
        const DeclaredRow &row = check.declared.rows.at(index);
        declared->appendRow({cell(QString::number(row.rowNumber)), cell(row.species, false),
                             cell(QString::number(row.length)), cell(QString::number(row.diameter)),
                             cell(QString::number(row.pieces)),
                             cell(row.declared ? check.volumeText(*row.declared) : QString())});
    }
    auto *received = new QStandardItemModel(0, 6, this);
    received->setHorizontalHeaderLabels({QStringLiteral("订单编号"), QStringLiteral("材种"),
                                         QStringLiteral("长 m"), QStringLiteral("径 cm"),
                                         QStringLiteral("根"), QStringLiteral("国标材积 m³")});
    for (int index : bundle.receivedLines) {
        const data::ReceivedLine &line = check.received.at(index);
        received->appendRow({cell(line.orderNumber, false), cell(line.species, false),
                             cell(compare::storedNumberText(line.length)),
                             cell(compare::storedNumberText(line.diameter)),
                             cell(compare::storedNumberText(line.pieces)),
                             cell(compare::storedNumberText(line.volume))});
    }

    auto *layout = new QVBoxLayout(this);
    auto *sides = new QHBoxLayout;
    auto *left = new QGroupBox(QStringLiteral("来货码单"), this);
    left->setObjectName(QStringLiteral("grpDeclared"));
    auto *leftLayout = new QVBoxLayout(left);
    grdDeclared = grid(left, "grdDeclared", declared);
    leftLayout->addWidget(grdDeclared);
    auto *right = new QGroupBox(QStringLiteral("实收"), this);
    right->setObjectName(QStringLiteral("grpReceived"));
    auto *rightLayout = new QVBoxLayout(right);
    grdReceived = grid(right, "grdReceived", received);
    rightLayout->addWidget(grdReceived);
    sides->addWidget(left);
    sides->addWidget(right);
    layout->addLayout(sides, 1);
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
}

} // namespace tesvane::receiving
