#pragma once

class QBoxLayout;
class QComboBox;
class QPushButton;
class QWidget;

namespace tesvane::report {

// The row a sheet's window ends with, on the right: the sheet's language
// (cmbLanguage), 打印预览 (btnPreview), 导出PDF (btnPdf) and 关闭 (btnClose).
struct SheetButtons
{
    QComboBox *language = nullptr;
    QPushButton *preview = nullptr;
    QPushButton *pdf = nullptr;
    QPushButton *close = nullptr;
};

SheetButtons addSheetButtons(QWidget *parent, QBoxLayout *layout);

} // namespace tesvane::report
