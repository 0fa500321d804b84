#include "data/ClientFtpAccount.h"

#include "platform/Folders.h"

namespace orvo {

FtpServer ClientFtpServer(const SCompanies& Client, bool RequireTLS)
{
    FtpServer server;
    server.Host = Client.Server;
    server.Port = Client.Port;
    server.Username = Client.Username;
    server.Password = Client.Password;
    server.UseTLS = RequireTLS;
    if (RequireTLS)
        server.PlainSessionSetting =
            QStringLiteral("FtpRequireTLS=0 under [Internet] in the settings file \"%1\"").arg(SettingsFilePath());
    return server;
}

FtpFolder ClientResultsFolder()
{
    return {QStringLiteral(".."), QStringLiteral("ORVO"), QStringLiteral("LabResults")};
}

FtpOptions ClientFtpOptions()
{
    FtpOptions options;
    // A client whose server lacks the folders has not set up its side: the
    // refusal says so, where folders made by us would hide it.
    options.CreateMissingFolders = false;
    return options;
}

}  // namespace orvo
