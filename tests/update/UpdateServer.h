#pragma once

#include "update/UpdateUi.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tesvane::test {

// An Ed25519 key pair made for this test run.
class SigningKey
{
public:
    SigningKey();
    QString publicKeyBase64() const { return m_publicKey; }
    QByteArray sign(const QByteArray &bytes) const;

private:
    QByteArray m_privateKey; // raw 32 bytes
    QString m_publicKey;
};

// A real HTTP server on 127.0.0.1 (python3 -m http.server) serving a
// temporary folder, with an Ed25519 key pair made for this test run that
// signs the update list it publishes.
class UpdateServer
{
public:
    UpdateServer();
    ~UpdateServer();

    bool isRunning() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QString baseUrl() const;
    QString publicKeyBase64() const { return m_key.publicKeyBase64(); }
    QString folder() const { return m_dir.path(); }

    // Writes a file the server offers (subfolders created).
    void publish(const QString &name, const QByteArray &bytes);
    // Publishes "update.txt" and its signature "update.txt.sig".
    void publishList(const QByteArray &list);
    QByteArray sign(const QByteArray &bytes) const { return m_key.sign(bytes); }

    static QString sha256(const QByteArray &bytes);

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    SigningKey m_key;
    QString m_error;
};

// Records what the update shows and answers its question.
class RecordingUi : public update::UpdateUi
{
public:
    void showStatus(const QString &text) override { statuses << text; }
    void startProgress(int max) override
    {
        maximum = max;
        progressShown = true;
    }
    void setProgress(int position) override { positions << position; }
    bool askToUpdate(const QString &text) override
    {
        questions << text;
        return answer;
    }

    bool answer = true;
    QStringList statuses;
    QStringList questions;
    QList<int> positions;
    int maximum = -1;
    bool progressShown = false;
};

// Writes a file with the given bytes and last-modified time (invalid: now).
bool writeFile(const QString &path, const QByteArray &bytes, const QDateTime &modified = {});
QByteArray readFile(const QString &path);
// Every file below folder, relative, sorted.
QStringList filesBelow(const QString &folder);

} // namespace tesvane::test
