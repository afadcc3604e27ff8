#pragma once

// The plain-Qt floor of a whole window: a copy of a shown window made of
// plain Qt widgets of the same kinds at the same places, with the same
// texts, fonts and colours (tab pages, group boxes, panels, labels, edits,
// buttons, boxes, logs and the cells a grid shows). Painting the copy is
// what painting that window costs in Qt; what our window costs beyond it
// is ours.

#include "QtFloor.h"

#include "ExtCtrls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

class JanelaQtPlana
{
public:
    explicit JanelaQtPlana(const QWidget &janela)
    {
        m_janela.resize(janela.size());
        CopiaAparencia(janela, m_janela);
        CopiaFilhos(janela, m_janela);
    }
    QWidget &Janela() { return m_janela; }
    // The copy of one of the window's controls, as its plain kind.
    template <class T> T *Copia(const QWidget *original) const
    {
        return qobject_cast<T *>(m_copias.value(original));
    }

private:
    static void CopiaAparencia(const QWidget &de, QWidget &para)
    {
        para.setPalette(de.palette());
        para.setFont(de.font());
        para.setAutoFillBackground(de.autoFillBackground());
        para.setEnabled(de.isEnabled());
    }

    // Every child the window does not hide, at its place.
    void CopiaFilhos(const QWidget &de, QWidget &para)
    {
        for (QObject *o : de.children()) {
            auto *filho = qobject_cast<QWidget *>(o);
            if (!filho || filho->isWindow() || filho->isHidden())
                continue;
            QWidget *copia = CopiaDe(*filho, para);
            copia->setGeometry(filho->geometry());
            CopiaAparencia(*filho, *copia);
            m_copias.insert(filho, copia);
        }
    }

    QWidget *CopiaDe(const QWidget &w, QWidget &pai)
    {
        if (auto *abas = qobject_cast<const QTabWidget *>(&w))
            return CopiaAbas(*abas, pai);
        if (auto *e = qobject_cast<const QTextEdit *>(&w)) {
            auto *c = new QTextEdit(&pai);
            c->setDocument(e->document()->clone(c));
            c->setReadOnly(e->isReadOnly());
            return c;
        }
        if (auto *grade = qobject_cast<const QTableView *>(&w))
            return CopiaGrade(*grade, pai);
        if (auto *e = qobject_cast<const QLineEdit *>(&w)) {
            auto *c = new QLineEdit(e->text(), &pai);
            c->setReadOnly(e->isReadOnly());
            return c;
        }
        if (auto *caixa = qobject_cast<const QComboBox *>(&w)) {
            auto *c = new QComboBox(&pai);
            c->addItem(caixa->currentText());
            return c;
        }
        if (auto *data = qobject_cast<const QDateTimeEdit *>(&w)) {
            auto *c = new QDateTimeEdit(data->dateTime(), &pai);
            c->setDisplayFormat(data->displayFormat());
            c->setCalendarPopup(data->calendarPopup());
            return c;
        }
        if (auto *b = qobject_cast<const QCheckBox *>(&w)) {
            auto *c = new QCheckBox(b->text(), &pai);
            c->setCheckState(b->checkState());
            return c;
        }
        if (auto *b = qobject_cast<const QRadioButton *>(&w)) {
            auto *c = new QRadioButton(b->text(), &pai);
            c->setChecked(b->isChecked());
            return c;
        }
        if (auto *b = qobject_cast<const QToolButton *>(&w)) {
            auto *c = new QToolButton(&pai);
            c->setText(b->text());
            c->setIcon(b->icon());
            c->setToolButtonStyle(b->toolButtonStyle());
            c->setAutoRaise(b->autoRaise());
            return c;
        }
        if (auto *b = qobject_cast<const QPushButton *>(&w))
            return new QPushButton(b->icon(), b->text(), &pai);
        if (auto *r = qobject_cast<const QLabel *>(&w)) {
            auto *c = new QLabel(r->text(), &pai);
            c->setAlignment(r->alignment());
            c->setWordWrap(r->wordWrap());
            c->setFrameStyle(r->frameStyle());
            return c;
        }
        if (auto *g = qobject_cast<const QGroupBox *>(&w)) {
            auto *c = new QGroupBox(g->title(), &pai);
            CopiaFilhos(*g, *c);
            return c;
        }
        if (auto *painel = dynamic_cast<const TPanel *>(&w)) {
            // A panel paints its caption in its middle, over its children.
            auto *c = new QLabel(painel->Caption(), &pai);
            c->setAlignment(Qt::AlignCenter);
            c->setFrameStyle(painel->frameStyle());
            CopiaFilhos(*painel, *c);
            return c;
        }
        if (auto *moldura = qobject_cast<const QFrame *>(&w)) {
            auto *c = new QFrame(&pai);
            c->setFrameStyle(moldura->frameStyle());
            CopiaFilhos(*moldura, *c);
            return c;
        }
        auto *c = new QWidget(&pai);
        CopiaFilhos(w, *c);
        return c;
    }

    QTabWidget *CopiaAbas(const QTabWidget &abas, QWidget &pai)
    {
        auto *c = new QTabWidget(&pai);
        for (int i = 0; i < abas.count(); ++i) {
            auto *pagina = new QWidget;
            c->addTab(pagina, abas.tabText(i));
            c->setTabVisible(i, abas.isTabVisible(i));
            CopiaAparencia(*abas.widget(i), *pagina);
            CopiaFilhos(*abas.widget(i), *pagina);
            m_copias.insert(abas.widget(i), pagina);
        }
        c->setCurrentIndex(abas.currentIndex());
        return c;
    }

    // The cells the grid shows, in a plain model owned by a plain view.
    static QTableView *CopiaGrade(const QTableView &grade, QWidget &pai)
    {
        auto *c = new QTableView(&pai);
        ShowFloorPage(CapturePage(grade), *new QStandardItemModel(c), *c);
        c->verticalHeader()->setVisible(grade.verticalHeader()->isVisible());
        return c;
    }

    QWidget m_janela;
    QHash<const QWidget *, QWidget *> m_copias;
};
