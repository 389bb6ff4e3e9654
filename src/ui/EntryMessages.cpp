#include "EntryMessages.h"

#include "BoxLook.h"
#include "Messages.h"

#include <QApplication>
#include <QLineEdit>

namespace tesvane::ui {

void refuseInput(QLineEdit *box)
{
    Messages::info(box->window(), refusedInputText);
    QApplication::beep();
    focusAndSelect(box);
}

void markRequired(QLineEdit *box)
{
    Messages::info(box->window(), requiredText);
    markRed(box);
    focusAndSelect(box);
}

} // namespace tesvane::ui
