/*
 * Connects one control to one field through a private data link. The link's change events lead to
 * Show, which has the control display the field, and its update event leads to WriteField, which
 * carries the text back. A user's change has to go through BeginChange first, since Exit writes
 * nothing unless the link is editing. Two flags mark the directions: Showing_ is up while the
 * field is put into the control, StartingEdit_ while the dataset enters edit state.
 */
#include "DBLink.h"

#include "TApplication.h"
#include "TDataSet.h"
#include "TDataSource.h"
#include "TField.h"
#include "TForm.h"

#include <QTimer>
#include <QWidget>

class TDBLinked::Link : public TFieldDataLink
{
public:
    void Write() { UpdateData(); }
};

TDBLinked::TDBLinked(QWidget *self) : Self_(self), Link_(std::make_unique<Link>())
{
    Link_->OnDataChange = [this](TFieldDataLink *) { Show(); };
    Link_->OnActiveChange = [this](TFieldDataLink *) { Show(); };
    Link_->OnUpdateData = [this](TFieldDataLink *) { WriteField(); };
}

TDBLinked::~TDBLinked()
{
    // The hooks go before the source is cleared. By now the derived control is already destroyed,
    // so an event from the link would reach Show and call the pure virtual ShowField.
    Link_->OnDataChange = nullptr;
    Link_->OnActiveChange = nullptr;
    Link_->OnUpdateData = nullptr;
    Link_->SetDataSource(nullptr);
}

TDataSource *TDBLinked::DataSource() const
{
    return Link_->DataSource();
}

void TDBLinked::SetDataSource(TDataSource *source)
{
    Link_->SetDataSource(source);
    Show();
}

QString TDBLinked::DataField() const
{
    return Link_->FieldName;
}

void TDBLinked::SetDataField(const QString &name)
{
    Link_->FieldName = name;
    Link_->Reset();
    Show();
}

TField *TDBLinked::Field() const
{
    return Link_->Field();
}

bool TDBLinked::ReadOnly() const
{
    return Link_->ReadOnly;
}

void TDBLinked::SetReadOnly(bool readOnly)
{
    Link_->ReadOnly = readOnly;
}

bool TDBLinked::CanModify() const
{
    const TField *f = Field();
    return f && !f->ReadOnly && !f->Calculated() && !Link_->ReadOnly && f->DataSet()->CanModify();
}

void TDBLinked::Show()
{
    // Going into edit state re-reads the record: the user's change stays.
    if (StartingEdit_)
        return;
    Showing_ = true;
    ShowField();
    Showing_ = false;
}

bool TDBLinked::BeginChange()
{
    bool editing = false;
    if (CanModify()) {
        StartingEdit_ = true;
        Application.Guard(nullptr, [&] { editing = Link_->Edit(); });
        StartingEdit_ = false;
    }
    // The control already holds the user's change at this point, so a refused edit has to put the
    // field's own value back over it.
    if (!editing) {
        Show();
        return false;
    }
    Link_->Modified();
    return true;
}

void TDBLinked::UpdateRecord()
{
    Link_->Write();
}

void TDBLinked::Exit()
{
    if (!Link_->Editing())
        return;
    auto *form = dynamic_cast<TForm *>(Self_->window());
    TWinControl *control = WinControlOf(Self_);
    const bool written = Application.Guard(nullptr, [&] { Link_->Write(); });
    if (form && control)
        form->LinkExitDone(control, written);
    if (!written) {
        // The text stays for the user to correct; the form takes the focus
        // back to it (a control outside a form does so itself).
        if (!form)
            QTimer::singleShot(0, Self_, [w = Self_] { w->setFocus(Qt::OtherFocusReason); });
        Link_->Modified();
        return;
    }
    // After a successful write the control shows what the field made of the text, which may differ
    // from what was typed.
    Show();
}
