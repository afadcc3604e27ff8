#pragma once

// The manifest record window as the list opens it, on RomaneioFixture's
// database: manifest 10 of company 1, of 2024-05-20 08:00 leaving that day,
// carrier 1, own transport, freight modality 0, a local expedition. Helpers
// open it ("&Altera") or a new one ("&Novo") and run a step inside, close
// it without saving when the step leaves it open, and script the search
// windows that the steps open.

#include "RomaneioFixture.h"

#include "U_PesquisaGlobal.h"
#include "U_PesquisaGlobal5.h"

#include "ExtCtrls.h"
#include "StdCtrls.h"

#include <functional>

class RomaneioDetalheFixture : public RomaneioFixture
{
protected:
    using Passo = std::function<void(TF_Romaneio_Detalhe &)>;
    using RomaneioFixture::Altera;

    RomaneioDetalheFixture()
    {
        Romaneio(10, 1, testdb::date(2024, 5, 20, 8),
                 "DATA_SAIDA = TO_DATE('20/05/2024', 'DD/MM/YYYY'), SEQUENCIAL_TRANSPORTADORA = 1, "
                 "CODIGO_MODALIDADE_FRETE = 0, TIPO_TRANSPORTE = 'PR', LOCAL_EXPEDICAO = 'L', LIBERADO = 0, "
                 "EXPEDIDO = 0");
        if (!F_PesquisaGlobal)
            F_PesquisaGlobal = new TF_PesquisaGlobal(nullptr);
        if (!F_PesquisaGlobal5)
            F_PesquisaGlobal5 = new TF_PesquisaGlobal5(nullptr);
    }

    // Opens manifest `seq` from the list of its day and runs `passo` in the
    // record window.
    void Altera(double seq, const Passo &passo, double empresa = 1, bool cancelados = false)
    {
        lista.emplace(Lista());
        if (empresa != 1 || cancelados) {
            (*lista)->SelecionaEmpresa(Variant(empresa));
            (*lista)->rbCancelados->SetChecked(cancelados);
            (*lista)->B_Localiza->Click();
        }
        ASSERT_TRUE((*lista)->Q_Romaneio->Locate(QStringLiteral("SEQUENCIAL_ROMANEIO"), Variant(seq)));
        Mostra(passo, (*lista)->B_Altera);
    }
    // "&Novo" of the list with the company selected.
    void Novo(const Passo &passo, double empresa = 1)
    {
        lista.emplace(Lista());
        (*lista)->SelecionaEmpresa(Variant(empresa));
        Mostra(passo, (*lista)->B_Novo);
    }
    // Opened as an incident report opens it.
    void AlteraDoBoletim(double seq, const Passo &passo)
    {
        lista.emplace(ListaDoRomaneio(seq, 1, TDateTime::EncodeDate(2024, 5, 20)));
        Mostra(passo, (*lista)->B_Altera);
    }

    // What the last search window showed: its statement, column captions
    // and rows ("value|value|...").
    struct Pesquisada
    {
        bool antiga = false; // the older window, F_PesquisaGlobal
        QString sql;
        QStringList colunas;
        QStringList linhas;
    };

    // The next search window takes the row whose column `coluna` holds
    // `valor`; with a null `valor` it is cancelled.
    void Escolhe(const QString &coluna, const Variant &valor)
    {
        script.Then([this, coluna, valor](TForm &f) {
            auto &janela = dynamic_cast<TPesquisaBase &>(f);
            TQuery &q = janela.Query;
            pesquisada = {dynamic_cast<TF_PesquisaGlobal *>(&f) != nullptr, q.SQL->Text(), {}, {}};
            for (int i = 0; i < q.FieldCount(); ++i)
                pesquisada.colunas << q.Fields(i)->FieldName();
            for (q.First(); !q.Eof(); q.Next()) {
                QStringList valores;
                for (int i = 0; i < q.FieldCount(); ++i)
                    valores << q.Fields(i)->AsString();
                pesquisada.linhas << valores.join(QLatin1Char('|'));
            }
            if (valor.IsNull() || !q.Locate(coluna, valor)) {
                janela.B_Cancela->Click();
                return;
            }
            janela.B_OK->Click();
        });
    }

    TDataSet &Registro() { return *(*lista)->Q_Romaneio; }
    Variant Campo(const char *nome) { return Valor(Registro(), nome); }

    void Veiculo(double codigo, const char *placa, const char *uf, const char *ativo = "A")
    {
        db.insert("TELVO_FRO.EQUIPAMENTO",
                  {{"CODIGO_EQUIPAMENTO", testdb::num(codigo)},
                   {"DESCRICAO", testdb::text("Truck " + std::to_string(int(codigo)))},
                   {"NUMERO_PLACA", testdb::text(placa)},
                   {"UF_PLACA", testdb::text(uf)},
                   {"ATIVO_INATIVO", testdb::text(ativo)}});
    }
    void Parametros(const std::string &colunas, double empresa = 1)
    {
        Altera("TELVO_VEN.PARAMETROS", "CODIGO_EMPRESA", empresa, colunas);
    }

    std::optional<FormPtr<TF_Romaneio>> lista;
    ModalScript script;
    Pesquisada pesquisada;

private:
    void Mostra(const Passo &passo, TSpeedButton *botao)
    {
        bool mostrado = false;
        script.Then([&](TForm &f) {
            mostrado = true;
            auto &d = dynamic_cast<TF_Romaneio_Detalhe &>(f);
            passo(d);
            if (!d.isVisible() || d.ModalResult() != mrNone)
                return;
            // Left open: closed without saving.
            if (d.Q_Certificado->Active())
                d.Q_Certificado->Cancel();
            d.MainTable->Cancel();
            d.B_Sair->Click();
        });
        botao->Click();
        EXPECT_TRUE(mostrado);
        EXPECT_EQ(script.Pending(), 0) << "a search or window was not shown";
    }
};
