#pragma once

#include "receiving/ReceivingCheck.h"

#include <QDialog>

class QTableView;

namespace tesvane::receiving {

// One bundle of a check: its rows on the packing list beside the lines the
// tallies received, each with its volume.
class BundleDetail : public QDialog
{
    Q_OBJECT
public:
    BundleDetail(const ReceivingCheck &check, const BundleCheck &bundle, QWidget *parent = nullptr);

    QTableView *grdDeclared = nullptr; // the packing list's rows
    QTableView *grdReceived = nullptr; // the tallies' lines
};

} // namespace tesvane::receiving
