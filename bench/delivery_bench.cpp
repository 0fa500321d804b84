// Delivering the stored analysis of 200 and of 2,000 results by e-mail to
// the local SMTP peer: the whole action from the click to the success
// message, and its parts (the save, the analysis's file, the transfer). The
// peer's own time for storing each message is left out of the transfers.
// Beside them, the transfer against libcurl sending the same message bytes
// in one stream, and the analysis's file against the same bytes written in
// one buffered write (plain, and through the same temporary-file save the
// XML writer uses).
// Run: build/bench/delivery_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include "BenchLab.h"

#include "data/Schema.h"
#include "delivery/Delivery.h"
#include "delivery/NotificationForm.h"
#include "delivery/SendEmail.h"
#include "exchange/LabAnalysisXml.h"
#include "exchange/TableDataXml.h"
#include "lab/CaptionGridModel.h"
#include "lab/TrackingRows.h"
#include "platform/DateText.h"
#include "platform/Folders.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/ProgressForm.h"
#include "support/HeapUse.h"
#include "support/SmtpPeer.h"
#include "xml/ZEMOXmlParser.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QPushButton>
#include <QSaveFile>

#include <algorithm>
#include <chrono>
#include <cstring>

using namespace orvo;
using orvo::bench::Lab;
using orvo::bench::OpenIn;
using orvo::test::SmtpPeer;

namespace {

struct DeliveryLab {
    Lab lab;
    SmtpPeer smtp;
    QString xmlFile;
    QByteArray xmlBytes;  // the analysis's file as the writer wrote it

    explicit DeliveryLab(int results)
        : lab(results)
    {
        SSettings& s = lab.settings;
        s.Host = QStringLiteral("127.0.0.1");
        s.Port = smtp.port();
        s.LabUsername = QStringLiteral("lab@zemo.test");
        s.Email = QStringLiteral("info@zemo.test");
        s.CompanyName = QStringLiteral("ZEMO Labor");
        lab.entry().LoadDetails();
        xmlFile = DeliveryFilePath(s.Datastore, lab.entry().GetLabData().LabSampleID, DeliveryMethod::Email);
        EnsureFolder(TempFolder(s.Datastore));
    }

    bool writeXml()
    {
        const TLabData data = lab.entry().GetLabData();
        return WriteLabAnalysisXML(*lab.db, lab.settings, xmlFile, data.ProjectID, data.LabSampleID,
                                   data.LabReferenceID, QStringLiteral("Acme"), QStringLiteral("1"), lab.settings.Email,
                                   QStringLiteral("0"), QString(), data);
    }
};

// One stored analysis per size.
DeliveryLab& delivery(const benchmark::State& state)
{
    return bench::OfSize<DeliveryLab>(int(state.range(0)));
}

// Seconds since `start`, less what the peer spent storing the message that
// the step sent (false when the step sent no message).
bool ClientSeconds(const SmtpPeer& peer, size_t messagesBefore, std::chrono::steady_clock::time_point start,
                   double& seconds)
{
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::vector<double> stored = peer.storeSeconds();
    if (stored.size() != messagesBefore + 1)
        return false;
    seconds = elapsed - stored.back();
    return true;
}

// The notification dialog confirmed with its choices as they start.
int ConfirmNotifications(QDialog& dialog)
{
    auto& form = dynamic_cast<TORVONotificationForm&>(dialog);
    form.FormActivate();
    form.OkBtn->click();
    return form.result();
}

// The Email action from the click to its success message, the dialog
// answered at once.
void BM_DeliverByEmail(benchmark::State& state)
{
    DeliveryLab& d = delivery(state);
    TORVOLabForm editor(d.lab.context());
    OpenIn(editor, d.lab.entry());
    const ScopedDialogRunner dialogs(ConfirmNotifications);
    for (auto _ : state) {
        const size_t before = d.smtp.storeSeconds().size();
        d.lab.prompts.clear();
        const auto start = std::chrono::steady_clock::now();
        editor.EmailExecute();
        double seconds = 0;
        if (!ClientSeconds(d.smtp, before, start, seconds) || d.lab.prompts.requests().size() != 1
            || d.lab.prompts.requests()[0].text != QString::fromLatin1(kDeliverySentText)) {
            state.SkipWithError("the delivery did not succeed");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

// Today as the date sent, then the editor's save.
void BM_DeliverySave(benchmark::State& state)
{
    DeliveryLab& d = delivery(state);
    TORVOLabForm editor(d.lab.context());
    OpenIn(editor, d.lab.entry());
    const double today = DayNumberFromDate(QDate::currentDate());
    for (auto _ : state) {
        editor.TrackingModel->setData(editor.TrackingModel->index(kDateSentRow, 0), today);
        if (!editor.SaveData()) {
            state.SkipWithError("SaveData failed");
            break;
        }
    }
}

// The "LabResult" file of the stored analysis into the Temp folder.
void BM_DeliveryXml(benchmark::State& state)
{
    DeliveryLab& d = delivery(state);
    for (auto _ : state) {
        if (!d.writeXml()) {
            state.SkipWithError("the file was not written");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * QFile(d.xmlFile).size());
}

// The delivery e-mail with that file attached, to the peer.
void BM_DeliveryTransfer(benchmark::State& state)
{
    DeliveryLab& d = delivery(state);
    if (!d.writeXml()) {
        state.SkipWithError("the file was not written");
        return;
    }
    const TLabData data = d.lab.entry().GetLabData();
    const MailTransport transport;
    for (auto _ : state) {
        const size_t before = d.smtp.storeSeconds().size();
        const auto start = std::chrono::steady_clock::now();
        SendEmail(d.lab.settings, transport, data.ProjectID, data.LabSampleID, QStringLiteral("results@acme.test"),
                  LabMailboxSender(d.lab.settings), false, DeliverySubject(data),
                  DeliveryEmailBody(data, d.lab.settings), d.xmlFile, QString());
        double seconds = 0;
        if (!ClientSeconds(d.smtp, before, start, seconds)) {
            state.SkipWithError("the message did not arrive");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

// The floor: the message the transfer sent, as the peer received it, sent
// again by libcurl from one buffer over a new connection.
struct Upload {
    const QByteArray& bytes;
    qsizetype at = 0;
    static size_t read(char* buffer, size_t size, size_t items, void* self)
    {
        Upload& u = *static_cast<Upload*>(self);
        const size_t n = std::min(size * items, size_t(u.bytes.size() - u.at));
        std::memcpy(buffer, u.bytes.constData() + u.at, n);
        u.at += qsizetype(n);
        return n;
    }
};

void BM_DeliveryTransferFloor(benchmark::State& state)
{
    DeliveryLab& d = delivery(state);
    if (!d.writeXml()) {
        state.SkipWithError("the file was not written");
        return;
    }
    const TLabData data = d.lab.entry().GetLabData();
    SendEmail(d.lab.settings, MailTransport(), data.ProjectID, data.LabSampleID, QStringLiteral("results@acme.test"),
              LabMailboxSender(d.lab.settings), false, DeliverySubject(data), DeliveryEmailBody(data, d.lab.settings),
              d.xmlFile, QString());
    const QByteArray message = d.smtp.messages().back().raw;
    const QByteArray url = "smtp://127.0.0.1:" + QByteArray::number(d.smtp.port());
    for (auto _ : state) {
        const size_t before = d.smtp.storeSeconds().size();
        const auto start = std::chrono::steady_clock::now();
        CURL* h = curl_easy_init();
        curl_slist* recipients = curl_slist_append(nullptr, "<results@acme.test>");
        Upload upload{message};
        curl_easy_setopt(h, CURLOPT_URL, url.constData());
        curl_easy_setopt(h, CURLOPT_MAIL_FROM, "<lab@zemo.test>");
        curl_easy_setopt(h, CURLOPT_MAIL_RCPT, recipients);
        curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));
        curl_easy_setopt(h, CURLOPT_READFUNCTION, &Upload::read);
        curl_easy_setopt(h, CURLOPT_READDATA, &upload);
        const CURLcode result = curl_easy_perform(h);
        curl_slist_free_all(recipients);
        curl_easy_cleanup(h);
        double seconds = 0;
        if (result != CURLE_OK || !ClientSeconds(d.smtp, before, start, seconds)) {
            state.SkipWithError("the message did not arrive");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["message_bytes"] = double(message.size());
}

// Of that, the writing alone: the analysis's rows already in the tree, the
// tree written to the file.
void BM_DeliveryXmlWriteOnly(benchmark::State& state)
{
    DeliveryLab& d = delivery(state);
    ZEMOXmlParser document;
    ZEMOXmlParserBase::Element* tables = document.AddElement("LabResult")->AddElement("tables");
    for (const char* table : {Tables::Lab, Tables::LabResults, Tables::LabDescriptors, Tables::LabTracking})
        ExportTableData(*d.lab.db, table, tables, d.lab.entry().GetLabData().LabSampleID);
    const QString out = TempFolder(d.lab.settings.Datastore) + QStringLiteral("/tree.xml");
    for (auto _ : state) {
        if (!document.SaveToFile(out)) {
            state.SkipWithError("the file was not written");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * QFile(out).size());
}

const QByteArray& XmlBytes(const benchmark::State& state)
{
    DeliveryLab& d = delivery(state);
    if (d.xmlBytes.isEmpty() && d.writeXml()) {
        QFile file(d.xmlFile);
        if (file.open(QIODevice::ReadOnly))
            d.xmlBytes = file.readAll();
    }
    return d.xmlBytes;
}

// The same bytes in one buffered write.
void BM_XmlBytesOneWrite(benchmark::State& state)
{
    const QByteArray& bytes = XmlBytes(state);
    const QString out = TempFolder(delivery(state).lab.settings.Datastore) + QStringLiteral("/plain.xml");
    for (auto _ : state) {
        QFile file(out);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
            state.SkipWithError("write failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// The same single write through a temporary file, flushed to disk and
// renamed into place, as the writer saves.
void BM_XmlBytesOneWriteAtomic(benchmark::State& state)
{
    const QByteArray& bytes = XmlBytes(state);
    const QString out = TempFolder(delivery(state).lab.settings.Datastore) + QStringLiteral("/plain-atomic.xml");
    for (auto _ : state) {
        QSaveFile file(out);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            state.SkipWithError("write failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

}  // namespace

// n and 10 n results.
#define SIZES ->Arg(bench::kResults)->Arg(10 * bench::kResults)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_DeliverByEmail) SIZES->UseManualTime();
BENCHMARK(BM_DeliverySave) SIZES;
BENCHMARK(BM_DeliveryXml) SIZES;
BENCHMARK(BM_DeliveryTransfer) SIZES->UseManualTime();
BENCHMARK(BM_DeliveryTransferFloor) SIZES->UseManualTime();
BENCHMARK(BM_DeliveryXmlWriteOnly) SIZES;
BENCHMARK(BM_XmlBytesOneWrite) SIZES;
BENCHMARK(BM_XmlBytesOneWriteAtomic) SIZES;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TORVOProgressForm progress;
    ORVOProgressForm = &progress;
    bench::SetUpHeap();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
