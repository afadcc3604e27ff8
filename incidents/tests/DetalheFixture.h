#pragma once

// The record window as a user reaches it: the list window open on the
// fixture's data, its new and change buttons handing a report to the record
// window, and the user's actions run inside that modal window.

#include "BoletimFixture.h"

#include "U_BoletimOcorrencia.h"
#include "U_BoletimOcorrenciaDetalhe.h"

#include "ExtCtrls.h"
#include "FormDriver.h"
#include "ScriptedDialogs.h"
#include "TField.h"
#include "TQuery.h"
#include "U_PesquisaGlobal5.h"

#include <QRadioButton>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

// The refusal of an order that is not the report's customer 100's.
inline const std::string NaoPertence =
    "Pedido inexistente, com data superior à data informada no boletim ou não pertence ao Cliente 100!";

class DetalheFixture : public BoletimFixture
{
protected:
    using Acao = std::function<void(TF_BoletimOcorrenciaDetalhe &)>;

    DetalheFixture()
    {
        if (!F_PesquisaGlobal5)
            F_PesquisaGlobal5 = new TF_PesquisaGlobal5(nullptr);
    }

    void AbreLista()
    {
        lista.reset(CreateForm<TF_BoletimOcorrencia>());
        lista->Show();
    }

    TF_BoletimOcorrenciaDetalhe &Janela() { return *lista->Detalhe(); }
    TQuery &Cabecalho() { return *lista->MainTable; }
    TField *Campo(const char *nome) { return Cabecalho().FieldByName(QString::fromLatin1(nome)); }

    // The list's "Novo" button, with `acao` run in the record window it opens.
    void Novo(const Acao &acao)
    {
        if (!lista)
            AbreLista();
        ModalScript script;
        script.Then([&](TForm &) { acao(Janela()); });
        lista->B_NovoClick(nullptr);
    }

    // The list's change button on report `id`.
    void Altera(double id, const Acao &acao)
    {
        if (!lista)
            AbreLista();
        ASSERT_TRUE(Cabecalho().Locate(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"), Variant(id)));
        ModalScript script;
        script.Then([&](TForm &) { acao(Janela()); });
        lista->B_AlteraClick(nullptr);
    }

    // Focuses a field, types over its text and leaves it with Tab, as the user does.
    static void Digita(TWinControl *campo, const QString &texto)
    {
        campo->SetFocus();
        ProcessPending();
        PressKey(Qt::Key_A, Qt::ControlModifier);
        TypeText(texto);
        PressKey(Qt::Key_Tab);
        ProcessPending();
    }

    // Clicks an item of a radio group, as the user does.
    static void Escolhe(TRadioGroup *grupo, int indice)
    {
        const auto botoes = grupo->findChildren<QRadioButton *>();
        ASSERT_GT(botoes.size(), indice);
        QTest::mouseClick(botoes[indice], Qt::LeftButton, {}, QPoint(5, botoes[indice]->height() / 2));
        ProcessPending();
    }

    // Empties a field as the user does: select all, delete, leave.
    static void Apaga(TWinControl *campo)
    {
        campo->SetFocus();
        ProcessPending();
        PressKey(Qt::Key_A, Qt::ControlModifier);
        PressKey(Qt::Key_Delete);
        PressKey(Qt::Key_Tab);
        ProcessPending();
    }

    static void Clica(QWidget *w)
    {
        QTest::mouseClick(w, Qt::LeftButton);
        ProcessPending();
    }

    // The messages shown so far, one line each.
    std::string Mostrados() const { return dialogs.Texts().join(QLatin1Char('\n')).toStdString(); }

    // A column of report `id` as stored.
    double Gravado(const char *coluna, double id)
    {
        return db
            .value("SELECT " + std::string(coluna) +
                       " FROM TELVO_VEN.BOLETIM_OCORRENCIA_DEV WHERE ID_BOLETIM_OCORRENCIA_DEV = :ID",
                   {{"ID", testdb::num(id)}})
            .number;
    }

    ScriptedDialogs dialogs;
    FormPtr<TF_BoletimOcorrencia> lista;
};
