#pragma once

// Test support over the descriptors: fills a message with distinct values
// in every member (every flag set, two items per list, nested messages to a
// depth), and writes a message out so that two trees compare as their XML.

#include "Descriptors.h"
#include "Registry.h"

#include <QByteArray>
#include <QStringList>

namespace soaptest {

// Every member of `message` (and of its base types) set: texts with
// accents and markup characters, numbers from `seed`, date-times with and
// without a zone, decimals with trailing zeros, the first or the last name
// of an enumeration, two items per list; nested messages down to `depth`
// levels, none below.
void Fill(soap::TRemotable &message, int depth = 2, int seed = 1);

// `message` written as the element "m" of its own namespace.
QByteArray Written(const soap::Registry &registry, const soap::TRemotable &message);
// What is wrong with `xml` as the writing of `message` (Written's form):
// each child of each message in its descriptor's order (base members
// first, optional ones only when flagged) and namespace, list items under
// the list's item name and namespace, nil exactly where an object is
// absent; empty when nothing is.
QStringList WalkWritten(const soap::Registry &registry, const soap::TRemotable &message,
                        const QByteArray &xml);
// The message of `type` that `xml` holds as its first element (as Written
// writes it); raises ESOAPReadException as the reader does.
soap::RemotablePtr ReadWritten(const soap::Registry &registry, const soap::TypeDescriptor &type,
                               const QByteArray &xml);

} // namespace soaptest
