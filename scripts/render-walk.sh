#!/usr/bin/env bash
# Renders the walk a new user takes through the module's windows, each run on
# a fresh copy of a new demo database, into BUILD/png/walk/NAME.png, and
# prints one line per run. Usage: scripts/render-walk.sh [build] [name...]
# (names narrow the set). Exits 1 when a run failed; look at every picture.
set -uo pipefail
build_dir=${1:-build}
shift || true
host="$build_dir/bin/boletim-host"
if [ ! -x "$host" ]; then
  echo "The host program is not built yet: run 'make build' first."
  exit 1
fi
out="$build_dir/png/walk"
work=$(mktemp -d "$build_dir/walk.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen
export BOLETIM_DEMO_PASSWORD="${BOLETIM_DEMO_PASSWORD:-walk-$RANDOM$RANDOM}"
only=("$@")
failed=0

# One run: walk NAME HOST-OPTIONS...
walk() {
  local name=$1
  shift
  if [ ${#only[@]} -gt 0 ] && [[ ! " ${only[*]} " =~ " $name " ]]; then
    return
  fi
  cp "$work/model.db" "$work/$name.db"
  if "$host" --database "$work/$name.db" --snapshot "$out/$name.png" "$@" >"$work/$name.log" 2>&1; then
    echo "ok     $out/$name.png"
  else
    echo "FAILED $name:"
    sed 's/^/         /' "$work/$name.log"
    failed=1
  fi
}

echo "Creating the demo database..."
"$host" --database "$work/model.db" --snapshot "$out/boletim.png" >/dev/null || exit 1
echo "ok     $out/boletim.png"

# A new report typed from the main window: customer, order, reason, contact;
# then saved, and found in the list.
novo='B_Novo/type:DBEdit1=1001/type:DBEdit2=9001/type:DBEdit3=1/type:DBEdit4=Sr. Almeida'
walk boletim-novo --click "$novo"
walk boletim-novo-gravado --click "$novo/B_Grava" --answer yes

# An item by box tag typed on report 1, saved, reopened and saved again.
etiqueta='B_Altera/b_adiciona/type:DBEdit1=505/tick:CheckEtiqueta/type:DBEdit2=4105601'
reabre='cxGrid1DBTableView1[NUMERO_CAIXA=4105601].CODIGO_PRODUTO/b_modifica'
walk item-etiqueta --boletim 1 --click "$etiqueta"
walk item-etiqueta-reaberto --boletim 1 --click "$etiqueta/B_Grava/$reabre" --answer yes
walk item-etiqueta-regravado --boletim 1 --click "$etiqueta/B_Grava/$reabre/B_Grava/$reabre" --answer yes

# A physical reception of report 500 with its destination and warehouse
# typed, then OK'd.
recepcao='B_Altera/b_RecepcaoFisica/type:EdtDestino=2/type:edtAlmoxarifado=2'
walk recepcao --boletim 500 --click "$recepcao" --answer yes
walk recepcao-feita --boletim 500 --click "$recepcao/SpeedButton2" --answer yes,no

# A coupon report: "Cupom de Venda" picked, the coupon typed.
walk cupom --click 'B_Novo/type:DBEdit1=1012/pick:cxDBRadioGroup2=Cupom de Venda/type:DBENotaSaida=880103/type:DBEdit3=1'

# The order list as a window of its own: a filter typed and searched, the
# print window and its model "B" preview (company 2 prints model B), move,
# cancel with a reason, a product cut (the cut window cuts when the
# justification is left with Tab, as typing leaves it), the availability
# balance.
walk pedido --window pedido
walk pedido-filtro --window pedido --click 'pick:ComboCampo=Cliente/type:Word_Search=1001/B_Localiza'
walk pedido-impressao --company 2 --window pedido --click 'B_Localiza/B_Print/B_Sair'
walk pedido-modelo-b --company 2 --window pedido --click 'B_Localiza/B_Print/B_Sair/B_Visualiza'
walk pedido-mover --window pedido=9105 --click B_MoverPedido
walk pedido-cancelar --window pedido=9105 --click 'B_Cancela/pick:cmbMotivo=Cliente desistiu da compra' --answer yes
walk pedido-cancelado --window pedido=9105 --click 'B_Cancela/pick:cmbMotivo=Cliente desistiu da compra/btnConfirmar' --answer yes
walk pedido-corte --window pedido=49001 --click 'B_Altera/btnCortarProdutoPedido/type:nedtQtdeCortar=4'
walk pedido-cortado --window pedido=49001 --click 'B_Altera/btnCortarProdutoPedido/type:nedtQtdeCortar=4/type:mmJustificativa=Falta de estoque na câmara'
walk pedido-saldo --window pedido --click 'pick:ComboCampo=Região de Venda/type:Word_Search=1/B_Pesquisa_Principal'
# The list's first row is an expedited order, whose button is off: an open one first.
aberto='B_Localiza/view_Pedido[NUMERO_PEDIDO=95851].NUMERO_PEDIDO'
walk pedido-romaneio --window pedido --click "$aberto/B_Carregamento"
walk pedido-romaneio-todos --window pedido --click "$aberto/B_Carregamento/b_Adiciona_Todos" --answer yes

# Order 49001 made current by its number, a new item typed (the week's
# promotion priced), saved and a new one started; the second (a released
# price) typed.
item='B_Altera/B_Adiciona/type:Codigo_Produto=507/type:DBEdit2=5'
walk pedido-item --window pedido=49001 --click "$item"
walk pedido-item-novo --window pedido=49001 --click "$item/B_Novo" --answer no
walk pedido-item-segundo --window pedido=49001 --click "$item/B_Novo/type:Codigo_Produto=502/type:DBEdit2=3" --answer no
# A new item of 504 joins the week's FIFO campaign and takes its price.
walk pedido-item-fifo --window pedido=49001 --click 'B_Altera/B_Adiciona/type:Codigo_Produto=504/type:edtI_CamanhaFIFO=901' --answer no

# The price release and credit-limit lists with a record opened.
walk liberacao --window liberacao
walk liberacao-registro --window liberacao --click B_Altera
walk limite --window limite
walk limite-registro --window limite --click B_Altera

# The manifest list of the day coloured by state, its legend, a new
# manifest, a load with transshipment manifests, the release of manifest 735
# through the registry override (a supervisor's login), manifest 700 as
# report 501 opens it (its general tab and its certificates), the open load
# 750 of the day, the cancelled 736, and the shipping files of 780 by
# e-mail and to a folder.
walk romaneio --window romaneio
walk romaneio-legenda --window romaneio --click B_Legenda
walk romaneio-novo --window romaneio --click B_Novo
walk romaneio-carga --window romaneio=730 --click B_Altera/TabSheet2
walk romaneio-consulta-sefaz --window romaneio=760 --click B_Altera/tick:DBCheckBox2/B_Grava
walk romaneio-login-liberacao --window romaneio=761 --click B_Altera/tick:DBCheckBox2/B_Grava/B_Sair --answer yes
walk romaneio-liberado --window romaneio=761 --click "B_Altera/tick:DBCheckBox2/B_Grava/B_Sair/type:Usuario=SUPERVISOR/type:Senha=$BOLETIM_DEMO_PASSWORD" --answer yes
walk romaneio-boletim --boletim 501 --click B_Altera/b_detalhesRomaneio
walk romaneio-boletim-certificados --boletim 501 --click B_Altera/b_detalhesRomaneio/TabSheetCSN
walk romaneio-750 --window romaneio=750 --click B_Altera
walk romaneio-cancelado --window romaneio=736 --click B_Altera
walk romaneio-arquivo-expedicao --window romaneio=780 --click B_ArquivoExpedicao
walk romaneio-arquivo-expedicao-disco --window romaneio=780 --click 'B_ArquivoExpedicao/pick:rgOpcoes=Salvar em disco'
# The load: manifest 700's as report 501 shows it, read-only; the open load
# 750 with its buttons, an order's consultation, and taking an order off
# (the password dialog; its field is the only one that takes the focus, so
# a password is typed there key by key, which the walk's own cannot be).
walk romaneio-carga-700 --boletim 501 --click B_Altera/b_detalhesRomaneio/TabSheet2
walk romaneio-carga-750 --window romaneio=750 --click B_Altera/TabSheet2
walk romaneio-carga-detalhes --window romaneio=750 --click B_Altera/TabSheet2/B_DetalhesCarga
walk romaneio-carga-senha --window romaneio=750 --click B_Altera/TabSheet2/B_RemoverPedido --answer yes

# The warehouse shipments: every state in its colour, pending 5201 opened,
# report 541's released shipment with its item (repriced by the line
# promotion when its product changes) and a criterion, and the cancel dialog.
estados='tick:chkLiberadoExpedicao/tick:chkExpedido/tick:chkEmTransito/tick:chkRecepcionado/tick:chkFechado/tick:chkCancelado/tick:chkDivergencia'
walk remessa --window remessa --click B_Localiza
walk remessa-estados --window remessa --click "$estados/B_Localiza"
walk remessa-pendente --window remessa --click B_Localiza/B_Altera
walk remessa-divergente --window remessa --click "tick:chkDivergencia/untick:chkPendente/B_Localiza/B_Altera"
walk remessa-cancelar --window remessa --click B_Localiza/B_Cancelar
walk remessa-boletim --boletim 541 --click B_Altera/SpeedButton5
walk remessa-item --boletim 541 --click B_Altera/SpeedButton5/btnAlteraProduto
walk remessa-item-sugerido --boletim 541 --click B_Altera/SpeedButton5/btnAlteraProduto/type:edtProduto=505
walk remessa-criterios --boletim 541 --click B_Altera/SpeedButton5/btnAlteraProduto/tsCriterios
walk remessa-criterio --boletim 541 --click B_Altera/SpeedButton5/btnAlteraProduto/tsCriterios/B_Adiciona

# Dialogs at their own size: the item, reception (above), tag and stores dialogs.
walk dialogo-item --boletim 1 --click B_Altera/b_adiciona
walk dialogo-etiquetas --boletim 500 --click B_Altera/b_adiciona
walk dialogo-lojas --boletim 42001 --click B_Altera/SpeedButton5/tabDistribuicaoRede/btnDestinos

# Store quantities typed across the distribution grid, Tab moving from cell to cell.
walk distribuicao-tab --boletim 42001 --click 'B_Altera/SpeedButton5/tabDistribuicaoRede/cxGridDistribuicaoRedeDBBTV[2].QUANTIDADE_1/key:5/key:Tab/key:4/key:Tab/key:3'

# A new re-invoicing order for report 503's destination customer still waiting for one.
walk refaturamento-novo --boletim 503 --click B_Altera/SpeedButton4

exit $failed
