#include "UpdateServer.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <openssl/evp.h>

#include <memory>

namespace tesvane::test {

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

Key rawPrivateKey(const QByteArray &raw)
{
    return Key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr,
                                            reinterpret_cast<const unsigned char *>(raw.constData()),
                                            raw.size()),
               &EVP_PKEY_free);
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

SigningKey::SigningKey()
{
    Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), &EVP_PKEY_free);
    unsigned char raw[32];
    size_t size = sizeof raw;
    if (!key || EVP_PKEY_get_raw_private_key(key.get(), raw, &size) != 1)
        return;
    m_privateKey = QByteArray(reinterpret_cast<const char *>(raw), int(size));
    size = sizeof raw;
    EVP_PKEY_get_raw_public_key(key.get(), raw, &size);
    m_publicKey = QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(raw), int(size)).toBase64());
}

UpdateServer::UpdateServer()
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) {
        m_error = QStringLiteral("python3 not found");
        return;
    }
    for (int attempt = 0; attempt < 5; ++attempt) {
        m_port = freePort();
        // Its request log is noise in the test output.
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(python, {QStringLiteral("-m"), QStringLiteral("http.server"),
                                 QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                                 QString::number(m_port), QStringLiteral("--directory"),
                                 m_dir.path()});
        if (!m_process.waitForStarted(5000))
            continue;
        for (int wait = 0; wait < 100 && m_process.state() == QProcess::Running; ++wait) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, m_port);
            if (socket.waitForConnected(100))
                return;
            QThread::msleep(50);
        }
        m_process.kill();
        m_process.waitForFinished();
    }
    m_error = QStringLiteral("HTTP server did not start");
}

UpdateServer::~UpdateServer()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
}

QString UpdateServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
}

void UpdateServer::publish(const QString &name, const QByteArray &bytes)
{
    writeFile(m_dir.filePath(name), bytes);
}

void UpdateServer::publishList(const QByteArray &list)
{
    publish(QStringLiteral("update.txt"), list);
    publish(QStringLiteral("update.txt.sig"), sign(list).toBase64() + '\n');
}

QByteArray SigningKey::sign(const QByteArray &bytes) const
{
    Key key = rawPrivateKey(m_privateKey);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                   &EVP_MD_CTX_free);
    unsigned char signature[64];
    size_t size = sizeof signature;
    if (!key || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1
        || EVP_DigestSign(context.get(), signature, &size,
                          reinterpret_cast<const unsigned char *>(bytes.constData()),
                          bytes.size()) != 1)
        return {};
    return QByteArray(reinterpret_cast<const char *>(signature), int(size));
}

QString UpdateServer::sha256(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

bool writeFile(const QString &path, const QByteArray &bytes, const QDateTime &modified)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    // Written out first, or closing would set the time again.
    if (!file.flush())
        return false;
    if (modified.isValid())
        return file.setFileTime(modified, QFileDevice::FileModificationTime);
    return true;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

} // namespace tesvane::test
