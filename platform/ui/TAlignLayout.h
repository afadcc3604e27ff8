#pragma once

#include <QLayout>

#include <vector>

class TControl;

// Lays out the aligned controls of one container the way the class library
// does: in creation order, alTop and alBottom take full-width strips at the
// edges, alLeft and alRight full-height strips of what is left, alClient the
// rest. A control keeps its own height (top/bottom) or width (left/right);
// until it was given one, its size hint. Controls without alignment keep
// their position and are not managed here.
class TAlignLayout : public QLayout
{
    Q_OBJECT
public:
    explicit TAlignLayout(QWidget *container);
    ~TAlignLayout() override;

    void AddControl(TControl *control);
    void RemoveControl(TControl *control);

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    std::vector<QLayoutItem *> m_items;
};
