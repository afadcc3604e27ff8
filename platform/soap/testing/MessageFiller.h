#pragma once

// Test support over the descriptors: fills a message with distinct values
// in every member (every flag set, two items per list, nested messages to a
// depth), and writes a message out so that two trees compare as their XML.

#include "Descriptors.h"
#include "Registry.h"

#include <QByteArray>

namespace soaptest {

// Every member of `message` (and of its base types) set: texts with
// accents and markup characters, numbers from `seed`, date-times with and
// without a zone, decimals with trailing zeros, the first or the last name
// of an enumeration, two items per list; nested messages down to `depth`
// levels, none below.
void Fill(soap::TRemotable &message, int depth = 2, int seed = 1);

// `message` written as the element "m" of its own namespace.
QByteArray Written(const soap::Registry &registry, const soap::TRemotable &message);
// The message of `type` that `xml` holds as its first element (as Written
// writes it); raises ESOAPReadException as the reader does.
soap::RemotablePtr ReadWritten(const soap::Registry &registry, const soap::TypeDescriptor &type,
                               const QByteArray &xml);

} // namespace soaptest
