#pragma once

#include "data/Connection.h"

#include <QDialog>
#include <QHostAddress>
#include <QImage>
#include <QSqlDatabase>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace tesvane::yard {

class YardServer;

// The window 手机检尺: switches the yard server on and off, shows its
// pairing address with the QR code, and lists the paired phones with 撤销.
// The server runs on a connection of its own while the window lives.
class YardWindow : public QDialog
{
    Q_OBJECT
public:
    // db: the connection the list of phones is read and revoked through;
    // server: how the server opens its own connection.
    YardWindow(QSqlDatabase db, data::DatabaseOptions server, QWidget *parent = nullptr);
    ~YardWindow() override;

    // Where the server listens (all addresses, port 8765 unless told).
    void setListenAddress(const QHostAddress &address, quint16 port);

    // The server is on, and the address the QR code shows.
    bool isServing() const { return m_server != nullptr; }
    QString pairingAddress() const { return m_address; }
    // The QR code as shown (null while off).
    QImage qrCode() const { return m_qr; }

    QCheckBox *chk_on = nullptr;       // 开启: the server on or off
    QLabel *lbl_address = nullptr;     // the pairing address
    QLabel *lbl_qr = nullptr;          // its QR code
    QTableWidget *dbg_phones = nullptr; // the paired phones
    QPushButton *btn_revoke = nullptr; // 撤销: revokes the selected phone

public slots:
    void readPhones();

private:
    void switchServer(bool on);
    void showAddress();
    void revokeSelected();

    QSqlDatabase m_db;
    data::DatabaseOptions m_serverOptions;
    QHostAddress m_listen = QHostAddress::Any;
    quint16 m_port = 8765;
    std::unique_ptr<YardServer> m_server;
    QString m_address;
    QImage m_qr;
};

} // namespace tesvane::yard
