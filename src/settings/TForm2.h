#pragma once

#include <QDialog>
#include <QSqlDatabase>

namespace tesvane::settings {

class PriceGroup;
class SystemGroup;

// The settings window "系统设置": company information and smart price switch
// on the left, common unit prices on the right. Created once at start-up on
// its own connection, then only shown (modally) and hidden.
class TForm2 : public QDialog
{
    Q_OBJECT
public:
    // The connection (TForm2.con1) must be open.
    explicit TForm2(QSqlDatabase db, QWidget *parent = nullptr);

    // The creation steps: the sawn-timber price view, then the system
    // record into the edits. Errors are shown in the standard error box.
    void FormCreate();

    // Shows the window modally; when it has closed, the price group returns
    // to the sawn-timber view in add mode for the next opening.
    int showModal();

    SystemGroup *systemGroup = nullptr;
    PriceGroup *priceGroup = nullptr;
};

} // namespace tesvane::settings
