/*
 * Starts sms_peer.py with the chosen certificate, reply and HTTP status and an empty request log;
 * requests() parses that log, one JSON object per line, into Request records whose items keep name
 * and value pairs in the order received.
 */
#include "support/SmsPeer.h"

#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvo::test {

std::vector<QString> SmsPeer::Request::values(const QString& name) const
{
    std::vector<QString> out;
    // Every value for the name, duplicates included and in order; empty when the name never came.
    for (const auto& [key, value] : items)
        if (key == name)
            out.push_back(value);
    return out;
}

SmsPeer::SmsPeer(Reply reply, int httpStatus, const QString& certificate)
{
    const QString log = m_dir.filePath(QStringLiteral("requests.log"));
    WriteFileBytes(log, QByteArray());
    m_port = StartPortPeer(m_process, QStringLiteral("sms_peer.py"),
                           {QStringLiteral("--cert"), FixturePath(QStringLiteral("mail/%1.pem").arg(certificate)),
                            QStringLiteral("--key"), FixturePath(QStringLiteral("mail/%1.key").arg(certificate)),
                            QStringLiteral("--log"), log, QStringLiteral("--reply"),
                            reply == Reply::Accept ? QStringLiteral("accept") : QStringLiteral("reject"),
                            QStringLiteral("--status"), QString::number(httpStatus)});
}

SmsPeer::~SmsPeer()
{
    StopPeer(m_process);
}

QString SmsPeer::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

std::vector<SmsPeer::Request> SmsPeer::requests() const
{
    std::vector<Request> out;
    for (const QByteArray& line : ReadFileBytes(m_dir.filePath(QStringLiteral("requests.log"))).split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        // A line that is not a JSON object gives an empty object, and so a Request with empty
        // fields.
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        Request request;
        request.path = entry.value(QStringLiteral("path")).toString();
        request.query = entry.value(QStringLiteral("query")).toString().toUtf8();
        for (const QJsonValue& pair : entry.value(QStringLiteral("items")).toArray())
            request.items.emplace_back(pair.toArray().at(0).toString(), pair.toArray().at(1).toString());
        out.push_back(std::move(request));
    }
    return out;
}

QString SmsPeer::CaFile()
{
    // Always the default certificate, whatever the constructor was given.
    return FixturePath(QStringLiteral("mail/server.pem"));
}

}  // namespace orvo::test
