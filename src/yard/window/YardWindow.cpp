#include "YardWindow.h"

#include "data/Sql.h"
#include "data/YardDeviceTable.h"
#include "ui/Messages.h"
#include "yard/QrImage.h"
#include "yard/YardServer.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tesvane::yard {

namespace {

const QString serverConnection = QStringLiteral("yard.window.server");
constexpr int qrModulePixels = 6;

QString shownTime(const QString &isoUtc)
{
    const QDateTime time = QDateTime::fromString(isoUtc, Qt::ISODate);
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

} // namespace

YardWindow::YardWindow(QSqlDatabase db, data::DatabaseOptions server, QWidget *parent)
    : QDialog(parent), m_db(std::move(db)), m_serverOptions(std::move(server))
{
    setObjectName(QStringLiteral("YardWindow"));
    setWindowTitle(QStringLiteral("手机检尺"));

    chk_on = new QCheckBox(QStringLiteral("开启手机检尺服务"), this);
    chk_on->setObjectName(QStringLiteral("chk_on"));
    lbl_address = new QLabel(QStringLiteral("服务未开启。"), this);
    lbl_address->setObjectName(QStringLiteral("lbl_address"));
    lbl_address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbl_qr = new QLabel(this);
    lbl_qr->setObjectName(QStringLiteral("lbl_qr"));
    lbl_qr->setAlignment(Qt::AlignCenter);
    lbl_qr->setMinimumSize(260, 260);
    auto *hint = new QLabel(QStringLiteral("用手机扫描二维码配对。二维码只能配对一部手机，"
                                           "10 分钟内有效，用过后自动更换。"),
                            this);
    hint->setWordWrap(true);

    dbg_phones = new QTableWidget(0, 4, this);
    dbg_phones->setObjectName(QStringLiteral("dbg_phones"));
    dbg_phones->setHorizontalHeaderLabels(
        {QStringLiteral("手机名称"), QStringLiteral("最后联系"), QStringLiteral("发送行数"),
         QStringLiteral("状态")});
    dbg_phones->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbg_phones->setSelectionMode(QAbstractItemView::SingleSelection);
    dbg_phones->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbg_phones->horizontalHeader()->setStretchLastSection(true);
    btn_revoke = new QPushButton(QStringLiteral("撤销"), this);
    btn_revoke->setObjectName(QStringLiteral("btn_revoke"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(chk_on);
    layout->addWidget(lbl_address);
    layout->addWidget(lbl_qr);
    layout->addWidget(hint);
    layout->addWidget(new QLabel(QStringLiteral("已配对的手机："), this));
    layout->addWidget(dbg_phones);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn_revoke);
    layout->addLayout(buttons);
    resize(520, 680);

    connect(chk_on, &QCheckBox::toggled, this, &YardWindow::switchServer);
    connect(btn_revoke, &QPushButton::clicked, this, &YardWindow::revokeSelected);
    readPhones();
}

YardWindow::~YardWindow()
{
    m_server.reset();
    data::closeConnection(serverConnection);
}

void YardWindow::setListenAddress(const QHostAddress &address, quint16 port)
{
    m_listen = address;
    m_port = port;
}

void YardWindow::switchServer(bool on)
{
    if (!on) {
        m_server.reset();
        data::closeConnection(serverConnection);
        m_address.clear();
        m_qr = QImage();
        lbl_qr->clear();
        lbl_address->setText(QStringLiteral("服务未开启。"));
        return;
    }
    if (m_server)
        return;
    QString error = data::openConnection(m_serverOptions, serverConnection);
    if (error.isEmpty()) {
        auto server = std::make_unique<YardServer>(QSqlDatabase::database(serverConnection));
        if (server->start(m_listen, m_port, &error) != 0)
            m_server = std::move(server);
    }
    if (!m_server) {
        data::closeConnection(serverConnection);
        const QSignalBlocker blocker(chk_on);
        chk_on->setChecked(false);
        ui::Messages::error(this, error);
        return;
    }
    connect(m_server.get(), &YardServer::pairingAddressChanged, this, &YardWindow::showAddress);
    connect(m_server.get(), &YardServer::dataChanged, this, &YardWindow::readPhones);
    showAddress();
}

void YardWindow::showAddress()
{
    if (!m_server)
        return;
    m_address = m_server->pairingAddress().toString();
    m_qr = qrImage(m_address, qrModulePixels);
    lbl_qr->setPixmap(QPixmap::fromImage(m_qr));
    // The address without its code: the code is for the QR code only.
    lbl_address->setText(QStringLiteral("手机检尺服务已开启：%1")
                             .arg(m_server->pairingAddress().adjusted(QUrl::RemoveFragment).toString()));
}

void YardWindow::readPhones()
{
    QList<data::DeviceRow> phones;
    const QString error = data::YardDeviceTable(m_db).list(&phones);
    if (!error.isEmpty()) {
        ui::Messages::error(this, QStringLiteral("无法读取已配对的手机：%1").arg(error));
        return;
    }
    dbg_phones->setRowCount(int(phones.size()));
    for (int row = 0; row < phones.size(); ++row) {
        const data::DeviceRow &phone = phones[row];
        const QStringList cells{phone.name, shownTime(phone.lastSeen),
                                QString::number(phone.linesSent),
                                phone.revoked ? QStringLiteral("已撤销") : QStringLiteral("可用")};
        for (int column = 0; column < cells.size(); ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            item->setData(Qt::UserRole, phone.id);
            dbg_phones->setItem(row, column, item);
        }
    }
}

void YardWindow::revokeSelected()
{
    const int row = dbg_phones->currentRow();
    if (row < 0 || !dbg_phones->item(row, 0)) {
        ui::Messages::info(this, QStringLiteral("请先选择要撤销的手机。"));
        return;
    }
    const qint64 id = dbg_phones->item(row, 0)->data(Qt::UserRole).toLongLong();
    const QString name = dbg_phones->item(row, 0)->text();
    if (!ui::Messages::question(this, QStringLiteral("撤销手机“%1”？撤销后它发来的数据一律拒收，"
                                                     "要再用须重新配对。").arg(name)))
        return;
    const QString error = data::writeInTransaction(m_db, [&](QString *writeError) {
        return data::YardDeviceTable(m_db).revoke(id, writeError);
    });
    if (!error.isEmpty())
        ui::Messages::error(this, QStringLiteral("撤销失败：%1").arg(error));
    readPhones();
}

} // namespace tesvane::yard
