#pragma once

// A document as a flat list of stream events, and the bare stream writer
// writing it back: the floor of a bench whose side writes the same document
// through the SOAP runtime's descriptors.

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <vector>

struct EventoXml
{
    QXmlStreamReader::TokenType token;
    QString nameSpace, name, text;
};

inline std::vector<EventoXml> EventosDe(const QByteArray &xml)
{
    std::vector<EventoXml> eventos;
    QXmlStreamReader stream(xml);
    while (!stream.atEnd()) {
        const QXmlStreamReader::TokenType token = stream.readNext();
        if (token == QXmlStreamReader::StartElement)
            eventos.push_back({token, stream.namespaceUri().toString(), stream.name().toString(), {}});
        else if (token == QXmlStreamReader::EndElement)
            eventos.push_back({token, {}, {}, {}});
        else if (token == QXmlStreamReader::Characters)
            eventos.push_back({token, {}, {}, stream.text().toString()});
    }
    return eventos;
}

inline QByteArray EscritoPeloStreamNu(const std::vector<EventoXml> &eventos)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    for (const EventoXml &evento : eventos) {
        if (evento.token == QXmlStreamReader::StartElement)
            xml.writeStartElement(evento.nameSpace, evento.name);
        else if (evento.token == QXmlStreamReader::EndElement)
            xml.writeEndElement();
        else
            xml.writeCharacters(evento.text);
    }
    return out;
}
