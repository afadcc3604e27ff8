#pragma once

// An XML text as lines that a test compares whole: each element inside
// those of a depth, with its depth (counted from there), its namespace in short and
// its name, then "=text" for a leaf with text or " nil" for a nil one.

#include "SoapWriter.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace linhasxml {

// The contract's namespaces in short; any other stands whole.
inline QString Curto(QStringView nameSpace)
{
    static const std::pair<const char *, const char *> curtos[] = {
        {"ApisulLog.Integracao.Modelo", "M"},
        {"ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP", "P"},
        {"ApisulLog.Integracao.Modelo.Chamada", "C"},
        {"ApisulLog.Modelo.Filtro.SMPPlanoViagem", "F"},
        {"ApisulLog.Modelo.Retorno", "R"},
        {"ApisulLog.Integracao.Modelo.Retorno", "IR"},
        {"ApisulLog.Negocio.Integracao.Modelo.Retorno", "NR"}};
    const QLatin1String raiz("http://schemas.datacontract.org/2004/07/");
    for (const auto &[caminho, curto] : curtos)
        if (nameSpace == raiz + QLatin1String(caminho))
            return QString::fromLatin1(curto);
    return nameSpace.toString();
}

// The elements inside those of depth `dentroDe` (0: the document's own),
// as far as `ate` levels below it.
inline std::vector<std::string> Linhas(const QByteArray &text, int dentroDe, int ate = 99)
{
    QXmlStreamReader xml(text);
    std::vector<std::string> linhas;
    int nivel = -1;
    bool folha = false;
    bool listada = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++nivel;
            folha = true;
            listada = nivel > dentroDe && nivel - dentroDe <= ate;
            if (!listada)
                continue;
            QString linha =
                QStringLiteral("%1 %2:%3").arg(nivel - dentroDe).arg(Curto(xml.namespaceUri()), xml.name());
            if (xml.attributes().value(QString::fromLatin1(soap::XsiNamespace), QStringLiteral("nil")) ==
                u"true")
                linha += QStringLiteral(" nil");
            linhas.push_back(linha.toStdString());
        } else if (xml.isCharacters() && folha && listada && !xml.isWhitespace()) {
            linhas.back() += "=" + xml.text().toString().toStdString();
        } else if (xml.isEndElement()) {
            folha = false;
            listada = false;
            --nivel;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return linhas;
}

// Only the names of `linhas` (a filled message's values left out).
inline std::vector<std::string> SoNomes(std::vector<std::string> linhas)
{
    for (std::string &linha : linhas)
        linha = linha.substr(0, linha.find('='));
    return linhas;
}

} // namespace linhasxml
