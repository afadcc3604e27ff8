/*
 * Turns the ticked tags into report items in one transaction, and words the warning for those
 * another user took first.
 */
#include "BoletimEtiquetas.h"

#include "BoletimRefaturamentoSQL.h"
#include "ComandoBoletim.h"

#include "TField.h"
#include "TQuery.h"
#include "TTransaction.h"

namespace boletim {

QStringList IncluiEtiquetasMarcadas(const EtiquetasMarcadas &e, TDatabase *banco)
{
    TTransaction transacao(BancoBoletim(banco), TransactionPolicy::OwnOrSavepoint);
    const Variant id(e.IdBoletim);
    // The ticks get their reason and destination first, because the insert below is handed only
    // the item key.
    ExecutaBoletim(banco, SqlMotivoClienteMarcados(),
                   {{"CODIGO_MOTIVO_DEVOLUCAO", e.Motivo},
                    {"CODIGO_CLIENTE_DESTINO", e.Cliente},
                    {"ID_BOLETIM_OCORRENCIA_DEV", id}});
    ExecutaBoletim(banco, SqlInsereBoletimItem(), {{"ID_BOLETIM_OCORRENCIA_DEV_ITEM", e.Item}});
    QStringList tomadas;
    // Read inside the transaction; no rows leaves the list empty.
    for (auto q = AbreBoletim(banco, SqlEtiquetasTomadas(), {{"ID_BOLETIM_OCORRENCIA_DEV", id}}); !q->Eof();
         q->Next())
        tomadas << q->Fields(0)->AsString();
    transacao.Commit();
    return tomadas;
}

QString MensagemEtiquetasTomadas(const QStringList &caixas)
{
    // An empty list still yields the whole sentence, so test it beforehand.
    return QStringLiteral("Atenção! Outro usuário selecionou as etiquetas a seguir enquanto esta tela estava "
                          "aberta; elas não foram incluídas: ") +
           caixas.join(QStringLiteral(", ")) + QStringLiteral(".");
}

} // namespace boletim
