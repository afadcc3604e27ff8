#pragma once

#include "ArquivoExpedicao.h"

#include "TForm.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class TButton;
class TDataSet;
class TLabel;
class TProgressBar;
class TQuery;
class TRadioGroup;

// "Romaneios - Arquivo Expedição": one shipping file per order of a
// manifest in its customer's layout, saved in a folder or handed to the
// e-mail queue. Made for one use by the manifest list for its current
// manifest; "&Gerar" may run several times.
class TF_RomaneioArquivoExpedicao : public TForm
{
    Q_OBJECT
public:
    TF_RomaneioArquivoExpedicao(TComponent *owner, double sequencialRomaneio);
    ~TF_RomaneioArquivoExpedicao() override;

    TRadioGroup *rgOpcoes = nullptr; // 0 by e-mail (the default), 1 to a folder
    TLabel *lblCaminho = nullptr;    // the folder, hidden in e-mail mode
    TProgressBar *cxProgresso = nullptr;
    TButton *b_Gerar = nullptr;
    TButton *B_Sair = nullptr;

    void rgOpcoesPropertiesChange(TObject *sender);
    void b_GerarClick(TObject *sender);
    void B_SairClick(TObject *sender);
    void FormKeyDown(TObject *sender, int &key, TShiftState shift);

    // The folder files are saved in, with its trailing separator; empty by
    // e-mail.
    QString CaminhoArquivo() const { return caminhoArquivo; }

private:
    struct Pedido;
    enum class Fim { Segue, Encerra };

    bool PorEmail() const;
    void EscolhePasta();
    void VoltaAoEmail();
    void Gera();
    Fim GeraPedido(const Pedido &pedido, romaneio::BlocosFormatoExpedicao &blocos);
    // Shows the refusal of the layout `linha` reads, if it is refused.
    bool LayoutRecusado(const Pedido &pedido, const Variant &layout, TDataSet &linha);
    QList<romaneio::CampoLayoutExpedicao> CamposDoLayout(const Variant &layout);
    void EscreveArquivo(const Pedido &pedido, QChar tipo, const QList<romaneio::CampoLayoutExpedicao> &campos,
                        romaneio::BlocosFormatoExpedicao &blocos);
    void Enfileira(const Pedido &pedido, const QString &caminho, const QByteArray &arquivo);
    QStringList EmailsFaturamento(const Variant &entidade);
    const romaneio::ColunasDadosExpedicao &ColunasDados();

    double sequencialRomaneio_ = 0;
    QString caminhoArquivo;
    bool vExisteAutoTexto = false;
    romaneio::ColunasDadosExpedicao colunasDados_;
};

extern TF_RomaneioArquivoExpedicao *F_RomaneioArquivoExpedicao;
