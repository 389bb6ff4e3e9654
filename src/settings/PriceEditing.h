#pragma once

#include "PriceTable.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

namespace tesvane::settings {

class PriceListModel;

// A message box the price group shows after an action.
enum class PriceNotice {
    None,
    Information, // "提示" with the information icon
    Warning,     // a refused text or an entry that went away
    Error,       // the standard error box with the engine's text
};

// The four price edits' texts as a loaded entry shows them.
struct PriceBoxTexts
{
    QString length;
    QString width;
    QString height;
    QString price;
};

// What the price group shows after one action of its workflow. The window
// applies what is set, in the order of the members; the caption of 保存 /
// 修改 follows PriceEditing::inModifyMode() after every step.
struct PriceStep
{
    // The view of PriceEditing::kind() was set up anew: the edits show their
    // prompts again.
    bool viewSetUp = false;
    // The grid's current row.
    std::optional<int> currentRow;
    // The edits show a loaded entry (in black).
    std::optional<PriceBoxTexts> boxes;
    // A required edit found unfilled: marked red, focused, text selected.
    std::optional<PriceField> required;
    PriceNotice notice = PriceNotice::None;
    QString noticeText;
    // The edit whose text was refused: marked red.
    std::optional<PriceField> refused;
    // The short confirmation over the grid.
    QString panelText;
    // Where the focus goes, the edit's text selected.
    std::optional<PriceField> focus;
};

// The price group's workflow without its widgets: the view (sawn timber or
// logs), add mode or modify mode with the entry a modify writes into, and
// the add, modify, load and delete of entries on 单价表. It takes the edits'
// texts as they stand, fills the grid's model, and answers with what the
// group is to show; it never touches a widget.
class PriceEditing
{
public:
    static inline const QString duplicateText = QStringLiteral("记录重复，请点击修改!");
    static inline const QString addedText = QStringLiteral("恭喜！添加单价成功！");
    static inline const QString addFailedText = QStringLiteral("对不起！添加单价失败！");
    static inline const QString modifiedText = QStringLiteral("修改成功!");
    static inline const QString modifyGoneText =
        QStringLiteral("对不起！修改单价失败！这条单价记录已不存在。");
    static inline const QString deleteQuestion = QStringLiteral("确定要删除吗?");
    static inline const QString deletedText = QStringLiteral("删除成功!");
    static inline const QString nothingToDeleteText =
        QStringLiteral("没有可删除的单价记录！请先在列表中选中要删除的一条。");
    static inline const QString deleteGoneText = QStringLiteral("这条单价记录已不存在。");

    // db: the settings window's connection, open; model: what the grid shows.
    PriceEditing(QSqlDatabase db, PriceListModel &model);

    PriceKind kind() const { return m_kind; }
    bool inModifyMode() const { return m_loaded.has_value(); }

    // A view is chosen (the radio buttons, the window's closing): add mode,
    // the view's entries in the grid (an error notice when they cannot be
    // read).
    PriceStep showView(PriceKind kind);
    // 保存 / 修改: checks the edits, then adds an entry or writes into the
    // loaded one.
    PriceStep save(const PriceTexts &typed);
    // A click on a row of the grid: its entry into the edits, modify mode.
    PriceStep loadEntry(int row);
    // 删除 (confirmWithPanel) or the grid's Ctrl+Delete: asks (confirm) and
    // deletes the grid's current row; back to add mode.
    PriceStep deleteEntry(int currentRow, const std::function<bool()> &confirm,
                          bool confirmWithPanel);

private:
    PriceStep add(const PriceTexts &typed);
    PriceStep modify(const PriceTexts &typed);
    // The step of a text refused or of the engine's refusal; none otherwise.
    std::optional<PriceStep> refusedOrFailed(const PriceOutcome &outcome) const;
    void showEntries(const QList<PriceEntry> &entries, int currentRow, PriceStep *step);

    PriceTable m_table;
    PriceListModel &m_model;
    PriceKind m_kind = PriceKind::Sawn;
    // The entry a modify writes into, with the height text it was loaded
    // with (kept for log entries, whose view has no height edit).
    struct Loaded
    {
        QVariant key;
        QString height;
    };
    std::optional<Loaded> m_loaded;
};

} // namespace tesvane::settings
