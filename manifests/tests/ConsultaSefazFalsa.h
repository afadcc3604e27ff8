#pragma once

// A scripted registry check for manifests' releases: the test sets its
// answers and counts what was asked of it.

#include "ConsultaClienteSefaz.h"

#include <QString>

#include <memory>

// The registry-check window as the test sets it, and what was asked of it.
struct RespostasSefaz
{
    bool bloqueado = false;
    QString sMsg;
    double naoConsultados = 0;
    bool liberaSemConsulta = false;
    int criadas = 0, liberadas = 0, mostradas = 0, validacoes = 0;
    double romaneio = 0;
};

class ConsultaSefazFalsa : public romaneio::ConsultaClienteSefaz
{
public:
    explicit ConsultaSefazFalsa(RespostasSefaz &r) : R(r) { ++R.criadas; }
    ~ConsultaSefazFalsa() override { ++R.liberadas; }
    void SetRomaneioConsulta(double romaneio) override { R.romaneio = romaneio; }
    void ShowModal() override { ++R.mostradas; }
    bool bloqueado() const override { return R.bloqueado; }
    QString sMsg() const override { return R.sMsg; }
    double qtdeNaoConsultado() const override { return R.naoConsultados; }
    bool validarPedidosSemConsulta() override
    {
        ++R.validacoes;
        return R.liberaSemConsulta;
    }

private:
    RespostasSefaz &R;
};

// Installs the scripted check as the factory's for the test's life.
class FabricaSefazFalsa
{
public:
    explicit FabricaSefazFalsa(RespostasSefaz &r)
    {
        romaneio::RegistraFabricaConsultaClienteSefaz(
            [&r](TComponent *) { return std::make_unique<ConsultaSefazFalsa>(r); });
    }
    ~FabricaSefazFalsa() { romaneio::RegistraFabricaConsultaClienteSefaz({}); }
    FabricaSefazFalsa(const FabricaSefazFalsa &) = delete;
    FabricaSefazFalsa &operator=(const FabricaSefazFalsa &) = delete;
};
