#pragma once

// The order list of the test company with the add-orders windows' factory
// registered: opens the window as the user does from "&Gerar Romaneio".

#include "U_Adiciona_Pedido_Romaneio.h"
#include "U_DigitacaoPedidoSelecionaRomaneio.h"

#include "PedidoFixture.h"
#include "U_DigitacaoPedido.h"

#include "ModuleRegistry.h"

#include "FormDriver.h"
#include "ScriptedDialogs.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TForm.h"
#include "TQuery.h"
#include "cxGrid.h"

#include <functional>
#include <string>
#include <vector>

using testdb::num;
using testdb::text;

class AtribuicaoFixture : public PedidoFixture
{
protected:
    AtribuicaoFixture()
    {
        PreparaLista();
        db.exec("UPDATE TELVO.CONFIG_TELVO SET GERAR_ROMANEIO_PEDIDO = 1");
        db.exec("UPDATE TELVO_RH.FUNCIONARIO SET PERMITE_GERAR_ROM_TELA_PEDIDO = 1");
        db.exec("UPDATE TELVO_VEN.PARAMETROS SET UTILIZA_ORDEM_CARREGAMENTO = 0");
        for (const auto &startup : shell::StartupUnits())
            startup();
    }
    ~AtribuicaoFixture() override
    {
        for (const auto &unload : shell::UnloadUnits())
            unload();
    }

    // A closed order of the day with one item.
    void PedidoDoDia(double chave)
    {
        Pedido(chave);
        Item(chave * 10, chave);
    }
    // Orders 10, 11, 30 and 31 of the day: agent 20 passes its goods on and
    // is customer 200 of 30 and 31; 10 and 11 are agent 21's.
    void PedidosMarchant()
    {
        db.insert("TELVO_FIN.TIPO_COMISSAO", {{"ID_TIPO_COMISSAO", num(5)}, {"COMPOSICAO", text("R")}});
        db.exec("UPDATE TELVO_FIN.REPRESENTANTE SET ID_TIPO_COMISSAO = 5 WHERE CODIGO_REPRESENTANTE = 20");
        db.insert("TELVO_FIN.CLIENTE", {{"CODIGO_CLIENTE", num(200)},
                                        {"RAZAO_SOCIAL", text("O próprio agente")},
                                        {"ID_ENTIDADE", num(2)},
                                        {"SEQUENCIAL_SITUACAO_CLIENTE", num(1)}});
        for (double p : {10, 11, 30, 31})
            PedidoDoDia(p);
        db.exec("UPDATE TELVO_VEN.PEDIDO SET CODIGO_CLIENTE = 200 WHERE SEQUENCIAL_PEDIDO IN (30, 31)");
        db.insert("TELVO_FIN.REPRESENTANTE", {{"CODIGO_REPRESENTANTE", num(21)}, {"ID_ENTIDADE", num(1)}});
        db.exec("UPDATE TELVO_VEN.PEDIDO SET CODIGO_REPRESENTANTE = 21 WHERE SEQUENCIAL_PEDIDO IN (10, 11)");
    }
    // The manifest holds the orders, numbered in the order given.
    void RomaneioCom(double romaneio, std::initializer_list<double> pedidos, const char *criador = "TESTE")
    {
        db.insert("TELVO_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", num(romaneio)},
                                         {"CODIGO_EMPRESA", num(1)},
                                         {"USUARIO_VISTO", text(criador)},
                                         {"DATA", testdb::date(2024, 5, 22)},
                                         {"SEQUENCIAL_REGIAO_VENDA", num(1)},
                                         {"EXPEDIDO", num(0)}});
        int ordem = 1;
        for (double p : pedidos) {
            PedidoDados d;
            d.romaneio = romaneio;
            Pedido(p, d);
            Item(p * 10, p);
            db.exec("UPDATE TELVO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = " + std::to_string(ordem++) +
                    " WHERE SEQUENCIAL_PEDIDO = " + std::to_string(int(p)));
        }
    }
    // The orders on the manifest, "order:number" (orders 10 to 12 unless named).
    std::string Ordens(double romaneio, std::initializer_list<int> pedidos = {10, 11, 12})
    {
        std::string ordens;
        for (int p : pedidos) {
            const dbserver::Value v =
                db.value("SELECT ORDEM_CARREGAMENTO FROM TELVO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " +
                         std::to_string(p) + " AND SEQUENCIAL_ROMANEIO = " + std::to_string(int(romaneio)));
            if (!v.isNull())
                ordens += (ordens.empty() ? "" : " ") + std::to_string(p) + ":" +
                          std::to_string(static_cast<long long>(v.number));
        }
        return ordens;
    }

    // Opens the order list on the day, then the add-orders window from it;
    // `passos` acts in the window as the user does.
    void NaJanela(std::function<void(TF_AdicionaPedidoRomaneio &)> passos)
    {
        lista.reset(CreateForm<TF_DigitacaoPedido>());
        F_DigitacaoPedido = lista.get();
        lista->Show();
        lista->B_Localiza->click();
        if (antesDeGerar)
            antesDeGerar();
        script.Then([&](TForm &f) {
            auto &janela = dynamic_cast<TF_AdicionaPedidoRomaneio &>(f);
            if (escolha)
                script.Then(escolha);
            passos(janela);
            if (janela.isVisible())
                janela.B_Sair->isEnabled() ? janela.B_Sair->click() : janela.Close();
        });
        lista->B_Carregamento->click();
        EXPECT_EQ(script.Pending(), 0);
    }

    // The user works in region 1, whose manifests the choice dialog lists.
    void NaRegiao(const char *usuario)
    {
        if (db.count("TELVO_FIN.REGIAO_VENDA", "SEQUENCIAL_REGIAO_VENDA = 1") == 0)
            db.insert("TELVO_FIN.REGIAO_VENDA", {{"SEQUENCIAL_REGIAO_VENDA", num(1)}, {"NOME", text("Sul")}});
        if (db.count("TELVO_FIN.REGIAO_USUARIO",
                     "SEQUENCIAL_REGIAO_VENDA = 1 AND USUARIO = '" + std::string(usuario) + "'") == 0)
            db.insert("TELVO_FIN.REGIAO_USUARIO",
                      {{"USUARIO", text(usuario)}, {"SEQUENCIAL_REGIAO_VENDA", num(1)}});
    }
    // "Deseja gerar um novo romaneio?" is asked: No, then the choice dialog
    // gets `numero` and "&Ok" (empty: "&Cancel").
    void EscolheNoDialogo(const QString &numero)
    {
        db.exec("UPDATE TELVO_RH.FUNCIONARIO SET ALTERAR_PEDIDOS = 1");
        dialogs.Answer(mrNo);
        escolha = [numero](TForm &f) {
            auto &dialogo = dynamic_cast<TF_DigitacaoPedidoSelecionaRomaneio &>(f);
            if (numero.isEmpty()) {
                dialogo.B_Cancel->click();
                return;
            }
            dialogo.edtRomaneio->SetText(numero);
            dialogo.B_Sair->click();
        };
    }
    // Selects the candidates of these orders and clicks ">".
    static void Adiciona(TF_AdicionaPedidoRomaneio &w, const std::vector<double> &pedidos)
    {
        w.grdPedidosDBTableView->ClearSelection();
        for (double p : pedidos)
            for (int i = 0; i < w.Q_Pedidos->RecordCount(); ++i)
                w.Q_Pedidos->ReadRecord(i, [&] {
                    if (w.Q_Pedidos->FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO"))->AsFloat() == p)
                        w.grdPedidosDBTableView->SetRowSelected(i, true);
                });
        w.b_Adiciona->click();
    }

    ScriptedDialogs dialogs;
    ModalScript script;
    // The choice dialog's steps, once the window is shown.
    std::function<void(TForm &)> escolha;
    // What changes between the order list's search and "&Gerar Romaneio".
    std::function<void()> antesDeGerar;
    FormPtr<TF_DigitacaoPedido> lista;
};

inline int Linhas(TQuery *q)
{
    return q->Active() ? q->RecordCount() : 0;
}
