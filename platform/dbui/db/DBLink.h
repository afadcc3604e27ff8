#pragma once

#include "Variant.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;
class TDataSource;
class TField;

// What every single-field data-aware control has: its data source and
// field, read-only switch, and the data link behind them. The control
// shows the field in ShowField and writes its text in WriteField; it calls
// BeginChange when the user changes it (the dataset goes into edit) and
// Exit when the focus leaves it inside its window (the text goes into the
// field; a refused text keeps the focus in the control).
class TDBLinked
{
public:
    virtual ~TDBLinked();
    TDataSource *DataSource() const;
    void SetDataSource(TDataSource *source);
    QString DataField() const;
    void SetDataField(const QString &name);
    // The bound field of the open dataset; nullptr otherwise.
    TField *Field() const;
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    // Writes a pending change into the field now.
    void UpdateRecord();
    // Shows the field again after a display setting of it (EditMask,
    // DisplayFormat) changed; its value is not touched.
    void FieldSettingsChanged() { ShowField(); }

protected:
    explicit TDBLinked(QWidget *self);
    virtual void ShowField() = 0;
    virtual void WriteField() = 0;
    // False (and the field shown again) when the dataset cannot be edited.
    bool BeginChange();
    void Exit();
    // The field's value is being put into the control: changes it makes
    // are not the user's.
    bool Showing() const { return Showing_; }
    void Show();
    bool CanModify() const;

private:
    class Link;
    QWidget *Self_;
    std::unique_ptr<Link> Link_;
    bool Showing_ = false;
    bool StartingEdit_ = false;
};
