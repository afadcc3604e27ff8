#include "TextRequestFrame.h"

#include "ContentCopy.h"

#include <QBuffer>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace soap {

namespace {

// A private-use character stands for each text: the writer puts it down as
// it stands, in UTF-8.
constexpr char16_t Marker = u'\uE000';
constexpr char MarkerUtf8[] = "\xEE\x80\x80";
constexpr qsizetype MarkerSize = sizeof MarkerUtf8 - 1;

// A thread calls few operations; the frames kept are bounded all the same.
constexpr std::size_t FramesKept = 32;

bool TextsOnly(const PortBinding &port, const OperationDescriptor &operation)
{
    if (port.port->style != Style::Document)
        return false;
    for (const MemberDescriptor &parameter : operation.parameters)
        if (!parameter.Has(Out) && parameter.kind != Kind::String)
            return false;
    return true;
}

// All a frame depends on, kept by value: the port's namespace, the
// operation's name and its parameters' names and traits.
struct FrameKey
{
    QString nameSpace;
    std::string operation;
    std::vector<std::pair<std::string, std::uint8_t>> parameters;

    FrameKey(const PortBinding &port, const OperationDescriptor &operation)
        : nameSpace(port.nameSpace), operation(operation.name)
    {
        for (const MemberDescriptor &parameter : operation.parameters)
            parameters.emplace_back(parameter.name, parameter.traits);
    }

    // Compared in place, without a copy.
    bool Matches(const PortBinding &port, const OperationDescriptor &other) const
    {
        if (operation != other.name || parameters.size() != other.parameters.size() ||
            nameSpace != port.nameSpace)
            return false;
        for (std::size_t i = 0; i < parameters.size(); ++i)
            if (parameters[i].first != other.parameters[i].name ||
                parameters[i].second != other.parameters[i].traits)
                return false;
        return true;
    }
};

} // namespace

std::optional<TextRequestFrame> TextRequestFrame::Make(const OperationDescriptor &operation,
                                                       const Writer &write)
{
    const std::vector<Argument> markers(operation.parameters.size(), Argument(QString(QChar(Marker))));
    const QByteArray body = write(markers);
    TextRequestFrame frame;
    qsizetype from = 0;
    for (std::size_t i = 0; i < operation.parameters.size(); ++i) {
        if (operation.parameters[i].Has(Out))
            continue;
        const qsizetype at = body.indexOf(MarkerUtf8, from);
        const qsizetype endTag = at < 0 ? -1 : body.indexOf('>', at);
        // A marker anywhere but between a start tag and its end tag (a
        // namespace holding one) leaves the operation to the writer.
        if (endTag < 0 || at == from || body[at - 1] != '>' || body.mid(at + MarkerSize, 2) != "</")
            return std::nullopt;
        frame.Texts_.push_back(
            {i, body.mid(from, at - from), body.mid(at + MarkerSize, endTag + 1 - at - MarkerSize)});
        from = endTag + 1;
    }
    frame.Tail_ = body.mid(from);
    if (frame.Tail_.contains(MarkerUtf8))
        return std::nullopt;
    return frame;
}

const TextRequestFrame *TextRequestFrame::Of(const PortBinding &port, const OperationDescriptor &operation,
                                             const Writer &write)
{
    if (!TextsOnly(port, operation))
        return nullptr;
    struct Kept
    {
        FrameKey key;
        std::optional<TextRequestFrame> frame;
    };
    thread_local std::vector<std::unique_ptr<Kept>> kept;
    auto found = std::find_if(kept.begin(), kept.end(),
                              [&](const auto &entry) { return entry->key.Matches(port, operation); });
    if (found == kept.end()) {
        if (kept.size() >= FramesKept)
            kept.clear();
        kept.push_back(std::make_unique<Kept>(Kept{FrameKey(port, operation), Make(operation, write)}));
        found = kept.end() - 1;
    }
    return (*found)->frame ? &*(*found)->frame : nullptr;
}

std::optional<QByteArray> TextRequestFrame::Fill(std::span<const Argument> arguments) const
{
    std::vector<const QString *> texts;
    texts.reserve(Texts_.size());
    qsizetype size = Tail_.size();
    for (const Text &piece : Texts_) {
        const QString *text = std::get_if<QString>(&arguments[piece.argument].value());
        if (!text)
            return std::nullopt;
        texts.push_back(text);
        size += piece.before.size() + piece.end.size() + text->size();
    }
    QByteArray body;
    QBuffer device(&body);
    device.open(QIODevice::WriteOnly);
    // Room for the texts' escapes too, so the body is seldom copied.
    body.reserve(size + size / 4);
    for (std::size_t i = 0; i < Texts_.size(); ++i) {
        const Text &piece = Texts_[i];
        if (texts[i]->isEmpty()) {
            device.write(piece.before.constData(), piece.before.size() - 1);
            device.write("/>", 2);
            continue;
        }
        device.write(piece.before);
        WriteEscapedUtf8(device, *texts[i], false);
        device.write(piece.end);
    }
    device.write(Tail_);
    return body;
}

} // namespace soap
