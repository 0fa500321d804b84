// The local SMS gateway of the tests (peers/sms_peer.py, HTTPS on 127.0.0.1
// with a test certificate): it notes every request and answers each message
// as sent or rejected, in the gateway's JSON form.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace orvo::test {

class SmsPeer {
public:
    enum class Reply { Accept, Reject };

    struct Request {
        QString path;
        QByteArray query;  // as it arrived, still percent-encoded
        // The query's names and values as the gateway decodes them, in order.
        std::vector<std::pair<QString, QString>> items;

        // Every value of that name.
        std::vector<QString> values(const QString& name) const;
    };

    // Starts the gateway and waits until it listens; throws when it cannot.
    // certificate names a pair "<name>.pem" / "<name>.key" under
    // tests/fixtures/mail. httpStatus replaces the answers' status.
    explicit SmsPeer(Reply reply = Reply::Accept, int httpStatus = 200,
                     const QString& certificate = QStringLiteral("server"));
    ~SmsPeer();
    SmsPeer(const SmsPeer&) = delete;
    SmsPeer& operator=(const SmsPeer&) = delete;

    // "127.0.0.1:<port>", as the host setting takes it.
    QString host() const;
    std::vector<Request> requests() const;
    // The certificate that verifies the gateway with the default certificate.
    static QString CaFile();

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};

}  // namespace orvo::test
