// Where the certificate of analysis of a lab analysis lies: the data folder's
// COAs folder, named after the Lab Reference ID and the key.
#pragma once

#include <QString>

namespace orvo {

// <data folder>/COAs/<Lab Reference ID>_<key>.pdf. The name comes from data,
// so it is reduced to one file name inside the COAs folder.
QString CertificateFilePath(const QString& datastoreSetting, const QString& labReferenceID,
                            const QString& labSampleID);

}  // namespace orvo
