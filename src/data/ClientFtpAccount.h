// A client's FTP account as the transfer layer takes it, and where delivered
// lab results go on that server: the folder "ORVO/LabResults" beside the
// login folder, which the program never creates.
#pragma once

#include "data/ListRecords.h"
#include "platform/FtpTransfer.h"

namespace orvo {

// Server, port, user name and password of the client; TLS as the
// FtpRequireTLS setting says, and a server without TLS named with that
// setting and the settings file.
FtpServer ClientFtpServer(const SCompanies& Client, bool RequireTLS);

// The results folder as seen from the login folder: "..", "ORVO", "LabResults".
FtpFolder ClientResultsFolder();

// Transfer options for a client's server: the default time-outs, and no
// remote folder is ever created.
FtpOptions ClientFtpOptions();

}  // namespace orvo
