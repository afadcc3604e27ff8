#pragma once

// The request of a document-style operation whose parameters are all texts
// differs from one call to the next only in those texts. Its frame (the
// envelope, the operation element, each parameter's tags) is written once a
// thread by the stream writer itself, a marker standing for each text, and
// kept; a call puts its texts, escaped as the writer escapes them, between
// the pieces. The bytes are the writer's own, an empty text's element closed
// as "/>" as it closes one.

#include "Descriptors.h"
#include "Registry.h"
#include "SoapWriter.h"

#include <QByteArray>

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace soap {

class TextRequestFrame
{
public:
    // Writes the whole request for the arguments given, as WriteRequest does.
    using Writer = std::function<QByteArray(std::span<const Argument>)>;

    // The frame of `operation` of `port`, made with `write` the first time
    // the thread asks; null for an operation that is not of texts only.
    static const TextRequestFrame *Of(const PortBinding &port, const OperationDescriptor &operation,
                                      const Writer &write);

    // The request with `arguments` in place; none when an argument of a
    // written parameter is not a text (the caller's writer says why).
    std::optional<QByteArray> Fill(std::span<const Argument> arguments) const;

private:
    struct Text
    {
        std::size_t argument; // its position among the operation's arguments
        QByteArray before;    // what precedes the text, its start tag's ">" last
        QByteArray end;       // its end tag
    };

    static std::optional<TextRequestFrame> Make(const OperationDescriptor &operation, const Writer &write);

    std::vector<Text> Texts_;
    QByteArray Tail_;
};

} // namespace soap
