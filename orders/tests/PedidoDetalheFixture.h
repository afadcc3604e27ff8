#pragma once

// The order record window as the list opens it: the list created hidden and
// searched on the fixture's day, its new and change buttons handing the
// order to a fresh record window, the user's actions run inside it.

#include "PedidoFixture.h"
#include "U_DigitacaoPedido.h"
#include "U_DigitacaoPedidoDetalhe.h"

#include "ComCtrls.h"
#include "DBCtrls.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "FormDriver.h"
#include "ScriptedDialogs.h"
#include "StdCtrls.h"
#include "TField.h"
#include "TForm.h"

#include <functional>

class PedidoDetalheFixture : public PedidoFixture
{
protected:
    using Acao = std::function<void(TF_DigitacaoPedidoDetalhe &)>;

    PedidoDetalheFixture()
    {
        using testdb::num;
        using testdb::text;
        db.insert("TELVO.EMPRESAS_PERMITIDAS", {{"USERNAME", text("TESTE")}, {"CODIGO_EMPRESA", num(1)}});
        db.exec("UPDATE TELVO_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = 'R'");
        db.exec("UPDATE TELVO_VEN.CATEGORIA_PEDIDO SET CONSULTA_SIT_CLIENTE_SEFAZ = 1");
    }

    void Cria(const QString &origem = QStringLiteral("CA"))
    {
        lista.reset(CreateForm<TF_DigitacaoPedido>());
        F_DigitacaoPedido = lista.get();
        lista->origem = origem;
        lista->Data->SetDateTime(TDateTime::EncodeDate(2024, 5, 22));
        lista->B_Localiza->click();
    }

    // The record window the list's change button opens on order `chave`.
    void Altera(double chave, const Acao &acao, const QString &origem = QStringLiteral("CA"))
    {
        if (!lista)
            Cria(origem);
        ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("SEQUENCIAL_PEDIDO"), Variant(chave)));
        ModalScript script;
        script.Then([&](TForm &) { acao(*F_DigitacaoPedidoDetalhe); });
        lista->B_Altera->Click();
        EXPECT_EQ(script.Pending(), 0) << "the record window did not open";
    }

    void Novo(const Acao &acao)
    {
        if (!lista)
            Cria();
        ModalScript script;
        script.Then([&](TForm &) { acao(*F_DigitacaoPedidoDetalhe); });
        lista->B_Novo->Click();
    }

    TField *Campo(const char *nome) { return lista->MainTable->FieldByName(QString::fromLatin1(nome)); }

    ScriptedDialogs dialogs;
    FormPtr<TF_DigitacaoPedido> lista;
};
