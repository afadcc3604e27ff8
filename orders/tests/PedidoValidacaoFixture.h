#pragma once

// A valid order 10 (with one item) that every save check lets through, the
// order list opened on it, and a record-window double standing in for the
// record window's side of the checks.

#include "PedidoFixture.h"
#include "U_DigitacaoPedido.h"

#include "DetalheValidacao.h"
#include "RegistroSefaz.h"

#include "Dialogs.h"
#include "ExtCtrls.h"
#include "ScriptedDialogs.h"
#include "TField.h"
#include "TForm.h"

#include <QSet>

#include <functional>
#include <stdexcept>

// The record window's side, as plain values; what the checks do to it is
// recorded.
struct DetalheValidacaoDuplo : pedido::DetalheValidacao
{
    QSet<QString> visiveis;
    bool tabelaPrecoHabilitada = false, gravando = false, especieCliente = false, modificaItem = false;
    bool limiteCredito = false, limitePedido = false, consultaSefaz = false;
    double promocional = 0, especial = 0, financeiro = 0, localEntrega = 0;
    bool temItens = true;
    // What the checks did.
    QString foco;
    bool fechou = false, especieLiberada = false, categoriaOkLimpa = false, dataEntregaMarcada = false;
    QString textoSefaz;
    bool habilitaPedido = false;
    int remessaNegativada = -1; // -1 never told

    void FocaCampo(const QString &nome) override { foco = nome; }
    bool Visivel(const QString &nome) const override { return visiveis.contains(nome); }
    bool TabelaPrecoHabilitada() const override { return tabelaPrecoHabilitada; }
    bool GravandoPedido() const override { return gravando; }
    void CancelaEFecha() override { fechou = true; }
    bool EspeciePagamentoCliente() const override { return especieCliente; }
    void LiberaEspeciePagamento() override { especieLiberada = true; }
    bool ModificaItem() const override { return modificaItem; }
    void LimpaCategoriaOK() override { categoriaOkLimpa = true; }
    double PromocionalAte() const override { return promocional; }
    double EspecialAte() const override { return especial; }
    double FinanceiroAte() const override { return financeiro; }
    double LocalEntrega() const override { return localEntrega; }
    bool TemItens() const override { return temItens; }
    bool UltrapassouLimiteCredito() override { return limiteCredito; }
    bool UltrapassouLimitePedido() override { return limitePedido; }
    bool ativaConsultaSEFAZ(double) override { return consultaSefaz; }
    void MostraSituacaoSefaz(const QString &texto, bool habilita) override
    {
        textoSefaz = texto;
        habilitaPedido = habilita;
    }
    void MostraRemessaNegativada(bool visivel) override { remessaNegativada = visivel ? 1 : 0; }
    void MarcaDataEntrega() override { dataEntregaMarcada = true; }
};

// A registry that answers what the test says, or raises.
struct RegistroSefazRoteirizado : pedido::RegistroSefaz
{
    int resultado = 0;
    bool falha = false;
    int consultas = 0;
    QString cnpj, uf;
    int ConsultaCNPJ(double, const QString &c, const QString &u) override
    {
        ++consultas;
        cnpj = c;
        uf = u;
        if (falha)
            throw std::runtime_error("registry down");
        return resultado;
    }
    QString XMLCadastro() const override
    {
        return QStringLiteral("<retConsCad><cStat>111</cStat></retConsCad>");
    }
};

class PedidoValidacaoFixture : public PedidoFixture
{
protected:
    PedidoValidacaoFixture()
    {
        using testdb::num;
        using testdb::text;
        db.insert("TELVO.EMPRESAS_PERMITIDAS", {{"USERNAME", text("TESTE")}, {"CODIGO_EMPRESA", num(1)}});
        // The user works in region 1 only, and is asked for it.
        db.insert("TELVO_FIN.REGIAO_USUARIO",
                  {{"USUARIO", text("TESTE")}, {"SEQUENCIAL_REGIAO_VENDA", num(1)}});
        db.exec("UPDATE TELVO_RH.FUNCIONARIO SET VISUALIZAR_REGIOES = 0");
        db.insert("TELVO_VEN.CATEGORIA_PEDIDO",
                  {{"SEQUENCIAL_CATEGORIA_PEDIDO", num(2)}, {"DESCRICAO", text("Troca")}});
        db.insert(
            "TELVO_VEN.CATEGORIA_PEDIDO",
            {{"SEQUENCIAL_CATEGORIA_PEDIDO", num(3)}, {"DESCRICAO", text("Antiga")}, {"ATIVA", num(0)}});
        db.exec("UPDATE TELVO_VEN.PRODUTO SET GRUPO_ICMS = 40");
        db.insert("TELVO_VEN.ITEM_GRUPO_ICMS",
                  {{"GRUPO_ICMS", num(40)}, {"DESTINO", num(5)}, {"SEQUENCIAL_CATEGORIA_PEDIDO", num(1)}});
        Pedido(10);
        Item(1, 10);
    }

    // Opens the list on order 10 and starts its edit, with the double as the
    // record window.
    void AbreLista()
    {
        lista.reset(CreateForm<TF_DigitacaoPedido>());
        lista->F_SEFAZ = std::make_unique<RegistroSefazRoteirizado>();
        registro = static_cast<RegistroSefazRoteirizado *>(lista->F_SEFAZ.get());
        lista->DetalheValidacao = &detalhe;
        lista->B_Localiza->click();
        ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(10)));
        lista->MainTable->Edit();
        // A user's typing that a refusal must keep.
        Campo("PEDIDO_CLIENTE")->SetValue(Variant(QStringLiteral("OC-77")));
    }

    // Posts and applies the cached change, as the record window's save does.
    void Salva()
    {
        lista->MainTable->Post();
        lista->MainTable->ApplyUpdates();
        lista->MainTable->CommitUpdates();
    }

    TField *Campo(const char *nome) { return lista->MainTable->FieldByName(QString::fromLatin1(nome)); }

    // Whether the order's row still holds what it held before the save.
    bool NadaGravado()
    {
        return db.count("TELVO_VEN.PEDIDO", "SEQUENCIAL_PEDIDO = 10 AND PEDIDO_CLIENTE IS NULL") == 1;
    }

    ScriptedDialogs dialogs;
    DetalheValidacaoDuplo detalhe;
    RegistroSefazRoteirizado *registro = nullptr;
    FormPtr<TF_DigitacaoPedido> lista;
};
