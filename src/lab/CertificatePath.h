// Where the certificate of analysis of a lab analysis lies: the data folder's
// COAs folder, named after the Lab Reference ID and the key.
#pragma once

#include <QString>

namespace orvo {

// <data folder>/COAs/<Lab Reference ID>_<key>.pdf. The name comes from data,
// so it is reduced to one file name inside the COAs folder.
QString CertificateFilePath(const QString& datastoreSetting, const QString& labReferenceID, const QString& labSampleID);

// Copies a chosen file to the certificate's place, replacing an earlier
// certificate only once the whole copy is written, and creating the COAs
// folder when it is missing. Choosing the certificate's own file changes
// nothing. False, with the reason in *error, when the copy failed; an
// earlier certificate is then kept.
bool ImportCertificate(const QString& source, const QString& target, QString* error);

// The box's text when the certificate at `path` cannot be handed to a
// program to show it: there is none, the file is missing, is no file or
// cannot be read. Empty when it can be handed over.
QString CertificateFileProblem(const QString& path);
// The box's text when the desktop found no program to show the certificate.
QString CertificateNoProgramText(const QString& path);

enum class CertificateRename { Renamed, NameTaken, Failed };
// Gives the certificate `from` the name `to` in its folder. A file of that
// name is never replaced (NameTaken, both stay); Failed leaves `from` where it
// was, with the reason in *error.
CertificateRename RenameCertificate(const QString& from, const QString& to, QString* error);

}  // namespace orvo
