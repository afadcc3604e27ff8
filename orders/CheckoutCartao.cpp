/*
 * Keeps one replaceable factory for checkout clients and supplies a stand-by client when that
 * factory gives none. The stand-by refuses the four payment operations through one helper, yet
 * still parses JSON for real.
 */
#include "CheckoutCartao.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pedido {

namespace {

class CheckoutCartaoAusente : public CheckoutCartao
{
public:
    QString CriarLinkPagamento(const QString &, QString &json) override { return semCheckout(json); }
    QString ConsultarPagamentoIDLink(const QString &, QString &json) override { return semCheckout(json); }
    QString CancelarTransacao(const QString &, QString &json) override { return semCheckout(json); }
    QString ExcluirLinkPagamento(const QString &, QString &json) override { return semCheckout(json); }
    QString getCamposJsonString(const QString &json, const QString &membro) override
    {
        const QJsonDocument documento = QJsonDocument::fromJson(json.toUtf8());
        // Text that fails to parse gives a null document, so isObject() also catches malformed
        // input.
        if (!documento.isObject() || !documento.object().contains(membro))
            return {};
        const QJsonValue valor = documento.object().value(membro);
        if (valor.isString())
            return valor.toString();
        // Seventeen significant digits keep a double exact: 150 gives "150", while 0.1 gives
        // "0.10000000000000001".
        if (valor.isDouble())
            return QString::number(valor.toDouble(), 'g', 17);
        if (valor.isBool())
            return valor.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        if (valor.isObject())
            return QString::fromUtf8(QJsonDocument(valor.toObject()).toJson(QJsonDocument::Compact));
        if (valor.isArray())
            return QString::fromUtf8(QJsonDocument(valor.toArray()).toJson(QJsonDocument::Compact));
        // A member present with the value null ends here and reads as empty.
        return {};
    }

private:
    static QString semCheckout(QString &json)
    {
        // Emptied so that the caller cannot read an earlier call's answer.
        json.clear();
        return CheckoutCartaoIndisponivel();
    }
};

FabricaCheckoutCartao &FabricaCheckoutAtual()
{
    // Built on first call, so a registration during static initialization finds it ready.
    static FabricaCheckoutCartao fabrica;
    return fabrica;
}

} // namespace

QString CheckoutCartaoIndisponivel()
{
    return QStringLiteral("O checkout de cartão não está disponível neste módulo.");
}

void RegistraFabricaCheckoutCartao(FabricaCheckoutCartao fabrica)
{
    FabricaCheckoutAtual() = std::move(fabrica);
}

std::unique_ptr<CheckoutCartao> CriaCheckoutCartao()
{
    // Calling an empty std::function throws, hence the test first; a null client falls through to
    // the default.
    if (FabricaCheckoutAtual())
        if (auto checkout = FabricaCheckoutAtual()())
            return checkout;
    return std::make_unique<CheckoutCartaoAusente>();
}

} // namespace pedido
